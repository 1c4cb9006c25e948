#include "tools/fensteroberflaeche.h"

#include "tools/bearbeitdialog.h"

namespace klav {

Antwort FensterOberflaeche::Nachricht(int textId, const std::string& text, Symbol symbol,
                                      Knoepfe knoepfe) {
    Antwort antwort = Antwort::Abbruch;
    AufGuiThread([&] { antwort = ZeigeMeldung(owner_, textId, text, symbol, knoepfe); });
    return antwort;
}

bool FensterOberflaeche::ZeigeBearbeitung(Bearbeiten& lauf, bool modal) {
    bool ergebnis = false;
    AufGuiThread([&] { ergebnis = ZeigeBearbeitungsDialog(owner_, lauf, modal); });
    return ergebnis;
}

} // namespace klav
