/*
 * Checks how gaps between the notes of a voice are filled with rests, using just the note values
 * the settings allow. Offsets count from the previous entry, so inserting a rest also shortens the
 * offset of the note behind it, and the tests print whole voices as text to catch both. The
 * remaining tests cover single insertion, damaged entries, the storage of the allowed values and a
 * bound on the number of rests.
 */
#include "midi/importeinstellungen.h"
#include "tools/pausen.h"

#include "score/klangeinstellungen.h"
#include "tools/brueche.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace klav;

namespace {

// Rests as p<value><dots>, notes as n<value><dots>, with their offsets.
std::string Zeige(const std::vector<NOTE>& v) {
    std::ostringstream o;
    for (const auto& n : v) {
        if (n.istNoteOderPause())
            o << (n.kind() == ArtPause ? "p" : "n") << n.duration() << std::string(n.dots(), '.');
        else
            o << "k" << n.kind();
        o << "@" << n.offsetNum() << "/" << n.offsetDen() << " ";
    }
    return o.str();
}

NOTE N(unsigned wert, unsigned num, unsigned den, unsigned punkte = 0) {
    NOTE n = NeueNote(ArtG, 0, 7, wert, num, den);
    n.setDots(punkte);
    return n;
}

// Bit i stands for the note value 2^i, so {1, 4} gives 0x05 and 0x7F allows 1 to 64. A number that
// is no such power sets no bit.
uint8_t Bits(std::initializer_list<int> werte) {
    uint8_t b = 0;
    for (int w : werte)
        for (int i = 0; i < 7; ++i)
            if ((1 << i) == w) b |= uint8_t(1u << i);
    return b;
}

struct Fall {
    const char* name;
    std::vector<NOTE> vorher;
    ZulaessigePausen erlaubt;
    std::string nachher;
};

// The name of each case becomes part of the test name, so it has to be unique and free of blanks
// and punctuation.
class PausenFall : public ::testing::TestWithParam<Fall> {};

TEST_P(PausenFall, FillsTheGaps) {
    auto v = GetParam().vorher;
    PausenStimme(v, GetParam().erlaubt);
    EXPECT_EQ(Zeige(v), GetParam().nachher);
}

const ZulaessigePausen AlleEinfachen{0x7F, 0, 0, 0};

// A gap runs from the end of the sounding notes to the next start and is filled with the largest
// allowed value first. In ganzeUndZweiViertel it is 5/2 - 1 = 3/2: one whole rest, then two
// quarters. In ohneAchtelNurViertel a quarter fills 2/8 of 3/8, and the last eighth stays in the
// offset 3/8, so the note keeps its time. In the chord case the half note and the second quarter
// both end at 1/2, leaving 1/4 before the note at 3/4.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PausenFall,
    ::testing::Values(
        Fall{"halbePause", {N(4, 0, 1), N(4, 3, 4)}, AlleEinfachen, "n4@0/1 p2@1/4 n4@1/2 "},
        Fall{"ganzeUndZweiViertel",
             {N(1, 0, 1), N(4, 5, 2)},
             {Bits({1, 4}), 0, 0, 0},
             "n1@0/1 p1@1/1 p4@1/1 p4@1/4 n4@1/4 "},
        Fall{"punktiertesViertel",
             {N(4, 0, 1), N(4, 5, 8)},
             {0x7F, 0, Bits({4}), 0},
             "n4@0/1 p4.@1/4 n4@3/8 "},
        Fall{"ohnePunktiertViertelUndAchtel",
             {N(4, 0, 1), N(4, 5, 8)},
             AlleEinfachen,
             "n4@0/1 p4@1/4 p8@1/4 n4@1/8 "},
        Fall{"ohneAchtelNurViertel",
             {N(4, 0, 1), N(4, 5, 8)},
             {Bits({1, 2, 4}), 0, 0, 0},
             "n4@0/1 p4@1/4 n4@3/8 "},
        Fall{"doppeltPunktierteHalbe",
             {N(2, 0, 1, 2), N(4, 1, 1)},
             AlleEinfachen,
             "n2..@0/1 p8@7/8 n4@1/8 "},
        Fall{"akkordUndLangeNote",
             {N(2, 0, 1), N(4, 0, 1), N(4, 1, 4), N(4, 1, 2)},
             AlleEinfachen,
             "n2@0/1 n4@0/1 n4@1/4 p4@1/4 n4@1/4 "},
        Fall{"nichtsErlaubt", {N(4, 0, 1), N(4, 1, 1)}, {0, 0, 0, 0}, "n4@0/1 n4@1/1 "},
        Fall{"ohneLuecke",
             {N(4, 0, 1), N(4, 1, 4), NeuerTaktstrich(1)},
             AlleEinfachen,
             "n4@0/1 n4@1/4 k11@0/1 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pausen, InsertedRestIsPlainWithoutDynamicOrSlur) {
    std::vector<NOTE> v{NeuerSchluessel(1), N(4, 1, 2)};
    PauseEinfuegen(v, 1, 8, 1);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].kind(), unsigned(ArtPause));
    EXPECT_EQ(v[1].duration(), 8u);
    EXPECT_EQ(v[1].dots(), 1u);
    EXPECT_EQ(v[1].dynamic(), unsigned(KeineDynamik));
    EXPECT_EQ(v[1].slur(), unsigned(KeinBogen));
    EXPECT_EQ(v[1].offsetNum(), 0u); // after a clef it starts with it
    // The clef has no length, so nothing is taken off the note's offset: 1/2 stays 192 ticks, with
    // 384 to the whole.
    EXPECT_EQ(OffsetTicks(v[2]), 192);
}

TEST(Pausen, DamagedEntriesDoNotDivideByZero) {
    NOTE ohneWert = N(4, 0, 1);
    ohneWert.setDuration(0);
    NOTE ohneNenner = N(4, 1, 1);
    ohneNenner.setOffsetDen(0);
    std::vector<NOTE> v{ohneWert, ohneNenner, N(4, 1, 4)};
    PausenStimme(v, AlleEinfachen);
    // 1/0 takes no time: the damaged note sounds with the one before, no gap to fill.
    EXPECT_EQ(Zeige(v), "n0@0/1 n4@1/0 n4@1/4 ");
}

TEST(Pausen, AllowedValuesComeFromTheRecordAndTheParameter) {
    MIDIIMPORT r = MIDIIMPORT::Standard();
    ZulaessigePausen z = HoleZulaessigePausen(r);
    // By the bits, 0x1F is 1 to 16 and 0x0E the dotted 2, 4 and 8.
    EXPECT_EQ(z.plain, 0x1F);
    EXPECT_EQ(z.triplets, 0x0C);
    EXPECT_EQ(z.dotted, 0x0E);
    EXPECT_EQ(z.doubleDotted, 0x00);
    ZulaessigePausen anders{0x7F, 0x02, 0x41, 0x21};
    SetzeZulaessigePausen(r, anders);
    // The plain values lie in byte 23 of the record and the double-dotted ones in byte 26.
    EXPECT_EQ(r.daten()[23], 0x7F);
    EXPECT_EQ(r.daten()[26], 0x21);
    ZulaessigePausen zurueck = PausenAusParameter(PausenParameter(anders));
    EXPECT_EQ(zurueck.plain, 0x7F);
    EXPECT_EQ(zurueck.triplets, 0x02);
    EXPECT_EQ(zurueck.dotted, 0x41);
    EXPECT_EQ(zurueck.doubleDotted, 0x21);
}

} // namespace

namespace {

TEST(Pausen, LongGapsWithOnlyTheSmallestValueAreBounded) {
    std::vector<NOTE> v;
    // With 64ths alone, a gap of 511 - 1/64 would need 32703 rests, over three million for the
    // voice. The limit must stop the filling without dropping a note, so the last entry is still
    // one.
    for (int k = 0; k < 100; ++k)
        v.push_back(N(64, 511, 1));
    PausenStimme(v, ZulaessigePausen{0x40, 0, 0, 0});
    EXPECT_LE(v.size(), MaxPausenEintraege + 100);
    EXPECT_EQ(v.back().kind(), unsigned(ArtG));
}

} // namespace
