#include "typeset/erzeugenwahl.h"

#include "score/kvd.h"
#include "typeset/erzeugen.h"

namespace klav {

ErzeugenWahl ErzeugenWahl::gemerkt() const {
    ErzeugenWahl w;
    w.partitur = partitur;
    w.einheitlich = einheitlich;
    w.anhaengen = anhaengen;
    return w;
}

AUSGABE ErzeugenAuftragGanzesStueck(KVD& dok, Oberflaeche* fenster) {
    AUSGABE a;
    a.document = &dok;
    a.window = fenster;
    a.mode = 1;
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            a.marks[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] = 1;
    return a;
}

ErzeugenWahl ErzeugenStart(const AUSGABE& a, const ErzeugenWahl& gemerkt) {
    ErzeugenWahl w = gemerkt.gemerkt();
    if (a.mode != 0) {
        w.partitur = true;
        w.artWaehlbar = false;
    }
    if (!a.fileName.empty()) {
        w.anhaengen = false;
        w.anhaengenWaehlbar = false;
        w.datei = a.fileName;
        w.dateiWaehlbar = false;
    } else if (a.document) {
        w.datei = a.document->texBase();
    }
    return w;
}

void ErzeugenUebernehmen(AUSGABE& a, const ErzeugenWahl& w) {
    a.mode = w.partitur ? 1 : 0;
    SetzeAnhaengeModus(a, w.anhaengen && w.anhaengenWaehlbar);
    SetzeEinheitlicheGroesse(a, w.einheitlich);
    if (w.dateiWaehlbar && a.document) a.document->SetzeTexBase(w.datei);
}

} // namespace klav
