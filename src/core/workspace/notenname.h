// German note names: entry pitch <-> text such as "fis1", "B", "Cis2", "p".
#pragma once

#include <cstdint>
#include <string>

namespace klav {

// The name of step (0..6 c..h, 7 rest) with accidental -2..+2 in octave 0..15.
std::string NotenName(uint8_t step, int8_t accidental, uint8_t octave);
// Parses a name; 1 on success, 0 when the text names no note (step and
// accidental are then 0).
int NotenNote(uint8_t& step, int8_t& accidental, uint8_t& octave, const std::string& text);

} // namespace klav
