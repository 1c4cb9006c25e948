#include "common/ressourcen.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registriereKlavRessourcen() {
    Q_INIT_RESOURCE(klav);
}

namespace klav {

void LadeRessourcen() {
    static const bool geladen = (registriereKlavRessourcen(), true);
    (void)geladen;
}

} // namespace klav
