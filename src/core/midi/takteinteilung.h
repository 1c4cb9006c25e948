// Bars of an imported voice: the notes as the file sounds them, laid out so that
// the score can be set at once.
#pragma once

#include "analysis/planzeit.h"
#include "score/note.h"

#include <cstdint>
#include <vector>

namespace klav {

// Slur code that marks a note the import split in time: the next note of the same
// pitch that starts where this one ends continues its sound.
constexpr unsigned ImportFortsetzung = 0;

// The import's times are the plan's exact time (analysis/planzeit.h) from the offsets
// of the file's notes until the entries are written.

// Appends n at time t to noten, whose last entry stands at zuletzt, and moves zuletzt
// to where n stands. The offset is t - zuletzt where the offset field holds it exactly;
// else the nearest time before t on the finest grid that holds it, so no entry drifts
// from its time by more than that. A gap beyond 511 wholes is bridged by rests, which
// the bar division leaves out (it makes the rests again).
void HaengeImportAn(std::vector<NOTE>& noten, NOTE n, Zeit t, Zeit& zuletzt);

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
