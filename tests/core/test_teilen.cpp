/*
 * Checks the splitting of a voice at a pitch border into the part that stays and the part that is
 * taken out. TeileStimme shortens the voice it is given and returns the other part; entries that
 * are neither note nor rest go into both, and the offsets are joined so that every entry keeps its
 * onset. TeilenThread does the same for the marked voice of a document, working on a snapshot and
 * putting the removed part on the clipboard. The tests go from the pitch names of the dialog
 * through single voices to the whole job, and end with random voices checked against a simple
 * model.
 */
#include "tools/teilen.h"

#include "analysis/satzplan.h"

#include "editors/notenblock.h"
#include "midi/rechneton.h"
#include "score/kvd.h"
#include "testumgebung.h"
#include "tools/brueche.h"
#include "tools/transponieren.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace klav;

namespace {

std::string Zeige(const std::vector<NOTE>& v) {
    std::ostringstream o;
    for (const auto& n : v) {
        if (n.istTon())
            o << "n" << n.kind() << "." << n.octave();
        else if (n.kind() == ArtPause)
            o << "p";
        else
            o << "k" << n.kind();
        o << "@" << n.offsetNum() << "/" << n.offsetDen() << " ";
    }
    return o.str();
}

using Ablage = SpeicherZwischenablage;

TEST(Teilen, PitchNamesOfTheDialog) {
    // The index counts semitones, twelve to an octave, from C5 = 0 up to h9 = 191. So ais1 is 84 +
    // 10 = 94; 192 has no name, and an unknown name gives -1.
    const std::pair<int, const char*> namen[] = {
        {0, "C5"}, {1, "CIS5"}, {11, "H5"}, {12, "C4"},   {48, "C1"}, {60, "C"},   {71, "H"},
        {72, "c"}, {73, "cis"}, {84, "c1"}, {94, "ais1"}, {96, "c2"}, {180, "c9"}, {191, "h9"}};
    for (const auto& [index, name] : namen) {
        EXPECT_EQ(TeilenTonName(index), name);
        EXPECT_EQ(TeilenTonIndex(name), index);
    }
    EXPECT_EQ(TeilenTonName(192), "");
    EXPECT_EQ(TeilenTonIndex("ces"), -1);
    EXPECT_EQ(TeilenTonIndex(TeilenTonName(TeilenStart)), 84);
}

// The onsets are 0 for E and A, 1/4 for C, 1/2 for G, 3/4 for the bar line and the rest, and 1/1
// for F. The expected strings below follow from these.
std::vector<NOTE> Stimme() {
    return {NeuerSchluessel(0),
            NeueTonart(0),
            NeuesTempo(120, 4),
            NeuerTakt(4, 4),
            NeueNote(ArtE, 0, 7, 4),
            NeueNote(ArtA, 0, 6, 4, 0, 1),
            NeueNote(ArtC, 0, 7, 4, 1, 4),
            NeueNote(ArtG, 0, 8, 4, 1, 4),
            NeuerTaktstrich(1, 1, 4),
            NeuePause(4),
            NeueNote(ArtF, 0, 6, 4, 1, 4)};
}

TEST(Teilen, HigherNotesAboveC1) {
    auto v = Stimme();
    // The C of octave 7 is c1 itself and stays, since only notes above the border leave. With G
    // gone, the line follows C by 1/4 + 1/4 = 1/2.
    auto raus = TeileStimme(v, TeilenTonIndex("c1"), true);
    EXPECT_EQ(Zeige(v), "k8@0/1 k9@0/1 k12@0/1 k10@0/1 n5.6@0/1 n0.7@1/4 k11@1/2 p@0/1 n3.6@1/4 ");
    EXPECT_EQ(Zeige(raus), "k8@0/1 k9@0/1 k12@0/1 k10@0/1 n2.7@0/1 n4.8@1/2 k11@1/4 ");
}

TEST(Teilen, LowerNotesTakeTheRests) {
    auto v = Stimme();
    // The border note stays in this direction too. The rest counts as lower and leaves with A and
    // F; in the part taken out the line therefore stands 3/4 after A.
    auto raus = TeileStimme(v, TeilenTonIndex("c1"), false);
    EXPECT_EQ(Zeige(v), "k8@0/1 k9@0/1 k12@0/1 k10@0/1 n2.7@0/1 n0.7@1/4 n4.8@1/4 k11@1/4 ");
    EXPECT_EQ(Zeige(raus), "k8@0/1 k9@0/1 k12@0/1 k10@0/1 n5.6@0/1 k11@3/4 p@0/1 n3.6@1/4 ");
}

// Offsets of /256 that the 384ths of the score cannot hold: each part keeps the exact
// onsets of its entries.
TEST(Teilen, ZweihundertsechsundfuenfzigstelBleibenGenau) {
    std::vector<NOTE> v;
    for (int k = 0; k < 12; ++k) {
        // Every third note, starting with the second, is in octave 6 and stays; the other eight
        // are in octave 8 and leave.
        NOTE n = NeueNote(ArtC, 0, k % 3 == 1 ? 6 : 8, 64, k ? 7 : 0, k ? 256 : 1);
        n.setDots(2);
        v.push_back(n);
    }
    const StimmenPlan vorher = PlaneStimme(v);
    auto bleibt = v;
    auto raus = TeileStimme(bleibt, TeilenTonIndex("c1"), true);
    ASSERT_EQ(bleibt.size(), 4u);
    ASSERT_EQ(raus.size(), 8u);
    const StimmenPlan b = PlaneStimme(bleibt), r = PlaneStimme(raus);
    // j walks through the part that stays and i through the part taken out, so each note of the
    // old voice is matched with its new place.
    for (std::size_t k = 0, j = 0, i = 0; k < v.size(); ++k)
        EXPECT_EQ(k % 3 == 1 ? b.beginn[j++] : r.beginn[i++], vorher.beginn[k]) << k;
    // Between the staying notes 1 and 4 lie three offsets of 7/256, together 21/256. That is 31.5
    // ticks, which a detour through whole ticks would round.
    EXPECT_EQ(bleibt[1].offsetNum(), 21u);
    EXPECT_EQ(bleibt[1].offsetDen(), 256u);
}

class TeilenJob : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        ASSERT_EQ(dok->NeuerSatz(&ui, 0), 1);
        ASSERT_EQ(dok->NeueStimme(&ui, 0, 0), 1);
        ASSERT_EQ(dok->NeueStimme(&ui, 0, 1), 1);
        *dok->HoleNoten(0, 1) = Stimme();
        // The job holds plain pointers to the document and the window, so both must live as long
        // as it is used. Only voice 1 of movement 0 is marked, and mode 1 takes the higher notes.
        job.document = dok.get();
        job.window = &ui;
        job.marks[0][1] = 1;
        job.parameter = TeilenStart;
        job.mode = 1;
    }
    std::unique_ptr<KVD> dok;
    AUSGABE job;
};

void Teile(AUSGABE& job, Oberflaeche* ui, Zwischenablage* ablage, const Weiter& weiter = {}) {
    AufSchnappschuss(job, [&](Schnappschuss& bild) {
        TeilenThread(bild, job.parameter, job.mode != 0, weiter, ui, ablage);
    });
}

TEST_F(TeilenJob, MovesToTheClipboard) {
    Ablage ablage;
    Teile(job, &ui, &ablage);
    ASSERT_TRUE(ablage.inhalt);
    auto block = LeseNotenBlock(&ablage);
    EXPECT_EQ(Zeige(block), "k8@0/1 k9@0/1 k12@0/1 k10@0/1 n2.7@0/1 n4.8@1/2 k11@1/4 ");
    // Two of the eleven entries left the voice. The clipboard holds seven, because the four
    // initial entries and the bar line are copied, and the unmarked voice 0 keeps its four.
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 9u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 4u);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(TeilenJob, WithoutClipboardTheVoiceIsStillSplit) {
    // A null clipboard does not stop the split; the notes taken out are then not delivered to any
    // clipboard.
    Teile(job, &ui, nullptr);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 9u);
}

TEST_F(TeilenJob, StoppedBeforeItSplitsNothing) {
    Ablage ablage;
    // A callback that refuses from the start leaves both voice and clipboard untouched, and the
    // user gets message 599.
    Teile(job, &ui, &ablage, [] { return false; });
    EXPECT_FALSE(ablage.inhalt);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 11u);
    EXPECT_EQ(ui.ids(), std::vector<int>{599});
}

} // namespace

namespace {

// Onset of every entry in ticks, with its bytes apart from the offset.
std::vector<std::pair<long, uint64_t>> Einsaetze(const std::vector<NOTE>& v) {
    std::vector<std::pair<long, uint64_t>> r;
    long zeit = 0;
    for (const auto& n : v) {
        zeit += OffsetTicks(n);
        r.push_back({zeit, n.wert() >> 18});
    }
    return r;
}

TEST(Teilen, GeneratedVoicesKeepEveryOnset) {
    std::mt19937 zufall(5);
    for (int runde = 0; runde < 300; ++runde) {
        std::vector<NOTE> v;
        // Length 0 is drawn as well, so the empty voice is covered.
        int laenge = std::uniform_int_distribution<int>(0, 40)(zufall);
        for (int k = 0; k < laenge; ++k) {
            int wahl = std::uniform_int_distribution<int>(0, 9)(zufall);
            NOTE n = wahl == 0 ? NeuerTaktstrich(1)
                     : wahl == 1
                         ? NeuePause(4)
                         : NeueNote(std::uniform_int_distribution<unsigned>(0, 6)(zufall), 0,
                                    std::uniform_int_distribution<unsigned>(0, 15)(zufall), 8);
            // Steps of 24 ticks are whole sixteenths, so summing the onsets in ticks loses
            // nothing.
            SetzeOffset(n, TickBruch(24 * std::uniform_int_distribution<long>(0, 16)(zufall)));
            v.push_back(n);
        }
        const int grenze = std::uniform_int_distribution<int>(0, 191)(zufall);
        const bool hoehere = runde % 2;
        auto bleibt = v;
        auto raus = TeileStimme(bleibt, grenze, hoehere);
        std::vector<std::pair<long, uint64_t>> erwartetBleibt, erwartetRaus;
        auto alle = Einsaetze(v);
        for (std::size_t k = 0; k < v.size(); ++k) {
            const bool ton = v[k].istNoteOderPause();
            // Adding 24 brings RechneTon to the index of the dialog's names. Both comparisons are
            // strict, so a note on the border stays whichever way the voice is split.
            const int p = RechneTon(v[k]) + 24;
            const bool geht = ton && (hoehere ? p > grenze : p < grenze);
            if (!geht) erwartetBleibt.push_back(alle[k]);
            if (geht || !ton) erwartetRaus.push_back(alle[k]);
        }
        ASSERT_EQ(Einsaetze(bleibt), erwartetBleibt);
        ASSERT_EQ(Einsaetze(raus), erwartetRaus);
    }
}

} // namespace
