#include "shell/hauptfenster.h"

#include "common/einstellungen.h"
#include "common/fensterlage.h"
#include "common/guithread.h"
#include "common/inifile.h"
#include "common/meldungsbox.h"
#include "common/qttext.h"
#include "common/ressourcen.h"
#include "common/statuszeile.h"
#include "common/system.h"
#include "common/systemablage.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verlaufsaktionen.h"
#include "midi/lade_midi.h"
#include "midi/midiexport.h"
#include "midi/midiimportlauf.h"
#include "musicxml/mxlimport.h"
#include "playback/sequencer.h"
#include "score/kvd.h"
#include "shell/anbindung.h"
#include "shell/befehlsmenues.h"
#include "shell/erstaufruf.h"
#include "shell/fensterpos.h"
#include "shell/hilfe.h"
#include "shell/musicxmllauf.h"
#include "shell/optionenbuch.h"
#include "shell/produktinfo.h"
#include "shell/qtoberflaeche.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

namespace klav {

namespace {

// The title's mark of unsaved changes follows the document's modified flag.
class VeraendertMarke : public DokumentBeobachter {
  public:
    explicit VeraendertMarke(QWidget& fenster) : fenster_(fenster) {}
    void VeraendertGesetzt() override { fenster_.setWindowModified(true); }
    void Gesichert() override { fenster_.setWindowModified(false); }

  private:
    QWidget& fenster_;
};
// Every format's loader, the MIDI and MusicXML imports on workers under the progress
// dialog.
DokumentLader lader(QWidget* fenster) {
    DokumentLader l = LaderAllerFormate();
    l.midi = [fenster](KVD& dok, Oberflaeche* ui, const std::string& datei) {
        return LadeMidiImDialog(fenster, dok, ui, datei);
    };
    l.musicxml = [fenster](KVD& dok, Oberflaeche* ui, const std::string& datei) {
        return LadeMusicXmlImDialog(fenster, dok, ui, datei);
    };
    return l;
}
} // namespace

Hauptfenster::Hauptfenster(const std::string& datei, QWidget* parent)
    : QMainWindow(parent), ui_(new QtOberflaeche(this)), liste_(new Arbeitsliste(ui_, this)),
      menues_(new Befehlsmenues(this)), datei_(ui_, lader(this)) {
    datei_.SetzeMusicXmlExport([this](const KVD& dok, Oberflaeche* ui, const std::string& datei) {
        return MusicXmlExportBefehl(this, ui, dok, datei);
    });
    LadeRessourcen();
    setObjectName(QStringLiteral("Klavaro"));
    setWindowIcon(QIcon(QStringLiteral(":/klavaro/icons/100.png")));
    setWindowTitle(QStringLiteral("Klavaro"));
    resize(640, 480);
    ui_->beiRecallMenu = [this](const RECALL& r) {
        std::vector<std::string> pfade;
        for (int k = 0; k < r.gueltigeAnzahl(); ++k)
            pfade.push_back(r.eintrag(k));
        menues_->SetzeRecallEintraege(pfade);
    };
    ui_->beiSichernAls = [this](KVD& dok) { return datei_.SichernAls(dok); };
    // A document's windows close before it goes, as they always have.
    datei_.SetzeVorDemSchliessen([this](KVD& dok) { SchliesseDokumentFenster(ui_, &dok); });
    postfach_ = new GuiPostfach(this);
    marke_ = std::make_unique<VeraendertMarke>(*this);
    datei_.SetzeBeobachter(marke_.get());
    aktionen_.sequencerLaeuft = [](const KVD& dok) {
        return FensterVon(&dok).sequencer.externalSequencerSession != 0;
    };
    // The status line tells what a command has written; it stays until the next one.
    connect(ui_, &QtOberflaeche::Status, statusBar(),
            [this](const QString& t) { statusBar()->showMessage(t); });
    connect(ui_, &QtOberflaeche::TimerAbgelaufen, this, [this](int id) {
        if (id == AutoSicherungsTimer && dok_) autoSichern();
    });

    handler_[Bereich::Datei] = [this](int id) { dateiBefehl(id); };
    handler_[Bereich::Container] = [this](int id) { containerBefehl(id); };
    handler_[Bereich::Optionen] = nullptr; // the options notebook connects here
    handler_[Bereich::TeX] = nullptr;      // the TeX tool chain connects here
    handler_[Bereich::Hilfe] = [this](int id) { hilfeBefehl(id); };
    handler_[Bereich::Beenden] = [this](int) { close(); };
    handler_[Bereich::Produktinfo] = [this](int) { zeigeProduktinfo(); };
    handler_[Bereich::ExternImport] = [this](int id) { externImport(id); };

    // The first start's dialogs open before this window shows: they, too, are placed
    // on the screen.
    PlatziereFensterBeimZeigen();

    // 1. Help.
    InitHilfe(this, ui_);

    // 3. Menus with their cascades, the keys and the recent files.
    menues_->BaueMenueleiste(menuBar());
    menues_->BaueTasten(this);
    // The title field and the names typed in the list leave Ctrl+Z to the document.
    LasseVerlaufstasten(this);
    for (int id : {cmd::PopupStueck, cmd::PopupEintrag}) {
        QMenu* m = menues_->BauePopup(id);
        popups_[id] = m;
        connect(m, &QMenu::aboutToHide, liste_, &Arbeitsliste::LoescheQuellhervorhebung);
    }
    connect(menues_, &Befehlsmenues::Befehl, this, &Hauptfenster::Befehl);
    RECALL recall;
    if (HoleIniRecall(ui_, recall)) ui_->SetzeRecallMenu(recall);

    // 4. The workspace list.
    setCentralWidget(liste_);
    uint32_t klein = 0;
    HoleIniContainer(ui_, klein);
    liste_->ZeigeKleineIcons(klein != 0);
    connect(liste_, &Arbeitsliste::Befehl, this, &Hauptfenster::Befehl);
    connect(liste_, &Arbeitsliste::PopupGewuenscht, this, &Hauptfenster::zeigePopup);
    connect(liste_, &Arbeitsliste::DateiFallengelassen, this, &Hauptfenster::dateiFallengelassen);

    // 5. The sequencer devices of the playback layer.
    SequencerListe geraete = HoleSequencer();
    menues_->SetzeSpieler(geraete.namen, geraete.standard);

    // 6. The private clipboard format.
    registriereZwischenablage();

    // 7. The document.
    dok_ = datei_.Erzeuge(datei, Ladeart::KVD2);
    liste_->SetzeDokument(dok_.get());

    // The editors, tools, exports and the generator.
    BindeAn(*this);

    // 8. The first start opens the options notebook.
    switch (PruefeErstaufruf(ui_)) {
    case Erstaufruf::Ja:
        Melde(ui_, txt::ErsterAufruf, Symbol::Information, Knoepfe::Ok);
        meldeFehlendesTexLive();
        // A new user gets the first steps beside the settings.
        HilfeMsg(HilfeAnfrage::Panel, hilfepanel::Schnellstart);
        // Only once the options notebook is connected: the first start is no place for
        // the message of a command that cannot run yet.
        SpaeterImGuiThread(this, [this] {
            if (handler_[Bereich::Optionen]) Befehl(cmd::Optionen);
        });
        break;
    case Erstaufruf::Nein:
        SetzeDllVerzeichnis(ui_);
        break;
    case Erstaufruf::KeinProfil:
        break;
    }
}

Hauptfenster::~Hauptfenster() {
    schliesseAutoFrage();
    // The document goes while the list it reports to still exists.
    WarteAufMidiExport();
    WarteAufMusicXmlExport();
    liste_->SetzeDokument(nullptr);
    datei_.Schliesse(dok_);
}

void Hauptfenster::meldeFehlendesTexLive() {
    VERZEICHNISSE v;
    HoleIniVerzeichnisse(ui_, v);
    const std::string fehlt = FehlendesTexLive(v);
    if (!fehlt.empty()) MeldeText(ui_, txt::TexLiveFehlt, fehlt, Symbol::Warnung, Knoepfe::Ok);
}

void Hauptfenster::autoSichern() {
    if (autoFrage_) return; // the question asked before still stands
    switch (AutoSicherungFaellig(*dok_, ui_)) {
    case AutoSicherungsSchritt::Nichts:
        return;
    case AutoSicherungsSchritt::Sichern:
        AutoSicherungBeantwortet(*dok_, ui_, true);
        return;
    case AutoSicherungsSchritt::Fragen:
        // Modal, it would take the keyboard from the editor the user types in, and the
        // next Return would answer it unread.
        autoFrage_ =
            ZeigeMeldungNebenher(this, txt::NichtGesichert, Text(txt::NichtGesichert),
                                 Symbol::Frage, Knoepfe::JaNein, [this](Antwort a) {
                                     if (dok_)
                                         AutoSicherungBeantwortet(*dok_, ui_, a == Antwort::Ja);
                                 });
        return;
    }
}

void Hauptfenster::schliesseAutoFrage() {
    if (autoFrage_) autoFrage_->close();
}

void Hauptfenster::registriereZwischenablage() {
    if (!SystemZwischenablage::Vorhanden())
        Melde(ui_, txt::ZwischenablageFehlt, Symbol::Information, Knoepfe::Ok);
}

QMenu* Hauptfenster::Popup(int menuId) const {
    auto it = popups_.find(menuId);
    return it == popups_.end() ? nullptr : it->second;
}

void Hauptfenster::SetzeHandler(Bereich bereich, Handler handler) {
    handler_[bereich] = std::move(handler);
}

void Hauptfenster::Befehl(int id) {
    liste_->BeendeUmbenennen();
    Bereich b = BefehlsBereich(id);
    emit BefehlVerteilt(id, static_cast<int>(b));
    if (b == Bereich::Keiner) return;
    auto it = handler_.find(b);
    if (it != handler_.end() && it->second)
        it->second(id);
    else
        NichtVerfuegbar(ui_);
}

void Hauptfenster::dateiBefehl(int id) {
    if (id == cmd::Sichern || id == cmd::SichernAls) {
        liste_->UebernimmTitel();
        datei_.Befehl(id, dok_);
        return;
    }
    // The list must not reach a document that is being replaced (a running export
    // works on its own copy of the score).
    schliesseAutoFrage();
    liste_->UebernimmTitel();
    liste_->SetzeDokument(nullptr);
    datei_.Befehl(id, dok_);
    liste_->SetzeDokument(dok_.get());
    setWindowModified(dok_ && dok_->modified());
}

void Hauptfenster::containerBefehl(int id) {
    if (dok_) ContainerBefehl(ui_, id, *dok_, *liste_, aktionen_);
}

void Hauptfenster::hilfeBefehl(int id) {
    switch (id) {
    case cmd::HilfeIndex:
        return HilfeMsg(HilfeAnfrage::Index, 0);
    case cmd::HilfeAllgemein:
        return HilfeMsg(HilfeAnfrage::Panel, hilfepanel::Allgemein);
    case cmd::HilfeHilfe:
        return HilfeMsg(HilfeAnfrage::Panel, HilfeDatei::HilfeZurHilfe);
    case cmd::HilfeTasten:
        return HilfeMsg(HilfeAnfrage::Panel, hilfepanel::Tasten);
    default:
        return;
    }
}

void Hauptfenster::externImport(int /*id*/) {
    if (!dok_) return;
    SequencerSitzungen& s = FensterVon(dok_.get()).sequencer;
    if (s.importSequencerSession) {
        Melde(ui_, txt::SequencerLaeuft, Symbol::Warnung, Knoepfe::Abbruch);
        return;
    }
    s.importSequencerSession = RTMidiAufnahme(ui_, SequencerEndeMeldung());
}

ProgrammEndeMeldung Hauptfenster::SequencerEndeMeldung() {
    // The program may end after this window has gone: its notice is then dropped.
    auto adresse = postfach_->Adresse();
    return [this, adresse](ProgrammHandle h, const ProzessErgebnis&) {
        adresse([this, h] { sequencerBeendet(h); });
    };
}

void Hauptfenster::sequencerBeendet(ProgrammHandle h) {
    if (!dok_) return;
    if (SequencerBeendet(ui_, FensterVon(dok_.get()).sequencer, h) == SequencerEnde::Aufgenommen)
        Befehl(cmd::ImportAufnahme);
}

void Hauptfenster::zeigeProduktinfo() {
    ProduktInfo box(this);
    box.exec();
}

void Hauptfenster::zeigePopup(int menuId, const QPoint& global) {
    if (QMenu* m = Popup(menuId)) m->popup(global);
}

void Hauptfenster::dateiFallengelassen(const QString& pfad) {
    std::string datei = StdString(pfad);
    // A dropped file replaces the document as the file commands do: after the question.
    schliesseAutoFrage();
    liste_->UebernimmTitel();
    if (!datei_.FrageUngesichert(dok_.get())) return;
    liste_->SetzeDokument(nullptr);
    datei_.Ersetze(dok_, datei, LadeartFuerDatei(datei));
    liste_->SetzeDokument(dok_.get());
    setWindowModified(dok_ && dok_->modified());
}

void Hauptfenster::closeEvent(QCloseEvent* e) {
    schliesseAutoFrage();
    liste_->UebernimmTitel();
    if (dok_ && dok_->modified()) {
        switch (Melde(ui_, txt::NichtGesichert, Symbol::Frage, Knoepfe::JaNeinAbbruch)) {
        case Antwort::Abbruch:
            e->ignore();
            return;
        case Antwort::Ja:
            // Unsaved changes the user wanted kept keep the program open.
            SpeichereDokument(*dok_, ui_);
            if (dok_->modified()) {
                e->ignore();
                return;
            }
            break;
        default:
            break;
        }
    }
    SchreibeIniFenster(this, ini::PosHauptfenster, ui_);
    SchreibeIniContainer(ui_, liste_->kleineIcons() ? 1 : 0);
    // Closing the document records it in the recent files. A running export
    // finishes its file first.
    WarteAufMidiExport();
    WarteAufMusicXmlExport();
    liste_->SetzeDokument(nullptr);
    datei_.Schliesse(dok_);
    e->accept();
}

} // namespace klav
