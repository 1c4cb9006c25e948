#include "tools/werkzeugbefehle.h"

#include "common/bearbeit.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "tools/abstaende.h"
#include "tools/pausen.h"
#include "tools/taktstriche.h"
#include "tools/werkzeuglauf.h"
#include "workspace/ausgabe.h"

namespace klav {

namespace {

using Arbeiter = std::function<bool(Bearbeiten&, Schnappschuss&)>;

bool Lauf(AUSGABE* job, Oberflaeche* ui, const Arbeiter& worker) {
    if (!job->window) job->window = ui; // the requesting window
    // Marked here, on the caller's thread: the mark reaches the workspace list and the
    // auto-save timer, which the worker thread must not touch.
    job->document->SetzeVeraendert();
    return BearbeiteAufSchnappschuss(*job, ui, worker);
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
    return Lauf(job, ui, [erlaubt](Bearbeiten& b, Schnappschuss& bild) {
        return PausenThread(b, bild, erlaubt);
    });
}

} // namespace klav
