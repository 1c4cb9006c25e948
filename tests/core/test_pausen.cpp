#include "midi/importeinstellungen.h"
#include "tools/pausen.h"

#include "analysis/satzplan.h"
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

namespace {

// Gaps in exact time: offsets of /256, chords whose last note is not the longest, a
// clef among the notes, and gaps whose rest would leave a time the fields cannot hold.
NOTE Schluessel(unsigned num, unsigned den) {
    NOTE n = NeuerSchluessel(0);
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    GenaueZeit, PausenFall,
    ::testing::Values(
        // 1/4 + 5/256: a 1/64 rest (4/256) and 1/256 left; the note stays at 69/256.
        Fall{"zweihundertsechsundfuenfzigstel",
             {N(4, 0, 1), N(4, 69, 256)},
             AlleEinfachen,
             "n4@0/1 p64@1/4 n4@5/256 "},
        // A double-dotted 64th lasts 7/256: up to 1/16 a 1/32 rest and 1/256 left.
        Fall{"doppeltPunktiertesVierundsechzigstel",
             {N(64, 0, 1, 2), N(4, 1, 16)},
             AlleEinfachen,
             "n64..@0/1 p32@7/256 n4@9/256 "},
        // A double-dotted 64th rest is 7/256, not 10 of 384 ticks: it fills 7/256
        // exactly and nothing is left.
        Fall{"doppeltPunktiertePause",
             {N(4, 0, 1), N(4, 71, 256)},
             {0, 0, 0, Bits({64})},
             "n4@0/1 p64..@1/4 n4@7/256 "},
        // The half note of the chord sounds longest: the gap begins at 1/2.
        Fall{"akkordMitKurzerLetzterNote",
             {N(2, 0, 1), N(4, 0, 1), N(4, 1, 1)},
             AlleEinfachen,
             "n2@0/1 n4@0/1 p2@1/2 n4@1/2 "},
        // A clef at 1/4 while the half note sounds: the rest follows the half.
        Fall{"schluesselImKlang",
             {N(2, 0, 1), Schluessel(1, 4), N(4, 1, 2)},
             AlleEinfachen,
             "n2@0/1 k8@1/4 p4@1/4 n4@1/4 "},
        // 1/4 + 1/384 cannot be written after a rest of 1/4 (one tick has no fraction
        // of up to 192ths): the gap stays, nothing moves.
        Fall{"restOhneBruch", {N(4, 0, 1), N(4, 193, 384)}, AlleEinfachen, "n4@0/1 n4@193/384 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pausen, EveryOnsetStaysWhereItWas) {
    // Random voices of plain, dotted and /256 values: filling the gaps never moves a
    // note, and where a rest stands nothing else sounds.
    std::vector<NOTE> v{NeuerSchluessel(0)};
    const unsigned werte[] = {1, 2, 4, 8, 16, 32, 64};
    const std::pair<unsigned, unsigned> abstaende[] = {{0, 1},  {1, 4},   {3, 8}, {69, 256},
                                                       {5, 16}, {7, 256}, {1, 2}, {11, 256}};
    unsigned z = 7;
    for (int k = 0; k < 400; ++k) {
        z = z * 1103515245u + 12345u;
        const auto [num, den] = abstaende[(z >> 8) % 8];
        v.push_back(N(werte[(z >> 16) % 7], num, den, (z >> 20) % 3));
    }
    const StimmenPlan vorher = PlaneStimme(v);
    std::vector<NOTE> gefuellt = v;
    PausenStimme(gefuellt, {0x7F, 0, 0x7F, 0x7F});
    const StimmenPlan nachher = PlaneStimme(gefuellt);
    EXPECT_EQ(nachher.ungenau, 0u);
    std::vector<Zeit> noten;
    Zeit klingt = 0;
    bool pausen = false;
    for (std::size_t i = 0; i < gefuellt.size(); ++i) {
        if (gefuellt[i].kind() == ArtPause) {
            EXPECT_GE(nachher.beginn[i], klingt) << i;
            klingt = nachher.beginn[i] + nachher.laenge[i];
            pausen = true;
            continue;
        }
        noten.push_back(nachher.beginn[i]);
        klingt = std::max(klingt, nachher.beginn[i] + nachher.laenge[i]);
    }
    EXPECT_TRUE(pausen);
    EXPECT_EQ(noten, vorher.beginn);
}

} // namespace
