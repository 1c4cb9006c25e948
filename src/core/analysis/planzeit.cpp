/*
 * Converts note lengths to exact time and exact time back to a fraction, in units of ZeitProGanze.
 */
#include "analysis/planzeit.h"

namespace klav {

ZeitWert NotenZeit(const NOTE& n) {
    if (!n.istNoteOderPause() || n.duration() == 0) return {0, true};
    const unsigned d = n.duration();
    // A dotted quarter is 3/8: 3 * 20160 = 60480.
    if (n.dots() == 1) return BruchZeit(3, 2 * d);
    if (n.dots() >= 2) return BruchZeit(7, 4 * d);
    return BruchZeit(1, d);
}

bool ZeitBruch(Zeit t, unsigned& num, unsigned& den) {
    if (t < 0 || t > 511 * ZeitProGanze) return false;
    static const unsigned nenner[] = {1,  2,  3,  4,  6,   8,   12,  16, 24,
                                      32, 48, 64, 96, 128, 192, 256, 384};
    for (unsigned d : nenner) {
        const Zeit p = t * d;
        if (p % ZeitProGanze != 0) continue;
        const Zeit z = p / ZeitProGanze;
        // A larger denominator only makes the numerator larger, so the search can end.
        if (z > 511) return false;
        num = static_cast<unsigned>(z);
        den = d;
        return true;
    }
    return false;
}

} // namespace klav
