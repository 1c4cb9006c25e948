/*
 * Connects output jobs with the export: takes a snapshot of the chosen voices and runs
 * MidiExportAuftrag on it, directly or as a worker with progress display. The run reads the
 * snapshot, not the document.
 */
#include "midi/midi_exp.h"

#include "common/bearbeit.h"
#include "workspace/ausgabe.h"

#include <pthread.h>
#include <sched.h>

namespace klav {

MidiAuftrag NimmMidiAuftrag(const AUSGABE& a) {
    return a.document ? MidiAuftrag{Schnappschuss(a), a.fileName, a.mode, a.device, a.window}
                      : MidiAuftrag{};
}

int MidiExportAuswahl(AUSGABE* a, const Auswahl& auswahl, Bearbeiten* lauf) {
    // A missing job, document or window ends here with 0, before a snapshot is taken.
    if (!a || !a->document || !a->window) return 0;
    MidiAuftrag m{Schnappschuss(*a->document, auswahl), a->fileName, a->mode, a->device, a->window};
    return MidiExportAuftrag(m, lauf);
}

int Midi_Export(AUSGABE* a, Bearbeiten* lauf) {
    if (!a || !a->document) return 0;
    return MidiExportAuswahl(a, MarkierteAuswahl(*a), lauf);
}

bool MidiExport2Thread(Bearbeiten& b, const MidiAuftrag& m) {
    b.SetzeTexte(m.bild.piece().title(), m.bild.piece().composer(), "");
    // The export runs at idle priority so the user can go on working meanwhile.
    sched_param param{};
    // This changes the calling thread itself, so the function belongs on a thread of its own.
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    const bool ok = MidiExportAuftrag(m, &b) != 0;
    b.Fortschritt(100);
    return ok;
}

} // namespace klav
