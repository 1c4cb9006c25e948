#include "editors/graphikeinstellungen.h"

namespace klav {

GRAPHIKEDIT GRAPHIKEDIT::Standard() {
    static const uint8_t anfang[16] = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                       0x0F, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00};
    GRAPHIKEDIT g;
    g.uebernimm(anfang, sizeof anfang);
    for (int i = 0; i < 9; ++i)
        g.daten()[16 + 4 * i + 2] = 0x01;
    return g;
}

} // namespace klav
