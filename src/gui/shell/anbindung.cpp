/*
 * Routes the main window's commands to the editors, tools, TeX generator, MIDI export and players,
 * and keeps open editors in step when the score changes. BindeAn runs once and installs the
 * handlers; most wrap an AUSGABE job or go through EditorVerwaltung. EditorVerwaltung keeps no
 * window pointers: it looks the editors up through FensterVon(document) at each call, so a closed
 * or replaced window is never reached through an old pointer. Its one remembered value is the
 * movement of the lyrics editor. Commands that can shift that editor's movement close it first,
 * run, and reopen it on the adjusted index.
 */
#include "shell/anbindung.h"

#include "common/befehlsids.h"
#include "common/statuszeile.h"
#include "common/textids.h"
#include "common/verlaufsaktionen.h"
#include "editors/graphikeditorfenster.h"
#include "editors/liedtexteditor.h"
#include "editors/texteditor.h"
#include "editors/texteditorfenster.h"
#include "editors/texterdialog.h"
#include "midi/midiexport.h"
#include "playback/spielerfenster.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "shell/befehle.h"
#include "shell/befehlsmenues.h"
#include "shell/einstellungsbuecher.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "shell/optionennotizbuch.h"
#include "shell/qtoberflaeche.h"
#include "tools/pausendialog.h"
#include "tools/werkzeugdialoge.h"
#include "typeset/ausgabefenster.h"
#include "typeset/erzeugendialog.h"
#include "typeset/notenbildfenster.h"
#include "typeset/texdialoge.h"
#include "workspace/arbeitsliste.h"
#include "workspace/containerbefehle.h"
#include "workspace/fensterregister.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>

#include <memory>

namespace klav {

namespace {

void warne(Oberflaeche* ui, int id) {
    Melde(ui, id, Symbol::Warnung, Knoepfe::Abbruch);
}

// The cast gives null both for an empty handle and for a window that is no QDialog, so callers
// need just one test.
QDialog* dialogVon(Fenster f) {
    return qobject_cast<QDialog*>(static_cast<QWidget*>(f));
}

// Null without a document, without an open window, or when the window is of another class. The
// three lookups below work the same way, which is why callers pass the current document unchecked.
TextEditorFenster* textFenster(const KVD* dok) {
    return dok ? qobject_cast<TextEditorFenster*>(
                     static_cast<QWidget*>(FensterVon(dok).textEditorWindow))
               : nullptr;
}

GraphikEditorFenster* graphikFenster(const KVD* dok) {
    return dok ? qobject_cast<GraphikEditorFenster*>(
                     static_cast<QWidget*>(FensterVon(dok).graphicEditorWindow))
               : nullptr;
}

LiedtextEditor* liedFenster(const KVD* dok) {
    return dok ? qobject_cast<LiedtextEditor*>(
                     static_cast<QWidget*>(FensterVon(dok).lyricsEditorWindow))
               : nullptr;
}

NotenbildFenster* notenbildFenster(const KVD* dok) {
    return dok ? qobject_cast<NotenbildFenster*>(
                     static_cast<QWidget*>(FensterVon(dok).notenbildWindow))
               : nullptr;
}

// False when no entry is the context or its index lies outside the list; e is then left as it was,
// so callers must start from a value-initialised entry if they read it regardless.
bool kontext(const ArbeitsListe& liste, ArbeitsListe::Eintrag& e) {
    int k = liste.Kontext();
    if (k < 0 || k >= liste.Anzahl()) return false;
    e = liste.Hole(k);
    return true;
}

// A job over the selection: 503 without any voice, 598 with nothing selected.
Auftrag auswahlAuftrag(Hauptfenster& h, int id) {
    KVD* dok = h.Dokument();
    if (!StimmeExistiert(dok)) {
        warne(h.Ui(), txt::KeineStimme);
        return nullptr;
    }
    // A null job has already been reported to the user here, so callers just return on null and
    // show nothing more.
    Auftrag a = BaueAuftrag(h.Ui(), id, *dok, *h.Liste(), false);
    if (!a) warne(h.Ui(), txt::NichtsAusgewaehlt);
    return a;
}

// Takes over the job and frees it on return, so a tool that outlives the call needs a copy of its
// own, as the lyrics dialog gets below. An id not listed returns before the report to the editors.
void starteWerkzeug(Hauptfenster& h, int id, Auftrag job) {
    if (!job) return;
    switch (id) {
    case cmd::Oktave:
        OktaveBefehl(&h, *job);
        break;
    case cmd::Transponieren:
        TransponierenBefehl(&h, *job);
        break;
    case cmd::Abstaende:
        NotenAbstaendeBefehl(&h, *job);
        break;
    case cmd::TaktstricheRechnen:
        TaktstricheAusrechnenBefehl(&h, *job);
        break;
    case cmd::TaktstricheLoeschen:
        TaktstricheLoeschenBefehl(&h, *job);
        break;
    case cmd::Texter: {
        // The dialog owns its job; the marks are kept for the editors.
        auto kopie = std::make_unique<AUSGABE>(*job);
        ZeigeTexter(std::move(kopie), h.Ui(), &h);
        break;
    }
    case cmd::Teilen:
        TeilenBefehl(&h, *job);
        break;
    case cmd::Pausen:
        PausenBefehl(&h, *job);
        break;
    default:
        return;
    }
    // Also a cancelled run may have changed the voices done so far; the open editor
    // follows the report.
    MeldeMarkierteStimmen(*job);
}

// Covers the TeX commands for the whole piece and for the selection. The two range tests rely on
// the ids from screen to graphics file being consecutive in both groups; a new output command must
// be placed inside its range.
void erzeuge(Hauptfenster& h, int id) {
    KVD* dok = h.Dokument();
    if (!dok) return;
    const bool auswahl = id == cmd::TexErzeugenAuswahl ||
                         (id >= cmd::TexBildschirmAuswahl && id <= cmd::TexGraphikdateiAuswahl);
    // This also covers TexErzeugenAuswahl, but that id returns below before the mode is set, so a
    // plain generation keeps the mode its job came with.
    const bool ausgabe = auswahl || (id >= cmd::TexBildschirm && id <= cmd::TexGraphikdatei);
    Auftrag job;
    if (auswahl) {
        job = auswahlAuftrag(h, id);
        if (!job) return;
    } else {
        // A piece without voices has nothing to set, as for the other whole-piece jobs.
        if ((id == cmd::TexErzeugen || ausgabe) && !StimmeExistiert(dok))
            return warne(h.Ui(), txt::KeineStimme);
        job = std::make_unique<AUSGABE>(ErzeugenAuftragGanzesStueck(*dok, h.Ui()));
    }
    if (id == cmd::TexErzeugen || id == cmd::TexErzeugenAuswahl) {
        MusiXTeXErzeugen(&h, h.Ui(), *dok, *job);
        return;
    }
    if (ausgabe) job->mode = 1; // the output commands set the full score
    TexBefehl(&h, h.Ui(), *job, id);
}

} // namespace

EditorVerwaltung::EditorVerwaltung(Hauptfenster& fenster) : QObject(&fenster), fenster_(fenster) {}

// The text and graphical editors can be open together; Text is then reported. Lied is reported
// only when neither of them is open.
EditorVerwaltung::Art EditorVerwaltung::offen() const {
    KVD* dok = fenster_.Dokument();
    if (textFenster(dok)) return Art::Text;
    if (graphikFenster(dok)) return Art::Graphik;
    if (liedFenster(dok)) return Art::Lied;
    return Art::Keiner;
}

// The text editor's movement comes first, then the graphical one's. The lyrics editor is not
// asked: its movement is the value noted when it was opened, and it counts only while that window
// exists. -1 means no editor is open.
int EditorVerwaltung::satz() const {
    if (TextEditorFenster* f = textFenster(fenster_.Dokument())) return f->editor().movement;
    if (GraphikEditorFenster* g = graphikFenster(fenster_.Dokument()))
        return g->editor().anzeige.movement;
    return liedFenster(fenster_.Dokument()) ? liedSatz_ : -1;
}

// The graphical editor is asked first, in the same order as in ZeigeStimme, so passing this value
// on to it addresses the same window. 0 also stands for the lyrics editor and for no editor.
int EditorVerwaltung::stimme() const {
    TextEditorFenster* f = textFenster(fenster_.Dokument());
    if (GraphikEditorFenster* g = graphikFenster(fenster_.Dokument()))
        return g->editor().anzeige.firstVoice;
    return f ? f->editor().voice : 0;
}

void EditorVerwaltung::Schliesse() {
    KVD* dok = fenster_.Dokument();
    if (!dok) return;
    // Command 1 (OK): the editors write back into the document as they close.
    const DokumentFenster& fenster = FensterVon(dok);
    if (QDialog* d = dialogVon(fenster.textEditorWindow)) d->done(QDialog::Accepted);
    if (QDialog* d = dialogVon(fenster.lyricsEditorWindow)) d->done(QDialog::Accepted);
    // The graphical editor with a close request.
    if (GraphikEditorFenster* g = graphikFenster(dok)) g->close();
}

// A voice of -1 leaves the choice of place to the editor. The connection has this object as its
// context, so Qt drops it when either side is destroyed.
void EditorVerwaltung::oeffneText(int s, int v) {
    KVD* dok = fenster_.Dokument();
    // Owned by the desktop: the editor is a window of its own beside the main window.
    TextEditorFenster* f = OeffneTextEditor(dok, s, v, fenster_.Ui());
    if (!f) return;
    VerbindeHilfe(f);
    connect(f->liste()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { markiereImNotenbild(); });
    // Rows selected while the editor was being opened came before the connection above, so the
    // first frame on the page is set by hand.
    markiereImNotenbild();
}

void EditorVerwaltung::OeffneNotenbild() {
    NotenbildFenster* n = ZeigeNotenbild(fenster_.Dokument(), fenster_.Ui());
    if (!n) return;
    // The page window may already be open and connected from an earlier call; the unique
    // connection keeps one click from being handled twice. Qt supports this for member functions
    // but not for lambdas.
    connect(n, &NotenbildFenster::EintragGewaehlt, this, &EditorVerwaltung::waehleEintrag,
            Qt::UniqueConnection);
    // Also where the editor moved on by itself (an entry appended) while the run went.
    connect(n, &NotenbildFenster::LaufGezeigt, this, &EditorVerwaltung::markiereImNotenbild,
            Qt::UniqueConnection);
    markiereImNotenbild();
}

// Runs for a click on the page. The page may show an older state of the score, so the voice is
// looked up before anything is opened.
void EditorVerwaltung::waehleEintrag(int s, int v, long eintrag) {
    KVD* dok = fenster_.Dokument();
    if (!dok || !dok->HoleStimme(s, v)) return;
    Oeffne(cmd::TextEditor, s, v, true);
    if (TextEditorFenster* t = textFenster(dok)) {
        // The current scroll position is handed back unchanged, and scrollTo then moves the list
        // only as far as is needed to make the entry visible.
        t->StelleWieder(eintrag, t->liste()->verticalScrollBar()->value());
        t->liste()->scrollTo(t->liste()->currentIndex());
    }
    if (GraphikEditorFenster* g = graphikFenster(dok); g && g->editor().anzeige.movement == s) {
        g->ZeigeStimme(v);
        // Its left edge at the entry's moment: the offsets count from the entry before.
        const std::vector<NOTE>& noten = *dok->HoleNoten(s, v);
        long zeit = 0;
        // The entry's own offset is included in the sum. With offsets 0, 24, 24 the entry 2 lies
        // at 48. The size test ends the sum at the last note if the index is beyond it.
        for (long k = 0; k <= eintrag && k < static_cast<long>(noten.size()); ++k)
            zeit += OffsetTicks(noten[static_cast<std::size_t>(k)]);
        g->StelleWieder(zeit, -1);
    }
    // Needed even though a selection change marks the page as well: choosing the entry that is
    // already current changes no row and sends no signal.
    markiereImNotenbild();
}

void EditorVerwaltung::markiereImNotenbild() {
    KVD* dok = fenster_.Dokument();
    NotenbildFenster* n = notenbildFenster(dok);
    if (!n) return;
    NotenbildStelle stelle;
    if (TextEditorFenster* t = textFenster(dok)) {
        const TEXTEDITOR& ed = t->editor();
        // An index equal to the count, for instance 12 with 12 entries, stands behind the last
        // entry and has nothing on the page to frame; the place is then passed on in its default
        // state.
        if (ed.current >= 0 && ed.current < ed.Anzahl())
            stelle = {ed.movement, ed.voice, ed.current};
    }
    n->MarkiereEintrag(stelle);
}

void EditorVerwaltung::oeffneGraphik(int s, int v) {
    if (GraphikEditorFenster* f = OeffneGraphikEditor(fenster_.Dokument(), s, v, fenster_.Ui()))
        VerbindeHilfe(f);
}

void EditorVerwaltung::oeffneLied(int s) {
    KVD* dok = fenster_.Dokument();
    LiedtextEditor* f = OeffneLiedtextEditor(dok, s, fenster_.Ui());
    if (!f) return;
    // Noted only after the window has opened, because satz() and the raise test in Oeffne take it
    // as the movement of the open lyrics editor.
    liedSatz_ = s;
    VerbindeHilfe(f);
}

// The target may have vanished since the editor closed. A missing movement opens nothing, while a
// voice past the end falls back to the first: voice 3 of a movement with 3 voices becomes 0. The
// lyrics editor needs no voice, so it opens even on a movement without any.
void EditorVerwaltung::OeffneWieder(Art art, int s, int v) {
    KVD* dok = fenster_.Dokument();
    if (!dok || s < 0 || s >= dok->HoleSatzAnzahl()) return;
    if (art == Art::Text || art == Art::Graphik) {
        if (v >= dok->HoleStimmenAnzahl(s)) v = 0;
        if (dok->HoleStimmenAnzahl(s) == 0) return;
        if (art == Art::Text)
            oeffneText(s, v);
        else
            oeffneGraphik(s, v);
    } else if (art == Art::Lied) {
        oeffneLied(s);
    }
}

void EditorVerwaltung::ZeigeStimme(int v) {
    if (GraphikEditorFenster* g = graphikFenster(fenster_.Dokument())) return g->ZeigeStimme(v);
    TextEditorFenster* f = textFenster(fenster_.Dokument());
    if (!f) return; // the lyrics editor shows no voice
    // Switching the tab makes the tab bar signal the change. Setting the tab that is already
    // current signals nothing, so that case, like a voice out of range, needs the explicit refresh
    // below.
    if (v >= 0 && v < f->reiter()->count() && v != f->reiter()->currentIndex()) {
        f->reiter()->setCurrentIndex(v);
        return;
    }
    f->ZeigeNeu();
}

// Both the menu ids and the keyboard ids lead here, and any other id is ignored. A window of the
// requested kind already on movement s is raised, not rebuilt; on another movement it is closed
// first. aufStimme false means the target is a whole movement, and v is then not used.
void EditorVerwaltung::Oeffne(int id, int s, int v, bool aufStimme) {
    KVD* dok = fenster_.Dokument();
    if (!dok) return;
    Art art = Art::Keiner;
    if (id == cmd::TextEditor || id == cmd::TastTextEditor) art = Art::Text;
    if (id == cmd::LiedEditor || id == cmd::TastLiedEditor) art = Art::Lied;
    if (id == cmd::GraphikEditor || id == cmd::TastGraphikEditor) art = Art::Graphik;
    if (art == Art::Keiner) return;

    if (art == Art::Lied) {
        // The lyrics editor, which edits the texts in place, stands alone.
        if (LiedtextEditor* l = liedFenster(dok)) {
            if (liedSatz_ == s) return l->raise();
        }
        Schliesse();
        return oeffneLied(s);
    }
    if (liedFenster(dok)) Schliesse();
    // The text and graphical editors stand side by side; one of the requested kind
    // stays when it is on this movement.
    TextEditorFenster* t = textFenster(dok);
    GraphikEditorFenster* g = graphikFenster(dok);
    QWidget* offenes = art == Art::Text ? static_cast<QWidget*>(t) : g;
    const int offenerSatz = art == Art::Text ? (t ? t->editor().movement : -1)
                                             : (g ? g->editor().anzeige.movement : -1);
    if (offenes && offenerSatz == s) {
        if (aufStimme) {
            if (art == Art::Graphik)
                g->ZeigeStimme(v);
            else if (v >= 0 && v < t->reiter()->count())
                t->reiter()->setCurrentIndex(v);
        }
        offenes->raise();
        offenes->activateWindow();
        return;
    }
    if (offenes) {
        if (art == Art::Text)
            t->done(QDialog::Accepted);
        else
            g->close();
    }
    // Without a voice each opens where it stood when it last closed on the movement.
    if (art == Art::Text)
        oeffneText(s, aufStimme ? v : -1);
    else
        oeffneGraphik(s, aufStimme ? v : -1);
}

// Notes target and counts, closes the lyrics editor if its movement may shift, runs the command,
// then works out the new index. The counts before and after tell whether the command really
// changed something, as the user may have cancelled it.
void EditorVerwaltung::ContainerBefehl(int id) {
    KVD* dok = fenster_.Dokument();
    if (!dok) return;
    Arbeitsliste& liste = *fenster_.Liste();
    const Art art = offen();
    int s = satz(), v = stimme();
    ArbeitsListe::Eintrag ctx{};
    const bool hatKontext = kontext(liste, ctx);
    const int saetzeVorher = dok->HoleSatzAnzahl();
    const int stimmenVorher = hatKontext ? dok->HoleStimmenAnzahl(ctx.satz) : 0;

    // The text note editor follows the document's notices; the lyrics editor, whose
    // target the command may shift, closes first and opens again after.
    bool verschoben = false;
    if (art == Art::Lied) {
        // A new movement goes in behind the context movement, or at the front without a context.
        // With context 1 the new one becomes 2, so an editor on 2 or later shifts and one on 0 or
        // 1 stays open.
        if (id == cmd::NeuerSatz)
            verschoben = s >= (hatKontext ? ctx.satz + 1 : 0);
        else if (id == cmd::NeueStimme)
            verschoben = hatKontext && s == ctx.satz;
        else if (id == cmd::Loeschen)
            verschoben = hatKontext && (ctx.istStimme ? s == ctx.satz : s >= ctx.satz);
    }
    if (verschoben) Schliesse();

    // The qualification is needed: inside this class the bare name would find the member function
    // itself.
    klav::ContainerBefehl(fenster_.Ui(), id, *dok, liste, fenster_.Aktionen());

    if (!verschoben) return;
    if (id == cmd::NeuerSatz) {
        if (dok->HoleSatzAnzahl() > saetzeVorher) ++s;
    } else if (id == cmd::NeueStimme) {
        int pos = ctx.istStimme ? ctx.stimme + 1 : 0;
        if (dok->HoleStimmenAnzahl(ctx.satz) > stimmenVorher && v >= pos) ++v;
    } else if (!ctx.istStimme) {
        // Only a delete reaches this branch. After movement 1 is removed, an editor that was on 3
        // reopens on 2; one that was on 1 stays closed. If the count is unchanged, it reopens
        // where it was.
        if (dok->HoleSatzAnzahl() < saetzeVorher) {
            if (s == ctx.satz) return; // its movement is gone
            --s;
        }
    } else if (dok->HoleStimmenAnzahl(ctx.satz) < stimmenVorher) {
        if (dok->HoleStimmenAnzahl(ctx.satz) == 0) return;
        if (v >= ctx.stimme) v = 0;
    }
    OeffneWieder(art, s, v);
}

void EditorVerwaltung::UebernimmLiedtexte() {
    KVD* dok = fenster_.Dokument();
    LiedtextEditor* e = liedFenster(dok);
    if (!e) return;
    // Each page is taken over in a statement of its own. Joined by || in one expression, a change
    // on the first page would skip the second.
    const bool noten = e->seite(0)->Uebernimm();
    const bool strophen = e->seite(1)->Uebernimm();
    if (noten || strophen) dok->SetzeVeraendert();
    SchliesseSchritt(dok, cmd::LiedEditor);
}

// The lyrics editor is closed before the step, since its texts are edited in place and closing
// hands them over. The step may change s through the pointer, and OeffneWieder opens nothing if
// that movement no longer exists.
void EditorVerwaltung::WendeVerlauf(bool rueckgaengig) {
    KVD* dok = fenster_.Dokument();
    const bool lied = offen() == Art::Lied;
    int s = satz();
    if (lied) Schliesse();
    // Reopened on its movement, wherever the step moved it.
    klav::WendeVerlauf(dok, rueckgaengig, &s);
    if (lied) OeffneWieder(Art::Lied, s, 0);
}

bool EditorVerwaltung::eventFilter(QObject* o, QEvent* e) {
    // The filter sees the close event before the window does, so the lyrics are in the document
    // when the window handles it. The event is not consumed.
    if (o == &fenster_ && e->type() == QEvent::Close) UebernimmLiedtexte();
    return QObject::eventFilter(o, e);
}

void BindeAn(Hauptfenster& h) {
    // The manager is a child of the main window and lives as long as it does, which is what lets
    // the handlers below capture the bare pointer.
    auto* editoren = new EditorVerwaltung(h);
    ContainerAktionen& a = h.Aktionen();
    a.editor = [editoren](int id, const ArbeitsListe::Eintrag& ziel) {
        editoren->Oeffne(id, ziel.satz, ziel.stimme, ziel.istStimme);
    };
    a.werkzeug = [&h](int id, Auftrag job) { starteWerkzeug(h, id, std::move(job)); };
    // The notebook renames and reports through the document, so the list and the
    // editors follow; an editor on that movement then shows its voice anew.
    a.einstellungen = [&h, editoren](const ArbeitsListe::Eintrag& ziel) {
        KVD* dok = h.Dokument();
        if (!dok) return;
        SchliesseSpielerFenster(dok, 0);
        const int v = ziel.istStimme ? ziel.stimme : -1;
        // The entry is marked as in use for the duration of the settings call and released right
        // after it with the same movement and voice; -1 stands for the movement itself.
        h.Liste()->SetzeInBenutzung(ziel.satz, v, true);
        if (ziel.istStimme)
            ZeigeStimmeEinstellungen(&h, *dok, ziel.satz, ziel.stimme);
        else
            ZeigeSatzEinstellungen(&h, *dok, ziel.satz);
        h.Liste()->SetzeInBenutzung(ziel.satz, v, false);
        if (editoren->offen() != EditorVerwaltung::Art::Keiner && editoren->satz() == ziel.satz)
            editoren->ZeigeStimme(editoren->stimme());
    };
    a.stueckEinstellungen = [&h] {
        KVD* dok = h.Dokument();
        if (!dok) return;
        SchliesseSpielerFenster(dok, 0);
        ZeigeStueckEinstellungen(&h, *dok);
    };
    // The export keeps its own copy of the job while it runs beside the window.
    a.midiExport = [&h](int, Auftrag job) {
        if (job) MidiExportBefehl(&h, *job);
    };
    a.externerSpieler = [&h](int, Auftrag job) {
        if (!job) return;
        // The job is freed when the handler returns; the session handle is kept with the
        // document's windows instead.
        KVD* dok = job->document;
        const ProgrammHandle p = RTMidi(*job, h.SequencerEndeMeldung());
        FensterVon(dok).sequencer.externalSequencerSession = p;
    };
    a.internerSpieler = [&h](int, Auftrag job) {
        if (job) SpielerBefehl(&h, *job);
    };
    h.SetzeHandler(Bereich::Container, [editoren](int id) { editoren->ContainerBefehl(id); });
    h.SetzeHandler(Bereich::TeX, [&h, editoren](int id) {
        if (id == cmd::Notenbild) return editoren->OeffneNotenbild();
        erzeuge(h, id);
    });
    h.SetzeHandler(Bereich::Optionen, [&h](int id) { OptionenBefehl(h, id); });
    h.SetzeHandler(Bereich::Verlauf,
                   [editoren](int id) { editoren->WendeVerlauf(id == cmd::Rueckgaengig); });
    if (QMenu* stueck = h.Menues()->Untermenu(cmd::Stueck))
        QObject::connect(stueck, &QMenu::aboutToShow, editoren, [&h] {
            ZeigeVerlauf(h.Menues()->Aktion(cmd::Rueckgaengig), h.Dokument(), true);
            ZeigeVerlauf(h.Menues()->Aktion(cmd::Wiederherstellen), h.Dokument(), false);
        });
    // The output windows of the programs the TeX commands start.
    new SitzungsFenster(&h);
    // Before a file command saves or replaces the document.
    QObject::connect(&h, &Hauptfenster::BefehlVerteilt, editoren, [editoren](int, int bereich) {
        if (bereich == static_cast<int>(Bereich::Datei)) editoren->UebernimmLiedtexte();
    });
    h.installEventFilter(editoren);
}

} // namespace klav
