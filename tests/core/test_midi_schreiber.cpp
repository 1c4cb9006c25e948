/*
 * Writes small MIDI files through the low-level event writers and compares the bytes on disk with
 * values worked out by hand. The fixture puts a lambda between open and close, and the lambda
 * emits its events in file order. That order matters: the header comes first, a track is opened
 * before its events and closed after them, and closing the file goes back to fill in the track
 * count. The later tests run the channel test file from its exact bytes to the message shown when
 * it can't be written.
 */
#include "common/inifile.h"
#include "common/verzeichnisse.h"
#include "midi/kanaltest.h"
#include "midi/mididat.h"
#include "midi_werkzeug.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

using test::Hex;
using test::LiesDatei;

class MidiSchreiber : public test::Umgebung {
  protected:
    // Writes a file through f between open and close and returns its bytes.
    template <class F> std::vector<uint8_t> schreibe(F f) {
        MidiDatei m;
        EXPECT_TRUE(Open_MidiDatei(m, pfad("t.mid").c_str()));
        f(m);
        EXPECT_TRUE(Close_MidiDatei(m));
        // Read after the close, because closing still changes the file: it sets the track count
        // and can append a pad byte.
        return LiesDatei(pfad("t.mid"));
    }
};

TEST_F(MidiSchreiber, VariableLaengenWerte) {
    // Seven bits go into a byte, highest group first, and all but the last byte have the top bit
    // set. 192 is 1 * 128 + 64, which gives 81 40.
    const std::vector<std::pair<unsigned long, std::vector<uint8_t>>> faelle = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {192, {0x81, 0x40}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0xF0000080, {0x81, 0x00}}, // bits 28-31 are ignored
    };
    for (const auto& [wert, erwartet] : faelle) {
        // There is no header here, so the file holds just the encoded value and the close must add
        // nothing to it.
        auto b = schreibe([&](MidiDatei& m) { Write_VarLen(m, wert); });
        EXPECT_EQ(b, erwartet) << wert;
    }
}

TEST_F(MidiSchreiber, SpurlaengenAnzahlUndFuellbyte) {
    auto b = schreibe([](MidiDatei& m) {
        // The track count of 1 is a placeholder: three tracks are opened below and the file says
        // 00 03. The division loses its top bit, so 0x8078 is stored as 00 78.
        Write_Header_Chunk(m, 1, 1, 0x8078);
        Open_Track_Chunk(m); // empty: length 4, no pad
        Close_Track_Chunk(m);
        Open_Track_Chunk(m); // 3 + 4 bytes: odd, but a chunk follows
        Write_Program_Change(m, 0, 2, 5);
        Close_Track_Chunk(m);
        // 7 + 8 + 6 + 4 bytes make the length 25 (0x19). It is odd and no chunk follows, so one 00
        // comes after the track that its length does not count.
        Open_Track_Chunk(m);
        Write_Tempo_Event(m, 0, 4, 120);
        // The denominator is stored as a power of two: 4 becomes 02.
        Write_Time_Signature_Event(m, 0, 3, 4);
        Write_Key_Signature_Event(m, 0, -2, 0);
        Close_Track_Chunk(m);
    });
    EXPECT_EQ(Hex(b), "4D 54 68 64 00 00 00 06 00 01 00 03 00 78 "
                      "4D 54 72 6B 00 00 00 04 00 FF 2F 00 "
                      "4D 54 72 6B 00 00 00 07 00 C2 05 00 FF 2F 00 "
                      "4D 54 72 6B 00 00 00 19 00 FF 51 03 07 A1 20 00 FF 58 04 03 02 18 08 "
                      "00 FF 59 02 FE 00 00 FF 2F 00 00 ");
    test::MidiCsv(pfad("t.mid"));
}

TEST_F(MidiSchreiber, TempoUndKanalEreignisse) {
    auto b = schreibe([](MidiDatei& m) {
        Write_Header_Chunk(m, 0, 0, 480); // closing patches the track count at offset 10
        // The tempo counts notes of the given value but is stored as microseconds per quarter. 60
        // halves a minute are 1,000,000 each, so a quarter is 500,000 (07 A1 20); 120 eighths a
        // minute give 1,000,000 (0F 42 40).
        Write_Tempo_Event(m, 0, 2, 60);
        Write_Tempo_Event(m, 0, 8, 120);
        Write_Tempo_Event(m, 0, 4, 1); // 60 s per quarter does not fit: the slowest tempo
        Write_Note_Off(m, 1, 3, 60, 64);
        Write_Note_On(m, 0, 15, 61, 65);
        Write_Polyphonic_Key_Pressure(m, 0, 1, 2, 3);
        Write_Control_Change(m, 0, 1, 7, 100);
        Write_Channel_Pressure(m, 0, 1, 9);
        Write_Pitch_Wheel_Change(m, 0, 1, 0, 64);
        Write_Local_Control(m, 0, 0, 127);
        Write_All_Notes_Off(m, 0, 0);
        Write_Omni_Mode_Off(m, 0, 0);
        Write_Omni_Mode_On(m, 0, 0);
        Write_Monomode_On(m, 0, 0, 4);
        Write_Polymode_On(m, 0, 0);
        Write_Timing_Clock(m, 0);
        Write_Start(m, 0);
        Write_Continue(m, 0);
        Write_Stop(m, 0);
        Write_Active_Sensing(m, 0);
        Write_Meta_Event(m, 0, 1, 2, "ab");
    });
    EXPECT_EQ(Hex(b), "4D 54 68 64 00 00 00 06 00 00 00 00 01 E0 "
                      "00 FF 51 03 07 A1 20 00 FF 51 03 0F 42 40 00 FF 51 03 FF FF FF "
                      "01 83 3C 40 00 9F 3D 41 00 A1 02 03 00 B1 07 64 00 D1 09 00 E1 00 40 "
                      "00 B0 7A 7F 00 B0 7B 00 00 B0 7C 00 00 B0 7D 00 00 B0 7E 04 00 B0 7F 00 "
                      "00 F8 00 FA 00 FB 00 FC 00 FE 00 FF 01 02 61 62 ");
}

TEST_F(MidiSchreiber, OeffnenScheitertImFehlendenVerzeichnis) {
    MidiDatei m;
    EXPECT_FALSE(Open_MidiDatei(m, pfad("fehlt/x.mid").c_str()));
    // Closing a file that did not open reports failure too.
    EXPECT_FALSE(Close_MidiDatei(m));
}

TEST_F(MidiSchreiber, ZweiDateienZugleichTeilenKeinenZustand) {
    MidiDatei a, b;
    ASSERT_TRUE(Open_MidiDatei(a, pfad("a.mid").c_str()));
    ASSERT_TRUE(Open_MidiDatei(b, pfad("b.mid").c_str()));
    Write_Header_Chunk(a, 0, 1, 480);
    Write_Header_Chunk(b, 2, 1, 480);
    // The calls for a and b are interleaved so that a track count, length or position shared
    // between the two would show up in the bytes.
    Open_Track_Chunk(a);
    Open_Track_Chunk(b);
    Close_Track_Chunk(b);
    Open_Track_Chunk(b);
    Write_Note_On(a, 0, 0, 60, 64);
    Close_Track_Chunk(a);
    Close_Track_Chunk(b);
    ASSERT_TRUE(Close_MidiDatei(a));
    ASSERT_TRUE(Close_MidiDatei(b));
    auto ba = LiesDatei(pfad("a.mid"));
    auto bb = LiesDatei(pfad("b.mid"));
    EXPECT_EQ(ba[11], 1);
    EXPECT_EQ(bb[11], 2);
    // Offset 21 is the low byte of the first track's length: 4 bytes of Note On and 4 of end of
    // track.
    EXPECT_EQ(ba[21], 8);
    test::MidiCsv(pfad("a.mid"));
    test::MidiCsv(pfad("b.mid"));
}

TEST_F(MidiSchreiber, KanaltestDesBeispiels) {
    KANAL_EINST k;
    k.SetzeStandard();
    ASSERT_TRUE(SchreibeKanalTest(pfad("k.mid"), k, 0));
    auto b = LiesDatei(pfad("k.mid"));
    std::string erwartet = "4D 54 68 64 00 00 00 06 00 00 00 01 00 30 4D 54 72 6B 00 00 00 4B "
                           "00 C0 00 ";
    // A C major scale from 60 to 72. Each note lasts 0x30 = 48 ticks, one quarter at the header's
    // division of 48.
    for (const char* t : {"3C", "3E", "40", "41", "43", "45", "47", "48"})
        erwartet += std::string("00 90 ") + t + " 47 30 80 " + t + " 47 ";
    erwartet += "00 B0 7B 00 00 FF 2F 00 00 ";
    EXPECT_EQ(b.size(), 98u);
    EXPECT_EQ(Hex(b), erwartet);
    test::MidiCsv(pfad("k.mid"));
}

TEST_F(MidiSchreiber, KanaltestMitTonhoehenradUndReglern) {
    KANAL_EINST k;
    k.SetzeStandard();
    k.setEnabled(2, 0, 1); // pitch wheel at coarse 64, fine 0
    k.setEnabled(2, 6, 1); // Grundlautstärke 7/39
    k.setCoarseValue(2, 6, 100);
    k.setFineValue(2, 6, 3);
    ASSERT_TRUE(SchreibeKanalTest(pfad("k.mid"), k, 2));
    auto b = LiesDatei(pfad("k.mid"));
    // Offset 22 is the first event, after 14 bytes of file header and 8 of track header. The
    // enabled settings must come before the program change.
    EXPECT_EQ(Hex(std::vector<uint8_t>(b.begin() + 22, b.begin() + 36)),
              "00 E2 00 40 00 B2 07 64 00 B2 27 03 00 C2 ");
    EXPECT_EQ(b[36], 16); // 8 * channel
    test::MidiCsv(pfad("k.mid"));
}

TEST_F(MidiSchreiber, KanaltestImTempVerzeichnisUndFehler) {
    KANAL_EINST k;
    k.SetzeStandard();
    std::string p = ErzeugeKanalTest(&ui, k, 0);
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    EXPECT_EQ(p, v.tempDir() + "/kv-test.mid");
    EXPECT_EQ(LiesDatei(p).size(), 98u);

    // The second call takes the directory from the saved settings. It is missing and is not
    // created, so the result is empty and there is one message.
    v.setPfad(VERZEICHNISSE::Temp, pfad("gibtsnicht"));
    ASSERT_TRUE(SchreibeIniVerzeichnisse(&ui, v));
    EXPECT_EQ(ErzeugeKanalTest(&ui, k, 0), "");
    ASSERT_EQ(ui.ids(), std::vector<int>{524});
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Fehler);
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
}

} // namespace
} // namespace klav
