/*
 * Checks that the bar lines computed into a voice stand in the right places, and that taking them
 * out brings the voice back. A voice is a flat vector of entries, where each offset counts from
 * the entry before, so a line put in between must split an offset and a line taken out must hand
 * its offset on. TaktStimme inserts lines of type 0 for the bar and 9 for the half bar, and
 * TaktLoeschen removes these two types while the user's own lines stay. Fixed cases, seeded random
 * voices and extreme meters go through both, mostly compared as the text that Zeige makes.
 */
#include "tools/taktstriche.h"

#include "tools/brueche.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace klav;

namespace {

// A quarter note; num/den is its offset from the entry before, not its length. Q(0, 1) therefore
// starts together with that entry, and Q() a quarter later.
NOTE Q(unsigned num = 1, unsigned den = 4) {
    return NeueNote(ArtC, 0, 7, 4, num, den);
}

std::vector<NOTE> Anfang(unsigned zaehler = 4, unsigned nenner = 4) {
    return {NeuerSchluessel(1), NeueTonart(0), NeuerTakt(zaehler, nenner), NeuesTempo(120, 4)};
}

// N notes and rests, | automatic line, : dotted line, Bn the user's line n, M meter,
// other entries by kind; each with its offset.
std::string Zeige(const std::vector<NOTE>& v) {
    std::ostringstream o;
    for (const auto& n : v) {
        if (n.istNoteOderPause())
            o << "N";
        else if (n.kind() == ArtTaktstrich && n.barType() == 0)
            o << "|";
        else if (n.kind() == ArtTaktstrich && n.barType() == 9)
            o << ":";
        else if (n.kind() == ArtTaktstrich)
            o << "B" << n.barType();
        else if (n.kind() == ArtTakt)
            o << "M";
        else
            o << "k" << n.kind();
        o << n.offsetNum() << "/" << n.offsetDen() << " ";
    }
    return o.str();
}

// Kinds with offsets in ticks: deletion writes 1/1 as 2/2.
std::string ZeigeTicks(const std::vector<NOTE>& v) {
    std::ostringstream o;
    for (const auto& n : v)
        o << n.kind() << ":" << OffsetTicks(n) << " ";
    return o.str();
}

// Gives an offset to an entry whose factory call was made without one, such as the meter change at
// the end of a bar.
NOTE Versetzt(NOTE n, unsigned num = 1, unsigned den = 4) {
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

std::vector<NOTE> Mit(std::vector<NOTE> v, std::initializer_list<NOTE> dazu) {
    v.insert(v.end(), dazu);
    return v;
}

struct Fall {
    const char* name;
    std::vector<NOTE> vorher;
    std::string nachher; // without the four initial entries
};

class TaktFall : public ::testing::TestWithParam<Fall> {};

TEST_P(TaktFall, ComputesOnceDeletesBack) {
    const auto& f = GetParam();
    auto v = f.vorher;
    TaktStimme(v);
    // The prefix is rendered after TaktStimme has run, so cutting it off by length relies on no
    // line being inserted among the first four entries.
    std::string anfang = Zeige(std::vector<NOTE>(v.begin(), v.begin() + 4));
    EXPECT_EQ(Zeige(v).substr(anfang.size()), f.nachher);
    // A second run over a voice that already holds its lines must change nothing: old lines are
    // replaced, not doubled.
    auto nochmal = v;
    TaktStimme(nochmal);
    EXPECT_EQ(Zeige(nochmal), Zeige(v));
    TaktLoeschen(v);
    // The input cases hold no lines of type 0 or 9, so deletion has to give back exactly their
    // kinds and onsets.
    EXPECT_EQ(ZeigeTicks(v), ZeigeTicks(f.vorher));
}

// In 4/4 the dotted line falls at 1/2 and the bar line at 1/1. In achtViertel the third note was
// 1/4 after the second; the dotted line takes that 1/4 and the note keeps 0/1. In ganzeAufVier the
// whole note from 3/4 to 7/4 sounds across the second half bar at 3/2, so no dotted line appears
// there. A user's line restarts the count and replaces a computed line at the same place. Meters
// with a zero count as 4/4, and a voice that does not end in a line gets a closing one.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TaktFall,
    ::testing::Values(
        Fall{"achtViertel", Mit(Anfang(), {Q(0, 1), Q(), Q(), Q(), Q(), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 |1/4 "},
        Fall{"achtViertelOhneFolge", Mit(Anfang(), {Q(0, 1), Q(), Q(), Q(), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 "},
        Fall{"dreiViertel", Mit(Anfang(3, 4), {Q(0, 1), Q(), Q(), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 N1/4 |1/4 N0/1 N1/4 N1/4 |1/4 N0/1 |1/4 "},
        Fall{"ganzeAufVier",
             Mit(Anfang(), {Q(0, 1), Q(), Q(), NeueNote(ArtD, 0, 7, 1, 1, 4), Q(1, 1)}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N3/4 |1/4 "},
        Fall{"einfacherStrichStartetNeu",
             Mit(Anfang(), {Q(0, 1), Q(), NeuerTaktstrich(1, 1, 4), Q(0, 1), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 B11/4 N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 |1/4 "},
        Fall{"doppelstrichAmTaktende",
             Mit(Anfang(), {Q(0, 1), Q(), Q(), Q(), NeuerTaktstrich(2, 1, 4), Q(0, 1), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 B21/4 N0/1 N1/4 |1/4 "},
        Fall{"taktMitNullen", Mit(Anfang(0, 4), {Q(0, 1), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 |1/4 "},
        Fall{"taktMitNullImNenner", Mit(Anfang(3, 0), {Q(0, 1), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 |1/4 "},
        Fall{"allaBreve", Mit(Anfang(TaktAllaBreve, TaktAllaBreve), {Q(0, 1), Q(), Q(), Q(), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 |1/4 "},
        Fall{"zweiTakteWeit", Mit(Anfang(), {Q(0, 1), Q(9, 4)}), "N0/1 |1/1 |1/1 N1/4 |1/4 "},
        // A meter change at the end of a bar gets that bar's line.
        Fall{"taktwechselAmTaktende",
             Mit(Anfang(), {Q(0, 1), Q(), Q(), Q(), Versetzt(NeuerTakt(3, 4)), Q(0, 1), Q(), Q()}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 M0/1 N0/1 N1/4 N1/4 |1/4 "},
        Fall{"endetMitSchlussstrich",
             Mit(Anfang(), {Q(0, 1), Q(), Q(), Q(), NeuerTaktstrich(3, 1, 4)}),
             "N0/1 N1/4 :1/4 N0/1 N1/4 B31/4 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Groups of a double-dotted 64th, another and a 128th are a 16th each; the 384 ticks of
// the score cannot hold 7/256. The lines come after the 8th and the 16th group, and
// every offset stays what it was.
TEST(Taktstriche, ZweihundertsechsundfuenfzigstelFuellenDenTakt) {
    std::vector<NOTE> v = Anfang();
    for (int g = 0; g < 17; ++g) {
        // The first note of a group starts 1/128 after the last one of the group before, so the
        // onsets run 0, 7/256, 14/256 and then 16/256, which is the next sixteenth.
        NOTE a = NeueNote(ArtC, 0, 7, 64, g ? 1 : 0, g ? 128 : 1);
        a.setDots(2);
        NOTE b = NeueNote(ArtD, 0, 7, 64, 7, 256);
        b.setDots(2);
        v.insert(v.end(), {a, b, NeueNote(ArtE, 0, 7, 128, 7, 256)});
    }
    TaktStimme(v);
    std::string gruppe = "N1/128 N7/256 N7/256 ";
    std::string erwartet = "N0/1 N7/256 N7/256 ";
    for (int g = 1; g < 8; ++g)
        erwartet += gruppe;
    // The dotted line takes over the 1/128 and the group behind it starts at 0/1; the same happens
    // at the bar line after group 16.
    erwartet += ":1/128 N0/1 N7/256 N7/256 ";
    for (int g = 9; g < 16; ++g)
        erwartet += gruppe;
    erwartet += "|1/128 N0/1 N7/256 N7/256 |1/128 ";
    EXPECT_EQ(Zeige(v).substr(Zeige(Anfang()).size()), erwartet);
    TaktLoeschen(v);
    EXPECT_EQ(Zeige(v).find("|"), std::string::npos);
    EXPECT_EQ(Zeige(v).find(":"), std::string::npos);
    EXPECT_EQ(Zeige(v).find("/96"), std::string::npos);
}

TEST(Taktstriche, StaleComputedLinesAreRemoved) {
    // A line left from before an edit, half a bar too early, and a dotted line
    // where no half bar is.
    auto v = Mit(Anfang(), {Q(0, 1), NeuerTaktstrich(0, 1, 4), Q(0, 1), NeuerTaktstrich(9, 1, 8),
                            Q(1, 8), Q(), Q()});
    // Without the two old lines the offsets join to 1/4 + 0 and 1/8 + 1/8, which leaves five
    // quarters in a row and the lines that such a voice gets afresh.
    TaktStimme(v);
    EXPECT_EQ(Zeige(v).substr(Zeige(Anfang()).size()), "N0/1 N1/4 :1/4 N0/1 N1/4 |1/4 N0/1 |1/4 ");
}

TEST(Taktstriche, DeletingJoinsTheOffsets) {
    std::vector<NOTE> v{
        NeuerSchluessel(1),       NeuerTaktstrich(0, 1, 4), NeueNote(ArtC, 0, 7, 8, 1, 8),
        NeuerTaktstrich(9, 1, 2), NeuerTaktstrich(0, 1, 4), Q(1, 12),
        NeuerTaktstrich(2, 1, 4), NeuerTaktstrich(0, 1, 4)};
    TaktLoeschen(v);
    EXPECT_EQ(Zeige(v), "k80/1 N3/8 N5/6 B21/4 ");
}

TEST(Taktstriche, StopsWhenTheWindowIsCleared) {
    auto v = Mit(Anfang(), {Q(0, 1), Q(), Q(), Q(), Q(), Q(), Q(), Q(), Q()});
    int schritte = 0;
    // The callback returns true seven times and then false. Lines set up to then remain, the notes
    // behind them keep their plain 1/4, and the closing line is left out.
    TaktStimme(v, [&] { return ++schritte <= 7; });
    EXPECT_EQ(Zeige(v).substr(Zeige(Anfang()).size()),
              "N0/1 N1/4 :1/4 N0/1 N1/4 N1/4 N1/4 N1/4 N1/4 N1/4 ");
}

TEST(Taktstriche, GeneratedVoicesComeBackAfterDeletion) {
    std::mt19937 zufall(11);
    const unsigned takte[][2] = {{4, 4}, {3, 4}, {2, 4}, {6, 8}, {5, 8}, {2, 2}, {TaktC, TaktC}};
    for (int runde = 0; runde < 200; ++runde) {
        std::vector<NOTE> v{NeuerSchluessel(1)};
        int laenge = std::uniform_int_distribution<int>(1, 60)(zufall);
        for (int k = 0; k < laenge; ++k) {
            int wahl = std::uniform_int_distribution<int>(0, 19)(zufall);
            if (wahl == 0) {
                const auto& t = takte[std::uniform_int_distribution<int>(0, 6)(zufall)];
                v.push_back(NeuerTakt(t[0], t[1]));
            } else if (wahl == 1) {
                // Only the types 1 to 8 are drawn: 0 and 9 count as computed lines, and deletion
                // would remove them from the voice it has to restore.
                v.push_back(NeuerTaktstrich(std::uniform_int_distribution<unsigned>(1, 8)(zufall)));
            } else {
                // Offsets are multiples of 24 ticks, a sixteenth of the 384 in a whole note, up to
                // 480 ticks or 5/4, so that some reach past a whole bar.
                long ticks = 24 * std::uniform_int_distribution<long>(0, 20)(zufall);
                NOTE n = wahl == 2 ? NeuePause(8) : NeueNote(ArtE, 0, 7, 1u << (wahl % 5));
                SetzeOffset(n, TickBruch(ticks));
                v.push_back(n);
            }
        }
        auto w = v;
        TaktStimme(w);
        auto zweimal = w;
        TaktStimme(zweimal);
        ASSERT_EQ(Zeige(zweimal), Zeige(w)) << Zeige(v);
        TaktLoeschen(w);
        ASSERT_EQ(Zeige(w), Zeige(v));
        // The text shows neither pitch nor length, so the entries themselves are compared as well.
        ASSERT_EQ(w, v);
    }
}

} // namespace

namespace {

TEST(Taktstriche, LongOffsetsDoNotGrowWhileTheirBarsAreCut) {
    // 295 whole notes after a 160/72 meter: the rest of the offset after each bar line
    // must shrink, even where bounding the fraction rounds.
    std::vector<NOTE> v{NeuerSchluessel(1), NeuerTakt(160, 72), NeueNote(ArtC, 0, 7, 4),
                        NeueNote(ArtC, 0, 7, 4, 295, 1)};
    TaktStimme(v);
    // A bar of 160/72 is 20/9 of a whole note, and 295 / (20/9) = 132.75, so some 132 bar lines
    // are due. A rest that did not shrink would soon pass 200 entries.
    EXPECT_LT(v.size(), 200u);
    long gesamt = 0;
    for (const auto& n : v)
        gesamt += OffsetTicks(n);
    EXPECT_LE(gesamt, 295 * 384);
}

TEST(Taktstriche, ADamagedMeterCannotGrowTheVoiceWithoutBound) {
    std::vector<NOTE> v{NeuerSchluessel(1), NeuerTakt(1, 253)};
    for (int k = 0; k < 100; ++k)
        v.push_back(NeueNote(ArtC, 0, 7, 4, 511, 1));
    // Each note lies 511 * 253 = 129283 bars after the one before, almost 13 million bars in all;
    // MaxTaktEintraege has to stop the insertion long before that.
    TaktStimme(v);
    EXPECT_LE(v.size(), MaxTaktEintraege + 101);
    // The last note, and after it the line that closes the voice.
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[v.size() - 2].kind(), unsigned(ArtC));
    EXPECT_EQ(v.back().kind(), unsigned(ArtTaktstrich));
    TaktLoeschen(v);
    EXPECT_LE(v.size(), 102u);
}

} // namespace
