/*
 * Fills in a message text and passes it to the interface, or chooses the answer itself when there
 * is none.
 */
#include "common/oberflaeche.h"

#include "common/texte.h"

namespace klav {

Antwort Melde(Oberflaeche* ui, int textId, Symbol symbol, Knoepfe knoepfe,
              const std::string& einsetzen) {
    return MeldeText(ui, textId, TextMit(textId, einsetzen), symbol, knoepfe);
}

Antwort MeldeText(Oberflaeche* ui, int textId, const std::string& text, Symbol symbol,
                  Knoepfe knoepfe) {
    if (ui == nullptr) {
        // Without a user a yes/no question is answered no, and every button set that offers cancel
        // counts as cancelled.
        switch (knoepfe) {
        case Knoepfe::Ok:
            return Antwort::Ok;
        case Knoepfe::JaNein:
            return Antwort::Nein;
        default:
            return Antwort::Abbruch;
        }
    }
    return ui->Nachricht(textId, text, symbol, knoepfe);
}

} // namespace klav
