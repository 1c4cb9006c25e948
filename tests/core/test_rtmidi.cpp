// The external sequencer with a small script as the program: what it is started
// with, the file format it gets, 1403 while it runs, and what its end does.
#include "common/bearbeit.h"
#include "common/befehlsids.h"
#include "common/textids.h"
#include "midi/lade_midi.h"
#include "playback/rtmidi.h"
#include "score/kvd.h"
#include "typeset/programme.h"
#include "workspace/containerbefehle.h"
#include "workspace/dateibefehle.h"

#include "smf_roh.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace klav {
namespace {

// The progress dialog of the hand-off runs its worker here at once.
struct MitLauf : test::Aufzeichner {
    // The job runs in the caller's thread and is over when this returns, so a test can look at the
    // written file right after the hand-off.
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool) override {
        return BearbeiteOhneDialog(lauf, this);
    }
};

struct Liste : ContainerFenster {
    int Anzahl() const override { return 0; }
    Eintrag Hole(int) const override { return {}; }
    int Kontext() const override { return -1; }
    void SetzeKontext(int, int) override {}
    void ZeigeKleineIcons(bool) override {}
};

// The tests steer the script through files: it writes its arguments to one and polls every 20 ms
// for another, which beende creates. Its end comes back through meldung on a different thread, so
// beendet is guarded by mutex and wecker wakes the waiting test.
class RTMidiTest : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        dok = std::make_unique<KVD>(&lauf);
        for (int s = 0; s < 3; ++s) {
            dok->NeuerSatz(&lauf, s);
            dok->NeueStimme(&lauf, s, 0);
            dok->HoleNoten(s, 0)->push_back(NeueNote(ArtC, 0, 7, 4));
        }
        // Writes its arguments and, with a second argument, copies that file over
        // the first (a recording); then waits for the test's sign to end.
        skript = pfad("sequencer.sh");
        // The copy depends on the variable AUFNAHME, which the script inherits from this process,
        // and goes to $1. A recording test therefore needs the MIDI file as the first parameter.
        std::ofstream(skript) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > \""
                              << pfad("argumente") << "\"\n"
                              << "[ -n \"$AUFNAHME\" ] && cp \"$AUFNAHME\" \"$1\"\n"
                              << "while [ ! -e \"" << pfad("ende") << "\" ]; do sleep 0.02; done\n";
        chmod(skript.c_str(), 0755);
    }
    // A test that starts a program has to end it through beende first; the script would otherwise
    // keep polling and still be counted here.
    void TearDown() override {
        // The ended programs leave the list, their reading threads joined.
        EXPECT_EQ(Sitzungen::Alle().Laufende(), 0u);
        // The environment belongs to the whole process, so a value left set would make the script
        // of a later test copy a recording over its file.
        unsetenv("AUFNAHME");
        Umgebung::TearDown();
    }
    void programm(int typ2, const std::string& parameter) {
        PROG_PAR p = PROG_PAR::StandardRTMidi();
        p.setProgramPath(skript);
        p.setProgramParameters(parameter);
        p.setSupportsType2(static_cast<uint16_t>(typ2));
        ASSERT_TRUE(SchreibeIniRTMidi(&lauf, p));
    }
    ProgrammEndeMeldung meldung() {
        return [this](ProgrammHandle h, const ProzessErgebnis&) {
            std::lock_guard<std::mutex> l(mutex);
            beendet = h;
            wecker.notify_all();
        };
    }
    void beende(ProgrammHandle h) {
        test::SchreibeDatei(pfad("ende"), {});
        std::unique_lock<std::mutex> l(mutex);
        // The condition is checked before the first sleep, so an end reported before this point is
        // not missed.
        ASSERT_TRUE(wecker.wait_for(l, std::chrono::seconds(10), [&] { return beendet == h; }));
        l.unlock();
        // The end is told before the program leaves the list.
        ASSERT_TRUE(Sitzungen::Alle().Warte(h, std::chrono::seconds(10)));
    }
    // The hand-off of the whole piece as command 136 starts it.
    ProgrammHandle gibAb() {
        // h stays 0 when the command refuses the hand-off, because externerSpieler is not called
        // then. That 0 is also stored as the session below, so a refused second call overwrites
        // the handle of the program still running.
        ProgrammHandle h = 0;
        ContainerAktionen a;
        a.sequencerLaeuft = [this](const KVD&) { return sitzungen.externalSequencerSession != 0; };
        a.externerSpieler = [&](int, Auftrag job) { h = RTMidi(*job, meldung()); };
        Liste liste;
        ContainerBefehl(&lauf, cmd::ExternSpieler, *dok, liste, a);
        sitzungen.externalSequencerSession = h;
        return h;
    }
    // Empty as long as the script has not written its file, which is what the tests poll for.
    std::vector<std::string> argumente() {
        std::vector<std::string> z;
        std::ifstream f(pfad("argumente"));
        for (std::string s; std::getline(f, s);)
            z.push_back(s);
        return z;
    }
    // A standard MIDI file begins with four bytes of identifier and four of length; the format
    // follows as two bytes, high one first. Bytes 0 and 2 give 0 << 8 | 2 = 2, and a file too
    // short for them gives -1.
    int format(const std::string& datei) {
        std::vector<uint8_t> b = test::LiesDatei(datei);
        return b.size() >= 10 ? b[8] << 8 | b[9] : -1;
    }

    MitLauf lauf;
    std::unique_ptr<KVD> dok;
    std::string skript;
    SequencerSitzungen sitzungen;
    std::mutex mutex;
    std::condition_variable wecker;
    ProgrammHandle beendet = 0;
};

TEST_F(RTMidiTest, Typ2MitParameternUnd1403SolangeEsLaeuft) {
    programm(1, "-s");
    const ProgrammHandle h = gibAb();
    ASSERT_NE(h, 0u);
    const std::string datei = RTMidiDatei(&lauf);
    ASSERT_TRUE(std::filesystem::exists(datei));
    EXPECT_EQ(format(datei), 2);
    // The program runs on its own, so its arguments appear some time after the start; the loop
    // allows up to 500 times 10 ms, five seconds.
    for (int i = 0; i < 500 && argumente().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(argumente(), (std::vector<std::string>{"-s", datei}));
    EXPECT_TRUE(Sitzungen::Alle().Laeuft(h));

    lauf.meldungen.clear();
    EXPECT_EQ(gibAb(), 0u);
    EXPECT_EQ(lauf.ids(), std::vector<int>{txt::SequencerLaeuft});
    // The refused call has stored 0, and without the handle put back the end below would not be
    // matched to this session.
    sitzungen.externalSequencerSession = h;

    beende(h);
    EXPECT_EQ(SequencerBeendet(&lauf, sitzungen, h), SequencerEnde::Abgespielt);
    EXPECT_EQ(sitzungen.externalSequencerSession, 0u);
    EXPECT_FALSE(std::filesystem::exists(datei));
}

TEST_F(RTMidiTest, Typ0UndDieDateiMittenInDenParametern) {
    programm(0, "-a %1 -b");
    const ProgrammHandle h = gibAb();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(format(RTMidiDatei(&lauf)), 0);
    for (int i = 0; i < 500 && argumente().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(argumente(), (std::vector<std::string>{"-a", RTMidiDatei(&lauf), "-b"}));
    beende(h);
    // h + 1 belongs to neither session, so the end is reported as foreign and the stored handle is
    // kept.
    EXPECT_EQ(SequencerBeendet(&lauf, sitzungen, h + 1), SequencerEnde::Fremd);
    EXPECT_EQ(sitzungen.externalSequencerSession, h) << "another program's end changes nothing";
}

TEST_F(RTMidiTest, FehlendesProgrammZeigt508) {
    programm(1, "");
    PROG_PAR p;
    // Only the path is changed in the stored settings; messages up to here are cleared so that the
    // list holds just those of the start.
    HoleIniRTMidi(&lauf, p);
    p.setProgramPath(pfad("gibt-es-nicht"));
    SchreibeIniRTMidi(&lauf, p);
    lauf.meldungen.clear();
    EXPECT_EQ(gibAb(), 0u);
    EXPECT_EQ(lauf.ids(), std::vector<int>{txt::ProgrammNichtStartbar});
}

TEST_F(RTMidiTest, AufnahmeDann119ImportiertNach557) {
    programm(1, "");
    test::RohSpur s;
    s.an(0, 0, 60).aus(480, 0, 60);
    test::SchreibeDatei(pfad("aufnahme.mid"), test::RohSmf(0, 480, {s}));
    // Has to be set before the start, since a program receives its environment at that moment.
    setenv("AUFNAHME", pfad("aufnahme.mid").c_str(), 1);
    sitzungen.importSequencerSession = RTMidiAufnahme(&lauf, meldung());
    const ProgrammHandle h = sitzungen.importSequencerSession;
    ASSERT_NE(h, 0u);
    beende(h);
    // The handle is found in importSequencerSession this time, which makes the same script count
    // as a recording and not as playback.
    ASSERT_EQ(SequencerBeendet(&lauf, sitzungen, h), SequencerEnde::Aufgenommen);
    EXPECT_EQ(sitzungen.importSequencerSession, 0u);

    dok->SetzeVeraendert();
    lauf.meldungen.clear();
    // Answers the question about unsaved changes with no: the import goes on and the three
    // movements of the fixture give way to the single one recorded.
    lauf.antworten = {Antwort::Nein};
    DateiBefehle befehle(&lauf, AlleLader());
    befehle.Befehl(cmd::ImportAufnahme, dok);
    EXPECT_EQ(lauf.ids().front(), txt::NichtGesichert);
    ASSERT_TRUE(dok);
    EXPECT_EQ(dok->HoleSatzAnzahl(), 1) << "the recording replaced the piece";
    // After playback the file goes when the end is handled; a recording is still needed then and
    // is removed by the import.
    EXPECT_FALSE(std::filesystem::exists(RTMidiDatei(&lauf)));
    befehle.Schliesse(dok); // before the commands that observe it go
}

} // namespace
} // namespace klav
