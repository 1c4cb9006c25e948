// Time arithmetic of the score tools, in score ticks.
#pragma once

#include "analysis/planzeit.h"
#include "score/note.h"

namespace klav {

struct Bruch {
    unsigned num = 0;
    unsigned den = 1;
};

void SetzeOffset(NOTE& note, Bruch b);

// t ticks as (d * t / 384) / d, d the first of 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96,
// 128 with d * t divisible by 384, else 192. Negative t gives 0/1; a value beyond the
// offset field is given in whole notes (rounded down), cut at the field's limit.
Bruch TickBruch(long t);

// t ticks exactly as (d * t / 384) / d with d the first of 2, 3, 4, 6, 8, 12, 16, 24, 32,
// 48, 64, 96, 128, 192 that divides evenly; false when there is none, when the numerator
// does not fit its field, or for negative t (nothing is rounded).
bool GenauerBruch(long t, Bruch& b);
// Sounding length of a note or rest: 384 / duration, 3/2 of it with one dot, 7/4 with
// two; 0 for duration 0 and for entries that are not notes or rests.
long LaengeTicks(const NOTE& note);
// The same as a fraction of a whole note: 1/d, 3/(2d), 7/(4d), bounded into the fields.
Bruch LaengeBruch(const NOTE& note);

Bruch OffsetBruch(const NOTE& note);

// An exact time (the plan's) as an offset: on the score's 384 ticks as imRaster writes
// ticks; between them (/256, a double-dotted 128th) exactly where the fields hold it,
// else rounded down to the ticks.
Bruch ZeitAlsBruch(Zeit z, Bruch (*imRaster)(long) = TickBruch);
// An exact time (the plan's) exactly as an offset: on the 384 ticks as GenauerBruch
// has it (false where it has none), between them (/256) by the smallest denominator
// that holds it, false when none does; nothing is rounded. False for negative z.
bool GenauerZeitBruch(Zeit z, Bruch& b);
// a + b through AddiereBrueche: reduced and bounded into the offset fields.
Bruch Summe(Bruch a, Bruch b);

} // namespace klav
