/*
 * Supplies the default player settings and the ini key of each device.
 */
#include "playback/abspieleinstellungen.h"

#include <cstdio>

namespace klav {

PLAYINI PLAYINI::Standard() {
    PLAYINI p;
    p.setVolume(100);
    p.setSoundOn(1);
    return p;
}

PAUSEABSPIELEN PAUSEABSPIELEN::Standard() {
    static const uint8_t bild[10] = {0, 0, 0, 0, 2, 1, 0, 0, 0, 2};
    PAUSEABSPIELEN p;
    p.uebernimm(bild, sizeof bild);
    return p;
}

std::string PlayIniSchluessel(int geraet) {
    char schluessel[64];
    // The class constant serves as the format string; 64 bytes hold it with any int.
    std::snprintf(schluessel, sizeof schluessel, PLAYINI::Schluessel, geraet);
    return schluessel;
}

} // namespace klav
