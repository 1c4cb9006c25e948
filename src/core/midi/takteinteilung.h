// Bars of an imported voice: the notes as the file sounds them, laid out so that
// the score can be set at once.
#pragma once

#include "score/note.h"

#include <cstdint>
#include <vector>

namespace klav {

// Slur code that marks a note the import split in time: the next note of the same
// pitch that starts where this one ends continues its sound.
constexpr unsigned ImportFortsetzung = 0;

// Offsets in a unit in which every offset and note value of an import is whole.
constexpr int64_t ImportGanze = 3840;
int64_t ImportTicks(const NOTE& n);
// The length of note n in those units.
int64_t ImportLaenge(const NOTE& n);
// Sets the offset of n to t units, in the finest grid the import writes.
void SetzeImportOffset(NOTE& n, int64_t t);

// Rebuilds the entries after the four initial ones: notes split at bar ends and
// tied, silence (also before the first note) as rests bar by bar, a bar line at the
// end of every bar and after the last one. The meter comes from the voice's meter
// entries; a meter entry that falls inside a bar starts a new one there. A first
// meter as short as the pickup, followed at its end by a longer one, becomes the
// pickup bar of that longer meter.
// budget is the number of entries the import may still make; each bar uses one or
// more of it. False when it ran out and the voice ends at the last bar it allowed.
bool TakteEinteilen(std::vector<NOTE>& noten, int64_t& budget);

} // namespace klav
