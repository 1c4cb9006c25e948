// Bars of an imported voice: the notes as the file sounds them, laid out so that
// the score can be set at once.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

// Slur code that marks a note the import split in time: the next note of the same
// pitch that starts where this one ends continues its sound.
constexpr unsigned ImportFortsetzung = 0;

// Rebuilds the entries after the four initial ones: notes split at bar ends and
// tied, silence (also before the first note) as rests bar by bar, a bar line at the
// end of every bar and after the last one. The meter comes from the voice's meter
// entries; a meter entry that falls inside a bar starts a new one there.
void TakteEinteilen(std::vector<NOTE>& noten);

} // namespace klav
