// The undo history: random sequences of every kind of change undone and redone down to
// the saved bytes, the linear history, the modified flag and the unsaved-changes prompt,
// the bounds, and a cancelled tool run.
#include "common/befehlsids.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "testumgebung.h"
#include "tools/werkzeuglauf.h"
#include "workspace/ausgabe.h"
#include "workspace/dateibefehle.h"
#include "workspace/schnappschuss.h"

#include <gtest/gtest.h>

#include <random>

namespace klav {
namespace {

using test::LiesDatei;

// Four leading entries (clef, key, tempo, metre), then n quarters whose letters run through the
// seven kinds. The first note has the offset 0/1, the others stand 1/4 after their predecessor.
// Tests rely on this layout: index 4 is the first note and Viertel(10) has 14 entries.
std::vector<NOTE> Viertel(int n, unsigned oktave = 7) {
    std::vector<NOTE> v{NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (int k = 0; k < n; ++k)
        v.push_back(NeueNote(static_cast<unsigned>(k % 7), 0, oktave, 4, k ? 1 : 0, k ? 4 : 1));
    return v;
}

// Counts the notices an open window follows.
struct Zaehler : DokumentBeobachter {
    // Inserted and removed movements and voices all count into struktur.
    int noten = 0, struktur = 0, einstellungen = 0, namen = 0, titel = 0;
    void NotenGeaendert(uint8_t, uint8_t) override { ++noten; }
    void SatzEingefuegt(uint8_t) override { ++struktur; }
    void SatzEntfernt(uint8_t) override { ++struktur; }
    void StimmeEingefuegt(uint8_t, uint8_t) override { ++struktur; }
    void StimmeEntfernt(uint8_t, uint8_t) override { ++struktur; }
    void EinstellungGeaendert(int, int) override { ++einstellungen; }
    void NameGeaendert(uint8_t, int) override { ++namen; }
    void TitelGeaendert(const std::string&) override { ++titel; }
};

// Holds a document of two movements with two voices each, saved once before its history starts, so
// that position 0 of the history is the saved state. The helpers aendere and befehl drive it at
// random, and bytes turns its present state into something that can be compared.
class Verlaeufe : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(dok->NeuerSatz(&ui, s), 1);
            for (int v = 0; v < 2; ++v) {
                ASSERT_EQ(dok->NeueStimme(&ui, s, v), 1);
                // Voice 0 gets 14 entries and voice 1 gets 19, so a mix-up of the two shows in the
                // bytes.
                dok->SetzeNoten(s, v, Viertel(10 + 5 * v));
            }
        }
        dok->piece.saetze[0].noteText = std::string("Ein Lied");
        dok->SetzeDateiName(pfad("stueck.KVD"));
        // Saving comes before FuehreVerlauf: building the piece leaves no steps, and the history
        // begins with the modified flag at 0.
        ASSERT_EQ(dok->Sichern(false), 1);
        dok->FuehreVerlauf();
        // A plain pointer into the present document; it has to be fetched again whenever dok is
        // replaced, as SetUp does.
        verlauf = dok->verlauf();
    }

    // The bytes a save writes now.
    std::vector<uint8_t> bytes() {
        // This is a real save, so it also moves the saved state to the present position. Tests
        // that look at modified() after it have to reckon with that.
        EXPECT_EQ(dok->Sichern(false), 1);
        return LiesDatei(pfad("stueck.KVD"));
    }

    // Gives 0 to n - 1, and 0 for an empty range, so an index can be drawn before it is known
    // whether there is anything to index.
    int zufall(int n) { return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0; }

    // One change of a random kind through the document's operations.
    void aendere() {
        const int saetze = dok->HoleSatzAnzahl();
        const int s = zufall(saetze);
        const int stimmen = saetze ? dok->HoleStimmenAnzahl(s) : 0;
        const int v = zufall(stimmen);
        // False also when there is no movement at all; s and v are then 0 without naming anything,
        // so the cases below test this flag or the count first.
        const bool stimme = stimmen > 0;
        // Draws 0 to 12; the 12 lands in the default branch.
        switch (zufall(13)) {
        case 0:
            // The + 1 lets the new movement also go behind the last one.
            dok->NeuerSatz(&ui, zufall(saetze + 1));
            break;
        case 1:
            // The last movement is never deleted, so later changes still have something to work
            // on.
            if (saetze > 1) dok->LoescheSatz(&ui, s);
            break;
        case 2:
            if (saetze) dok->NeueStimme(&ui, s, zufall(stimmen + 1));
            break;
        case 3:
            if (stimme) dok->LoescheStimme(&ui, s, v);
            break;
        case 4:
            if (stimme) { // in place, then reported
                // HoleNoten gives access to the document's own vector. The edit itself tells
                // nobody, which is why NotenGeaendert has to follow it.
                std::vector<NOTE>& n = *dok->HoleNoten(s, v);
                n.insert(n.begin() + zufall(static_cast<int>(n.size()) + 1),
                         NeueNote(static_cast<unsigned>(zufall(7)), 0, 6, 8, 1, 8));
                dok->NotenGeaendert(s, v);
            }
            break;
        case 5:
            if (stimme && dok->HoleNotenAnzahl(s, v) > 2) {
                std::vector<NOTE>& n = *dok->HoleNoten(s, v);
                const int von = zufall(static_cast<int>(n.size()) - 1);
                // The end never passes the vector: von is at most size - 2, and the remainder is
                // smaller than size - von. With 3 entries and von = 1, a draw of 1 erases two
                // entries up to the end, a draw of 2 gives 2 % 2 = 0 and erases one. Leading
                // entries can go as well, and a voice of three can become empty.
                n.erase(n.begin() + von, n.begin() + von + 1 + zufall(3) % (n.size() - von));
                dok->NotenGeaendert(s, v);
            }
            break;
        case 6:
            if (stimme) { // every note changes, as a transposition does
                std::vector<NOTE> n = *dok->HoleNoten(s, v);
                for (NOTE& e : n)
                    if (e.istTon()) e.setOctave((e.octave() + 1) % 10);
                dok->SetzeNoten(s, v, std::move(n));
            }
            break;
        case 7:
            if (stimme) {
                STIMME* st = dok->HoleStimme(s, v);
                st->setMidiChannel(static_cast<uint8_t>(zufall(16)));
                // 0 to 24 shifted to -12 to 12, so negative values are saved and restored too.
                st->setTranspose(static_cast<int8_t>(zufall(25) - 12));
                dok->EinstellungGeaendert(s, v);
            }
            break;
        case 8:
            if (stimme) dok->SetzeStimmenName(s, v, "Stimme " + std::to_string(zufall(100)));
            break;
        case 9:
            if (saetze) {
                dok->SetzeSatzTitel(s, "Satz " + std::to_string(zufall(100)));
                dok->HoleSatz(s)->setUsePieceSystems(zufall(2));
                // A voice of -1 reports a setting of the movement itself; -1 for both, as in the
                // next case, reports one of the piece.
                dok->EinstellungGeaendert(s, -1);
            }
            break;
        case 10:
            dok->SetzeTitel("Titel " + std::to_string(zufall(100)));
            dok->piece.setComposer("K" + std::to_string(zufall(100)));
            dok->piece.setElemskip(zufall(1000));
            dok->EinstellungGeaendert(-1, -1);
            break;
        case 11:
            if (saetze) {
                SATZ* satz = dok->HoleSatz(s);
                // A text that is absent and one that is present are different states, so undo has
                // to bring back the missing optional as well.
                if (zufall(3) == 0)
                    satz->noteText.reset();
                else
                    satz->noteText = "Wort " + std::to_string(zufall(100)) + " la la";
                satz->verseText = zufall(2) ? std::optional<std::string>("Strophe") : std::nullopt;
                dok->EinstellungGeaendert(s, -1);
            }
            break;
        default:
            // Zero notes are possible: the voice then holds just its four leading entries.
            if (stimme) dok->SetzeNoten(s, v, Viertel(zufall(30), 5));
            break;
        }
        // Marked even when the guards above skipped the change, so the history also meets marks
        // with nothing behind them.
        dok->SetzeVeraendert();
    }

    // A command of one to three changes; now and then a change outside any command.
    void befehl() {
        if (zufall(6) == 0) return aendere();
        // The step lasts as long as this object: all changes made before the closing brace are
        // undone together.
        VerlaufsSchritt schritt(dok.get(), cmd::Transponieren);
        for (int k = 1 + zufall(3); k > 0; --k)
            aendere();
    }

    std::unique_ptr<KVD> dok;
    Verlauf* verlauf = nullptr;
    // A fixed seed makes a failing sequence come back the same on the next run.
    std::mt19937 rng{4711};
};

TEST_F(Verlaeufe, AllesZurueckUndWiederHerGibtDieGesichertenBytes) {
    for (unsigned saat : {1u, 2u, 3u, 4u}) {
        // The first seed uses the fixture as gtest prepared it. The others rebuild it by hand,
        // TearDown first, so that calls stay paired with the TearDown gtest runs at the end.
        if (saat > 1) {
            TearDown();
            SetUp();
        }
        rng.seed(saat);
        const std::vector<uint8_t> vorher = bytes();
        for (int i = 0; i < 60; ++i)
            befehl();
        const std::vector<uint8_t> nachher = bytes();
        // Guards against a run whose changes all came to nothing, which would make the comparisons
        // below empty.
        ASSERT_NE(vorher, nachher);
        // Taken from the history instead of assuming 60, because a command that changes nothing
        // leaves no step.
        const std::size_t schritte = verlauf->Position();
        std::size_t zurueck = 0;
        // Undo returns false once no step is left, which ends the loop; its count must match the
        // position.
        while (WendeVerlauf(dok.get(), true))
            ++zurueck;
        EXPECT_EQ(zurueck, schritte);
        EXPECT_EQ(dok->modified(), 1); // the file holds the state after
        EXPECT_EQ(bytes(), vorher) << saat;
        std::size_t vor = 0;
        while (WendeVerlauf(dok.get(), false))
            ++vor;
        EXPECT_EQ(vor, schritte);
        EXPECT_EQ(dok->modified(), 1); // the file now holds the state before
        EXPECT_EQ(bytes(), nachher) << saat;
    }
}

// Undo, redo and new commands in any order behave like one line of states: a new
// command after an undo drops the states that could have been redone.
TEST_F(Verlaeufe, WieEineLinieVonZustaenden) {
    // The model to compare with: the file bytes of each state in order, with pos as the present
    // one. Entries before pos can be undone to, entries after it redone to.
    std::vector<std::vector<uint8_t>> zustaende{bytes()};
    std::size_t pos = 0;
    for (int i = 0; i < 120; ++i) {
        // Half of the rounds run a command, three in ten undo and two in ten redo, so the line
        // grows but is often walked back.
        const int was = zufall(10);
        if (was < 5) {
            befehl();
            std::vector<uint8_t> jetzt = bytes();
            // A command that ends in the same bytes counts as no new state. Otherwise the resize
            // cuts off what could have been redone: at pos 2 of 5 states, three are kept and the
            // new one becomes the fourth.
            if (jetzt != zustaende[pos]) {
                zustaende.resize(pos + 1);
                zustaende.push_back(std::move(jetzt));
                ++pos;
            }
        } else if (was < 8) {
            // At the start of the line the call has to report false and leave the state alone; the
            // redo branch checks the same at the other end.
            EXPECT_EQ(WendeVerlauf(dok.get(), true), pos > 0);
            if (pos > 0) --pos;
        } else {
            EXPECT_EQ(WendeVerlauf(dok.get(), false), pos + 1 < zustaende.size());
            if (pos + 1 < zustaende.size()) ++pos;
        }
        // ASSERT, since after one mismatch the model and the document no longer describe the same
        // line. As bytes saves in each round, this also shows that saving between steps does not
        // cut off the redo side.
        ASSERT_EQ(bytes(), zustaende[pos]) << i;
        EXPECT_EQ(VerlaufMoeglich(dok.get(), true), pos > 0);
        EXPECT_EQ(VerlaufMoeglich(dok.get(), false), pos + 1 < zustaende.size());
    }
}

TEST_F(Verlaeufe, EinBefehlIstEinSchrittMitSeinemNamen) {
    Zaehler z;
    // The observer lives on this test's stack and the document outlives it, so it has to be signed
    // off again at the end.
    dok->MeldeAn(&z);
    EXPECT_EQ(VerlaufsMenueText(dok.get(), true), "~Rückgängig \tStrg+Z");
    EXPECT_FALSE(VerlaufMoeglich(dok.get(), true));
    {
        VerlaufsSchritt schritt(dok.get(), cmd::Transponieren);
        for (int v = 0; v < 2; ++v) {
            std::vector<NOTE> n = *dok->HoleNoten(0, v);
            n[5].setOctave(3);
            dok->SetzeNoten(0, v, n);
        }
        dok->NeueStimme(&ui, 1, 0);
        EXPECT_FALSE(VerlaufMoeglich(dok.get(), true)); // not while the command runs
    }
    // Two changed voices and one new voice were made under one VerlaufsSchritt and count as a
    // single step.
    EXPECT_EQ(verlauf->Schritte(), 1u);
    EXPECT_EQ(VerlaufsMenueText(dok.get(), true), "~Rückgängig: Transponieren \tStrg+Z");
    // A change outside any command counts as one too, unnamed.
    dok->SetzeTitel("Neu");
    EXPECT_EQ(VerlaufsMenueText(dok.get(), true), "~Rückgängig: Änderung \tStrg+Z");
    // Only the counters are reset; the object registered with the document stays the same.
    z = Zaehler{};
    ASSERT_TRUE(WendeVerlauf(dok.get(), true));
    EXPECT_EQ(z.titel, 1);
    EXPECT_EQ(dok->piece.title(), "");
    ASSERT_TRUE(WendeVerlauf(dok.get(), true));
    // Undo sends the same kinds of notice as the changes did: two for the notes, one for the voice
    // that goes away.
    EXPECT_EQ(z.noten, 2);
    EXPECT_EQ(z.struktur, 1);
    EXPECT_EQ(dok->HoleStimmenAnzahl(1), 2);
    EXPECT_EQ(dok->HoleNoten(0, 1)->at(5).octave(), 7u);
    EXPECT_EQ(VerlaufsMenueText(dok.get(), false), "~Wiederherstellen: Transponieren \tStrg+Y");
    EXPECT_EQ(SchrittName(cmd::Teilen), "Teilen");
    EXPECT_EQ(SchrittName(cmd::Texter), "Liedtext verteilen/löschen");
    dok->MeldeAb(&z);
}

TEST_F(Verlaeufe, DasVeraendertFlagFolgtDemVerlauf) {
    // One complete command on the first note of the first voice, marking the document as a tool
    // would.
    auto schritt = [&](int oktave) {
        VerlaufsSchritt b(dok.get(), cmd::Oktave);
        std::vector<NOTE> n = *dok->HoleNoten(0, 0);
        n[4].setOctave(static_cast<unsigned>(oktave));
        dok->SetzeNoten(0, 0, n);
        dok->SetzeVeraendert();
    };
    EXPECT_EQ(dok->modified(), 0);
    schritt(3);
    EXPECT_EQ(dok->modified(), 1);
    WendeVerlauf(dok.get(), true);
    EXPECT_EQ(dok->modified(), 0);
    WendeVerlauf(dok.get(), false);
    EXPECT_EQ(dok->modified(), 1);
    // The saved state is now position 1, so undo leaves it and redo comes back to it.
    ASSERT_EQ(dok->Sichern(false), 1); // saved after the step
    WendeVerlauf(dok.get(), true);
    EXPECT_EQ(dok->modified(), 1);
    WendeVerlauf(dok.get(), false);
    EXPECT_EQ(dok->modified(), 0);
    // Undone past the save, then a new step: the saved state cannot come back.
    WendeVerlauf(dok.get(), true);
    // The new step replaces the one that led to the saved state. Position 0 is reached again
    // below, but the file was written at the old position 1, so the flag must stay set.
    schritt(2);
    EXPECT_EQ(dok->modified(), 1);
    WendeVerlauf(dok.get(), true);
    EXPECT_EQ(dok->modified(), 1);
    EXPECT_FALSE(WendeVerlauf(dok.get(), true) && dok->modified() == 0);
}

// A command that marks the document before it runs and then changes nothing (a tool
// run cancelled before its first voice) leaves the piece as saved: no prompt.
TEST_F(Verlaeufe, EinBefehlOhneAenderungLaesstDenGesichertenStand) {
    DateiBefehle befehle(&ui);
    // Both ways of ending a step are tried: by the object's scope, and by SchliesseSchritt with no
    // document given to the object.
    for (bool imBefehl : {true, false}) {
        {
            VerlaufsSchritt b(imBefehl ? dok.get() : nullptr, cmd::Oktave);
            dok->SetzeVeraendert();
            if (!imBefehl) SchliesseSchritt(dok.get(), cmd::GraphikEditor);
        }
        // The mark set by SetzeVeraendert is taken back when the step closes without a change.
        EXPECT_EQ(dok->modified(), 0) << imBefehl;
        EXPECT_EQ(verlauf->Schritte(), 0u);
        EXPECT_TRUE(befehle.FrageUngesichert(dok.get()));
    }
    EXPECT_EQ(ui.anzahl(txt::NichtGesichert), 0);
}

// The prompt for unsaved changes (557) asks only while the history is off the saved state.
TEST_F(Verlaeufe, DieFrageNachUngesichertenFolgtDemVerlauf) {
    DateiBefehle befehle(&ui);
    // Loads the file that SetUp saved; the document made this way brings its own history.
    std::unique_ptr<KVD> neu = befehle.Erzeuge(pfad("stueck.KVD"), Ladeart::KVD2);
    ASSERT_NE(neu->verlauf(), nullptr);
    EXPECT_EQ(neu->modified(), 0);
    {
        VerlaufsSchritt b(neu.get(), cmd::Loeschen);
        neu->LoescheSatz(&ui, 0);
    }
    EXPECT_EQ(neu->modified(), 1);
    // One queued answer for the one question expected. Cancelling makes FrageUngesichert return
    // false.
    ui.antworten.push_back(Antwort::Abbruch);
    EXPECT_FALSE(befehle.FrageUngesichert(neu.get()));
    EXPECT_EQ(ui.anzahl(txt::NichtGesichert), 1);
    ASSERT_TRUE(WendeVerlauf(neu.get(), true));
    EXPECT_EQ(neu->HoleSatzAnzahl(), 2);
    EXPECT_TRUE(befehle.FrageUngesichert(neu.get()));
    // Still 1: back at the saved state the call returned true without asking.
    EXPECT_EQ(ui.anzahl(txt::NichtGesichert), 1);
    ASSERT_TRUE(WendeVerlauf(neu.get(), false));
    ui.antworten.push_back(Antwort::Abbruch);
    EXPECT_FALSE(befehle.FrageUngesichert(neu.get()));
    EXPECT_EQ(ui.anzahl(txt::NichtGesichert), 2);
    // Loading again starts a new history.
    ASSERT_TRUE(befehle.Ersetze(neu, pfad("stueck.KVD"), Ladeart::KVD2));
    EXPECT_EQ(neu->verlauf()->Schritte(), 0u);
    EXPECT_FALSE(VerlaufMoeglich(neu.get(), true));
    EXPECT_EQ(neu->modified(), 0);
}

TEST_F(Verlaeufe, DieAeltestenSchritteGehen) {
    auto schritte = [&](int n) {
        for (int i = 0; i < n; ++i) {
            VerlaufsSchritt b(dok.get(), cmd::Oktave);
            // The voice already equals Viertel(10), so the round with i = 0 changes nothing and
            // makes no step the first time.
            dok->SetzeNoten(0, 0, Viertel(10 + i));
        }
    };
    verlauf->SetzeGrenzen(5, Verlauf::StandardBytes);
    // Seven real steps, i = 1 to 7, of which the five newest stay. Undoing these leads to the
    // voice of i = 2, hence the 4 + 12 entries below.
    schritte(8);
    EXPECT_EQ(verlauf->Schritte(), 5u);
    int zurueck = 0;
    while (WendeVerlauf(dok.get(), true))
        ++zurueck;
    EXPECT_EQ(zurueck, 5);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 4u + 12u);
    EXPECT_EQ(dok->modified(), 1); // the saved state went with the oldest steps
    // By memory: only the newest step stays when each is larger than the bound.
    verlauf->SetzeGrenzen(200, 1);
    schritte(3);
    EXPECT_EQ(verlauf->Schritte(), 1u);
    EXPECT_GT(verlauf->Bytes(), 0u);
    EXPECT_EQ(Verlauf::StandardSchritte, 200u);
    EXPECT_EQ(Verlauf::StandardBytes, std::size_t{64} << 20);
}

// A cancelled tool run keeps the voices it reached; one step restores them.
TEST_F(Verlaeufe, AbgebrochenerWerkzeuglaufIstEinSchritt) {
    const std::vector<uint8_t> vorher = bytes();
    AUSGABE job;
    job.document = dok.get();
    // Marks all voices, so the stop after the third is due to the condition and not to the
    // selection.
    for (auto& zeile : job.marks)
        zeile.fill(1);
    bool fertig = true;
    {
        // The step encloses the whole run, including the writing back of the copy, so what the
        // cancelled run changed can be undone at once.
        VerlaufsSchritt b(dok.get(), cmd::Transponieren);
        fertig = BearbeiteAufSchnappschuss(job, nullptr, [](Bearbeiten&, Schnappschuss& bild) {
            int n = 0;
            // The condition holds while fewer than three voices are done: both voices of the first
            // movement and the first voice of the second are lowered from 7 to 6.
            FuerMarkierteStimmen(
                bild, [&n] { return n < 3; },
                [&n](short, short, std::vector<NOTE>& noten) {
                    ++n;
                    for (NOTE& e : noten)
                        if (e.istTon()) e.setOctave(e.octave() - 1);
                });
            return false;
        });
    }
    EXPECT_FALSE(fertig);
    EXPECT_EQ(dok->HoleNoten(1, 0)->at(4).octave(), 6u); // the third voice was reached
    EXPECT_EQ(dok->HoleNoten(1, 1)->at(4).octave(), 7u);
    EXPECT_EQ(verlauf->Schritte(), 1u);
    ASSERT_TRUE(WendeVerlauf(dok.get(), true));
    EXPECT_EQ(bytes(), vorher);
}

// An editor's movement is followed through the movements a step inserts or deletes.
TEST_F(Verlaeufe, DerSatzEinesEditorsFolgtDemSchritt) {
    {
        VerlaufsSchritt b(dok.get(), cmd::NeuerSatz);
        dok->NeuerSatz(&ui, 0);
    }
    // With a movement inserted in front, the former second one has index 2 and the new one 0. Undo
    // turns 2 into 1, redo turns it back, and an editor on the movement that vanishes gets -1.
    int zweiter = 2, neuer = 0;
    ASSERT_TRUE(WendeVerlauf(dok.get(), true, &zweiter));
    EXPECT_EQ(zweiter, 1);
    ASSERT_TRUE(WendeVerlauf(dok.get(), false, &zweiter));
    EXPECT_EQ(zweiter, 2);
    ASSERT_TRUE(WendeVerlauf(dok.get(), true, &neuer));
    EXPECT_EQ(neuer, -1);
}

// Saving only writes what the file needs (counts, pointers): that is no step.
TEST_F(Verlaeufe, SichernIstKeinSchritt) {
    bytes();
    bytes();
    EXPECT_EQ(verlauf->Schritte(), 0u);
    EXPECT_FALSE(VerlaufMoeglich(dok.get(), true));
    // The history holds a copy of the notes to compare with: 14 + 19 + 14 + 19 = 66 entries, so 4
    // * 15 = 60 is a lower bound.
    EXPECT_GE(verlauf->SchattenBytes(), 4u * 15 * sizeof(NOTE));
}

} // namespace
} // namespace klav
