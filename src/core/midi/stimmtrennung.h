// One channel plays notes that start together but end apart (a held note under moving
// ones); a chord of the score has one length, so such notes go to voices of their own.
#pragma once

#include "score/note.h"

#include <cstddef>
#include <vector>

namespace klav {

// Splits the notes of a voice into as few voices as let every chord's notes start and
// end together: a note joins the first voice that is free when it starts and whose
// chord there ends with it. The first voice stays in noten, the others are returned
// (none when one voice serves, noten then unchanged); every voice keeps the entries
// that are no notes or rests. At most hoechstens voices are made in all; the notes a
// further voice would take stay in the last one.
std::vector<std::vector<NOTE>> TrenneStimmen(std::vector<NOTE>& noten, std::size_t hoechstens);

} // namespace klav
