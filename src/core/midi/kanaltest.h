// The test file of the instrument page: the channel's set-up and a C major scale.
#pragma once

#include "score/klangeinstellungen.h"

#include <string>

namespace klav {

class Oberflaeche;

// Writes the test of channel kanal (0..15) to pfad: format 0, division 48, the
// enabled pitch wheel and controllers, the program, eight quarter notes. False when
// the file could not be written.
bool SchreibeKanalTest(const std::string& pfad, const KANAL_EINST& k, int kanal);

// The test file in the temporary-files directory ("kv-test.mid"); shows message 524
// when it cannot be written. The path, or "" on failure.
std::string ErzeugeKanalTest(Oberflaeche* ui, const KANAL_EINST& k, int kanal);

} // namespace klav
