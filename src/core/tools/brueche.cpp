/*
 * Turns note lengths, tick counts and finer plan times into the numerator and denominator of a
 * note's offset fields. TickBruch and ZeitAlsBruch give a fraction for any input and may round
 * down for it; GenauerBruch and GenauerZeitBruch return false instead and then leave the caller's
 * b untouched. The Zeit versions hand times on a whole tick to the tick versions.
 */
#include "tools/brueche.h"

#include "common/brueche.h"

namespace klav {

namespace {
constexpr unsigned FeldGrenze = 511; // 9-bit offset fields
}

void SetzeOffset(NOTE& note, Bruch b) {
    note.setOffsetNum(b.num);
    note.setOffsetDen(b.den);
}

Bruch TickBruch(long t) {
    if (t <= 0) return {0, 1};
    static const long nenner[] = {2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128};
    // Fallback that may round down: 5 ticks become 2/192, which is 4 ticks, and 1 tick becomes
    // 0/192.
    long d = 192;
    for (long n : nenner)
        if (n * t % TicksProGanze == 0) {
            d = n;
            break;
        }
    long num = d * t / TicksProGanze;
    if (num <= static_cast<long>(FeldGrenze))
        return {static_cast<unsigned>(num), static_cast<unsigned>(d)};
    // For example 98400 ticks would need 1025/4, so 256/1 is given.
    long ganze = t / TicksProGanze; // never later than the true time
    if (ganze > static_cast<long>(FeldGrenze)) ganze = FeldGrenze;
    return {static_cast<unsigned>(ganze), 1};
}

bool GenauerBruch(long t, Bruch& b) {
    if (t < 0) return false;
    static const long nenner[] = {2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192};
    for (long d : nenner) {
        if (d * t % TicksProGanze != 0) continue;
        const long num = d * t / TicksProGanze;
        // Later denominators are larger and would only raise the numerator, so the search ends
        // here.
        if (num > static_cast<long>(FeldGrenze)) return false;
        b = {static_cast<unsigned>(num), static_cast<unsigned>(d)};
        return true;
    }
    return false;
}

long LaengeTicks(const NOTE& note) {
    if (!note.istNoteOderPause() || note.duration() == 0) return 0;
    // Whole ticks only: a double-dotted 128th gives 3 * 7 / 4 = 5, not 5.25.
    long l = TicksProGanze / note.duration();
    if (note.dots() == 1) return l * 3 / 2;
    if (note.dots() >= 2) return l * 7 / 4;
    return l;
}

Bruch LaengeBruch(const NOTE& note) {
    if (!note.istNoteOderPause() || note.duration() == 0) return {0, 1};
    unsigned d = note.duration();
    Bruch b{1, d};
    if (note.dots() == 1) b = {3, 2 * d};
    if (note.dots() >= 2) b = {7, 4 * d};
    if (b.den <= FeldGrenze) return b;
    // 7/512 exceeds the field; adding zero sends it through the bounding in AddiereBrueche.
    return Summe({0, 1}, b);
}

Bruch OffsetBruch(const NOTE& note) {
    return {note.offsetNum(), note.offsetDen()};
}

Bruch Summe(Bruch a, Bruch b) {
    long num = 0, den = 1;
    AddiereBrueche(num, den, a.num, a.den, b.num, b.den);
    return {static_cast<unsigned>(num), static_cast<unsigned>(den)};
}

Bruch ZeitAlsBruch(Zeit z, Bruch (*imRaster)(long)) {
    constexpr Zeit tick = ZeitProGanze / TicksProGanze;
    if (z <= 0) return {0, 1};
    Bruch b;
    if (z % tick != 0 && ZeitBruch(z, b.num, b.den)) return b;
    return imRaster(ZeitTicks(z));
}

bool GenauerZeitBruch(Zeit z, Bruch& b) {
    constexpr Zeit tick = ZeitProGanze / TicksProGanze;
    if (z < 0) return false;
    // No second try through ZeitBruch: a single tick has no fitting denominator and fails.
    if (z % tick == 0) return GenauerBruch(static_cast<long>(z / tick), b);
    unsigned num = 0, den = 1;
    if (!ZeitBruch(z, num, den)) return false;
    b = {num, den};
    return true;
}

} // namespace klav
