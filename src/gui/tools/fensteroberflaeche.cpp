/*
 * Carries a tool run's messages and progress dialog to the GUI thread and returns the answer.
 * owner_ is a plain pointer, so the window must outlive this object.
 */
#include "tools/fensteroberflaeche.h"

#include "common/bearbeitdialog.h"
#include "common/guithread.h"

namespace klav {

Antwort FensterOberflaeche::Nachricht(int textId, const std::string& text, Symbol symbol,
                                      Knoepfe knoepfe) {
    return ImGuiThread([&] { return ZeigeMeldung(owner_, textId, text, symbol, knoepfe); });
}

bool FensterOberflaeche::ZeigeBearbeitung(Bearbeiten& lauf, bool modal) {
    return ImGuiThread([&] { return ZeigeBearbeitungsDialog(owner_, lauf, modal); });
}

} // namespace klav
