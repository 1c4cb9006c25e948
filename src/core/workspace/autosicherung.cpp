/*
 * Runs auto-save from a document's change and save notices. VeraendertGesetzt starts the window's
 * timer and Gesichert stops it; when it fires, AutoSicherungFaellig picks the step and
 * AutoSicherungBeantwortet carries it out. AutoSichern chains the two for a caller that can wait
 * for the answer.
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

namespace {
SICHERN sicherungsEinstellung(Oberflaeche* ui) {
    SICHERN sichern = SICHERN::Standard();
    HoleIniSichern(ui, sichern);
    return sichern;
}
} // namespace

AutoSicherungsSchritt AutoSicherungFaellig(KVD& dok, Oberflaeche* ui) {
    // Stopped before the modified test, so it is off both when nothing is due and while the
    // question stands open.
    if (ui) ui->StoppeTimer(AutoSicherungsTimer);
    if (!dok.modified()) return AutoSicherungsSchritt::Nichts;
    return sicherungsEinstellung(ui).confirmAutoSave() ? AutoSicherungsSchritt::Fragen
                                                       : AutoSicherungsSchritt::Sichern;
}

void AutoSicherungBeantwortet(KVD& dok, Oberflaeche* ui, bool sichern) {
    if (!dok.modified()) return;
    if (sichern) {
        SpeichereDokument(dok, ui);
        return;
    }
    // AutoSicherungFaellig stopped the timer, so a No must start it again here, or the unsaved
    // changes would wait without one.
    if (ui) ui->StarteTimer(AutoSicherungsTimer, sicherungsEinstellung(ui).autoSaveMillisekunden());
}

void AutoSichern(KVD& dok, Oberflaeche* ui) {
    switch (AutoSicherungFaellig(dok, ui)) {
    case AutoSicherungsSchritt::Nichts:
        return;
    case AutoSicherungsSchritt::Fragen:
        AutoSicherungBeantwortet(
            dok, ui, Melde(ui, txt::NichtGesichert, Symbol::Frage, Knoepfe::JaNein) == Antwort::Ja);
        return;
    case AutoSicherungsSchritt::Sichern:
        AutoSicherungBeantwortet(dok, ui, true);
        return;
    }
}

} // namespace klav
