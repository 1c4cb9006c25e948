/*
 * Runs NotenAbstaendeKorrigieren over short voices and compares the offsets it leaves as one text.
 * Each case sets notes with stored offsets, some of them wrong, behind the same four opening
 * entries. The expected text shows which entry takes up the length of the note before it.
 */
#include "tools/abstaende.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace klav;

namespace {

// Fractions are compared unreduced, so 2/192 does not match 1/96, and each one ends with a blank,
// the last included.
std::string Offsets(const std::vector<NOTE>& v) {
    std::ostringstream o;
    for (const auto& n : v)
        o << n.offsetNum() << "/" << n.offsetDen() << " ";
    return o.str();
}

// num/den is the offset stored before the correction; the length comes from wert and punkte.
NOTE N(unsigned wert, unsigned num, unsigned den, unsigned punkte = 0) {
    NOTE n = NeueNote(ArtA, 0, 7, wert, num, den);
    n.setDots(punkte);
    return n;
}

NOTE Liedtext(unsigned num, unsigned den) {
    NOTE n;
    n.setKind(ArtLiedtext);
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

struct Fall {
    const char* name;
    std::vector<NOTE> vorher;
    std::string nachher;
};

class AbstandFall : public ::testing::TestWithParam<Fall> {};

TEST_P(AbstandFall, OffsetsBecomeTheLengthBefore) {
    auto v = GetParam().vorher;
    NotenAbstaendeKorrigieren(v);
    EXPECT_EQ(Offsets(v), GetParam().nachher);
}

std::vector<NOTE> Anfang() {
    return {NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
}

// The four opening entries account for the first four 0/1 of every expected text.
std::vector<NOTE> Mit(std::initializer_list<NOTE> dazu) {
    auto v = Anfang();
    v.insert(v.end(), dazu);
    return v;
}

// A stored 0/1 keeps a chord together, but after a lyrics entry the note still gets 1/4. A bar
// line takes the length itself, leaving 0/1 to the next note. In the last case 2/192 + 1/64 is
// 20/768, against an exact 21/768.
INSTANTIATE_TEST_SUITE_P(
    Faelle, AbstandFall,
    ::testing::Values(
        Fall{"viertelAchtelAchtel", Mit({N(4, 3, 8), N(8, 1, 3), N(8, 5, 16)}),
             "0/1 0/1 0/1 0/1 0/1 1/4 1/8 "},
        Fall{"akkordBleibt", Mit({N(4, 1, 2), N(2, 0, 1), N(4, 1, 1)}),
             "0/1 0/1 0/1 0/1 0/1 0/1 1/2 "},
        Fall{"punktiert", Mit({N(4, 1, 1, 1), N(2, 1, 1, 2), N(8, 1, 1)}),
             "0/1 0/1 0/1 0/1 0/1 3/8 7/8 "},
        Fall{"liedtextNimmtNichts", Mit({N(4, 1, 4), Liedtext(1, 4), N(4, 0, 1), N(4, 1, 4)}),
             "0/1 0/1 0/1 0/1 0/1 0/1 1/4 1/4 "},
        Fall{"strichZwischenNoten", Mit({N(4, 1, 4), NeuerTaktstrich(1, 1, 4), N(4, 1, 8)}),
             "0/1 0/1 0/1 0/1 0/1 1/4 0/1 "},
        // /256 values are exact: a double-dotted 64th is 7/256.
        Fall{"zweihundertsechsundfuenfzigstel",
             Mit({N(64, 1, 4, 2), N(64, 1, 4, 2), N(128, 1, 4), N(4, 1, 4)}),
             "0/1 0/1 0/1 0/1 0/1 7/256 7/256 1/128 "},
        // A double-dotted 128th (7/512) has no fraction in the fields: it is
        // written rounded down and the next offset makes up for it: the
        // quarters stay within half a tick of their time (as 1/128 each they
        // would come 3/256 early).
        Fall{"doppeltPunktiertes128stel",
             Mit({N(128, 1, 4, 2), N(128, 1, 4, 2), N(4, 1, 4), N(4, 1, 4), N(4, 1, 4)}),
             "0/1 0/1 0/1 0/1 0/1 2/192 1/64 1/4 1/4 "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
