/*
 * Checks octave shifts and transpositions of a voice held as a vector of NOTE entries. Expected
 * letters, accidentals and octaves stand in tables, while Hoehe gives the sounding pitch as a
 * second check that does not depend on spelling. Single notes pass through Transponiert; key
 * entries, refused intervals and a long random voice go to TransponiereStimme directly.
 */
#include "tools/transponieren.h"

#include "common/texte.h"

#include <gtest/gtest.h>

#include <random>

using namespace klav;

namespace {

// Semitones above the c of octave 0: kind 2 in octave 7 gives 4 + 12 * 7 = 88. The kind must be 0
// to 6, as it indexes the table.
int Hoehe(const NOTE& n) {
    static const int ht[7] = {0, 2, 4, 5, 7, 9, 11};
    return ht[n.kind()] + n.accidental() + 12 * static_cast<int>(n.octave());
}

NOTE Transponiert(NOTE n, int halbtoene) {
    std::vector<NOTE> v{n};
    // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void.
    EXPECT_TRUE(TransponiereStimme(v, halbtoene, true));
    return v[0];
}

TEST(Oktave, ClampsAndLeavesRestsAndOtherEntries) {
    std::vector<NOTE> v{NeuerSchluessel(1), NeueNote(ArtC, 0, 15, 4), NeueNote(ArtD, 1, 1, 4),
                        NeuePause(4), NeueTonart(3)};
    auto vorher = v;
    OktaveStimme(v, 1);
    EXPECT_EQ(v[1].octave(), 15u);
    EXPECT_EQ(v[2].octave(), 2u);
    EXPECT_EQ(v[0], vorher[0]);
    EXPECT_EQ(v[3], vorher[3]);
    EXPECT_EQ(v[4], vorher[4]);
    // 15 - 3 = 12 shows that the raise stopped at 15 is not remembered; the d at 2 stops at 0 and
    // keeps its sharp.
    OktaveStimme(v, -3);
    EXPECT_EQ(v[1].octave(), 12u);
    EXPECT_EQ(v[2].octave(), 0u);
    EXPECT_EQ(v[2].accidental(), 1);
}

TEST(Oktave, StopsWhenTheWindowIsCleared) {
    std::vector<NOTE> v(5, NeueNote(ArtE, 0, 7, 4));
    int tests = 0;
    // True for two calls: entry 1 still rises and entry 2 does not, so the condition is asked once
    // before each entry.
    OktaveStimme(v, 2, [&] { return ++tests <= 2; });
    EXPECT_EQ(v[1].octave(), 9u);
    EXPECT_EQ(v[2].octave(), 7u);
}

// Accidentals of the result for -12..12 semitones; the letter moves by the table.
struct Spelling {
    unsigned stufe;
    // The index is the number of semitones + 12. For c, entry 13 is 1 (cis) and entry 11 is -1
    // (ces), as a semitone keeps the letter here.
    int vorzeichen[25];
};

TEST(Transponieren, EveryIntervalFromEHAndC) {
    const Spelling faelle[] = {
        {ArtC,
         {0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, -1, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, -1, 0, 0}},
        {ArtE, {0, 0, 1, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0}},
        {ArtH, {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, -1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0}},
    };
    for (const auto& f : faelle)
        for (int n = -12; n <= 12; ++n) {
            SCOPED_TRACE("Stufe " + std::to_string(f.stufe) + ", " + std::to_string(n));
            NOTE vorher = NeueNote(f.stufe, 0, 7, 4);
            NOTE nach = Transponiert(vorher, n);
            Intervall iv;
            ASSERT_TRUE(HoleIntervall(n, iv));
            // The 14 keeps the unsigned sum from wrapping when the interval falls: c moved two
            // letters down is (0 + 14 - 2) % 7 = 5, an a.
            EXPECT_EQ(nach.kind(), static_cast<unsigned>((f.stufe + 14 + iv.stufen) % 7));
            EXPECT_EQ(nach.accidental(), f.vorzeichen[n + 12]);
            EXPECT_EQ(Hoehe(nach), Hoehe(vorher) + n);
            EXPECT_EQ(nach.duration(), 4u);
        }
}

struct Fall {
    // Becomes the last part of the gtest name, so it must be unique and made of letters and
    // digits.
    const char* name;
    NOTE vorher;
    int halbtoene;
    unsigned stufe;
    int vorzeichen;
    unsigned oktave;
};

class TransponierFall : public ::testing::TestWithParam<Fall> {};

TEST_P(TransponierFall, SpellsByInterval) {
    const auto& f = GetParam();
    NOTE n = Transponiert(f.vorher, f.halbtoene);
    EXPECT_EQ(n.kind(), f.stufe);
    EXPECT_EQ(n.accidental(), f.vorzeichen);
    EXPECT_EQ(n.octave(), f.oktave);
}

// A semitone keeps the letter unless the accidental would pass two: eisis goes to fisis, ceses to
// a doubly flattened h in the octave below. The octave number changes between h and c, and the c
// of octave 15 stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TransponierFall,
    ::testing::Values(Fall{"eHalbtonHoch", NeueNote(ArtE, 0, 7, 4), 1, ArtE, 1, 7},
                      Fall{"hHalbtonHoch", NeueNote(ArtH, 0, 7, 4), 1, ArtH, 1, 7},
                      Fall{"eGrosseSekunde", NeueNote(ArtE, 0, 7, 4), 2, ArtF, 1, 7},
                      Fall{"hGrosseSekunde", NeueNote(ArtH, 0, 7, 4), 2, ArtC, 1, 8},
                      Fall{"cKleineTerzHoch", NeueNote(ArtC, 0, 7, 4), 3, ArtE, -1, 7},
                      Fall{"cKleineTerzTief", NeueNote(ArtC, 0, 7, 4), -3, ArtA, 0, 6},
                      Fall{"eisisHalbtonHoch", NeueNote(ArtE, 2, 7, 4), 1, ArtF, 2, 7},
                      Fall{"cesesHalbtonTief", NeueNote(ArtC, -2, 7, 4), -1, ArtH, -2, 6},
                      Fall{"oberstesC", NeueNote(ArtC, 0, 15, 4), 12, ArtC, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

struct TonartFall {
    int vorher;
    int halbtoene;
    int nachher;
};

TEST(Transponieren, KeyEntriesWrapIntoTheField) {
    // One semitone up counts as seven more sharps, and a result beyond 7 accidentals wraps by 12:
    // 1 + 7 = 8 becomes -4, -1 - 7 = -8 becomes 4.
    const TonartFall faelle[] = {{5, 2, 7},   {5, 6, -1},  {0, 1, 7},    {1, 1, -4},
                                 {0, -1, -7}, {-1, -1, 4}, {-4, -12, -4}};
    for (const auto& f : faelle) {
        std::vector<NOTE> v{NeueTonart(f.vorher)};
        ASSERT_TRUE(TransponiereStimme(v, f.halbtoene, true));
        EXPECT_EQ(v[0].keyAccidentals(), f.nachher) << f.vorher << " " << f.halbtoene;
        std::vector<NOTE> fest{NeueTonart(f.vorher)};
        ASSERT_TRUE(TransponiereStimme(fest, f.halbtoene, false));
        EXPECT_EQ(fest[0].keyAccidentals(), f.vorher);
    }
}

TEST(Transponieren, IntervalNamesFromTheStringTable) {
    Intervall iv;
    ASSERT_TRUE(HoleIntervall(12, iv));
    EXPECT_STREQ(Text(iv.namensText), "+reine Oktave");
    ASSERT_TRUE(HoleIntervall(0, iv));
    EXPECT_STREQ(Text(iv.namensText), "reine Prim");
    ASSERT_TRUE(HoleIntervall(-1, iv));
    EXPECT_EQ(iv.namensText, 576);
    ASSERT_TRUE(HoleIntervall(-12, iv));
    EXPECT_EQ(iv.namensText, 565);
    EXPECT_FALSE(HoleIntervall(13, iv));
    std::vector<NOTE> v{NeueNote(ArtC, 0, 7, 4)};
    // Beyond twelve semitones the call refuses and leaves the voice as it was.
    EXPECT_FALSE(TransponiereStimme(v, -13, true));
    EXPECT_EQ(v[0], NeueNote(ArtC, 0, 7, 4));
}

TEST(Transponieren, UpAndDownGivesBackEveryPitch) {
    std::mt19937 zufall(7);
    // Octaves 1 to 14 leave an octave of room at both ends; a stop at 0 or 15 would lose the pitch
    // for the way back.
    std::uniform_int_distribution<int> stufe(0, 6), vz(-2, 2), okt(1, 14), lang(0, 6);
    std::vector<NOTE> v;
    for (int k = 0; k < 400; ++k)
        v.push_back(NeueNote(stufe(zufall), vz(zufall), okt(zufall), 1u << lang(zufall)));
    for (int n = -12; n <= 12; ++n) {
        auto w = v;
        ASSERT_TRUE(TransponiereStimme(w, n, true));
        ASSERT_TRUE(TransponiereStimme(w, -n, true));
        for (std::size_t k = 0; k < v.size(); ++k) {
            ASSERT_EQ(Hoehe(w[k]), Hoehe(v[k])) << n << " " << k;
            ASSERT_EQ(w[k].duration(), v[k].duration());
        }
    }
}

} // namespace
