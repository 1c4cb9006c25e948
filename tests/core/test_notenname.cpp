/*
 * Checks the conversion between a note's step, accidental and octave numbers and its German name,
 * by a table for each direction and then as a round trip. Letter case and trailing digit together
 * carry the octave, so both directions must agree on where the upper and lower case series meet.
 */
#include "workspace/notenname.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

TEST(NotenName, Beispiele) {
    struct Fall {
        int step, accidental, octave;
        const char* name;
    };
    // From octave 6 up the name is lower case with the digit octave - 6, below that upper case
    // with 5 - octave, and a digit of 0 is left out: 7 gives c1, 4 gives Fis1. Step 6 lowered once
    // is B, lowered twice bes.
    const Fall faelle[] = {
        {0, 0, 7, "c1"},      {6, -1, 5, "B"},      {2, -1, 6, "es"}, {5, -2, 8, "asas2"},
        {3, 1, 4, "Fis1"},    {7, 1, 9, "p"},       {6, -1, 7, "b1"}, {6, -2, 6, "bes"},
        {0, -2, 0, "Ceses5"}, {1, 2, 15, "disis9"}, {5, -1, 6, "as"}, {4, 0, 3, "G2"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(NotenName(f.step, f.accidental, f.octave), f.name) << f.name;
}

TEST(NotenNote, Lesen) {
    struct Fall {
        const char* text;
        int ergebnis, step, accidental, octave;
    };
    // A failed parse still writes its outputs: step and accidental 0, octave 5 for the upper case
    // X, otherwise 6. Octaves are held to 0..15: c99 would be 105, C9 would be -4.
    const Fall faelle[] = {
        {"b1", 1, 6, -1, 7},  {"ases", 1, 5, -2, 6}, {"Ases1", 1, 5, -2, 4}, {"ciss", 0, 0, 0, 6},
        {"X", 0, 0, 0, 5},    {"", 0, 0, 0, 6},      {"P2", 1, 7, 0, 0},     {"pause", 1, 7, 0, 0},
        {"c99", 1, 0, 0, 15}, {"C9", 1, 0, 0, 0},    {"fis", 1, 3, 1, 6},    {"H", 1, 6, 0, 5},
    };
    for (const Fall& f : faelle) {
        // 99 is no expected result, so an output left unwritten is noticed.
        uint8_t step = 99, octave = 99;
        int8_t accidental = 99;
        EXPECT_EQ(NotenNote(step, accidental, octave, f.text), f.ergebnis) << f.text;
        EXPECT_EQ(step, f.step) << f.text;
        EXPECT_EQ(accidental, f.accidental) << f.text;
        EXPECT_EQ(octave, f.octave) << f.text;
    }
}

TEST(NotenNote, HinUndZurueck) {
    for (int step = 0; step <= 7; ++step)
        for (int accidental = -2; accidental <= 2; ++accidental)
            for (int octave = 0; octave <= 15; ++octave) {
                const std::string name = NotenName(step, accidental, octave);
                uint8_t s = 99, o = 99;
                int8_t a = 99;
                ASSERT_EQ(NotenNote(s, a, o, name), 1) << name;
                EXPECT_EQ(s, step) << name;
                // A rest is named p whatever its other numbers, so they come back as 0.
                EXPECT_EQ(a, step == 7 ? 0 : accidental) << name;
                EXPECT_EQ(o, step == 7 ? 0 : octave) << name;
            }
}

} // namespace
} // namespace klav
