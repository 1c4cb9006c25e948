// The snapshot the workers run on: what it holds, what it writes back, and an export
// that runs while the document is edited from another thread.
#include "workspace/schnappschuss.h"

#include "common/bearbeit.h"
#include "midi/midi_exp.h"
#include "midi_werkzeug.h"
#include "score/kvd.h"
#include "testumgebung.h"
#include "workspace/ausgabe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace klav {
namespace {

using test::CsvEreignisse;
using test::LiesDatei;
using test::MidiCsv;

// Two movements of three voices, each voice filled with 400 notes, and an order that marks only
// three of the six voices. The unmarked ones show what a snapshot leaves out.
class SchnappschussTest : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        dok->SetzeTitel("Werk");
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(dok->NeuerSatz(&ui, s), 1);
            dok->SetzeSatzTitel(s, "Satz " + std::to_string(s + 1));
            for (int v = 0; v < 3; ++v) {
                ASSERT_EQ(dok->NeueStimme(&ui, s, v), 1);
                auto* noten = dok->HoleNoten(s, v);
                // These are appended to the four entries a new voice already has, hence the 404 in
                // the tests below.
                for (int k = 0; k < 400; ++k)
                    noten->push_back(NeueNote(static_cast<unsigned>(k % 7), 0, 7, 8, 1, 8));
            }
        }
        a.document = dok.get();
        a.window = &ui;
        // Indexed by movement, then voice: voices 0 and 2 of the first movement, voice 1 of the
        // second.
        a.marks[0][0] = a.marks[0][2] = a.marks[1][1] = 1;
    }

    std::unique_ptr<KVD> dok;
    AUSGABE a;
};

TEST_F(SchnappschussTest, HoldsTheMarkedVoicesWithTheirEffectiveRecords) {
    DYNAMIK eigen = DYNAMIK::Standard();
    eigen.setLevel(2, 99);
    dok->HoleStimme(0, 2)->setDynamics(eigen);
    // The voice's own dynamics count only once this flag is off; otherwise the movement's record
    // would be the effective one. The channels of the second movement work the same way below.
    dok->HoleStimme(0, 2)->setUseMovementDynamics(0);
    dok->HoleSatz(1)->noteText = "la la";
    dok->HoleSatz(1)->setUsePieceChannels(0);
    KANAL_EINST k = dok->HoleSatz(1)->channels();
    k.setProgram(3, 42);
    dok->HoleSatz(1)->setChannels(k);

    const Schnappschuss bild(a);
    ASSERT_EQ(bild.saetze().size(), 2u);
    EXPECT_EQ(bild.piece().title(), "Werk");
    EXPECT_EQ(bild.saetze()[0].stimmenAnzahl, 3);
    ASSERT_EQ(bild.saetze()[0].stimmen.size(), 2u);
    // The list holds the marked voices without gaps, so position 1 is voice 2. HoleStimme takes
    // the voice number instead and gives null for a voice that was not marked.
    EXPECT_EQ(bild.saetze()[0].stimmen[1].nummer, 2);
    EXPECT_EQ(bild.HoleStimme(0, 1), nullptr);
    ASSERT_NE(bild.HoleStimme(0, 2), nullptr);
    EXPECT_EQ(bild.HoleStimme(0, 2)->dynamik.level(2), 99);
    EXPECT_EQ(bild.HoleStimme(0, 0)->dynamik, dok->EffektiveDynamik(0, 0));
    EXPECT_EQ(bild.HoleStimme(1, 1)->stimme.noten, *dok->HoleNoten(1, 1));
    EXPECT_EQ(bild.HoleSatz(1)->satz.noteText, std::optional<std::string>("la la"));
    // The copied movement header carries no voices; the marked ones are kept in the snapshot's own
    // list.
    EXPECT_TRUE(bild.HoleSatz(1)->satz.stimmen.empty());
    EXPECT_EQ(bild.HoleSatz(1)->kanaele.program(3), 42);
    EXPECT_EQ(bild.HoleSatz(0)->systeme, dok->EffektiveSysteme(0));
    EXPECT_EQ(bild.layout(), dok->EffektivesLayout());
}

TEST_F(SchnappschussTest, WritesBackOnlyTheVoicesAToolReached) {
    const std::vector<NOTE> vorher = *dok->HoleNoten(0, 2);
    // The edits made inside the callback go to two different places, the snapshot and the
    // document, and the sizes afterwards tell which of them won. Voice 2 is marked and therefore
    // in the snapshot, but the tool never asks for it: writing it back as well would bring the
    // removed entry back, 404 instead of 403.
    AufSchnappschuss(a, [&](Schnappschuss& bild) {
        bild.HoleNoten(0, 0)->resize(5);
        EXPECT_EQ(bild.HoleNoten(0, 1), nullptr);
        // The document is untouched until the tool has ended.
        EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 404u);
        // Meanwhile an unreached voice changes in the document; it keeps that change.
        dok->HoleNoten(0, 2)->pop_back();
    });
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 5u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 2), vorher.size() - 1);
    EXPECT_EQ(dok->HoleNotenAnzahl(1, 1), 404u);
}

// Stops the worker when it shows the first movement's title until the editing
// thread has changed the score.
class Haltepunkt : public BearbeitenDialog {
  public:
    // Runs on the worker's thread. Only the first call with a movement title stops; imSatz_ lets
    // later ones through, so the export halts once and then runs to its end.
    void SetzeTexte(const std::string&, const std::string&, const std::string& satz) override {
        if (satz.empty()) return;
        std::unique_lock<std::mutex> l(m_);
        if (imSatz_) return;
        imSatz_ = true;
        cv_.notify_all();
        // Waiting releases the mutex, without which Weiter could never set the flag. The predicate
        // also covers spurious wakeups.
        cv_.wait(l, [this] { return bearbeitet_; });
    }
    void Fortschritt(int) override {}
    // Returns once the worker has stopped, even if it got there before this call, since the flag
    // is tested before sleeping.
    void WarteAufSatz() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return imSatz_; });
    }
    void Weiter() {
        std::lock_guard<std::mutex> l(m_);
        bearbeitet_ = true;
        cv_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool imSatz_ = false;
    bool bearbeitet_ = false;
};

// The reference file is written first from the unedited score. The second export must match it
// byte for byte, although the document changes under it from its first movement on.
TEST_F(SchnappschussTest, AnExportWritesTheScoreOfItsStartWhileTheVoicesAreEdited) {
    AUSGABE vorher = a;
    vorher.fileName = pfad("vorher.mid");
    ASSERT_EQ(Midi_Export(&vorher), 1);
    a.fileName = pfad("lauf.mid");

    // Taken before the worker starts and before the first edit, so this is the state the export
    // has to write. The worker holds references to it, to halt and to lauf, so all three must live
    // until the join.
    const MidiAuftrag auftrag = NimmMidiAuftrag(a);
    Haltepunkt halt;
    Bearbeiten lauf;
    lauf.dialogWindow = &halt;
    lauf.worker = [&auftrag](Bearbeiten& b) { return MidiExport2Thread(b, auftrag); };
    std::atomic<bool> fertig{false};
    std::thread worker([&] {
        Bearbeiten::starter(&lauf);
        fertig.store(true);
    });

    // The worker is inside the export: the marked voices grow (their arrays move),
    // shrink, and go with their movement.
    halt.WarteAufSatz();
    for (int k = 0; k < 5000; ++k)
        dok->HoleNoten(0, 0)->push_back(NeuePause(4));
    // Keeps only the four entries the voice began with.
    dok->HoleNoten(0, 2)->erase(dok->HoleNoten(0, 2)->begin() + 4, dok->HoleNoten(0, 2)->end());
    ASSERT_EQ(dok->LoescheSatz(&ui, 1), 1);
    halt.Weiter();
    // And go on changing while it writes.
    for (int runde = 0; runde < 200 && !fertig.load(); ++runde) {
        // Fetched again in each round. Adding 64 and halving takes 5404 entries to 2734 and
        // settles at 64, so the insert position at 4 stays within the voice.
        auto* noten = dok->HoleNoten(0, 0);
        noten->insert(noten->begin() + 4, 64, NeueNote(ArtA, 0, 8, 4));
        noten->resize(noten->size() / 2);
        std::this_thread::yield();
    }
    // The file and the result of lauf may be read only after this.
    worker.join();

    EXPECT_FALSE(lauf.abgebrochen());
    EXPECT_EQ(LiesDatei(a.fileName), LiesDatei(vorher.fileName));
    const auto an = CsvEreignisse(MidiCsv(a.fileName), {"Note_on_c"});
    // All three marked voices are there in full, including the one whose movement was deleted; the
    // added rests and notes are not.
    EXPECT_EQ(an.size(), 3u * 400u);
}

} // namespace
} // namespace klav
