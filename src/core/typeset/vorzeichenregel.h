// When an accidental is printed: the one rule of the typesetter, also followed by
// every other output that prints accidentals.
#pragma once

namespace klav {

// The alteration in force nowhere yet: the key holds.
constexpr int KeineAlteration = 99;

// The alteration (-1, 0, +1) the key signature of n accidentals (-7..7) gives step s
// (0 c .. 6 h).
int TonartAlteration(int n, int s);

// Whether alteration a must be printed where imTakt is the alteration in force in
// this bar, tonart the key's and vorher the one in force at the end of the bar
// before (KeineAlteration for none): it differs from what the reader assumes, or
// the bar before altered the position otherwise (a cautionary sign). A printed
// sign is in force for the rest of the bar.
bool VorzeichenDrucken(int a, int& imTakt, int tonart, int vorher);

} // namespace klav
