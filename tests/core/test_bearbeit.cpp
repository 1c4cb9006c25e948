#include "testumgebung.h"

#include "common/bearbeit.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace klav;
using klav::test::Aufzeichner;

namespace {

// A dialog that handles the commands as dialog 340 does, on whatever thread calls it.
class DialogAufzeichner : public BearbeitenDialog {
  public:
    // Registers itself with the run, so the run must not use dialogWindow after this object is
    // gone.
    DialogAufzeichner(Bearbeiten& lauf, Aufzeichner& ui) : lauf_(lauf), ui_(ui) {
        lauf_.dialogWindow = this;
    }
    void SetzeTexte(const std::string& t, const std::string& k, const std::string& s) override {
        texte.push_back(t + "|" + k + "|" + s);
    }
    void Fortschritt(int p) override { fortschritt.push_back(p); }
    // The id is recorded before the cancel is raised, so a repeated cancel command would show up
    // in befehle even though HebeAbbruch reports just once.
    void Befehl(int id) override {
        befehle.push_back(id);
        if (id == BefehlAbbruch) lauf_.HebeAbbruch(&ui_, [this] { knopfGesperrt = true; });
    }
    Oberflaeche* Meldungen() override { return &ui_; }

    std::vector<std::string> texte;
    std::vector<int> fortschritt;
    std::vector<int> befehle;
    bool knopfGesperrt = false;

  private:
    Bearbeiten& lauf_;
    Aufzeichner& ui_;
};

// befehle lists the commands in the order the dialog must receive them; meldungen599 also stands
// for the cancelled state and the locked button, which are expected exactly when it is 1.
struct StarterFall {
    const char* name;
    bool ergebnis;      // what the worker returns
    bool vorherAbbruch; // the user cancelled while it ran
    std::vector<int> befehle;
    int meldungen599;
};

class StarterTest : public ::testing::TestWithParam<StarterFall> {};

// After a failure without a cancel, starter itself sends BefehlAbbruch. If the worker has already
// cancelled, the command must not come a second time, and a worker that then returns true still
// counts as cancelled. BefehlEnde comes last in all four cases.
TEST_P(StarterTest, RaisesTheCancelOnceAndAlwaysEndsTheDialog) {
    const auto& fall = GetParam();
    Aufzeichner ui;
    Bearbeiten lauf;
    DialogAufzeichner dialog(lauf, ui);
    lauf.worker = [&](Bearbeiten&) {
        if (fall.vorherAbbruch) dialog.Befehl(BefehlAbbruch);
        return fall.ergebnis;
    };
    // starter takes its run as a void pointer. The join must come before the checks, because the
    // dialog's vectors are filled on the other thread without a lock.
    std::thread t(&Bearbeiten::starter, static_cast<void*>(&lauf));
    t.join();
    EXPECT_EQ(dialog.befehle, fall.befehle);
    EXPECT_EQ(ui.anzahl(599), fall.meldungen599);
    EXPECT_EQ(lauf.abgebrochen(), fall.meldungen599 == 1);
    EXPECT_EQ(dialog.knopfGesperrt, fall.meldungen599 == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, StarterTest,
    ::testing::Values(StarterFall{"erfolg", true, false, {BefehlEnde}, 0},
                      StarterFall{"fehler", false, false, {BefehlAbbruch, BefehlEnde}, 1},
                      StarterFall{"abbruchDannFehler", false, true, {BefehlAbbruch, BefehlEnde}, 1},
                      StarterFall{"abbruchDannFertig", true, true, {BefehlAbbruch, BefehlEnde}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first call returns true and reports; the second returns false and adds no message.
TEST(Bearbeiten, MessageIsAWarningWithCancelButtonAndTheSystemText) {
    Aufzeichner ui;
    Bearbeiten lauf;
    EXPECT_TRUE(lauf.HebeAbbruch(&ui));
    EXPECT_FALSE(lauf.HebeAbbruch(&ui));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
    EXPECT_EQ(ui.meldungen[0].text, "Die Bearbeitung wurde vorzeitig abgebrochen! Die Daten sind "
                                    "nicht vollständig bearbeitet worden.");
}

TEST(Bearbeiten, WithoutInterfaceTheWorkerRunsHereAndAFailureIsNoSuccess) {
    Bearbeiten lauf;
    int laeufe = 0;
    lauf.worker = [&](Bearbeiten& b) {
        ++laeufe;
        b.Fortschritt(50); // no dialog: nothing to show
        return false;
    };
    EXPECT_FALSE(lauf.bearbeite(nullptr));
    EXPECT_EQ(laeufe, 1);

    Bearbeiten gut;
    gut.worker = [](Bearbeiten&) { return true; };
    EXPECT_TRUE(gut.bearbeite(nullptr));
}

// Stumm leaves Befehl at its inherited version, so the cancel command never leads to HebeAbbruch
// here. The run must still end as cancelled.
TEST(Bearbeiten, ADialogIgnoringTheCommandsStillGivesFailure) {
    class Stumm : public BearbeitenDialog {
      public:
        void SetzeTexte(const std::string&, const std::string&, const std::string&) override {}
        void Fortschritt(int) override {}
    } stumm;
    Bearbeiten lauf;
    lauf.dialogWindow = &stumm;
    lauf.worker = [](Bearbeiten&) { return false; };
    Bearbeiten::starter(&lauf);
    EXPECT_TRUE(lauf.abgebrochen());
}

// The interface passed in is a fallback: it gets the first message, while no dialog is registered.
// Constructing the dialog between the two calls redirects the second to the interface its
// Meldungen returns.
TEST(Bearbeiten, WorkerMessagesGoThroughTheDialog) {
    Aufzeichner dialogUi, ersatz;
    Bearbeiten lauf;
    EXPECT_EQ(lauf.Melde(&ersatz, 502, Symbol::Fehler, Knoepfe::Ok, "x.kvd"), Antwort::Ok);
    DialogAufzeichner dialog(lauf, dialogUi);
    lauf.Melde(&ersatz, 502, Symbol::Fehler, Knoepfe::Ok, "y.kvd");
    ASSERT_EQ(ersatz.ids(), std::vector<int>{502});
    EXPECT_EQ(ersatz.meldungen[0].text, "x.kvd nicht gefunden!");
    ASSERT_EQ(dialogUi.ids(), std::vector<int>{502});
    EXPECT_EQ(dialogUi.meldungen[0].text, "y.kvd nicht gefunden!");
}

struct BalkenFall {
    int prozent;
    uint32_t breite;
    int voll;
    bool halb;
};

class BalkenTest : public ::testing::TestWithParam<BalkenFall> {};

// The bar counts in half cells, rounded down: 3 percent of 23 cells is 0.69, one half block; 50
// percent is 11.5, eleven full blocks and a half. Values below 0 or above 100 give the empty or
// the full bar.
TEST_P(BalkenTest, HalfBlocksOfTheBarWidth) {
    const auto& f = GetParam();
    std::string erwartet;
    for (int k = 0; k < f.voll; ++k)
        erwartet += "\xE2\x96\x88";
    if (f.halb) erwartet += "\xE2\x96\x8C";
    EXPECT_EQ(FortschrittsText(f.prozent, f.breite), erwartet);
}

INSTANTIATE_TEST_SUITE_P(Faelle, BalkenTest,
                         ::testing::Values(BalkenFall{0, 23, 0, false}, BalkenFall{1, 23, 0, false},
                                           BalkenFall{3, 23, 0, true}, BalkenFall{5, 23, 1, false},
                                           BalkenFall{50, 23, 11, true},
                                           BalkenFall{100, 23, 23, false},
                                           BalkenFall{100, 10, 10, false},
                                           BalkenFall{250, 23, 23, false},
                                           BalkenFall{-7, 23, 0, false}),
                         [](const auto& info) {
                             // Test names allow no minus sign, so 10 is added: -7 becomes p3b23
                             // and 3 becomes p13b23. The width keeps the two cases at 100 percent
                             // apart.
                             return "p" + std::to_string(info.param.prozent + 10) + "b" +
                                    std::to_string(info.param.breite);
                         });

} // namespace

namespace {

// One message per failure: the worker's own, else the cancel notice.
TEST(Bearbeiten, WithoutDialogTheCancelNoticeGoesToTheInterface) {
    struct Fall {
        bool meldet;
        std::vector<int> ids;
    };
    for (const Fall& f : {Fall{true, {502}}, Fall{false, {599}}}) {
        Aufzeichner ui;
        Bearbeiten lauf;
        lauf.worker = [&f](Bearbeiten& b) {
            // With nullptr as the fallback, 502 can reach ui only through the run itself. Once the
            // worker has reported, 599 must not follow.
            if (f.meldet) b.Melde(nullptr, 502, Symbol::Fehler, Knoepfe::Ok, "a.mid");
            return false;
        };
        EXPECT_FALSE(BearbeiteOhneDialog(lauf, &ui));
        EXPECT_EQ(ui.ids(), f.ids);
        EXPECT_TRUE(lauf.abgebrochen()) << "a failure is no success";
        // The run outlives the call, so no pointer to a dialog used during it may remain.
        EXPECT_EQ(lauf.dialogWindow, nullptr);
    }
}

} // namespace
