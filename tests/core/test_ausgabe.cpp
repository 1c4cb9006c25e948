/*
 * Tests how marked voices are found in a document and how the marks are set from a workspace
 * selection. The fixture builds five movements with different voice counts and points an AUSGABE
 * at them; the tests write its marks grid, indexed by movement and voice, and query it through the
 * search functions. Those return -1 when nothing is found, which also ends the walk in gang(). The
 * last test fills the grid through FrageMarkierungen instead and reads it back by the same walk.
 */
#include "score/kvd.h"
#include "testumgebung.h"
#include "workspace/ausgabe.h"

#include <gtest/gtest.h>

#include <vector>

namespace klav {
namespace {

// A workspace list over given records, the way the container shows them.
class Liste : public ArbeitsListe {
  public:
    // Public, so that a test can change the selection and the context record between calls.
    std::vector<Eintrag> eintraege;
    int kontext = -1;
    int Anzahl() const override { return static_cast<int>(eintraege.size()); }
    Eintrag Hole(int i) const override { return eintraege[i]; }
    int Kontext() const override { return kontext; }
};

// Movements with 2, 0, 3, 1, 4 voices.
class Auswahl : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        // The document is built with ui, so the base SetUp has to run first; TearDown goes the
        // opposite way.
        dok = std::make_unique<KVD>(&ui);
        const int stimmen[] = {2, 0, 3, 1, 4};
        // Movement 1 is created without voices, which gives the tests an existing movement that
        // can never count as marked.
        for (int s = 0; s < 5; ++s) {
            dok->NeuerSatz(&ui, s);
            for (int v = 0; v < stimmen[s]; ++v)
                dok->NeueStimme(&ui, s, v);
        }
        // A plain pointer: dok keeps ownership, and the tests must not use a after TearDown.
        a.document = dok.get();
    }
    void TearDown() override {
        dok.reset();
        test::Umgebung::TearDown();
    }
    // Collects every marked voice as a pair of movement and voice, using nothing but the
    // first/next functions, so it shows what a caller walking the selection would meet.
    std::vector<std::pair<short, short>> gang() const {
        std::vector<std::pair<short, short>> r;
        for (short s = HoleErsteSatzNummer(&a); s != -1; s = HoleNaechsteSatzNummer(&a, s))
            for (short v = HoleErsteStimmenNummer(&a, s); v != -1;
                 v = HoleNaechsteStimmenNummer(&a, s, v))
                r.push_back({s, v});
        return r;
    }
    std::unique_ptr<KVD> dok;
    AUSGABE a;
};

TEST_F(Auswahl, OhneMarkenKeinSatz) {
    EXPECT_EQ(HoleErsteSatzNummer(&a), -1);
    EXPECT_EQ(HoleVorigeSatzNummer(&a, 5), -1);
    EXPECT_EQ(SatzMarkiert(&a, 0), 0);
    EXPECT_TRUE(gang().empty());
}

TEST_F(Auswahl, NurSatzDreiMarkiert) {
    a.marks[3][0] = 1;
    EXPECT_EQ(HoleErsteSatzNummer(&a), 3);
    EXPECT_EQ(HoleNaechsteSatzNummer(&a, 0), 3);
    EXPECT_EQ(HoleNaechsteSatzNummer(&a, 3), -1);
    EXPECT_EQ(HoleVorigeSatzNummer(&a, 3), -1);
    EXPECT_EQ(HoleVorigeSatzNummer(&a, 4), 3);
    // NaechsterSatz and VorigerSatz answer yes or no, not with a number: from 3 there is no
    // further marked movement, from 2 there is one.
    EXPECT_EQ(NaechsterSatz(&a, 3), 0);
    EXPECT_EQ(NaechsterSatz(&a, 2), 1);
    EXPECT_EQ(VorigerSatz(&a, 3), 0);
    EXPECT_EQ(VorigerSatz(&a, 4), 1);
}

TEST_F(Auswahl, GangInPartiturReihenfolge) {
    a.marks[0][1] = 1;
    a.marks[2][0] = 1;
    a.marks[2][2] = 1;
    a.marks[4][3] = 1;
    using P = std::pair<short, short>;
    EXPECT_EQ(gang(), (std::vector<P>{{0, 1}, {2, 0}, {2, 2}, {4, 3}}));
    EXPECT_EQ(HoleLetzteStimmenNummer(&a, 2), 2);
    EXPECT_EQ(HoleVorigeStimmenNummer(&a, 2, 2), 0);
    // The start itself is excluded: going back from voice 2 gives 0, since voice 1 is unmarked,
    // and from 0 nothing is left.
    EXPECT_EQ(HoleVorigeStimmenNummer(&a, 2, 0), -1);
    EXPECT_EQ(HoleLetzteStimmenNummer(&a, 1), -1);
}

TEST_F(Auswahl, MarkenJenseitsDerStimmenanzahlZaehlenNicht) {
    // Index 1 would be a second voice, so the mark lies outside the movement although it lies
    // inside the grid.
    a.marks[3][1] = 1; // movement 3 has one voice
    a.marks[1][0] = 1; // movement 1 has none
    EXPECT_EQ(HoleErsteSatzNummer(&a), -1);
    EXPECT_EQ(HoleErsteStimmenNummer(&a, 3), -1);
    a.marks[7][0] = 1; // no such movement: forward searches stop at movementCount
    EXPECT_EQ(HoleNaechsteSatzNummer(&a, 4), -1);
    // backward searches have no bound against movementCount
    EXPECT_EQ(HoleVorigeSatzNummer(&a, 9), 7);
}

TEST_F(Auswahl, SummeIn16Bit) {
    // A sum that wraps to a non-positive 16-bit value does not mark the movement.
    a.marks[4][0] = 0x7FFF;
    // 0x7FFF + 1 is 0x8000, which is -32768 in 16 bits. Without the second mark the sum stays at
    // 32767 and the movement counts.
    a.marks[4][1] = 1;
    EXPECT_EQ(SatzMarkiert(&a, 4), 0);
    a.marks[4][1] = 0;
    EXPECT_EQ(SatzMarkiert(&a, 4), 1);
}

TEST_F(Auswahl, GrenzenDesRasters) {
    EXPECT_EQ(SatzMarkiert(&a, -1), 0);
    EXPECT_EQ(SatzMarkiert(&a, 255), 0);
    EXPECT_EQ(HoleErsteStimmenNummer(&a, 300), -1);
    // A backward search may start far beyond the grid: it finds nothing while the grid is empty,
    // and still reaches voice 0 once that is marked.
    EXPECT_EQ(HoleVorigeStimmenNummer(&a, 0, 1000), -1);
    a.marks[0][0] = 1;
    EXPECT_EQ(HoleVorigeStimmenNummer(&a, 0, 1000), 0);
    EXPECT_EQ(HoleVorigeSatzNummer(&a, 1000), 0);
}

TEST_F(Auswahl, StimmeExistiert) {
    EXPECT_EQ(klav::StimmeExistiert(dok.get()), 1);
    KVD leer(&ui);
    EXPECT_EQ(klav::StimmeExistiert(&leer), 0);
    // A movement alone is not enough; the answer changes only with the first voice.
    leer.NeuerSatz(&ui, 0);
    EXPECT_EQ(klav::StimmeExistiert(&leer), 0);
    leer.NeueStimme(&ui, 0, 0);
    EXPECT_EQ(klav::StimmeExistiert(&leer), 1);
}

TEST_F(Auswahl, FrageMarkierungen) {
    using E = ArbeitsListe::Eintrag;
    // movement 0 (2 voices), its voice 1, movement 2 (3 voices), its voice 0, voice 2 of movement 4
    Liste liste;
    // The fields are: voice record or movement record, movement, voice, selected. For a movement
    // record the voice number is just 0.
    liste.eintraege = {{false, 0, 0, false},
                       {true, 0, 1, false},
                       {false, 2, 0, false},
                       {true, 2, 0, false},
                       {true, 4, 2, false}};
    // kontext and the numbers in ausgewaehlt are indexes into the record list, not movement
    // numbers; marken holds movement and voice pairs.
    struct Fall {
        int kontext;
        std::vector<int> ausgewaehlt;
        int ergebnis;
        std::vector<std::pair<short, short>> marken;
    };
    const std::vector<Fall> faelle = {
        {-1, {}, 0, {}},
        {2, {}, 1, {{2, 0}, {2, 1}, {2, 2}}},        // unselected movement: all its voices
        {1, {0, 4}, 1, {{0, 1}}},                    // unselected voice: only it
        {4, {1, 3, 4}, 1, {{0, 1}, {2, 0}, {4, 2}}}, // selected: the whole selection
        {0, {0, 4}, 1, {{0, 0}, {0, 1}, {4, 2}}},    // selected movement record
    };
    for (const Fall& f : faelle) {
        // The cases share one list, so the selection of the case before has to be removed.
        for (E& e : liste.eintraege)
            e.ausgewaehlt = false;
        for (int i : f.ausgewaehlt)
            liste.eintraege[i].ausgewaehlt = true;
        liste.kontext = f.kontext;
        // Movement 1 has no voices, so gang() would never show this mark. That is why the grid
        // cell is checked directly below, in the case without a context record too.
        a.marks[1][7] = 1; // stale marks are cleared
        EXPECT_EQ(FrageMarkierungen(liste, &a), f.ergebnis) << f.kontext;
        EXPECT_EQ(a.marks[1][7], 0);
        EXPECT_EQ(gang(), f.marken) << f.kontext;
    }
}

} // namespace
} // namespace klav
