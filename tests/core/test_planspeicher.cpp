// The document's plans after edits in the middle of long voices that share a staff:
// what the cache plans again around an edit (the voice, its staff's accidentals in the
// bars about it) is what a plan from scratch gives.
#include "analysis/planspeicher.h"
#include "analysis/satzplan.h"
#include "score/kvd.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <random>

namespace klav {
namespace {

class PlanSpeicherBereich : public test::Umgebung {};

// Bars of 4/4 quarters on few pitches with every accidental, some tied over the line,
// some chords.
std::vector<NOTE> Stimme(std::mt19937& z, int takte) {
    std::vector<NOTE> n{NeuerSchluessel(0), NeueTonart(static_cast<int>(z() % 5) - 2),
                        NeuesTempo(120, 4), NeuerTakt(4, 4)};
    bool erste = true;
    for (int t = 0; t < takte; ++t) {
        for (int k = 0; k < 4; ++k) {
            NOTE a = NeueNote(z() % 3, static_cast<int>(z() % 3) - 1, 6 + z() % 2, 4, erste ? 0 : 1,
                              erste ? 1 : 4);
            erste = false;
            if (z() % 6 == 0) a.setSlur(BogenAnfang);
            if (z() % 6 == 0) a.setSlur(BogenEnde);
            n.push_back(a);
            if (z() % 4 == 0) n.push_back(NeueNote(z() % 3, static_cast<int>(z() % 3) - 1, 7, 4));
        }
        n.push_back(NeuerTaktstrich(z() % 8 == 0 ? 2 : 1, 1, 4));
    }
    return n;
}

// Plans the same as from scratch in everything an edit can change.
void ErwarteWieNeu(const SatzPlan& p, const KVD& dok, int schritt) {
    const SatzPlan neu = PlaneSatz(dok.piece.saetze[0], dok.EffektiveSysteme(0));
    ASSERT_EQ(p.stimmen.size(), neu.stimmen.size());
    for (std::size_t v = 0; v < neu.stimmen.size(); ++v) {
        const StimmenPlan &a = p.stimmen[v], &b = neu.stimmen[v];
        ASSERT_EQ(a.beginn, b.beginn) << schritt << " " << v;
        ASSERT_EQ(a.kette, b.kette) << schritt << " " << v;
        ASSERT_EQ(a.staff, b.staff) << schritt << " " << v;
        ASSERT_EQ(a.vorzeichen, b.vorzeichen) << schritt << " " << v;
    }
}

TEST_F(PlanSpeicherBereich, BearbeitungenMittenInLangenStimmen) {
    KVD dok(&ui);
    ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
    std::mt19937 z(2029);
    // Three voices on the first staff, one on the second.
    for (int v = 0; v < 4; ++v) {
        ASSERT_EQ(dok.NeueStimme(&ui, 0, v), 1);
        dok.HoleStimme(0, v)->setSubSystem(v < 3 ? 1 : 2);
        dok.SetzeNoten(0, v, Stimme(z, 40));
    }
    PlanSpeicher speicher(dok);
    ASSERT_NE(speicher.Plan(0), nullptr);
    for (int schritt = 0; schritt < 600; ++schritt) {
        const int v = static_cast<int>(z() % 4);
        std::vector<NOTE> n = *dok.HoleNoten(0, v);
        const std::size_t i = 4 + z() % (n.size() - 4);
        NOTE& e = n[i];
        switch (z() % 8) {
        case 0: // another accidental or octave
            if (e.istTon()) {
                e.setAccidental(static_cast<int>(z() % 3) - 1);
                e.setOctave(6 + z() % 2);
            }
            break;
        case 1: // a tie begun or ended
            if (e.istTon()) e.setSlur(z() % 3);
            break;
        case 2: // a chord tone more
            n.insert(n.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     NeueNote(z() % 3, static_cast<int>(z() % 3) - 1, 7, 4));
            break;
        case 3: // an entry fewer (its time passes to the next)
            if (i + 1 < n.size() && e.offsetNum() == 0) n.erase(n.begin() + static_cast<long>(i));
            break;
        case 4: // a bar line more in a moment
            n.insert(n.begin() + static_cast<std::ptrdiff_t>(i) + 1, NeuerTaktstrich(1));
            break;
        case 5: // a key change
            n.insert(n.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     NeueTonart(static_cast<int>(z() % 5) - 2));
            break;
        case 6: // everything after it later
            n.insert(n.begin() + static_cast<std::ptrdiff_t>(i) + 1, NeueNote(ArtE, 1, 7, 8, 1, 8));
            break;
        default: // a note with another value: the entries after it keep their times
            if (e.istTon()) e.setDuration(e.duration() == 4 ? 8 : 4);
            break;
        }
        dok.SetzeNoten(0, v, std::move(n));
        const SatzPlan* p = speicher.Plan(0);
        ASSERT_NE(p, nullptr);
        ErwarteWieNeu(*p, dok, schritt);
    }
}

// The accidentals of the staff's other voice follow an edit far into the piece: a sharp
// in the lower voice makes the upper voice's f in the bar after it show a cautionary
// natural; edited back, it goes.
TEST_F(PlanSpeicherBereich, VorzeichenDerAnderenStimmeFolgen) {
    KVD dok(&ui);
    ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
    for (int v = 0; v < 2; ++v)
        ASSERT_EQ(dok.NeueStimme(&ui, 0, v), 1);
    std::vector<NOTE> n{NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (int t = 0; t < 30; ++t) {
        n.push_back(NeueNote(ArtF, 0, 7, 1, t ? 1 : 0, 1));
        n.push_back(NeuerTaktstrich(1, 1, 1));
    }
    dok.SetzeNoten(0, 0, n);
    dok.SetzeNoten(0, 1, n);
    PlanSpeicher speicher(dok);
    const auto zeigt = [&](int v, std::size_t i) {
        return speicher.Plan(0)->stimmen[static_cast<std::size_t>(v)].vorzeichen[i];
    };
    const std::size_t f15 = 4 + 2 * 15; // the f of bar 16
    EXPECT_EQ(zeigt(0, f15 + 2), 0);
    n[f15].setAccidental(1);
    dok.SetzeNoten(0, 1, n);
    EXPECT_EQ(zeigt(1, f15), 1);
    EXPECT_EQ(zeigt(0, f15), 0);
    EXPECT_EQ(zeigt(0, f15 + 2), 1); // the bar after the sharp
    EXPECT_EQ(zeigt(1, f15 + 2), 0);
    EXPECT_EQ(zeigt(0, f15 + 4), 0);
    n[f15].setAccidental(0);
    dok.SetzeNoten(0, 1, n);
    EXPECT_EQ(zeigt(1, f15), 0);
    EXPECT_EQ(zeigt(0, f15 + 2), 0);
}

} // namespace
} // namespace klav
