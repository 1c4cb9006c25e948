// The accidental rule of the plan: what a reader assumes at a staff position, and when
// a sign must be printed.
#pragma once

namespace klav {

// The alteration in force nowhere yet: the key holds.
constexpr int PlanKeineAlteration = 99;

// The alteration (-1, 0, +1) the key signature of n accidentals (-7..7) gives step s
// (0 c .. 6 h).
int PlanTonartAlteration(int n, int s);

// Whether alteration a must be printed where imTakt is the alteration in force in this
// bar, tonart the key's and vorher the one in force at the end of the bar before
// (PlanKeineAlteration for none): it differs from what the reader assumes, or the bar
// before altered the position otherwise (a cautionary sign). A printed sign holds for
// the rest of the bar.
bool PlanVorzeichenDrucken(int a, int& imTakt, int tonart, int vorher);

} // namespace klav
