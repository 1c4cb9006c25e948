// The MIDI key of an entry, before transposition.
#pragma once

#include "score/note.h"

namespace klav {

// -1 for a rest and for a note below octave 2; 12 * octave - 24 + step + accidental
// otherwise (c1 = 60); -255 for entries that are neither notes nor rests.
short RechneTon(const NOTE& note);

} // namespace klav
