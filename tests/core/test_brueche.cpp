/*
 * Pins the sums that AddiereBrueche writes to its first two arguments, by exact results and by
 * limits over a grid of denominators.
 */
#include "common/brueche.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

TEST(AddiereBrueche, Faelle) {
    struct Fall {
        long numA, denA, numB, denB, num, den;
    };
    // 1/8 + 1/12 is 3/24 + 2/24 = 5/24. 1/128 + 1/192 is 5/384, whose denominator exceeds 192, so
    // both parts are halved to 2/192.
    const Fall faelle[] = {
        {0, 4, 0, 6, 0, 1},       {1, 8, 1, 12, 5, 24}, {3, 4, 1, 4, 1, 1},
        {1, 128, 1, 192, 2, 192}, {3, 8, 0, 1, 3, 8},   {1, 3, 1, 6, 1, 2},
        {255, 192, 1, 192, 4, 3}, // 256/192 reduces exactly
        {255, 1, 255, 1, 255, 1}, // cannot be halved to den 0
        {1, 0, 1, 4, 1, 4},       // a damaged denominator takes no time
        {1, -3, 0, 0, 0, 1},
    };
    for (const Fall& f : faelle) {
        // No case expects -7, so an output left unwritten shows up.
        long num = -7, den = -7;
        AddiereBrueche(num, den, f.numA, f.denA, f.numB, f.denB);
        EXPECT_EQ(num, f.num) << f.numA << "/" << f.denA << "+" << f.numB << "/" << f.denB;
        EXPECT_EQ(den, f.den) << f.numA << "/" << f.denA << "+" << f.numB << "/" << f.denB;
    }
}

TEST(AddiereBrueche, NennerBleibtImBereich) {
    const long nenner[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 511};
    for (long dA : nenner)
        for (long dB : nenner)
            for (long nA : {0L, 1L, 5L, 255L, 511L}) {
                long num = 0, den = 0;
                AddiereBrueche(num, den, nA, dA, 1, dB);
                EXPECT_GE(den, 1);
                EXPECT_LE(den, 192);
                // Holds even for 511/1 + 1/1, whose true sum is 512.
                EXPECT_LE(num, 255);
            }
}

} // namespace
} // namespace klav
