// Exact score time: one integer count per whole note that every value the editors and
// imports write divides, so onsets and lengths add up without rounding.
#pragma once

#include "score/note.h"

#include <cstdint>

namespace klav {

using Zeit = int64_t;

// 2^9 * 3^2 * 5 * 7: offsets up to /384 and /256, note values 1/d of every d up to 128
// with two dots (7/512), triplets and their dots. A voice of 2^32 entries of 511 whole
// notes each stays far inside 63 bits.
constexpr Zeit ZeitProGanze = 161280;

// num/den of a whole note. A denominator of 0 takes no time (as BruchTicks has it); one
// that does not divide ZeitProGanze occurs only in damaged files and is rounded down,
// with genau false.
struct ZeitWert {
    Zeit t = 0;
    bool genau = true;
};

// A whole note divided by every denominator of a 9-bit field, 0 where it does not
// divide: the walks multiply instead of dividing.
struct ZeitTeiler {
    Zeit teil[1024] = {};
};
constexpr ZeitTeiler MacheZeitTeiler() {
    ZeitTeiler t;
    for (Zeit d = 1; d < 1024; ++d)
        t.teil[d] = ZeitProGanze % d == 0 ? ZeitProGanze / d : 0;
    return t;
}
inline constexpr ZeitTeiler ZeitTeile = MacheZeitTeiler();

inline ZeitWert BruchZeit(unsigned num, unsigned den) {
    if (den == 0) return {0, true};
    if (den < 1024 && ZeitTeile.teil[den] != 0)
        return {static_cast<Zeit>(num) * ZeitTeile.teil[den], true};
    const Zeit n = static_cast<Zeit>(num) * ZeitProGanze;
    return {n / den, n % den == 0};
}

inline ZeitWert OffsetZeit(const NOTE& n) {
    return BruchZeit(n.offsetNum(), n.offsetDen());
}
// The written length of a note or rest: 1/duration, 3/2 of it with one dot, 7/4 with
// two (a damaged 3 counts as two); 0 for duration 0 and for other kinds.
ZeitWert NotenZeit(const NOTE& n);

// t in ticks of ganze per whole note, rounded down (towards minus infinity).
inline long ZeitTicks(Zeit t, long ganze = TicksProGanze) {
    const __int128 p = static_cast<__int128>(t) * ganze;
    __int128 q = p / ZeitProGanze;
    if (p % ZeitProGanze != 0 && p < 0) --q;
    return static_cast<long>(q);
}

// t as an offset field fraction num/den with the smallest den of 1, 2, 3, 4, 6, 8, 12,
// 16, 24, 32, 48, 64, 96, 128, 192, 256, 384 that holds it exactly and num <= 511;
// false when there is none (nothing is rounded) or t is negative.
bool ZeitBruch(Zeit t, unsigned& num, unsigned& den);

} // namespace klav
