/*
 * Builds the default images of two settings records from values at fixed byte offsets.
 */
#include "typeset/satzeinstellungen.h"

namespace klav {

LAYOUT LAYOUT::Standard() {
    LAYOUT l;
    // Each field starts where the previous one ends: 0 + 50 = 50, 50 + 9 = 59, 59 + 14 = 73.
    l.setText(0, 50, "a4paper");
    l.setText(50, 9, "article");
    l.setText(59, 14, "plain");
    l.setU8(73, 2);
    l.setU8(74, 5);
    return l;
}

SYSTEME SYSTEME::Standard() {
    static const uint8_t anfang[20] = {0x01, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x01, 0x14, 0x01, 0x01,
                                       0x01, 0x01, 0x01, 0x01, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64};
    SYSTEME s;
    s.uebernimm(anfang, sizeof anfang);
    return s;
}

} // namespace klav
