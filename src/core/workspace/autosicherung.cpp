/*
 * Drives the autosave timer: a change starts it, a save stops it, and when it fires the document
 * is saved or, if the user declines, the timer runs again.
 */
#include "workspace/autosicherung.h"

#include "common/einstellungen.h"
#include "common/oberflaeche.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "workspace/dateibefehle.h"

namespace klav {

void AutoSicherung::VeraendertGesetzt() {
    if (!ui_) return;
    SICHERN sichern = SICHERN::Standard();
    HoleIniSichern(ui_, sichern);
    if (sichern.autoSave()) ui_->StarteTimer(AutoSicherungsTimer, sichern.autoSaveMillisekunden());
}

void AutoSicherung::Gesichert() {
    if (ui_) ui_->StoppeTimer(AutoSicherungsTimer);
}

void AutoSichern(KVD& dok, Oberflaeche* ui) {
    // Stopped before the question, so that it cannot fire again while the question is open.
    if (ui) ui->StoppeTimer(AutoSicherungsTimer);
    if (!dok.modified()) return;
    SICHERN sichern = SICHERN::Standard();
    HoleIniSichern(ui, sichern);
    if (sichern.confirmAutoSave() &&
        Melde(ui, txt::NichtGesichert, Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja) {
        // The document stays modified, so without this restart the user would not be asked again
        // after another period.
        if (ui) ui->StarteTimer(AutoSicherungsTimer, sichern.autoSaveMillisekunden());
        return;
    }
    SpeichereDokument(dok, ui);
}

} // namespace klav
