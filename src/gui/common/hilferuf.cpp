#include "common/hilferuf.h"

namespace klav {

namespace {
// Set and used on the GUI thread only.
std::function<void(HilfeAnfrage, int)>& ziel() {
    static std::function<void(HilfeAnfrage, int)> z;
    return z;
}
} // namespace

void HilfeMsg(HilfeAnfrage anfrage, int panel) {
    if (ziel()) ziel()(anfrage, panel);
}

void SetzeHilfeZiel(std::function<void(HilfeAnfrage, int)> neu) {
    ziel() = std::move(neu);
}

} // namespace klav
