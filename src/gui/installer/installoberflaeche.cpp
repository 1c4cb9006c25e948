/*
 * Carries the core's questions and its worker's progress to the screen: messages are shown on the
 * GUI thread, and a worker gets a dialog that blocks the caller until it closes.
 */
#include "installer/installoberflaeche.h"

#include "common/bearbeit.h"
#include "common/guithread.h"
#include "common/meldungsbox.h"
#include "installer/installfortschritt.h"

namespace klav {

Antwort InstallOberflaeche::Nachricht(int textId, const std::string& text, Symbol symbol,
                                      Knoepfe knoepfe) {
    return ImGuiThread([&] { return ZeigeMeldung(besitzer_, textId, text, symbol, knoepfe); });
}

bool InstallOberflaeche::ZeigeBearbeitung(Bearbeiten& lauf, bool /*modal*/) {
    // The installer always waits for its worker.
    InstallFortschritt dialog(besitzer_, lauf);
    // The worker is started first because exec returns only when the dialog has closed.
    dialog.StarteWorker();
    dialog.exec();
    return !lauf.abgebrochen();
}

} // namespace klav
