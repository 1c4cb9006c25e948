// The MIDI key of an entry, before transposition.
#pragma once

#include "score/note.h"

namespace klav {

// -1 for a rest and for a note below octave 2; 12 * octave - 24 + step + accidental
// otherwise (c1 = 60); -255 for entries that are neither notes nor rests.
// Inline: the export and the import ask it for every note, several times.
inline short RechneTon(const NOTE& note) {
    constexpr short halbton[7] = {0, 2, 4, 5, 7, 9, 11};
    const unsigned art = note.kind();
    if (art > ArtPause) return -255;
    if (art == ArtPause || note.octave() < 2) return -1;
    return static_cast<short>(12 * static_cast<int>(note.octave()) - 24 + halbton[art] +
                              note.accidental());
}

} // namespace klav
