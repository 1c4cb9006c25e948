/*
 * Passes the document's name and an emptied status line to the window, if there is one.
 */
#include "workspace/fenstertitel.h"

#include "common/oberflaeche.h"

namespace klav {

void FensterTitel::DateiNameGeaendert(const std::string& name) {
    if (ui_) ui_->SetzeFensterTitel("Klavaro - " + name);
}

void StatusZeile::leere() {
    if (ui_) ui_->ZeigeStatus(std::string());
}

} // namespace klav
