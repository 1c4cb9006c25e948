/*
 * Builds the settings dialogs of a piece, a movement and a voice and runs them modally. Each
 * constructor opens a working copy from the document, builds its pages on parts of that copy and
 * adds them as tabs; Uebernommen hands the copy back. Pages whose values can come from a higher
 * level are greyed by the flags of the general page, once at the end of the constructor and again
 * on each vorgabe signal. Piece and movement share the sound pages: BaueKlang has to run before
 * the first Folge, which passes on the page pointers set there.
 */
#include "shell/einstellungsbuecher.h"

#include "common/hilferuf.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/dynamikseite.h"
#include "midi/kanalseiten.h"
#include "typeset/layoutseiten.h"
#include "workspace/allgemeineseiten.h"

#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace klav {

namespace {

QString titelVon(int id) {
    return QtOhneMnemonik(Text(id));
}

// Channels count from 0 inside and from 1 on the tabs: c = 0 is labelled 1, c = 15 is labelled 16.
// The text resource is the format string, so it must take exactly one int; a label longer than 63
// bytes is cut.
QString kanalText(int c) {
    char text[64];
    std::snprintf(text, sizeof text, Text(txt::ReiterMidiKanal), c + 1);
    return QtMnemonik(text);
}

void setzeSymbol(QWidget* w) {
    w->setWindowIcon(QIcon(QStringLiteral(":/klavaro/icons/401.png")));
}

} // namespace

// --- Piece and movement: the sound pages ---------------------------------------------

KlangBuch::KlangBuch(int id, int titel, QWidget* owner)
    : EinstellungsBuch(id, titelVon(titel), txt::NotizbuchOk, txt::NotizbuchAbbruch,
                       ini::PosNotebook, owner),
      ui_(this) {
    setzeSymbol(this);
}

KlangBuch::~KlangBuch() = default;

// Derived constructors call this, not the base constructor: the settings passed in are members of
// the derived class and do not exist yet while the base is built. The call's place among their
// NeuerReiter calls sets the tab order.
void KlangBuch::BaueKlang(SYSTEME& systeme, DYNAMIK& dynamik, KANAL_EINST& kanaele, bool reihe) {
    systeme_ = new SystemeSeite(systeme);
    NeuerReiter(QText(txt::ReiterNotensysteme), {systeme_});
    dynamik_ = new DynamikSeite(dynamik);
    // Without a row of their own the channel tabs share the notebook's tab widget with the other
    // pages, so a tab index is not a channel number.
    kanalReihe_ = reihe ? NeueReihe(QText(txt::SeiteEinstellungen)) : notizbuch();
    NeuerReiter(kanalReihe_,
                reihe ? QtOhneMnemonik(Text(txt::SeiteEinstellungen))
                      : QText(txt::SeiteEinstellungen),
                {dynamik_});

    // One window of each channel page serves all 16 sections; it moves to the
    // section the user turns to and is told the channel.
    instrument_ = new InstrumentSeite(kanaele, &ui_);
    regler_ = new KanalReglerSeite(kanaele);
    NimmSeite(instrument_);
    NimmSeite(regler_);
    kanalStapel_ = new SeitenStapel({instrument_, regler_});
    for (int c = 0; c < 16; ++c) {
        auto* reiter = new QWidget;
        auto* layout = new QVBoxLayout(reiter);
        layout->setContentsMargins(0, 0, 0, 0);
        kanalReiter_[static_cast<std::size_t>(c)] = reiter;
        const int index = kanalReihe_->addTab(reiter, kanalText(c));
        // With four tabs before the channels, for example, this becomes 4, and zeigeKanal turns
        // tab 6 into channel 2.
        if (c == 0) ersterKanal_ = index;
    }
    kanalReiter_[0]->layout()->addWidget(kanalStapel_);
    optionen_ = new ReglerOptionenSeite(kanaele);
    NeuerReiter(kanalReihe_, QText(txt::ReiterKontrollw), {optionen_});
    // Connected after the tabs are built: adding a tab can emit currentChanged, and zeigeKanal
    // needs the stack and ersterKanal_ to be set.
    connect(kanalReihe_, &QTabWidget::currentChanged, this, &KlangBuch::zeigeKanal);
}

// Tabs before or after the 16 channels, and the -1 of an empty row, fall outside the range and
// leave the stack where it is.
void KlangBuch::zeigeKanal(int reiter) {
    const int c = reiter - ersterKanal_;
    if (c < 0 || c >= 16) return;
    QWidget* ziel = kanalReiter_[static_cast<std::size_t>(c)];
    // Adding the stack to another tab's layout takes it out of the old one. Qt hides a widget
    // whose parent changes, hence the show.
    if (kanalStapel_->parentWidget() != ziel) {
        ziel->layout()->addWidget(kanalStapel_);
        kanalStapel_->show();
    }
    instrument_->ZeigeKanal(c);
    regler_->ZeigeKanal(c);
}

// benutzt is true while the higher level's values apply, so the pages get the opposite. The
// channels block reaches three pages, the layout block none: only the piece has layout pages and
// handles them itself.
void KlangBuch::Folge(Block block, bool benutzt) {
    const bool frei = !benutzt;
    switch (block) {
    case Block::Systeme:
        EnableSystemeDlg(systeme_, frei);
        break;
    case Block::Dynamik:
        EnableDynamikDlg(dynamik_, frei, true);
        break;
    case Block::Kanaele:
        EnableKanalEinstellungen1Dlg(instrument_, frei);
        EnableKanalEinstellungen2Dlg(regler_, frei);
        EnableKanalOptionenDlg(optionen_, frei);
        break;
    case Block::Layout:
        break;
    }
}

// --- Piece (1100) ----------------------------------------------------------------------

StueckNotizbuch::StueckNotizbuch(KVD& dok, QWidget* owner)
    : KlangBuch(1100, txt::StueckBuchTitel, owner), dok_(dok), buch_(OeffneStueckBuch(dok)) {
    allgemein_ = new StueckSeite(buch_.kopf);
    NeuerReiter(QText(txt::ReiterStueck), {allgemein_});
    // Both layout pages work on the same buch_.layout. The spacing is handed over as a pointer
    // into buch_, so buch_ must stay in place while the page uses it.
    musicTeX_ = new MusicTeXSeite(buch_.layout);
    musicTeX_->SetzeAbstand(&buch_.abstand);
    layout_ = new LayoutSeite(buch_.layout);
    NeuerReiter(QText(txt::ReiterLayout), {musicTeX_, layout_});
    BaueKlang(buch_.systeme, buch_.dynamik, buch_.kanaele);
    // Adds the two layout pages, which the base class does not know, then forwards every block;
    // Folge does nothing for Layout.
    auto folge = [this](Block block, bool benutzt) {
        if (block == Block::Layout) {
            EnableMusicTeXDlg(musicTeX_, !benutzt);
            EnableLayoutDlg(layout_, !benutzt);
        }
        Folge(block, benutzt);
    };
    connect(allgemein_, &StueckSeite::vorgabe, this, folge);
    // The stored flags set the opening state; a nonzero flag greys its block.
    folge(Block::Layout, buch_.kopf.useDefaultLayout() != 0);
    folge(Block::Systeme, buch_.kopf.useDefaultSystems() != 0);
    folge(Block::Dynamik, buch_.kopf.useDefaultDynamics() != 0);
    folge(Block::Kanaele, buch_.kopf.useDefaultChannels() != 0);
}

void StueckNotizbuch::Uebernommen() {
    SchliesseStueckBuch(dok_, buch_);
}

// --- Movement (1150) -------------------------------------------------------------------

SatzNotizbuch::SatzNotizbuch(KVD& dok, int satz, QWidget* owner)
    : KlangBuch(1150, txt::SatzBuchTitel, owner), dok_(dok), buch_(OeffneSatzBuch(dok, satz)) {
    allgemein_ = new SatzSeite(buch_.kopf);
    NeuerReiter(QText(txt::ReiterSatz), {allgemein_});
    BaueKlang(buch_.systeme, buch_.dynamik, buch_.kanaele);
    // A movement has no layout pages, so the signal can go straight to Folge. Its flags refer to
    // the piece's values.
    connect(allgemein_, &SatzSeite::vorgabe, this, &SatzNotizbuch::Folge);
    Folge(Block::Systeme, buch_.kopf.usePieceSystems() != 0);
    Folge(Block::Dynamik, buch_.kopf.usePieceDynamics() != 0);
    Folge(Block::Kanaele, buch_.kopf.usePieceChannels() != 0);
}

void SatzNotizbuch::Uebernommen() {
    SchliesseSatzBuch(dok_, buch_);
}

// --- Voice (1201) ----------------------------------------------------------------------

StimmeNotizbuch::StimmeNotizbuch(KVD& dok, int satz, int stimme, QWidget* owner)
    : EinstellungsBuch(1201, titelVon(txt::StimmeBuchTitel), txt::NotizbuchOk,
                       txt::NotizbuchAbbruch, ini::PosNotebook, owner),
      dok_(dok), buch_(OeffneStimmeBuch(dok, satz, stimme)) {
    setzeSymbol(this);
    allgemein_ = new StimmeSeite(buch_.kopf, buch_.systeme);
    NeuerReiter(QText(txt::ReiterStimme), {allgemein_});
    dynamik_ = new DynamikSeite(buch_.dynamik);
    NeuerReiter(QText(txt::SeiteEinstellungen), {dynamik_});
    // The block is ignored because the dynamics page is the only one here that depends on a flag.
    auto folge = [this](Block, bool benutzt) { EnableDynamikDlg(dynamik_, !benutzt, true); };
    connect(allgemein_, &StimmeSeite::vorgabe, this, folge);
    folge(Block::Dynamik, buch_.kopf.useMovementDynamics() != 0);
}

void StimmeNotizbuch::Uebernommen() {
    SchliesseStimmeBuch(dok_, buch_);
}

// --- Opening -----------------------------------------------------------------------------

namespace {

// The result of exec is dropped: 1 means that the dialog was shown, not that anything was changed.
template <class Buch> int zeige(Buch& buch) {
    VerbindeHilfe(&buch);
    buch.exec();
    return 1;
}

} // namespace

int ZeigeStueckEinstellungen(QWidget* owner, KVD& dok) {
    StueckNotizbuch buch(dok, owner);
    return zeige(buch);
}

int ZeigeSatzEinstellungen(QWidget* owner, KVD& dok, int satz) {
    // Checked before the notebook is built, since its constructor already opens the working copy
    // for this number. An unknown movement gives 0 and no dialog.
    if (!dok.HoleSatz(satz)) return 0;
    SatzNotizbuch buch(dok, satz, owner);
    return zeige(buch);
}

int ZeigeStimmeEinstellungen(QWidget* owner, KVD& dok, int satz, int stimme) {
    if (!dok.HoleStimme(satz, stimme)) return 0;
    StimmeNotizbuch buch(dok, satz, stimme, owner);
    return zeige(buch);
}

} // namespace klav
