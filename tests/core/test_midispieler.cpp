// The internal player through FluidSynth rendering into a WAV file: movements in
// order with their pauses, the state line, the jumps and the sound switch.
#include "common/befehlsids.h"
#include "common/textids.h"
#include "midi/midi_exp.h"
#include "playback/abspieleinstellungen.h"
#include "playback/smfinhalt.h"
#include "playback/spielschleife.h"
#include "score/kvd.h"
#include "workspace/containerbefehle.h"

#include "testumgebung.h"
#include "wav_klang.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace klav {
namespace {

using namespace std::chrono_literals;

// What the window would show.
struct Anzeige : SchleifenAnsicht {
    // The last text of each field is kept, while the status line also leaves a history. Repeats of
    // the same status in a row count once in zustaende, so a refresh by the timer does not disturb
    // the expected sequence.
    void ZeigeText(int id, const std::string& text) override {
        texte[id] = text;
        if (id == spieler::Status && (zustaende.empty() || zustaende.back() != text))
            zustaende.push_back(text);
        // The title is taken from what is on show at this moment, so the player has to set the
        // movement title before it reports "Spielen". Repeats are not folded here: a second
        // "Spielen" would list the title twice.
        if (id == spieler::Status && text == "Spielen")
            gespielt.push_back(texte[spieler::SatzTitel]);
    }
    void SetzeAktiv(int id, bool an) override { aktiv[id] = an; }
    std::map<int, std::string> texte;
    std::map<int, bool> aktiv;
    std::vector<std::string> zustaende;
    std::vector<std::string> gespielt; // the movement title at each "Spielen"
};

// An empty work list without a context entry, which leaves the document passed alongside it as the
// source of the job.
class Liste : public ArbeitsListe {
  public:
    int Anzahl() const override { return 0; }
    Eintrag Hole(int) const override { return {}; }
    int Kontext() const override { return -1; }
};

// Any failure of stat counts as "not there".
bool gibt(const std::string& pfad) {
    struct stat st {};
    return stat(pfad.c_str(), &st) == 0;
}

class Spieler : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        wav = pfad("spieler.wav");
        // The sound file is set before a test opens the player, so that the device renders into it
        // from the start.
        SetzeKlangdatei(wav);
        dok = std::make_unique<KVD>(&ui);
        dok->piece.setTitle("Suite");
    }
    void TearDown() override {
        // The player goes first, while the sound file setting, the display and the document it was
        // built with still exist.
        spieler.reset();
        SetzeKlangdatei("");
        Umgebung::TearDown();
    }
    // A movement of one voice: notes of 1/dauer one after the other.
    void satz(const std::string& titel, int anzahl, unsigned dauer = 4) {
        // The count before the insertion is the index of the new movement, so movements are
        // appended in call order.
        const int s = dok->HoleSatzAnzahl();
        dok->NeuerSatz(&ui, s);
        dok->HoleSatz(s)->setTitle(titel);
        dok->NeueStimme(&ui, s, 0);
        auto* noten = dok->HoleNoten(s, 0);
        // The last two arguments are the distance from the previous note as a fraction: 0/1 for
        // the first note, then 1/dauer. With dauer 4 the notes follow each other at quarter
        // distance.
        for (int i = 0; i < anzahl; ++i)
            noten->push_back(NeueNote(ArtC, 0, 7, dauer, i ? 1 : 0, i ? dauer : 1));
    }
    // The command's job, its files written, and the player opened on it.
    void oeffne() {
        Liste liste;
        job = BaueAuftrag(&ui, cmd::InternSpieler + 1, *dok, liste, true);
        // The export has to run before the player opens, because the play plan refers to the files
        // it writes.
        ASSERT_TRUE(Midi_Export(job.get()));
        spieler = std::make_unique<MidiSpieler>(BaueSpielplan(*dok, *job, 1), anzeige, &ui);
        spieler->Oeffne();
        ASSERT_NE(spieler->geraet(), nullptr);
    }
    // Waits for the stop state or the time limit. The player also stands at stop before it starts,
    // so Spielen must come first. A pause between movements is a state of its own and does not end
    // the wait.
    bool bisStop(std::chrono::milliseconds ms) {
        return anzeige.Laufe(
            *spieler, [this] { return spieler->zustand() == txt::SpielerStop; }, ms);
    }

    std::string wav;
    std::unique_ptr<KVD> dok;
    Auftrag job;
    Anzeige anzeige;
    std::unique_ptr<MidiSpieler> spieler;
};

TEST_F(Spieler, DreiSaetzeMitSatzpausenBisZumEnde) {
    satz("Erster", 1);
    satz("Zweiter", 2);
    satz("Dritter", 1);
    oeffne();
    EXPECT_EQ(anzeige.texte[spieler::Titel], "Suite");
    EXPECT_EQ(anzeige.texte[spieler::SatzTitel], "Erster");
    EXPECT_FALSE(anzeige.aktiv[spieler::VorigerSatz]);
    EXPECT_TRUE(anzeige.aktiv[spieler::NaechsterSatz]);
    std::vector<double> laengen;
    for (const SpielSatz& s : spieler->plan().saetze) {
        SmfInhalt i;
        ASSERT_TRUE(LadeSmf(s.datei, i));
        laengen.push_back(i.LaengeMs());
    }
    spieler->Befehl(spieler::Spielen);
    ASSERT_TRUE(bisStop(20s));
    EXPECT_EQ(anzeige.zustaende,
              (std::vector<std::string>{"Stop", "Spielen", "2s Satzpause", "Spielen",
                                        "2s Satzpause", "Spielen", "Stop"}));
    EXPECT_EQ(anzeige.gespielt, (std::vector<std::string>{"Erster", "Zweiter", "Dritter"}));
    EXPECT_FALSE(anzeige.aktiv[spieler::NaechsterSatz]);
    EXPECT_FALSE(anzeige.aktiv[spieler::Stop]);
    EXPECT_TRUE(anzeige.aktiv[spieler::Spielen]);
    const auto plan = spieler->plan();
    spieler->Beende();
    for (const SpielSatz& s : plan.saetze)
        EXPECT_FALSE(gibt(s.datei)) << s.datei;

    PAUSEABSPIELEN pausen;
    ASSERT_TRUE(HoleIniPauseAbspielen(&ui, pausen));
    ASSERT_TRUE(pausen.pauseBetween());
    const double pause = pausen.secondsBetween() * 1000.0;
    test::WavKlang w = test::LiesWav(wav);
    ASSERT_TRUE(w.gueltig);
    EXPECT_GT(w.spitze, 1000);
    // The file also holds the silence from opening the device to the first note and
    // from the end to closing it; the music is what lies between its first and its
    // last sound. The pauses are counted on the device's clock, so neither a late
    // window timer nor a busy machine moves them.
    ASSERT_EQ(w.abschnitte.size(), 3u);
    double beginn = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(w.abschnitte[i].first - w.ersterKlangMs, beginn, 50) << i;
        EXPECT_NEAR(w.abschnitte[i].second - w.abschnitte[i].first, laengen[i], 50) << i;
        beginn += laengen[i] + pause;
    }
    EXPECT_NEAR(w.letzterKlangMs - w.ersterKlangMs, beginn - pause, 50);
}

TEST_F(Spieler, FuenfSekundenZurueckUndVor) {
    satz("Lang", 4, 1); // four whole notes: eight seconds
    oeffne();
    MMPM& m = *spieler->geraet();
    const unsigned long laenge = m.MIDILaenge();
    // The fixed positions below need this length: a jump from 1000 to 6000 must not reach the end.
    ASSERT_GT(laenge, 7000u);
    ASSERT_TRUE(m.Seek(3200));
    // 3200 - 5000 would lie before the start, so the jump stops at 0. From 6000 it goes the full
    // way to 1000.
    spieler->Befehl(spieler::Zurueck);
    EXPECT_EQ(m.Tell(), 0u);
    EXPECT_TRUE(anzeige.aktiv[spieler::Spielen]);
    ASSERT_TRUE(m.Seek(6000));
    spieler->Befehl(spieler::Zurueck);
    EXPECT_EQ(m.Tell(), 1000u);
    ASSERT_TRUE(m.Seek(laenge - 4000));
    // 4000 ms are left and the jump is 5000, so it stops exactly at the end.
    spieler->Befehl(spieler::Vor);
    EXPECT_EQ(m.Tell(), laenge);
    ASSERT_TRUE(m.Seek(1000));
    spieler->Befehl(spieler::Vor);
    EXPECT_EQ(m.Tell(), 6000u);
    EXPECT_EQ(anzeige.texte[spieler::Zeit], "00:06 min:s von 00:08 min:s");
}

TEST_F(Spieler, TonAusSendetNullUndBehaeltDieLautstaerke) {
    satz("Einer", 1);
    oeffne();
    EXPECT_FALSE(anzeige.aktiv[spieler::NaechsterSatz]) << "one movement: no next one";
    spieler->Lautstaerke(70);
    EXPECT_EQ(spieler->geraet()->Lautstaerke(), 70);
    // Switching the sound off sends 0 to the device but leaves 70 in the settings, which is where
    // the second switch gets it back from. The volume control is inactive meanwhile.
    spieler->Befehl(spieler::Ton);
    EXPECT_EQ(spieler->geraet()->Lautstaerke(), 0);
    EXPECT_EQ(spieler->einstellungen().volume(), 70);
    EXPECT_FALSE(anzeige.aktiv[spieler::Lautstaerke]);
    spieler->Befehl(spieler::Ton);
    EXPECT_EQ(spieler->geraet()->Lautstaerke(), 70);
    EXPECT_TRUE(anzeige.aktiv[spieler::Lautstaerke]);
    // Off once more, so that Beende saves the muted state: the volume stays 70 and the switch is
    // stored separately as 0.
    spieler->Befehl(spieler::Ton);
    spieler->Beende();
    PLAYINI gesichert;
    ASSERT_TRUE(HoleIniPlayINI(&ui, gesichert, 1));
    EXPECT_EQ(gesichert.volume(), 70);
    EXPECT_EQ(gesichert.soundOn(), 0);
}

// Without a sound output the window says so, nothing claims to play, and the WAV
// file it offers is where the synthesizer plays from then on (the profile keeps it).
TEST_F(Spieler, OhneTonausgabeInEineWavDatei) {
    SetzeKlangdatei("");
    SetzeOhneTonausgabe(true);
    satz("Einer", 2);
    Liste liste;
    job = BaueAuftrag(&ui, cmd::InternSpieler + 1, *dok, liste, true);
    ASSERT_TRUE(Midi_Export(job.get()));
    spieler = std::make_unique<MidiSpieler>(BaueSpielplan(*dok, *job, 1), anzeige, &ui);
    spieler->Oeffne();
    SetzeOhneTonausgabe(false);
    EXPECT_TRUE(spieler->ohneTon());
    EXPECT_EQ(anzeige.texte[spieler::Status], "Keine Tonausgabe");
    EXPECT_TRUE(anzeige.aktiv[spieler::InDatei]);
    EXPECT_FALSE(anzeige.aktiv[spieler::Spielen]);
    spieler->Befehl(spieler::Spielen);
    EXPECT_EQ(anzeige.texte[spieler::Status], "Keine Tonausgabe");
    spieler->Befehl(spieler::Stop);
    EXPECT_EQ(anzeige.texte[spieler::Status], "Keine Tonausgabe");
    EXPECT_FALSE(anzeige.aktiv[spieler::Spielen]);

    // A name the record cannot hold whole is refused with its message.
    EXPECT_FALSE(spieler->SpieleInDatei("/tmp/" + std::string(300, 'x') + ".wav"));
    EXPECT_EQ(ui.ids().back(), txt::KlangdateiZuLang);
    EXPECT_TRUE(spieler->ohneTon());
    EXPECT_TRUE(anzeige.aktiv[spieler::InDatei]);
    const std::string datei = pfad("ohne.wav");
    ASSERT_TRUE(spieler->SpieleInDatei(datei));
    EXPECT_FALSE(spieler->ohneTon());
    EXPECT_FALSE(anzeige.aktiv[spieler::InDatei]);
    EXPECT_TRUE(anzeige.aktiv[spieler::Spielen]);
    EXPECT_EQ(anzeige.texte[spieler::Status], "Stop");
    EXPECT_EQ(anzeige.texte[spieler::Zeit], "00:00 min:s von 00:01 min:s");
    KLANGDATEI k;
    ASSERT_TRUE(HoleIniKlangdatei(&ui, k));
    EXPECT_EQ(k.pfad(), datei);
    spieler->Befehl(spieler::Spielen);
    ASSERT_TRUE(bisStop(10s));
    spieler->Beende();
    spieler.reset();
    test::WavKlang w = test::LiesWav(datei);
    ASSERT_TRUE(w.gueltig);
    EXPECT_GT(w.spitze, 1000);
    EXPECT_EQ(w.abschnitte.size(), 1u);
}

// Play at the end of the piece begins it again: the first movement from its start;
// "|<<" goes to the start of the movement.
TEST_F(Spieler, AmEndeSpielenBeginntVonVorn) {
    satz("Erster", 1);
    satz("Zweiter", 4, 1);
    oeffne();
    MMPM& m = *spieler->geraet();
    spieler->Befehl(spieler::NaechsterSatz);
    EXPECT_EQ(anzeige.texte[spieler::SatzTitel], "Zweiter");
    ASSERT_TRUE(m.Seek(3000));
    spieler->Befehl(spieler::Anfang);
    EXPECT_EQ(m.Tell(), 0u);
    EXPECT_EQ(anzeige.texte[spieler::Status], "Stop");
    ASSERT_TRUE(m.FastF());
    spieler->Befehl(spieler::Spielen);
    EXPECT_EQ(anzeige.texte[spieler::SatzTitel], "Erster");
    EXPECT_EQ(anzeige.texte[spieler::Status], "Spielen");
    EXPECT_FALSE(anzeige.aktiv[spieler::VorigerSatz]);
    EXPECT_TRUE(anzeige.aktiv[spieler::NaechsterSatz]);
    EXPECT_LT(m.Tell(), 1000u);
    spieler->Befehl(spieler::Stop);
    // At the end of a movement that is not the last: that movement again.
    spieler->Befehl(spieler::NaechsterSatz);
    spieler->Befehl(spieler::VorigerSatz);
    ASSERT_TRUE(m.FastF());
    spieler->Befehl(spieler::Spielen);
    EXPECT_EQ(anzeige.texte[spieler::SatzTitel], "Erster");
    EXPECT_LT(m.Tell(), m.MIDILaenge());
}

} // namespace
} // namespace klav
