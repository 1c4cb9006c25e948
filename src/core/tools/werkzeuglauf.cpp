#include "tools/werkzeuglauf.h"

#include "common/bearbeit.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

namespace klav {

bool BearbeiteMarkierteStimmen(Bearbeiten& lauf,
                               const std::function<void(short, short, AUSGABE*)>& stimme) {
    auto* job = static_cast<AUSGABE*>(lauf.data);
    if (!job || !job->document) return false;
    KVD& dok = *job->document;
    const std::string titel = dok.piece.title();
    const std::string komponist = dok.piece.composer();
    lauf.SetzeTexte(titel, komponist, {});
    dok.SetzeVeraendert();
    for (short s = HoleErsteSatzNummer(job); s >= 0; s = HoleNaechsteSatzNummer(job, s)) {
        const SATZ* satz = dok.HoleSatz(s);
        if (!satz) continue;
        lauf.SetzeTexte(titel, komponist, satz->title());
        const int anzahl = dok.HoleStimmenAnzahl(s);
        for (short v = HoleErsteStimmenNummer(job, s); v >= 0;
             v = HoleNaechsteStimmenNummer(job, s, v)) {
            if (lauf.abgebrochen()) return false;
            stimme(s, v, job);
            if (anzahl > 0) lauf.Fortschritt((v + 1) * 100 / anzahl);
        }
    }
    lauf.Fortschritt(100);
    return true;
}

bool JobLaeuft(const AUSGABE* job) {
    return job && __atomic_load_n(&job->window, __ATOMIC_ACQUIRE) != nullptr;
}

void StoppeJob(AUSGABE* job) {
    if (job) __atomic_store_n(&job->window, static_cast<Oberflaeche*>(nullptr), __ATOMIC_RELEASE);
}

void FuerMarkierteStimmen(AUSGABE* job, const std::function<void(short, short)>& stimme) {
    if (!job || !job->document) return;
    for (short s = HoleErsteSatzNummer(job); s >= 0 && JobLaeuft(job);
         s = HoleNaechsteSatzNummer(job, s))
        for (short v = HoleErsteStimmenNummer(job, s); v >= 0 && JobLaeuft(job);
             v = HoleNaechsteStimmenNummer(job, s, v))
            stimme(s, v);
}

} // namespace klav
