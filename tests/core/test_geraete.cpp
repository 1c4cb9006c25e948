// The sequencer devices: the list, the errors, and device 1 through FluidSynth
// rendering into a WAV file.
#include "common/textids.h"
#include "playback/geraete.h"
#include "playback/sequencer.h"

#include "smf_roh.h"
#include "testumgebung.h"
#include "wav_klang.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace klav {
namespace {

using test::RohSmf;
using test::RohSpur;

// Answers the questions about ALSA from two fields, so the lists do not depend on the machine. The
// fields are independent: da can be false while ports is still filled.
struct TestPorts : AlsaPorts {
    bool da = true;
    std::vector<AlsaPort> ports;
    bool Vorhanden() override { return da; }
    std::vector<AlsaPort> Liste() override { return ports; }
};

TEST(HoleSequencer, OhneGeraetNullUndLeereListe) {
    TestPorts keine;
    keine.da = false;
    SequencerListe l = ListeGeraete(false, keine);
    EXPECT_EQ(l.anzahl, 0);
    EXPECT_TRUE(l.namen.empty());
    // The default stays 1 even when the list is empty, so it is no proof that a device exists.
    EXPECT_EQ(l.standard, 1);
}

TEST(HoleSequencer, SynthesizerZuerstDannJederAlsaPort) {
    TestPorts zwei;
    // A port is named by its two numbers and its text: {20, 0, "Synth A"} becomes "20:0 Synth A".
    // The synthesizer comes first, so the ports start at device 2.
    zwei.ports = {{20, 0, "Synth A"}, {128, 1, "Synth B"}};
    SequencerListe l = ListeGeraete(true, zwei);
    EXPECT_EQ(l.anzahl, 3);
    EXPECT_EQ(l.standard, 1);
    EXPECT_EQ(l.namen, (std::vector<std::string>{"FluidSynth", "20:0 Synth A", "128:1 Synth B"}));
    // The two ports are still in the field; they must vanish from the list because Vorhanden() now
    // says no.
    zwei.da = false;
    EXPECT_EQ(ListeGeraete(true, zwei).namen, (std::vector<std::string>{"FluidSynth"}));
}

TEST(HoleSequencer, OhneAlsaSequencerNurDerSynthesizer) {
    struct stat st {};
    // With a real sequencer the names depend on what is connected, so nothing fixed could be
    // expected.
    if (stat("/dev/snd/seq", &st) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
    // The list takes no window: it has nowhere to show a box.
    EXPECT_FALSE(SystemAlsaPorts().Vorhanden());
    EXPECT_EQ(HoleSequencer().namen, std::vector<std::string>{"FluidSynth"});
    EXPECT_TRUE(MMPMInst());
}

// Device 1 renders into the file wav instead of being heard, and the tests measure that file. It
// is complete only when the MMPM is gone, which is why the tests keep the device in an inner block
// and read the file after it.
class Geraet1 : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        ASSERT_FALSE(FindeSoundfont().empty()) << "a General MIDI soundfont is installed";
        wav = pfad("klang.wav");
        SetzeKlangdatei(wav);
    }
    void TearDown() override {
        // The path is set through a free function and would outlive this fixture, so it is taken
        // back here.
        SetzeKlangdatei("");
        Umgebung::TearDown();
    }
    // A chord from the start, ticks long (480: half a second).
    std::string datei(uint32_t ticks = 480) {
        RohSpur s;
        // The times are distances from the event before: both notes start at 0, the first ends
        // after ticks and the second 0 ticks later. Without a tempo event MIDI plays 120 quarters
        // a minute, so 480 ticks last 500 ms and 4800 last 5 seconds.
        s.ev(0, {0xC0, 0}).an(0, 0, 60, 100).an(0, 0, 64, 100).aus(ticks, 0, 60).aus(0, 0, 64);
        const std::string p = pfad("klang.mid");
        test::SchreibeDatei(p, RohSmf(0, 480, {s}));
        return p;
    }
    // Plays to the end and waits for the callback, at most ten seconds. The mutex is held while
    // Play runs, so the callback has to come from another thread; called from within Play it would
    // block forever. The flag fertig is not reset, so a second call in the same test would not
    // wait.
    void warteAufEnde(MMPM& m) {
        std::unique_lock<std::mutex> l(mutex);
        ASSERT_TRUE(m.Play([this] {
            std::lock_guard<std::mutex> g(mutex);
            fertig = true;
            wecker.notify_all();
        }));
        ASSERT_TRUE(wecker.wait_for(l, std::chrono::seconds(10), [this] { return fertig; }));
    }
    std::string wav;
    std::mutex mutex;
    std::condition_variable wecker;
    bool fertig = false;
};

TEST_F(Geraet1, SpieltDieDateiHoerbarSoLangWieSieIst) {
    unsigned long laenge = 0;
    {
        MMPM m(&ui, datei(), 1);
        ASSERT_EQ(m.deviceId(), 1);
        laenge = m.MIDILaenge();
        EXPECT_EQ(laenge, 500u);
        EXPECT_TRUE(m.CanSetVolume());
        warteAufEnde(m);
        EXPECT_EQ(m.Tell(), laenge) << "at its end it stands at the end";
    }
    EXPECT_TRUE(ui.meldungen.empty());
    // Read after the block, when the device has been closed.
    test::WavKlang w = test::LiesWav(wav);
    ASSERT_TRUE(w.gueltig);
    EXPECT_GT(w.spitze, 1000);
    EXPECT_NEAR(w.ersterKlangMs, 0, 50);
    // The chord sounds to the end of the file and not beyond: neither its release nor
    // the echo of reverb and chorus rings on, though the device is still open.
    EXPECT_GT(w.letzterKlangMs - w.ersterKlangMs, laenge - 10.0);
    EXPECT_LT(w.letzterKlangMs - w.ersterKlangMs, laenge + 10.0);
}

TEST_F(Geraet1, StopUndPauseVerstummenSofort) {
    // Both ways of silencing must behave alike; the flag is printed when one of them fails.
    for (bool pause : {false, true}) {
        unsigned long stand = 0;
        {
            MMPM m(&ui, datei(4800), 1); // five seconds of the chord
            ASSERT_TRUE(m.Play({}));
            // Tell counts milliseconds. The stop comes in the middle of the chord, long before its
            // end at 5000.
            while (m.Tell() < 300)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_TRUE(pause ? m.Pause() : m.Stop());
            stand = m.Tell();
            // The device renders on at a listener's pace: what follows the stop.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        test::WavKlang w = test::LiesWav(wav);
        ASSERT_TRUE(w.gueltig);
        // The 300 ms slept after the stop must be in the file as silence, with 50 ms of tolerance.
        // This tells a device that fell silent from one that merely stopped writing.
        EXPECT_GT(w.laengeMs, w.letzterKlangMs + 250) << pause;
        // What sounds is as long as the position reported after the stop, so nothing rings on.
        EXPECT_NEAR(w.letzterKlangMs - w.ersterKlangMs, stand, 10.0) << pause;
    }
}

TEST_F(Geraet1, StummSendetNullUndBleibtStill) {
    {
        MMPM m(&ui, datei(240), 1);
        // The second argument mutes. The volume then reads 0, but the 80 is in force again as soon
        // as the muting is lifted.
        ASSERT_TRUE(m.SetMidiVolume(80, 1));
        EXPECT_EQ(m.Lautstaerke(), 0);
        warteAufEnde(m);
        ASSERT_TRUE(m.SetMidiVolume(80, 0));
        EXPECT_EQ(m.Lautstaerke(), 80);
    }
    test::WavKlang w = test::LiesWav(wav);
    ASSERT_TRUE(w.gueltig);
    // 240 ticks are 250 ms. The length is checked so that an empty file does not pass as a silent
    // one.
    EXPECT_GT(w.laengeMs, 200);
    EXPECT_LT(w.spitze, 64);
}

TEST_F(Geraet1, FehlerZeigenIhreMeldungUndLassenDasGeraetZu) {
    struct Fall {
        std::string datei;
        uint16_t geraet;
        int text;
    };
    TestPorts keine;
    keine.da = false;
    // Device 0 is unknown whether or not ALSA is there, while 9 could be an ALSA port and so gets
    // the message that ALSA is missing.
    for (const Fall& f :
         {Fall{pfad("fehlt.mid"), 1, txt::GeraetDateiFehler}, Fall{datei(), 9, txt::GeraetKeinAlsa},
          Fall{datei(), 0, txt::GeraetUnbekannt}}) {
        ui.meldungen.clear();
        MMPM m(&ui, f.datei, f.geraet, keine);
        EXPECT_EQ(m.deviceId(), 0);
        // Must be an ASSERT, because the next line reads the first message.
        ASSERT_EQ(ui.ids(), std::vector<int>{f.text}) << f.geraet;
        EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
        // A device that did not open refuses to play and adds a second message; it does not crash
        // or stay silent about it.
        EXPECT_FALSE(m.Play({}));
        EXPECT_EQ(ui.ids().back(), txt::GeraetNichtOffen);
    }
    TestPorts einer;
    einer.ports = {{20, 0, "Synth A"}};
    ui.meldungen.clear();
    MMPM m(&ui, datei(), 3, einer);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::GeraetUnbekannt}) << "only devices 1 and 2 exist";
}

} // namespace
} // namespace klav
