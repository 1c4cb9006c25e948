/*
 * Puts a path into a status text, with the home directory shortened for display only; without a
 * user interface MeldeGeschrieben does nothing.
 */
#include "common/statuszeile.h"

#include "common/oberflaeche.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"

namespace klav {

std::string AnzeigePfad(const std::string& pfad) {
    std::string heim = HeimVerzeichnis();
    while (heim.size() > 1 && heim.back() == '/')
        heim.pop_back();
    if (heim.empty() || heim == "/" || pfad.compare(0, heim.size(), heim) != 0) return pfad;
    if (pfad.size() == heim.size()) return "~";
    // The shared beginning must end at a slash: with home "/home/ab", "/home/abc/x" stays whole
    // and "/home/ab/x" becomes "~/x".
    if (pfad[heim.size()] != '/') return pfad;
    return "~" + pfad.substr(heim.size());
}

void MeldeGeschrieben(Oberflaeche* ui, int textId, const std::string& pfad) {
    if (ui) ui->ZeigeStatus(TextMit(textId, AnzeigePfad(pfad)));
}

void NichtVerfuegbar(Oberflaeche* ui) {
    Melde(ui, txt::NochNichtVerfuegbar, Symbol::Information, Knoepfe::Ok);
}

} // namespace klav
