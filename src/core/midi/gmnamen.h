// The General MIDI instrument names by program number.
#pragma once

namespace klav {

// The name of program 0..127; "" for any other number.
const char* GMName(int program);

} // namespace klav
