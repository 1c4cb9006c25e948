/*
 * Runs the tool commands for bar lines, spacing, rests, octaves and transposition on a small
 * document. An AUSGABE names the document, the window and the marked voices; the work is done on a
 * Schnappschuss taken from it, and the result is written back to the document afterwards. Some
 * tests drive the worker by hand through Bearbeiten to watch progress and cancelling, others call
 * the finished commands. Messages to the user collect in the test interface, where the tests read
 * their ids.
 */
#include "common/bearbeit.h"
#include "score/kvd.h"
#include "testumgebung.h"
#include "tools/pausen.h"
#include "tools/taktstriche.h"
#include "tools/transponieren.h"
#include "tools/werkzeugbefehle.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <gtest/gtest.h>

using namespace klav;

namespace {

// Twelve entries: four leading ones, then eight quarters that fill two bars of 4/4. The tests
// count from this 12; with bar lines computed a voice has 16.
std::vector<NOTE> AchtViertel() {
    std::vector<NOTE> v{NeuerSchluessel(0), NeueTonart(2), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (int k = 0; k < 8; ++k)
        v.push_back(NeueNote(ArtE, 0, 7, 4, k ? 1 : 0, k ? 4 : 1));
    return v;
}

// Two movements of three equal voices, with nothing marked. Each test sets its own marks, so an
// unmarked voice serves as the check that it was left alone.
class WerkzeugJob : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(dok->NeuerSatz(&ui, s), 1);
            dok->SetzeSatzTitel(s, "Satz " + std::to_string(s + 1));
            for (int v = 0; v < 3; ++v) {
                ASSERT_EQ(dok->NeueStimme(&ui, s, v), 1);
                *dok->HoleNoten(s, v) = AchtViertel();
            }
        }
        dok->SetzeTitel("Suite");
        job.document = dok.get();
        job.window = &ui;
    }
    std::unique_ptr<KVD> dok;
    AUSGABE job;
};

// Records the progress dialog; cancels at the progress given.
class Dialog : public BearbeitenDialog {
  public:
    // Registers itself with the run, so it has to exist before bearbeite is called and until that
    // returns. An abbruchBei of -1 matches no progress value and never cancels.
    Dialog(Bearbeiten& lauf, Oberflaeche* ui, int abbruchBei)
        : lauf_(lauf), ui_(ui), bei_(abbruchBei) {
        lauf.dialogWindow = this;
    }
    void SetzeTexte(const std::string& t, const std::string& k, const std::string& s) override {
        texte.push_back(t + "|" + k + "|" + s);
    }
    void Fortschritt(int p) override {
        // Recorded before the comparison, so the value that triggers the cancel is in the list
        // too.
        fortschritt.push_back(p);
        if (p == bei_) lauf_.HebeAbbruch(ui_);
    }
    void Befehl(int id) override {
        if (id == BefehlAbbruch) lauf_.HebeAbbruch(ui_);
    }
    std::vector<std::string> texte;
    std::vector<int> fortschritt;

  private:
    Bearbeiten& lauf_;
    Oberflaeche* ui_;
    int bei_;
};

TEST_F(WerkzeugJob, BarLinesOverTheMarkedVoicesWithProgress) {
    // Gaps in the marks show that the run skips voices rather than stopping at the first unmarked
    // one.
    job.marks[0][0] = job.marks[0][2] = job.marks[1][1] = 1;
    Bearbeiten lauf;
    Schnappschuss bild(job);
    lauf.worker = [&bild](Bearbeiten& b) { return TaktThread(b, bild); };
    Dialog dialog(lauf, &ui, -1);
    EXPECT_TRUE(lauf.bearbeite(nullptr));
    // The worker changed the copy only.
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 12u);
    // Until this call the document still has its 12 entries; the worker's result becomes visible
    // only here.
    bild.SchreibeZurueck(*dok);
    // The share counts a voice's place within its movement: 1 * 100 / 3 = 33 and 3 * 100 / 3 = 100
    // in the first, 2 * 100 / 3 = 66 in the second. Three voices give four reports, the last 100
    // closing the run.
    EXPECT_EQ(dialog.fortschritt, (std::vector<int>{33, 100, 66, 100}));
    EXPECT_EQ(dialog.texte,
              (std::vector<std::string>{"Suite||", "Suite||Satz 1", "Suite||Satz 2"}));
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 16u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 12u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 2), 16u);
    EXPECT_EQ(dok->HoleNotenAnzahl(1, 1), 16u);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(WerkzeugJob, CancelLeavesTheVoicesDoneSoFar) {
    job.marks[0][0] = job.marks[0][1] = job.marks[0][2] = 1;
    Bearbeiten lauf;
    Schnappschuss bild(job);
    lauf.worker = [&bild](Bearbeiten& b) { return TaktThread(b, bild); };
    // Cancels at 33, the report belonging to the first of three voices. That voice keeps its bar
    // lines, the second is not touched, and message 599 follows.
    Dialog dialog(lauf, &ui, 33);
    EXPECT_FALSE(lauf.bearbeite(nullptr));
    bild.SchreibeZurueck(*dok);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 16u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 12u);
    EXPECT_EQ(ui.ids(), std::vector<int>{599});
}

TEST_F(WerkzeugJob, DeleteAfterComputeGivesBackTheVoices) {
    job.marks[1][0] = job.marks[1][1] = job.marks[1][2] = 1;
    EXPECT_TRUE(TaktstricheAusrechnen(&job, nullptr));
    EXPECT_EQ(dok->HoleNotenAnzahl(1, 2), 16u);
    EXPECT_TRUE(dok->modified());
    EXPECT_TRUE(TaktstricheLoeschen(&job, nullptr));
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(*dok->HoleNoten(1, v), AchtViertel());
}

TEST_F(WerkzeugJob, AJobWithoutWindowRunsForTheRequestingInterface) {
    // The interface shows the progress dialog by running the worker here.
    struct OhneFenster : test::Aufzeichner {
        bool ZeigeBearbeitung(Bearbeiten& lauf, bool) override {
            return BearbeiteOhneDialog(lauf, this);
        }
    } fenster;
    job.window = nullptr;
    job.marks[0][0] = 1;
    EXPECT_TRUE(TaktstricheAusrechnen(&job, &fenster));
    // The job had no window of its own and takes over the interface that asked for the run.
    EXPECT_EQ(job.window, &fenster);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 16u);
}

TEST_F(WerkzeugJob, SpacingThenBarLines) {
    job.marks[0][1] = 1;
    auto& noten = *dok->HoleNoten(0, 1);
    // Index 5 is the second quarter. The command sets its offset back to 1/4 and adds the bar
    // lines as well, which gives the 16 entries of a regular voice.
    noten[5].setOffsetNum(3); // 3/4 instead of 1/4
    EXPECT_TRUE(NotenAbstaendeKorrigierenBefehl(&job, nullptr));
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 16u);
    EXPECT_EQ(dok->HoleNoten(0, 1)->at(5).offsetNum(), 1u);
}

TEST_F(WerkzeugJob, RestsWithTheValuesOfThisRun) {
    job.marks[0][0] = 1;
    auto& noten = *dok->HoleNoten(0, 0);
    noten[6].setOffsetDen(2); // a half after the quarter before it: one quarter rest
    EXPECT_TRUE(PausenAusrechnen(&job, nullptr, ZulaessigePausen{0x7F, 0, 0, 0}));
    // 1/2 less the quarter already sounding leaves a gap of 1/4, so one entry is added and stands
    // at index 6, before the moved note.
    ASSERT_EQ(dok->HoleNotenAnzahl(0, 0), 13u);
    EXPECT_EQ(dok->HoleNoten(0, 0)->at(6).kind(), unsigned(ArtPause));
}

TEST_F(WerkzeugJob, RefusedWithoutVoicesOrSelection) {
    // Nothing is marked, which gives 598; the document without movements below gives 503 although
    // a mark is set.
    EXPECT_FALSE(TaktstricheAusrechnen(&job, &ui));
    EXPECT_EQ(ui.ids(), std::vector<int>{598});
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    KVD leer(&ui);
    AUSGABE ohne;
    ohne.document = &leer;
    ohne.marks[0][0] = 1;
    EXPECT_FALSE(TaktstricheLoeschen(&ohne, &ui));
    EXPECT_EQ(ui.ids(), (std::vector<int>{598, 503}));
}

TEST_F(WerkzeugJob, OctaveAndTranspositionWhileNotStopped) {
    job.marks[0][0] = job.marks[1][2] = 1;
    const auto oktave = [&](int n) {
        // AufSchnappschuss takes the copy and writes it back, so each call below can be checked in
        // the document at once. The empty condition lets the octave run go to its end.
        AufSchnappschuss(job, [&](Schnappschuss& bild) { OktaveThread(bild, n, {}, &ui); });
    };
    const auto transponiere = [&](int n, const Weiter& weiter) {
        AufSchnappschuss(
            job, [&](Schnappschuss& bild) { TransponiereThread(bild, n, true, weiter, &ui); });
    };
    oktave(-2);
    EXPECT_EQ(dok->HoleNoten(0, 0)->at(4).octave(), 5u);
    EXPECT_EQ(dok->HoleNoten(0, 1)->at(4).octave(), 7u);
    EXPECT_EQ(dok->HoleNoten(1, 2)->at(11).octave(), 5u);
    transponiere(2, [] { return true; });
    EXPECT_EQ(dok->HoleNoten(1, 2)->at(4).kind(), unsigned(ArtF));
    EXPECT_EQ(dok->HoleNoten(1, 2)->at(4).accidental(), 1);
    // The key moves with the notes: two sharps raised by a whole tone become four.
    EXPECT_EQ(dok->HoleNoten(1, 2)->at(1).keyAccidentals(), 4);
    EXPECT_TRUE(ui.meldungen.empty());

    // The condition fails at the first query, so the f stays where a second whole tone would have
    // moved it on, and 599 reports the stop.
    transponiere(2, [] { return false; });
    EXPECT_EQ(dok->HoleNoten(1, 2)->at(4).kind(), unsigned(ArtF));
    EXPECT_EQ(ui.ids(), std::vector<int>{599});
}

} // namespace
