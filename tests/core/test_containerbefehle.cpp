/*
 * Sends command ids to ContainerBefehl and checks what they do to a document, to the list's
 * context record and to the outside actions. The fixture replaces the actions with recorders:
 * laeufe keeps the order of the calls, auftraege the jobs and ziel the last record handed to an
 * editor, while ui collects the messages and plays back scripted answers. The fake list derives
 * its records from the document on every call, so a change made by one command is visible to the
 * next. Renaming, the name length and the drop rule are checked by direct calls.
 */
#include "score/beobachter.h"
#include "score/kvd.h"
#include "testumgebung.h"
#include "workspace/containerbefehle.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

// A list that mirrors the document in score order, as the workspace list does.
class Liste : public ContainerFenster {
  public:
    // Keeps only the pointer, so the document must outlive the list.
    explicit Liste(const KVD* dok) : dok_(dok) {}
    int Anzahl() const override { return static_cast<int>(eintraege().size()); }
    // The index is not checked and must lie between 0 and Anzahl() - 1. The selection is kept by
    // index apart from the document, so it is laid over the fresh record here.
    Eintrag Hole(int i) const override {
        Eintrag e = eintraege()[i];
        e.ausgewaehlt = ausgewaehlt.count(i) > 0;
        return e;
    }
    int Kontext() const override { return kontext; }
    // A negative v asks for the movement itself, any other value for that voice. If no record
    // matches, the context stays where it was.
    void SetzeKontext(int s, int v) override {
        auto alle = eintraege();
        for (int i = 0; i < static_cast<int>(alle.size()); ++i)
            if (alle[i].satz == s &&
                (v < 0 ? !alle[i].istStimme : alle[i].istStimme && alle[i].stimme == v))
                kontext = i;
    }
    void ZeigeKleineIcons(bool k) override { klein = k; }

    // An index into the flattened list, or -1 for no record. It does not move by itself when
    // records are inserted or deleted before it.
    int kontext = -1;
    std::set<int> ausgewaehlt;
    bool klein = false;

  private:
    // Puts each movement directly before its voices. Two movements with two voices and one voice
    // give index 0 for the first movement, 1 and 2 for its voices, 3 for the second movement and 4
    // for its voice.
    std::vector<Eintrag> eintraege() const {
        std::vector<Eintrag> r;
        for (int s = 0; s < dok_->HoleSatzAnzahl(); ++s) {
            r.push_back({false, uint8_t(s), 0, false});
            for (int v = 0; v < dok_->HoleStimmenAnzahl(s); ++v)
                r.push_back({true, uint8_t(s), uint8_t(v), false});
        }
        return r;
    }
    const KVD* dok_;
};

class Containerbefehle : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        a.editor = [this](int id, const ArbeitsListe::Eintrag& e) {
            laeufe.push_back(id);
            ziel = e;
        };
        // Logged as 1014 whichever command led here, which is why new movements and voices appear
        // as 1014 in laeufe.
        a.einstellungen = [this](const ArbeitsListe::Eintrag&) { laeufe.push_back(1014); };
        // The four job actions share one recorder. It takes over the job, so its fields can still
        // be examined after the command has returned.
        for (auto* f : {&a.werkzeug, &a.midiExport, &a.internerSpieler, &a.externerSpieler})
            *f = [this](int id, Auftrag job) {
                laeufe.push_back(id);
                auftraege.push_back(std::move(job));
            };
    }
    void befehl(int id) { ContainerBefehl(&ui, id, dok, liste, a); }

    // Declared before liste, which takes its address, and therefore destroyed after it.
    KVD dok{nullptr};
    Liste liste{&dok};
    ContainerAktionen a;
    std::vector<int> laeufe;
    std::vector<Auftrag> auftraege;
    ArbeitsListe::Eintrag ziel{};
};

TEST_F(Containerbefehle, SatzOhneKontextObenSonstDahinter) {
    befehl(1016);
    dok.SetzeSatzTitel(0, "alt");
    liste.kontext = -1;
    befehl(1016); // no context record: at the top
    ASSERT_EQ(dok.HoleSatzAnzahl(), 2);
    EXPECT_EQ(dok.HoleSatz(1)->title(), "alt");
    EXPECT_EQ(liste.kontext, 0); // the new record
    dok.SetzeSatzTitel(0, "erster");
    befehl(1016); // after the context movement 0
    EXPECT_EQ(dok.HoleSatz(0)->title(), "erster");
    EXPECT_EQ(dok.HoleSatz(2)->title(), "alt");
    EXPECT_EQ(liste.kontext, 1);
    // One settings call for each of the three new movements.
    EXPECT_EQ(laeufe, (std::vector<int>{1014, 1014, 1014}));
}

TEST_F(Containerbefehle, StimmeAmSatzVorneSonstNachDerStimme) {
    befehl(1016);
    befehl(1017); // context: the movement
    dok.SetzeStimmenName(0, 0, "erste");
    befehl(1017); // context: voice 0
    ASSERT_EQ(dok.HoleStimmenAnzahl(0), 2);
    EXPECT_EQ(dok.HoleStimme(0, 0)->name(), "erste");
    EXPECT_EQ(liste.Hole(liste.kontext).stimme, 1);
    // Back on the movement: the new voice goes in at 0 and pushes "erste" from 0 to 1.
    liste.kontext = 0;
    befehl(1017);
    EXPECT_EQ(dok.HoleStimme(0, 1)->name(), "erste");
    liste.kontext = -1;
    befehl(1017); // no record: nothing
    EXPECT_EQ(dok.HoleStimmenAnzahl(0), 3);
}

TEST_F(Containerbefehle, LoeschenFragtJeNachArt) {
    befehl(1016);
    befehl(1017);
    // Index 1 is the movement's only voice.
    liste.kontext = 1;
    // Used up in order: the first 1020 is refused and keeps the voice, the second deletes it. A
    // voice is asked about with 1402, a movement with 1401.
    ui.antworten = {Antwort::Nein, Antwort::Ja};
    befehl(1020);
    EXPECT_EQ(dok.HoleStimmenAnzahl(0), 1);
    befehl(1020);
    EXPECT_EQ(dok.HoleStimmenAnzahl(0), 0);
    liste.kontext = 0;
    ui.antworten = {Antwort::Ja};
    befehl(1020);
    EXPECT_EQ(dok.HoleSatzAnzahl(), 0);
    EXPECT_EQ(ui.ids(), (std::vector<int>{1402, 1402, 1401}));
}

TEST_F(Containerbefehle, EditorenPruefenAuswahlUndStimmen) {
    befehl(190); // F11 with nothing selected
    befehl(1016);
    liste.ausgewaehlt = {0};
    befehl(191);  // a movement without voices
    befehl(1012); // the pop-up uses the context record: the same
    befehl(1013); // the lyrics editor opens regardless
    befehl(192);
    befehl(1017);
    liste.ausgewaehlt = {1};
    befehl(190);
    // 512 comes from the empty selection, the two 503 from the movement that still has no voices.
    // In laeufe the second 1014 stems from the new voice.
    EXPECT_EQ(ui.ids(), (std::vector<int>{512, 503, 503}));
    EXPECT_EQ(laeufe, (std::vector<int>{1014, 1013, 192, 1014, 190}));
    EXPECT_TRUE(ziel.istStimme);
}

TEST_F(Containerbefehle, AuftraegePruefenStimmenUndAuswahl) {
    // The document is still empty, so each of the six commands stops at 503.
    for (int id : {1022, 121, 1032, 700, 1701, 136})
        befehl(id);
    EXPECT_EQ(ui.ids(), std::vector<int>(6, 503));
    befehl(1016);
    befehl(1017);
    laeufe.clear();
    ui.meldungen.clear();
    liste.kontext = -1;
    // Voices exist now, but these commands work on the context record and report 598 without one;
    // the next loop shows the commands that do not need it.
    for (int id : {1022, 1029, 1032, 1701, 1035})
        befehl(id);
    EXPECT_EQ(ui.ids(), std::vector<int>(5, 598));
    for (int id : {121, 122, 700, 701, 136})
        befehl(id);
    liste.kontext = 1;
    for (int id : {1024, 1033, 1700, 1035})
        befehl(id);
    EXPECT_EQ(laeufe, (std::vector<int>{121, 122, 700, 701, 136, 1024, 1033, 1700, 1035}));
    // Also keeps the loop below within the nine rows of erwartet.
    ASSERT_EQ(auftraege.size(), 9u);
    const std::string temp = profilVerzeichnis() + "/TEMP/";
    struct Erwartet {
        uint8_t mode, device;
        std::string datei;
        bool alles;
    };
    // The rows follow the order of laeufe. 700 and 701 differ only in the device, 0 and 1, and the
    // last four rows are the jobs for the context record.
    const Erwartet erwartet[] = {{0, 0, "", true},
                                 {2, 0, "", true},
                                 {255, 0, temp + "kv", true},
                                 {255, 1, temp + "kv", true},
                                 {0, 0, temp + "kv-play.mid", true},
                                 {0, 0, "", false},
                                 {2, 0, "", false},
                                 {255, 0, temp + "kv", false},
                                 {0, 0, temp + "kv-play.mid", false}};
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        const AUSGABE& job = *auftraege[i];
        EXPECT_EQ(job.document, &dok) << i;
        EXPECT_EQ(job.window, &ui) << i;
        EXPECT_EQ(job.mode, erwartet[i].mode) << i;
        EXPECT_EQ(job.device, erwartet[i].device) << i;
        EXPECT_EQ(job.fileName, erwartet[i].datei) << i;
        // The context record is the voice: only it is marked for the selection.
        EXPECT_EQ(job.marks[0][0], 1) << i;
        // The document has one voice only, so an entry this far out is set just when the job marks
        // everything.
        EXPECT_EQ(job.marks[3][7], erwartet[i].alles ? 1 : 0) << i;
    }
    const KVD* gefragt = nullptr;
    // A running sequencer blocks both 136 and 1035 with 1403, although both ran above before this
    // hook was set.
    a.sequencerLaeuft = [&](const KVD& k) {
        gefragt = &k;
        return true;
    };
    ui.meldungen.clear();
    befehl(136);
    befehl(1035);
    EXPECT_EQ(ui.ids(), (std::vector<int>{1403, 1403}));
    EXPECT_EQ(gefragt, &dok);
}

TEST_F(Containerbefehle, AnsichtUndUnbekannteIds) {
    befehl(1043);
    EXPECT_TRUE(liste.klein);
    befehl(1042);
    EXPECT_FALSE(liste.klein);
    for (int id : {0, 1010, 1015, 1021, 1030, 1041, 956, 1956})
        befehl(id);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_TRUE(laeufe.empty());
}

TEST_F(Containerbefehle, NamenBis127Bytes) {
    EXPECT_TRUE(NameZulaessig(&ui, std::string(127, 'a')));
    EXPECT_FALSE(NameZulaessig(&ui, std::string(128, 'a')));
    // The limit counts bytes: 64 umlauts of two bytes in UTF-8 make 128, one more than allowed.
    std::string umlaute;
    for (int i = 0; i < 64; ++i)
        umlaute += "ä";
    EXPECT_FALSE(NameZulaessig(&ui, umlaute));
    EXPECT_EQ(ui.ids(), (std::vector<int>{597, 597}));
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);

    dok.NeuerSatz(&ui, 0);
    dok.NeueStimme(&ui, 0, 0);
    ArbeitsListe::Eintrag satz{false, 0, 0, false}, stimme{true, 0, 0, false};
    // Without a record the name goes to the piece itself.
    EXPECT_EQ(BenenneUm(dok, nullptr, "Stück"), 1);
    EXPECT_EQ(BenenneUm(dok, &satz, "Allegro"), 1);
    EXPECT_EQ(BenenneUm(dok, &stimme, "Sopran"), 1);
    EXPECT_EQ(dok.piece.title(), "Stück");
    EXPECT_EQ(dok.HoleSatz(0)->title(), "Allegro");
    EXPECT_EQ(dok.HoleStimme(0, 0)->name(), "Sopran");
    // Movement 3 does not exist, so nothing is renamed and the result is 0.
    ArbeitsListe::Eintrag weg{true, 3, 0, false};
    EXPECT_EQ(BenenneUm(dok, &weg, "x"), 0);
}

TEST(Ablegen, NurEineLokaleDateiAufDieFreieFlaeche) {
    // Only this combination is accepted; each line below changes a single argument of it.
    EXPECT_TRUE(DropErlaubt(1, true, false));
    EXPECT_FALSE(DropErlaubt(1, true, true));
    EXPECT_FALSE(DropErlaubt(2, true, false));
    EXPECT_FALSE(DropErlaubt(1, false, false));
    EXPECT_FALSE(DropErlaubt(0, true, false));
}

} // namespace
} // namespace klav
