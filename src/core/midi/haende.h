// A piano track holds both hands on one channel: its notes go to two staves.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

// The key at which the hands part: middle c and above go to the upper staff.
constexpr int HandGrenze = 60;

// Whether a voice plays on both sides of middle c over more than two octaves, with a
// quarter of its notes at least on each side, as two hands do.
bool BeideHaende(const std::vector<NOTE>& noten);

// Moves the notes below middle c into a voice of their own and returns it; both keep
// every other entry, timed among their own notes.
std::vector<NOTE> TeileHaende(std::vector<NOTE>& noten);

} // namespace klav
