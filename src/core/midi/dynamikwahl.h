// The dynamic marks an import keeps: a level that the playing holds, not each accent.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

// Notes in a row that a new level must last to be marked.
constexpr std::size_t DynamikHaelt = 3;

// Rewrites the dynamic marks of a voice's notes: a mark stands where the level
// (each note's mark, or the one before it) changes and then holds for DynamikHaelt
// notes, or to the end; the first note carries the first level that holds.
void WaehleDynamik(std::vector<NOTE>& noten);

} // namespace klav
