/*
 * Computes a key number from letter, octave and accidental: f sharp in octave 7 gives 84 - 24 + 5
 * + 1 = 66.
 */
#include "midi/rechneton.h"

namespace klav {

short RechneTon(const NOTE& note) {
    static const short halbton[7] = {0, 2, 4, 5, 7, 9, 11};
    unsigned art = note.kind();
    if (art > ArtPause) return -255;
    if (art == ArtPause || note.octave() < 2) return -1;
    return static_cast<short>(12 * static_cast<int>(note.octave()) - 24 + halbton[art] +
                              note.accidental());
}

} // namespace klav
