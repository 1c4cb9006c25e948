// The timing component with a clock of the test's own, without sound.
#include "playback/abspieler.h"

#include "smf_roh.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

namespace klav {
namespace {

using test::RohSmf;
using test::RohSpur;

// What reached the sound: every message, and per key how many notes sound.
struct Ziel : Klangziel {
    void Sende(uint8_t status, uint8_t d1, uint8_t d2) override {
        nachrichten.push_back({status, d1, d2});
        const int k = status & 0x0F;
        if ((status & 0xF0) == 0x90 && d2) ++klingt[k][d1];
        if ((status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && !d2)) --klingt[k][d1];
    }
    int summe() const {
        int n = 0;
        for (auto& k : klingt)
            for (int t : k)
                n += t;
        return n;
    }
    bool keinerNegativ() const {
        for (auto& k : klingt)
            for (int t : k)
                if (t < 0) return false;
        return true;
    }
    std::vector<std::array<uint8_t, 3>> nachrichten;
    std::array<std::array<int, 128>, 16> klingt{};
};

SmfInhalt lies(const std::vector<uint8_t>& b) {
    SmfInhalt i;
    EXPECT_TRUE(LiesSmf(b.data(), b.size(), i));
    return i;
}

// 480 ticks a quarter at 120: a quarter is 500 ms. Four quarters c d e f, with a
// whole-note bass held under them on channel 1.
std::vector<uint8_t> vierViertel() {
    RohSpur s;
    s.ev(0, {0xC0, 0}).an(0, 1, 36).an(0, 0, 60);
    s.aus(480, 0, 60).an(0, 0, 62).aus(480, 0, 62).an(0, 0, 64).aus(480, 0, 64).an(0, 0, 65);
    s.aus(480, 0, 65).aus(0, 1, 36);
    return RohSmf(0, 480, {s});
}

constexpr double EinTick = 500.0 / 480;

TEST(Abspieler, TellFolgtDerUhrUndStehtNachSeekUndPause) {
    Ziel z;
    Abspieler a(z);
    a.Lade(lies(vierViertel()), 0);
    EXPECT_DOUBLE_EQ(a.LaengeMs(), 2000);
    a.Seek(1234, 10);
    EXPECT_NEAR(a.Tell(500), 1234, EinTick);
    a.Spiele(1000);
    a.Schritt(1300);
    EXPECT_NEAR(a.Tell(1300), 1534, EinTick);
    a.Pause(1300);
    EXPECT_NEAR(a.Tell(9000), 1534, EinTick);
    a.Weiter(9000);
    a.Schritt(9100);
    EXPECT_NEAR(a.Tell(9100), 1634, EinTick);
    a.Seek(99999, 9100);
    EXPECT_DOUBLE_EQ(a.Tell(9200), 2000);
}

TEST(Abspieler, TempowechselVerschiebenDieZeitDerEreignisse) {
    // 120 for the first quarter, then 60: the second quarter lasts a second.
    RohSpur s;
    s.an(0, 0, 60).ev(480, {0xFF, 0x51, 3, 0x0F, 0x42, 0x40}).aus(0, 0, 60).an(0, 0, 62);
    s.aus(480, 0, 62);
    SmfInhalt i = lies(RohSmf(1, 480, {s}));
    EXPECT_DOUBLE_EQ(i.tempo.MsVonTick(480), 500);
    EXPECT_DOUBLE_EQ(i.tempo.MsVonTick(720), 1000);
    EXPECT_EQ(i.tempo.TickVonMs(1000), 720);
    EXPECT_DOUBLE_EQ(i.LaengeMs(), 1500);

    Ziel z;
    Abspieler a(z);
    a.Lade(i, 0);
    a.Spiele(0);
    a.Schritt(499);
    EXPECT_EQ(z.klingt[0][62], 0);
    a.Schritt(500);
    EXPECT_EQ(z.klingt[0][62], 1);
    EXPECT_DOUBLE_EQ(a.NaechsteZeit(), 1500);
    EXPECT_FALSE(a.Schritt(1499));
    EXPECT_TRUE(a.Schritt(1500));
    EXPECT_FALSE(a.Schritt(1600)) << "the end is reported once";
    EXPECT_EQ(z.summe(), 0);
}

TEST(Abspieler, PauseZaehltAbDerStilleAufDerUhrDesGeraets) {
    Ziel z;
    Abspieler a(z);
    a.Lade(lies(vierViertel()), 0);
    a.Spiele(0);
    EXPECT_TRUE(a.Schritt(2003)); // the step after the end comes a little late
    a.Lade(lies(vierViertel()), 2010);
    a.Spiele(2050, 2000, true); // and so does the next file
    EXPECT_DOUBLE_EQ(a.NaechsteZeit(), 4000) << "two seconds after the music's end";
    EXPECT_FALSE(a.Schritt(3999));
    EXPECT_EQ(z.summe(), 0);
    EXPECT_DOUBLE_EQ(a.Tell(3999), 0);
    a.Schritt(4000);
    EXPECT_EQ(z.klingt[0][60], 1);
    EXPECT_EQ(z.klingt[1][36], 1);
    EXPECT_NEAR(a.Tell(4500), 500, EinTick);

    // From a stop, and from now; a stop in the pause leaves it silent where it stood.
    a.Stop(4500);
    a.Spiele(4600, 1000, true);
    EXPECT_DOUBLE_EQ(a.NaechsteZeit(), 5500);
    a.Stop(5000);
    a.Spiele(5000, 1000);
    EXPECT_DOUBLE_EQ(a.NaechsteZeit(), 6000);
    a.Stop(5900);
    EXPECT_FALSE(a.Schritt(7000));
    EXPECT_EQ(z.summe(), 0);
    EXPECT_NEAR(a.Tell(7000), 500, EinTick);
}

TEST(Abspieler, SeekInGehalteneNotenKlingtSieWeiter) {
    Ziel z;
    Abspieler a(z);
    a.Lade(lies(vierViertel()), 0);
    a.Seek(750, 0); // in the second quarter, under the held bass
    a.Spiele(0);
    EXPECT_EQ(z.klingt[1][36], 1);
    EXPECT_EQ(z.klingt[0][62], 1);
    EXPECT_EQ(z.klingt[0][60], 0);
    EXPECT_EQ(z.nachrichten.front(), (std::array<uint8_t, 3>{0xC0, 0, 0}))
        << "the program before the point is set first";
    a.Pause(100);
    EXPECT_EQ(z.summe(), 0);
    a.Weiter(200);
    EXPECT_EQ(z.klingt[1][36], 1);
    EXPECT_EQ(z.klingt[0][62], 1);
    a.Stop(300);
    EXPECT_EQ(z.summe(), 0);
    EXPECT_TRUE(z.keinerNegativ());
}

TEST(Abspieler, KeineNoteBleibtHaengenWasAuchGeschieht) {
    std::mt19937 zufall(19);
    for (int runde = 0; runde < 200; ++runde) {
        Ziel z;
        Abspieler a(z);
        a.Lade(lies(vierViertel()), 0);
        double t = 0;
        for (int schritt = 0; schritt < 30; ++schritt) {
            t += zufall() % 300;
            switch (zufall() % 6) {
            case 0: {
                // Now or after a pause, counted from now or from the last silence.
                const double pause = zufall() % 2 ? 0 : zufall() % 400;
                a.Spiele(t, pause, zufall() % 2);
                break;
            }
            case 1:
                a.Pause(t);
                break;
            case 2:
                a.Weiter(t);
                break;
            case 3:
                a.Stop(t);
                break;
            case 4:
                a.Seek(zufall() % 2200, t);
                break;
            default:
                a.Schritt(t);
                break;
            }
            ASSERT_TRUE(z.keinerNegativ());
            ASSERT_EQ(z.summe(), a.Klingend());
            if (a.zustand() != Abspieler::Zustand::Spielt) {
                ASSERT_EQ(z.summe(), 0);
            }
        }
    }
}

} // namespace
} // namespace klav
