// klavtool apply as a user runs it: a real process on real documents.
#include "programmlauf.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "testumgebung.h"
#include "tools/brueche.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

// Builds the four entries a voice opens with, then eight quarters on one pitch: twelve entries,
// the first note at index 4. An offset counts from the entry before, so the first note has 0/1 and
// the others 1/4, which fills two 4/4 bars without a gap.
std::vector<NOTE> AchtViertel(unsigned stufe, unsigned oktave) {
    std::vector<NOTE> v{NeuerSchluessel(0), NeueTonart(1), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (int k = 0; k < 8; ++k)
        v.push_back(NeueNote(stufe, 0, oktave, 4, k ? 1 : 0, k ? 4 : 1));
    return v;
}

class KlavtoolApply : public test::Umgebung {
  protected:
    // Saves the input as a file because the program runs in its own process: two movements, each
    // with e1 in voice 0 and a in voice 1. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        Umgebung::SetUp();
        KVD dok(&ui);
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(dok.NeuerSatz(&ui, s), 1);
            for (int v = 0; v < 2; ++v) {
                ASSERT_EQ(dok.NeueStimme(&ui, s, v), 1);
                dok.SetzeNoten(s, v, AchtViertel(v ? ArtA : ArtE, v ? 6 : 7));
            }
        }
        ASSERT_EQ(dok.SichernAls(&ui, pfad("ein.kvd"), true), 1);
    }
    int starte(const std::string& argumente) {
        test::KlavtoolLauf l = test::Klavtool("apply " + argumente);
        fehler = l.fehler;
        return l.status;
    }
    // Loads the file into a fresh document, so the checks see what was really written. The list is
    // copied because the document ends with this call; a voice that does not exist gives an empty
    // list.
    std::vector<NOTE> noten(const std::string& datei, int s, int v) {
        KVD dok(&ui);
        Lade_KVD2(dok, &ui, pfad(datei));
        auto* n = dok.HoleNoten(s, v);
        return n ? *n : std::vector<NOTE>{};
    }
    std::string fehler;
};

TEST_F(KlavtoolApply, OctaveOnEveryVoice) {
    ASSERT_EQ(starte(pfad("ein.kvd") + " -o " + pfad("aus.kvd") + " --octave -1"), 0) << fehler;
    EXPECT_EQ(noten("aus.kvd", 0, 0)[4].octave(), 6u);
    EXPECT_EQ(noten("aus.kvd", 1, 1)[11].octave(), 5u);
    EXPECT_EQ(noten("ein.kvd", 0, 0)[4].octave(), 7u);
}

TEST_F(KlavtoolApply, TransposeOneVoiceWithAndWithoutKey) {
    ASSERT_EQ(
        starte(pfad("ein.kvd") + " -o " + pfad("a.kvd") + " --transpose 2 --movement 1 --voice 0"),
        0)
        << fehler;
    // Here --movement and --voice count from 0. Two semitones up turn e into fis, stored as F with
    // accidental 1, and the key goes along from one sharp to three.
    EXPECT_EQ(noten("a.kvd", 1, 0)[4].kind(), unsigned(ArtF));
    EXPECT_EQ(noten("a.kvd", 1, 0)[4].accidental(), 1);
    EXPECT_EQ(noten("a.kvd", 1, 0)[1].keyAccidentals(), 3);
    EXPECT_EQ(noten("a.kvd", 0, 0), AchtViertel(ArtE, 7));
    EXPECT_EQ(noten("a.kvd", 1, 1), AchtViertel(ArtA, 6));
    ASSERT_EQ(starte(pfad("ein.kvd") + " -o " + pfad("b.kvd") + " --transpose 2 --no-key"), 0);
    EXPECT_EQ(noten("b.kvd", 1, 0)[1].keyAccidentals(), 1);
}

TEST_F(KlavtoolApply, BarsAndDeleteGiveBackTheDocument) {
    ASSERT_EQ(starte(pfad("ein.kvd") + " -o " + pfad("t.kvd") + " --bars"), 0) << fehler;
    EXPECT_EQ(noten("t.kvd", 0, 1).size(), 16u);
    ASSERT_EQ(starte(pfad("t.kvd") + " -o " + pfad("z.kvd") + " --delete-bars"), 0) << fehler;
    EXPECT_EQ(noten("z.kvd", 0, 1), AchtViertel(ArtA, 6));
}

TEST_F(KlavtoolApply, SpacingThenBars) {
    ASSERT_EQ(starte(pfad("ein.kvd") + " -o " + pfad("s.kvd") + " --spacing --movement 0"), 0)
        << fehler;
    EXPECT_EQ(noten("s.kvd", 0, 0).size(), 16u);
    EXPECT_EQ(noten("s.kvd", 1, 0).size(), 12u);
}

TEST_F(KlavtoolApply, RestsWithTheStoredValues) {
    ASSERT_EQ(starte(pfad("ein.kvd") + " -o " + pfad("r.kvd") + " --rests"), 0) << fehler;
    EXPECT_EQ(noten("r.kvd", 0, 0).size(), 12u); // no gaps
}

TEST_F(KlavtoolApply, SplitWritesTheMovedEntries) {
    ASSERT_EQ(starte(pfad("ein.kvd") + " -o " + pfad("o.kvd") +
                     " --split c1 --higher --split-out " + pfad("teil.kvd") + " --movement 1"),
              0)
        << fehler;
    // e1 lies above c1, so all eight notes leave the voice and its four opening entries stay. The
    // new file gets its own opening entries too, hence twelve, and holds them as movement 0
    // although they came from movement 1.
    EXPECT_EQ(noten("o.kvd", 1, 0).size(), 4u);
    auto teil = noten("teil.kvd", 0, 0);
    ASSERT_EQ(teil.size(), 12u);
    EXPECT_EQ(teil[5].kind(), unsigned(ArtE));
    // A quarter is 96 ticks, so a whole note has 384.
    EXPECT_EQ(OffsetTicks(teil[5]), 96);
    EXPECT_EQ(noten("o.kvd", 1, 1), AchtViertel(ArtA, 6));
}

// Status 2 means the call itself is refused, status 1 that a well-formed call could not be carried
// out.
TEST_F(KlavtoolApply, WrongCallsAreRefused) {
    const std::string ein = pfad("ein.kvd");
    const std::string aus = " -o " + pfad("x.kvd");
    EXPECT_EQ(starte(ein + " --octave 1"), 2);
    EXPECT_EQ(starte(ein + aus), 2);
    EXPECT_EQ(starte(ein + aus + " --octave 16"), 2);
    EXPECT_EQ(starte(ein + aus + " --transpose 13"), 2);
    EXPECT_EQ(starte(ein + aus + " --bars --rests"), 2);
    EXPECT_EQ(starte(ein + aus + " --split ces1 --higher"), 2);
    EXPECT_EQ(starte(ein + aus + " --split c1"), 2);
    EXPECT_EQ(starte(ein + aus + " --bars --voice 1"), 2);
    // The text checked is that of the last run, because starte overwrites it each time.
    EXPECT_NE(fehler.find("Aufruf"), std::string::npos);
    EXPECT_EQ(starte(ein + aus + " --bars --movement 7"), 1);
    EXPECT_NE(fehler.find("Es ist kein Eintrag ausgewählt!"), std::string::npos) << fehler;
    EXPECT_EQ(starte(pfad("fehlt.kvd") + aus + " --bars"), 1);
}

} // namespace
} // namespace klav
