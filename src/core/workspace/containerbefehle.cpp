/*
 * Carries out the commands of the workspace window. ContainerBefehl opens the undo step and sends
 * each id on: editing commands act on the record the menu was opened for, while exports, players
 * and tools become a job that BaueAuftrag fills and a callback from ContainerAktionen receives. A
 * callback that is not set makes its command do nothing. New movements and voices lead back into
 * ContainerBefehl to open their settings.
 */
#include "workspace/containerbefehle.h"

#include "common/befehlsids.h"
#include "common/inifile.h"
#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "score/kvd.h"
#include "score/verlauf.h"

namespace klav {

namespace {

constexpr std::size_t MaxNamensLaenge = 127;

void warne(Oberflaeche* ui, int id) {
    Melde(ui, id, Symbol::Warnung, Knoepfe::Abbruch);
}

// On false e is left as it was, so callers must not use it then.
bool kontext(const ArbeitsListe& liste, ArbeitsListe::Eintrag& e) {
    int k = liste.Kontext();
    if (k < 0 || k >= liste.Anzahl()) return false;
    e = liste.Hole(k);
    return true;
}

// e is overwritten by each record tried and names a selected one only when the result is true.
bool ersteAuswahl(const ArbeitsListe& liste, ArbeitsListe::Eintrag& e) {
    for (int i = 0; i < liste.Anzahl(); ++i) {
        e = liste.Hole(i);
        if (e.ausgewaehlt) return true;
    }
    return false;
}

void oeffneEditor(Oberflaeche* ui, int id, KVD& dok, const ArbeitsListe& liste,
                  const ContainerAktionen& a) {
    bool perTaste =
        id == cmd::TastTextEditor || id == cmd::TastGraphikEditor || id == cmd::TastLiedEditor;
    // A keyboard command has no menu record, so it takes the first selected one and warns when
    // there is none; a menu command without a record ends silently.
    ArbeitsListe::Eintrag ziel{};
    if (perTaste ? !ersteAuswahl(liste, ziel) : !kontext(liste, ziel)) {
        if (perTaste) warne(ui, txt::BitteAuswaehlen);
        return;
    }
    bool lied = id == cmd::LiedEditor || id == cmd::TastLiedEditor;
    // The song editor also opens on a movement without voices; the other editors need at least
    // one.
    if (!lied && dok.HoleStimmenAnzahl(ziel.satz) == 0) {
        warne(ui, txt::KeineStimme);
        return;
    }
    if (a.editor) a.editor(id, ziel);
}

void neuerSatz(Oberflaeche* ui, KVD& dok, ContainerFenster& liste, const ContainerAktionen& a) {
    ArbeitsListe::Eintrag ctx{};
    // The new movement goes behind the one of the menu record, also when that record is a voice:
    // from movement 2 it gets number 3. Without a record it goes to the front.
    int pos = kontext(liste, ctx) ? ctx.satz + 1 : 0;
    // Keeps the position valid if the list still shows more movements than the document has.
    if (pos > dok.HoleSatzAnzahl()) pos = dok.HoleSatzAnzahl();
    if (!dok.NeuerSatz(ui, pos)) return;
    // The settings command reads the context record, so the context must point at the new movement
    // before that command is sent.
    liste.SetzeKontext(pos, -1);
    ContainerBefehl(ui, cmd::Einstellungen, dok, liste, a);
}

void neueStimme(Oberflaeche* ui, KVD& dok, ContainerFenster& liste, const ContainerAktionen& a) {
    ArbeitsListe::Eintrag ctx{};
    if (!kontext(liste, ctx)) return;
    // Behind the voice the menu was opened for, or as voice 0 when it was opened for a movement.
    int pos = ctx.istStimme ? ctx.stimme + 1 : 0;
    if (!dok.NeueStimme(ui, ctx.satz, pos)) return;
    liste.SetzeKontext(ctx.satz, pos);
    ContainerBefehl(ui, cmd::Einstellungen, dok, liste, a);
}

void loesche(Oberflaeche* ui, KVD& dok, const ArbeitsListe& liste) {
    ArbeitsListe::Eintrag ctx{};
    if (!kontext(liste, ctx)) return;
    int frage = ctx.istStimme ? txt::StimmeLoeschen : txt::SatzLoeschen;
    // Any answer but yes, including a closed dialog, leaves the document unchanged.
    if (Melde(ui, frage, Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja) return;
    if (ctx.istStimme)
        dok.LoescheStimme(ui, ctx.satz, ctx.stimme);
    else
        dok.LoescheSatz(ui, ctx.satz);
}

// The checks of a job over the whole piece (ganz) or the selection, then the job.
void starteAuftrag(Oberflaeche* ui, int id, KVD& dok, const ArbeitsListe& liste, bool ganz,
                   const std::function<void(int, Auftrag)>& aktion) {
    // Checked first, so that a piece without voices gets its own message instead of the one for an
    // empty selection.
    if (!StimmeExistiert(&dok)) return warne(ui, txt::KeineStimme);
    Auftrag job = BaueAuftrag(ui, id, dok, liste, ganz);
    if (!job) return warne(ui, txt::NichtsAusgewaehlt);
    // The callback takes over the job; when none is set, the job is freed on return.
    if (aktion) aktion(id, std::move(job));
}

} // namespace

// Returns null only when a selection was wanted and the list has no valid menu record. The job
// keeps plain pointers to document and window, so both must outlive it.
Auftrag BaueAuftrag(Oberflaeche* ui, int id, KVD& dok, const ArbeitsListe& liste, bool ganz) {
    auto job = std::make_unique<AUSGABE>();
    job->document = &dok;
    job->window = ui;
    if (ganz) {
        // Marks rows and columns the document does not have as well; the forward walks stop at the
        // real counts.
        for (auto& zeile : job->marks)
            zeile.fill(1);
    } else if (!FrageMarkierungen(liste, job.get())) {
        return nullptr;
    }
    auto tempDatei = [ui](const char* name) {
        VERZEICHNISSE v = VERZEICHNISSE::Standard();
        HoleIniVerzeichnisse(ui, v);
        ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Temp);
        std::string p = v.tempDir();
        Verbinde_Pfad(p, name);
        return p;
    };
    // Other exports keep mode 0 from the defaults of AUSGABE.
    if (id == cmd::ExportTyp2 || id == cmd::ExportAuswahlTyp2) job->mode = 2;
    if (id >= cmd::InternSpieler && id <= cmd::InternSpielerEnde) {
        job->fileName = tempDatei("kv");
        job->mode = 255;
        // The device is the distance from the first id of the range: InternSpieler + 3 gives
        // device 3. The selection range below counts from its own first id.
        job->device = static_cast<uint8_t>(id - cmd::InternSpieler);
    } else if (id >= cmd::InternSpielerAuswahl && id <= cmd::InternSpielerAuswahlEnde) {
        job->fileName = tempDatei("kv");
        job->mode = 255;
        job->device = static_cast<uint8_t>(id - cmd::InternSpielerAuswahl);
    } else if (id == cmd::ExternSpieler || id == cmd::ExternSpielerAuswahl) {
        job->fileName = tempDatei("kv-play.mid");
    }
    return job;
}

void ContainerBefehl(Oberflaeche* ui, int id, KVD& dok, ContainerFenster& liste,
                     const ContainerAktionen& a) {
    // Whatever the command changes, also through the dialogs and tools it opens, is one
    // step named after it.
    VerlaufsSchritt schritt(&dok, id);
    ArbeitsListe::Eintrag ctx{};
    switch (id) {
    case cmd::GraphikEditor:
    case cmd::TextEditor:
    case cmd::LiedEditor:
    case cmd::TastTextEditor:
    case cmd::TastGraphikEditor:
    case cmd::TastLiedEditor:
        return oeffneEditor(ui, id, dok, liste, a);
    case cmd::Einstellungen:
        if (kontext(liste, ctx) && a.einstellungen) a.einstellungen(ctx);
        return;
    case cmd::StueckEinstellungen:
        if (a.stueckEinstellungen) a.stueckEinstellungen();
        return;
    case cmd::NeuerSatz:
        return neuerSatz(ui, dok, liste, a);
    case cmd::NeueStimme:
        return neueStimme(ui, dok, liste, a);
    case cmd::Loeschen:
        return loesche(ui, dok, liste);
    case cmd::ExportTyp0:
    case cmd::ExportTyp2:
        return starteAuftrag(ui, id, dok, liste, true, a.midiExport);
    case cmd::ExportAuswahlTyp0:
    case cmd::ExportAuswahlTyp2:
        return starteAuftrag(ui, id, dok, liste, false, a.midiExport);
    case cmd::ExternSpieler:
    case cmd::ExternSpielerAuswahl:
        // starteAuftrag tests this again, but here it has to come before the sequencer question,
        // so that a piece without voices is reported as such even while the sequencer runs.
        if (!StimmeExistiert(&dok)) return warne(ui, txt::KeineStimme);
        if (a.sequencerLaeuft && a.sequencerLaeuft(dok)) return warne(ui, txt::SequencerLaeuft);
        return starteAuftrag(ui, id, dok, liste, id == cmd::ExternSpieler, a.externerSpieler);
    case cmd::GrosseIcons:
    case cmd::KleineIcons:
        liste.ZeigeKleineIcons(id == cmd::KleineIcons);
        return;
    default:
        break;
    }
    // These commands come as ranges of ids, which the switch does not list. Tools work on the
    // selection only; the internal player has one range for the whole piece and one for the
    // selection.
    if (id >= cmd::Oktave && id <= cmd::Pausen)
        starteAuftrag(ui, id, dok, liste, false, a.werkzeug);
    else if (id >= cmd::InternSpieler && id <= cmd::InternSpielerEnde)
        starteAuftrag(ui, id, dok, liste, true, a.internerSpieler);
    else if (id >= cmd::InternSpielerAuswahl && id <= cmd::InternSpielerAuswahlEnde)
        starteAuftrag(ui, id, dok, liste, false, a.internerSpieler);
}

// Counts bytes, not characters: 127 pass, 128 are refused with a warning.
bool NameZulaessig(Oberflaeche* ui, const std::string& text) {
    if (text.size() <= MaxNamensLaenge) return true;
    warne(ui, txt::NameZuLang);
    return false;
}

// A null e renames the piece itself. The length is not checked here, so NameZulaessig has to be
// asked beforehand.
int BenenneUm(KVD& dok, const ArbeitsListe::Eintrag* e, const std::string& text) {
    VerlaufsSchritt schritt(&dok, txt::SchrittUmbenennen);
    if (!e) return dok.SetzeTitel(text);
    if (e->istStimme) return dok.SetzeStimmenName(e->satz, e->stimme, text);
    return dok.SetzeSatzTitel(e->satz, text);
}

// Two items at once are refused, and so is a single local one dropped onto a record.
bool DropErlaubt(int anzahl, bool lokal, bool aufEintrag) {
    return anzahl == 1 && lokal && !aufEintrag;
}

} // namespace klav
