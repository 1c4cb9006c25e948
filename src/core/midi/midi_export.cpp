#include "midi/midi_exp.h"

#include "common/bearbeit.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

#include <pthread.h>
#include <sched.h>

namespace klav {

int Midi_Export(AUSGABE* a, Bearbeiten* lauf) {
    if (!a || !a->document || !a->window) return 0;
    std::vector<ExportSatz> auswahl;
    for (short s = HoleErsteSatzNummer(a); s >= 0; s = HoleNaechsteSatzNummer(a, s)) {
        ExportSatz es{s, {}};
        for (short v = HoleErsteStimmenNummer(a, s); v >= 0; v = HoleNaechsteStimmenNummer(a, s, v))
            es.stimmen.push_back(v);
        auswahl.push_back(std::move(es));
    }
    return MidiExportAuswahl(a, auswahl, lauf);
}

bool MidiExport2Thread(Bearbeiten& b) {
    auto* a = static_cast<AUSGABE*>(b.data);
    if (a && a->document)
        b.SetzeTexte(a->document->piece.title(), a->document->piece.composer(), "");
    // The export runs at idle priority so the user can go on working meanwhile.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    const bool ok = Midi_Export(a, &b) != 0;
    b.Fortschritt(100);
    return ok;
}

} // namespace klav
