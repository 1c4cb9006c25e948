/*
 * Carries the choices of the generate dialog from a job into the dialog and back. ErzeugenStart
 * builds the fields from the remembered choices and the job's limits, and ErzeugenUebernehmen
 * writes the outcome into the same job. The flags ending in Waehlbar must survive in between,
 * because they decide what may be written back.
 */
#include "typeset/erzeugenwahl.h"

#include "score/kvd.h"
#include "typeset/erzeugen.h"

namespace klav {

// The copy starts from the defaults, so locks and the file name of an earlier job do not carry
// over.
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
    const TexDateiFeld feld = TexDateiFeldStart(a);
    w.datei = feld.datei;
    w.dateiWaehlbar = feld.waehlbar;
    if (!feld.waehlbar) {
        w.anhaengen = false;
        w.anhaengenWaehlbar = false;
    }
    return w;
}

// Without a file name and a document the field stays empty but editable.
TexDateiFeld TexDateiFeldStart(const AUSGABE& a) {
    TexDateiFeld f;
    if (!a.fileName.empty()) {
        f.datei = a.fileName;
        f.waehlbar = false;
    } else if (a.document) {
        f.datei = a.document->texBase();
    }
    return f;
}

std::string TexDateiFeldUebernehmen(AUSGABE& a, const TexDateiFeld& f) {
    if (f.waehlbar && a.document) a.document->SetzeTexBase(f.datei);
    return f.datei;
}

void ErzeugenUebernehmen(AUSGABE& a, const ErzeugenWahl& w) {
    a.mode = w.partitur ? 1 : 0;
    // A locked append choice counts as off, even if w.anhaengen is set.
    SetzeAnhaengeModus(a, w.anhaengen && w.anhaengenWaehlbar);
    SetzeEinheitlicheGroesse(a, w.einheitlich);
    TexDateiFeldUebernehmen(a, {w.datei, w.dateiWaehlbar});
}

} // namespace klav
