#include "tools/werkzeugbefehle.h"

#include "common/bearbeit.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "tools/abstaende.h"
#include "tools/pausen.h"
#include "tools/taktstriche.h"
#include "workspace/ausgabe.h"

namespace klav {

namespace {

bool Lauf(AUSGABE* job, Oberflaeche* ui, bool (*worker)(Bearbeiten&)) {
    // The bar-line walk runs while the job's window is set: the requesting window.
    if (!job->window) job->window = ui;
    // Marked here, on the caller's thread: the mark reaches the workspace list and the
    // auto-save timer, which the worker thread must not touch.
    job->document->SetzeVeraendert();
    Bearbeiten lauf;
    lauf.iconId = 402;
    lauf.worker = worker;
    lauf.data = job;
    return lauf.bearbeite(ui);
}
} // namespace

int WerkzeugBereit(const AUSGABE* job, Oberflaeche* ui) {
    if (!job || !StimmeExistiert(job->document)) {
        Melde(ui, txt::KeineStimme, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    if (HoleErsteSatzNummer(job) < 0) {
        Melde(ui, txt::NichtsAusgewaehlt, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    return 1;
}

bool TaktstricheAusrechnen(AUSGABE* job, Oberflaeche* ui) {
    return WerkzeugBereit(job, ui) && Lauf(job, ui, TaktThread);
}

bool TaktstricheLoeschen(AUSGABE* job, Oberflaeche* ui) {
    return WerkzeugBereit(job, ui) && Lauf(job, ui, TaktLoeschenThread);
}

bool NotenAbstaendeKorrigierenBefehl(AUSGABE* job, Oberflaeche* ui) {
    return WerkzeugBereit(job, ui) && Lauf(job, ui, NotenAbstaendeKorrigierenThread) &&
           Lauf(job, ui, TaktThread);
}

bool PausenAusrechnen(AUSGABE* job, Oberflaeche* ui, const ZulaessigePausen& erlaubt) {
    if (!WerkzeugBereit(job, ui)) return false;
    job->parameter = PausenParameter(erlaubt);
    return Lauf(job, ui, PausenThread);
}

} // namespace klav
