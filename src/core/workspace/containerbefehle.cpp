#include "workspace/containerbefehle.h"

#include "score/kvd.h"
#include "shell/befehle.h"
#include "shell/oberflaeche.h"

namespace klav {

namespace {

constexpr int BitteAuswaehlen = 512;
constexpr int KeineStimme = 503;
constexpr int NichtsAusgewaehlt = 598;
constexpr int NameZuLang = 597;
constexpr int SatzLoeschen = 1401;
constexpr int StimmeLoeschen = 1402;
constexpr int SequencerLaeuft = 1403;
constexpr std::size_t MaxNamensLaenge = 127;

void warne(Oberflaeche* ui, int id) {
    Melde(ui, id, Symbol::Warnung, Knoepfe::Abbruch);
}

bool kontext(const ArbeitsListe& liste, ArbeitsListe::Eintrag& e) {
    int k = liste.Kontext();
    if (k < 0 || k >= liste.Anzahl()) return false;
    e = liste.Hole(k);
    return true;
}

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
    ArbeitsListe::Eintrag ziel{};
    if (perTaste ? !ersteAuswahl(liste, ziel) : !kontext(liste, ziel)) {
        if (perTaste) warne(ui, BitteAuswaehlen);
        return;
    }
    bool lied = id == cmd::LiedEditor || id == cmd::TastLiedEditor;
    if (!lied && dok.HoleStimmenAnzahl(ziel.satz) == 0) {
        warne(ui, KeineStimme);
        return;
    }
    if (a.editor) a.editor(id, ziel);
}

void neuerSatz(Oberflaeche* ui, KVD& dok, ContainerFenster& liste, const ContainerAktionen& a) {
    ArbeitsListe::Eintrag ctx{};
    int pos = kontext(liste, ctx) ? ctx.satz + 1 : 0;
    if (pos > dok.HoleSatzAnzahl()) pos = dok.HoleSatzAnzahl();
    if (!dok.NeuerSatz(ui, pos)) return;
    liste.SetzeKontext(pos, -1);
    ContainerBefehl(ui, cmd::Einstellungen, dok, liste, a);
}

void neueStimme(Oberflaeche* ui, KVD& dok, ContainerFenster& liste, const ContainerAktionen& a) {
    ArbeitsListe::Eintrag ctx{};
    if (!kontext(liste, ctx)) return;
    int pos = ctx.istStimme ? ctx.stimme + 1 : 0;
    if (!dok.NeueStimme(ui, ctx.satz, pos)) return;
    liste.SetzeKontext(ctx.satz, pos);
    ContainerBefehl(ui, cmd::Einstellungen, dok, liste, a);
}

void loesche(Oberflaeche* ui, KVD& dok, const ArbeitsListe& liste) {
    ArbeitsListe::Eintrag ctx{};
    if (!kontext(liste, ctx)) return;
    int frage = ctx.istStimme ? StimmeLoeschen : SatzLoeschen;
    if (Melde(ui, frage, Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja) return;
    if (ctx.istStimme)
        dok.LoescheStimme(ui, ctx.satz, ctx.stimme);
    else
        dok.LoescheSatz(ui, ctx.satz);
}

// The checks of a job over the whole piece (ganz) or the selection.
bool pruefeAuftrag(Oberflaeche* ui, const KVD& dok, const ArbeitsListe& liste, bool ganz) {
    if (!HatStimme(dok)) {
        warne(ui, KeineStimme);
        return false;
    }
    if (!ganz && liste.Kontext() < 0) {
        warne(ui, NichtsAusgewaehlt);
        return false;
    }
    return true;
}

void starte(const std::function<void(int)>& f, int id) {
    if (f) f(id);
}

} // namespace

bool HatStimme(const KVD& dok) {
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
        if (dok.HoleStimmenAnzahl(s) > 0) return true;
    return false;
}

void ContainerBefehl(Oberflaeche* ui, int id, KVD& dok, ContainerFenster& liste,
                     const ContainerAktionen& a) {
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
        if (pruefeAuftrag(ui, dok, liste, true)) starte(a.midiExport, id);
        return;
    case cmd::ExportAuswahlTyp0:
    case cmd::ExportAuswahlTyp2:
        if (pruefeAuftrag(ui, dok, liste, false)) starte(a.midiExport, id);
        return;
    case cmd::ExternSpieler:
    case cmd::ExternSpielerAuswahl:
        if (!HatStimme(dok)) return warne(ui, KeineStimme);
        if (dok.externalSequencerSession) return warne(ui, SequencerLaeuft);
        if (pruefeAuftrag(ui, dok, liste, id == cmd::ExternSpieler)) starte(a.externerSpieler, id);
        return;
    case cmd::GrosseIcons:
    case cmd::KleineIcons:
        liste.ZeigeKleineIcons(id == cmd::KleineIcons);
        return;
    default:
        break;
    }
    if (id >= cmd::Oktave && id <= cmd::Pausen) {
        if (pruefeAuftrag(ui, dok, liste, false)) starte(a.werkzeug, id);
    } else if (id >= cmd::InternSpieler && id <= cmd::InternSpielerEnde) {
        if (pruefeAuftrag(ui, dok, liste, true)) starte(a.internerSpieler, id);
    } else if (id >= cmd::InternSpielerAuswahl && id <= cmd::InternSpielerAuswahlEnde) {
        if (pruefeAuftrag(ui, dok, liste, false)) starte(a.internerSpieler, id);
    }
}

bool NameZulaessig(Oberflaeche* ui, const std::string& text) {
    if (text.size() <= MaxNamensLaenge) return true;
    warne(ui, NameZuLang);
    return false;
}

int BenenneUm(KVD& dok, const ArbeitsListe::Eintrag* e, const std::string& text) {
    if (!e) return dok.SetzeTitel(text);
    if (e->istStimme) return dok.SetzeStimmenName(e->satz, e->stimme, text);
    return dok.SetzeSatzTitel(e->satz, text);
}

bool DropErlaubt(int anzahl, bool lokal, bool aufEintrag) {
    return anzahl == 1 && lokal && !aufEintrag;
}

} // namespace klav
