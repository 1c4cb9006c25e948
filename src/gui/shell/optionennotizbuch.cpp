/*
 * Builds the options notebook from a fixed list of rows and runs it for the menu commands. The
 * constructor loads the settings into buch_, gives the pages references or pointers into that one
 * book, and notes in orte_ under which major and minor tab each row sits. ZeigeZeile and zeile()
 * read orte_ in opposite directions, so a tab added or moved here must keep it in step. Directory
 * changes arrive through frische, which refreshes the book before the pages. Uebernommen finally
 * hands the book to SchliesseOptionenBuch.
 */
#include "shell/optionennotizbuch.h"

#include "common/befehlsids.h"
#include "common/hilferuf.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/dynamikseite.h"
#include "midi/midiimportseiten.h"
#include "playback/pausenseite.h"
#include "playback/rtmidiseite.h"
#include "playback/spielerfenster.h"
#include "score/kvd.h"
#include "shell/hauptfenster.h"
#include "shell/optionenseiten.h"
#include "shell/qtoberflaeche.h"
#include "tools/pausendialog.h"
#include "typeset/layoutseiten.h"
#include "workspace/fensterregister.h"
#include "workspace/sichernseite.h"

#include <QApplication>
#include <QIcon>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace klav {

namespace {

QString reiterText(int zeile) {
    return QText(OptionenZeilen()[static_cast<std::size_t>(zeile)].text);
}

// The first page of a major tab with minor tabs carries the major's name.
QString ersteSeite(int zeile) {
    return QtOhneMnemonik(Text(OptionenZeilen()[static_cast<std::size_t>(zeile)].text));
}

} // namespace

OptionenNotizbuch::OptionenNotizbuch(Oberflaeche* ui, QWidget* owner)
    : KlangBuch(8100, txt::OptionenTitel, owner), ui_(ui) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Filled before the first page is made, because the pages bind to members of buch_ and not to
    // a later state of it.
    buch_ = OeffneOptionenBuch(ui);
    const bool ansehen = OeffnetAufAnsehen(ui);
    setWindowIcon(QIcon(QStringLiteral(":/klavaro/icons/406.png")));
    auto ort = [this](int zeile, QTabWidget* reihe, int minor) {
        // Without a row widget the last major tab is meant, so a call with nullptr has to follow
        // its NeuerReiter directly.
        orte_[static_cast<std::size_t>(zeile)] = {
            reihe ? notizbuch()->indexOf(reihe) : notizbuch()->count() - 1, minor};
    };

    verzeichnisse_ = new VerzeichnisSeite(buch_.verzeichnisse);
    NeuerReiter(reiterText(0), {verzeichnisse_});
    ort(0, nullptr, -1);

    QTabWidget* tex = NeueReihe(reiterText(1));
    auto* musicTeX = new MusicTeXSeite(buch_.layout);
    musicTeX->SetzeAbstand(&buch_.abstand);
    ort(1, tex, NeuerReiter(tex, ersteSeite(1), {musicTeX, new LayoutSeite(buch_.layout)}));
    // Row 2 shares the minor tab of row 1: LayoutSeite is the second page stacked there.
    ort(2, tex, 0);
    umgebung_ = new UmgebungsSeite(buch_, ui);
    ort(3, tex, NeuerReiter(tex, reiterText(3), {umgebung_}));
    for (int i = 0; i < MUSICTEX::Anzahl; ++i) {
        auto* seite = new ProgrammOptionenSeite(buch_.programme[static_cast<std::size_t>(i)], i,
                                                buch_.verzeichnisse);
        programme_[static_cast<std::size_t>(i)] = seite;
        ort(ProgrammZeile(i), tex, NeuerReiter(tex, reiterText(ProgrammZeile(i)), {seite}));
    }

    BaueKlang(buch_.systeme, buch_.dynamik, buch_.kanaele, true);
    // ort() cannot serve here, since the channel row already stands behind the systems. With the
    // systems at 2 and the row at 3, count() - 1 would give 3, while this gives 2.
    orte_[11] = {notizbuch()->indexOf(kanalReihe()) - 1, -1}; // the systems, before the row
    ort(12, kanalReihe(), 0);
    ort(13, kanalReihe(), kanalReiter(0));
    ort(14, kanalReihe(), kanalReiter(15) + 1);

    QTabWidget* import = NeueReihe(reiterText(15));
    ort(15, import, NeuerReiter(import, ersteSeite(15), {new MidiImportSeite(buch_.midiImport)}));
    ort(16, import, NeuerReiter(import, reiterText(16), {new NotenSeite(buch_.midiImport)}));
    ort(17, import, NeuerReiter(import, reiterText(17), {new PositionenSeite(buch_.midiImport)}));

    NeuerReiter(reiterText(18),
                {new PauseAbspielenSeite(&buch_.pauseAbspielen, &buch_.klangdatei)});
    ort(18, nullptr, -1);
    NeuerReiter(reiterText(19), {new RTMidiSeite(&buch_.rtMidi)});
    ort(19, nullptr, -1);
    NeuerReiter(reiterText(20), {ErstellePausenSeite(buch_.pausen)});
    ort(20, nullptr, -1);
    NeuerReiter(reiterText(21), {new SichernSeite(&buch_.sichern)});
    ort(21, nullptr, -1);

    // Connected only now, because frische() walks programme_ and umgebung_, which must all be set
    // by then.
    connect(verzeichnisse_, &VerzeichnisSeite::frische, this, &OptionenNotizbuch::frische);
    // The built-in sets follow the TeX directory from the start.
    frische(FrischeProgramme);
    // Wide enough that every major tab shows; the long minor rows turn with their arrows.
    const auto* reiter = notizbuch()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    // A tab bar hint of 700 gives a width of 740, one of 600 stays at 720.
    resize(std::max(720, reiter ? reiter->sizeHint().width() + 40 : 0), 600);
    if (ansehen) ZeigeZeile(AnsehenZeile);
    QApplication::restoreOverrideCursor();
}

OptionenNotizbuch::~OptionenNotizbuch() = default;

void OptionenNotizbuch::frische(int nachricht) {
    Frische(buch_, nachricht);
    // The program pages follow this one message only; the environment page below is shown anew
    // after each.
    if (nachricht == FrischeProgramme)
        for (ProgrammOptionenSeite* p : programme_)
            p->Frische();
    umgebung_->Zeige();
}

namespace {

// A row without a tab text is the second page behind the tab of the row before it.
bool istZweiteSeite(int r) {
    return OptionenZeilen()[static_cast<std::size_t>(r)].text == 0;
}

// Null for a missing row and for a current tab that is no stack, so callers test the result.
SeitenStapel* stapelVon(QTabWidget* reihe) {
    return reihe ? qobject_cast<SeitenStapel*>(reihe->currentWidget()) : nullptr;
}

} // namespace

void OptionenNotizbuch::ZeigeZeile(int r) {
    if (r < 0 || r >= OptionenZeilenAnzahl) return;
    const auto [haupt, minor] = orte_[static_cast<std::size_t>(r)];
    notizbuch()->setCurrentIndex(haupt);
    if (minor < 0) return;
    auto* reihe = qobject_cast<QTabWidget*>(notizbuch()->widget(haupt));
    if (!reihe) return;
    reihe->setCurrentIndex(minor);
    // Page 0 is set explicitly too, else a stack left on its second page would stay there when its
    // first row is asked for.
    if (SeitenStapel* stapel = stapelVon(reihe)) stapel->ZeigeSeite(istZweiteSeite(r) ? 1 : 0);
}

int OptionenNotizbuch::zeile() const {
    const int haupt = notizbuch()->currentIndex();
    auto* reihe = qobject_cast<QTabWidget*>(notizbuch()->widget(haupt));
    const int minor = reihe ? reihe->currentIndex() : -1;
    const SeitenStapel* stapel = stapelVon(reihe);
    for (int r = 0; r < OptionenZeilenAnzahl; ++r) {
        // The first match wins, so of two rows sharing a tab this finds the earlier one. A tab
        // that no row points to ends in -1.
        if (orte_[static_cast<std::size_t>(r)] != std::pair{haupt, minor}) continue;
        const bool zweite = r + 1 < OptionenZeilenAnzahl && istZweiteSeite(r + 1);
        // With rows 1 and 2 on one tab and row 2 without text, page 1 of the stack gives 2 and
        // page 0 gives 1.
        return zweite && stapel && stapel->seite() == 1 ? r + 1 : r;
    }
    return -1;
}

void OptionenNotizbuch::Uebernommen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Works on buch_ alone, so the pages must have stored their values there before.
    SchliesseOptionenBuch(ui_, buch_);
    QApplication::restoreOverrideCursor();
}

int ZeigeOptionen(Hauptfenster& h) {
    if (KVD* dok = h.Dokument()) {
        const auto& spieler = FensterVon(dok).playerWindows;
        // A single slot is left alone, as is an empty last one; with four slots, index 3 is
        // closed.
        if (spieler.size() > 1 && spieler.back())
            SchliesseSpielerFenster(dok, int(spieler.size()) - 1);
    }
    OptionenNotizbuch buch(h.Ui(), &h);
    VerbindeHilfe(&buch);
    buch.exec();
    return 1;
}

void OptionenBefehl(Hauptfenster& h, int id) {
    switch (id) {
    case cmd::Optionen:
        ZeigeOptionen(h);
        return;
    case cmd::Positionen:
        // Any answer but yes leaves the positions as they are.
        if (Melde(h.Ui(), 611, Symbol::Frage, Knoepfe::JaNein) == Antwort::Ja)
            LoescheIniPositionen(h.Ui());
        return;
    case cmd::IniPfad:
        IniPfadDlg(h.Ui(), nullptr);
        return;
    default:
        return;
    }
}

} // namespace klav
