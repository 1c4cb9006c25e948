/*
 * Fills the default images of the channel settings and the dynamics byte by byte, at the offsets
 * their classes read from.
 */
#include "score/klangeinstellungen.h"

#include "common/texte.h"

namespace klav {

void KANAL_EINST::SetzeStandard() {
    // Clears only the channel blocks, bytes 0 to 1551; the names and controller numbers behind
    // them are written separately below.
    std::memset(bild_.data(), 0, NamenVersatz);
    for (int c = 0; c < Kanaele; ++c) {
        setProgram(c, static_cast<uint8_t>(8 * c));
        setCoarseValue(c, 0, 64);
    }
    for (int k = 1; k < Regler; ++k)
        setControllerName(k, Text(txt::ErsterReglerName + k - 1));
    static const uint8_t schwanz[32] = {0xFF, 0xFF, 0x01, 0x21, 0x02, 0x22, 0x04, 0x24,
                                        0x05, 0x25, 0x06, 0x26, 0x07, 0x27, 0x0A, 0x2A,
                                        0x0B, 0x2B, 0x40, 0x00, 0x41, 0x00, 0x42, 0x00,
                                        0x43, 0x00, 0,    0,    0,    0,    0,    0};
    std::memcpy(bild_.data() + NummernVersatz, schwanz, sizeof schwanz);
}

DYNAMIK DYNAMIK::Standard() {
    static const uint8_t bild[10] = {127, 111, 95, 79, 63, 47, 28, 12, 4, 252};
    DYNAMIK d;
    d.uebernimm(bild, sizeof bild);
    return d;
}

} // namespace klav
