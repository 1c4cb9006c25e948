// Helpers of the MIDI import that other parts reuse.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

// "Die MIDI-Datei enthält mehr Spuren oder Stimmen, ..." (the extra ones are left out).

// Re-spells the accidentals of a voice's notes to fit its key signatures.
void SchreibweiseAnpassen(std::vector<NOTE>& noten);

} // namespace klav
