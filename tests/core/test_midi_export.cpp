/*
 * Exports small scores to Standard MIDI Files and checks the events that come out, mostly by
 * turning the file into midicsv lines. The fixture's satz adds a movement to the document and to
 * the selection, MidiExportAuswahl writes that selection, and noten reads the notes back. Times
 * are in ticks, 480 to a quarter. Further tests cover file modes, channel settings, failures and
 * the threaded run. The repeat tests at the end write voices as short text and run the export in a
 * limited child process, since a wrong jump could loop without end.
 */
#include "common/bearbeit.h"
#include "common/textids.h"
#include "midi/midi_exp.h"
#include "midi/mididat.h"
#include "midi/rechneton.h"
#include "midi/wiederholung.h"
#include "midi_werkzeug.h"
#include "testumgebung.h"
#include "workspace/ausgabe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace klav {
namespace {

using test::CsvEreignisse;
using test::Hex;
using test::LiesDatei;
using test::MidiCsv;

// Takes the note by value, so the caller's note stays unchanged. Dynamic and slur are set as well,
// to none unless given.
NOTE mit(NOTE n, unsigned ornament, unsigned dynamic = KeineDynamik, unsigned slur = KeinBogen) {
    n.setOrnament(ornament);
    n.setDynamic(dynamic);
    n.setSlur(slur);
    return n;
}

// By default the note follows a quarter after the entry before it. The first note of a voice, a
// chord partner or a note right behind a bar line needs 0/1 instead.
NOTE viertel(unsigned step, unsigned num = 1, unsigned den = 4) {
    return NeueNote(step, 0, 7, 4, num, den);
}

class MidiExport : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        KANAL_EINST k = dok->piece.channels();
        // Program 0 on all sixteen channels keeps the expected bytes independent of the programs a
        // new document starts with.
        for (int c = 0; c < 16; ++c)
            k.setProgram(c, 0);
        dok->piece.setChannels(k);
        a.document = dok.get();
        a.window = &ui;
        a.fileName = pfad("aus.mid");
    }
    // A movement with one voice per entry list (after the four initial entries).
    int satz(const std::vector<std::vector<NOTE>>& stimmen, const std::string& titel = "") {
        int s = dok->HoleSatzAnzahl();
        dok->NeuerSatz(&ui, s);
        dok->HoleSatz(s)->setTitle(titel);
        AuswahlSatz es{s, {}};
        for (std::size_t v = 0; v < stimmen.size(); ++v) {
            dok->NeueStimme(&ui, s, static_cast<int>(v));
            auto* noten = dok->HoleNoten(s, static_cast<int>(v));
            noten->insert(noten->end(), stimmen[v].begin(), stimmen[v].end());
            es.stimmen.push_back(static_cast<int>(v));
        }
        auswahl.push_back(es);
        return s;
    }
    // Note-ons and note-offs in file order, which lets a test check both the times and the order
    // of events on the same tick.
    std::vector<std::string> noten(const std::string& datei = "") {
        return CsvEreignisse(MidiCsv(datei.empty() ? a.fileName : datei),
                             {"Note_on_c", "Note_off_c"});
    }

    std::unique_ptr<KVD> dok;
    AUSGABE a;
    Auswahl auswahl;
};

TEST_F(MidiExport, RechneDauer) {
    // A quarter is 480 ticks, and a value of 6 gives 1920 / 6 = 320. Ornaments 7, 9 and 10 shorten
    // the sound to 60, 90 and 40 percent (288, 432, 192), while 8 leaves its length alone. The
    // value 0 gives 0 instead of a division by zero.
    const std::vector<std::pair<NOTE, long>> faelle = {
        {viertel(0), 480},          {mit(viertel(0), 7), 288}, {mit(viertel(0), 9), 432},
        {mit(viertel(0), 10), 192}, {mit(viertel(0), 8), 480}, {NeueNote(0, 0, 7, 6), 320},
        {NeuePause(1), 1920},       {NeueNote(0, 0, 7, 0), 0},
    };
    for (const auto& [n, t] : faelle)
        EXPECT_EQ(RechneDauer(n), t) << n.wert();
    NOTE punkt = viertel(0);
    // One dot adds half (480 + 240 = 720) and two add another quarter (840). A third dot changes
    // nothing.
    punkt.setDots(1);
    EXPECT_EQ(RechneDauer(punkt), 720);
    punkt.setDots(2);
    EXPECT_EQ(RechneDauer(punkt), 840);
    punkt.setDots(3);
    EXPECT_EQ(RechneDauer(punkt), 840);
}

TEST_F(MidiExport, RechneTon) {
    // The key is 12 * (octave - 2) plus the step and the accidental: C in octave 7 gives 60, H
    // flat in octave 6 gives 48 + 11 - 1 = 58. Nothing is cut to the MIDI range, so 132 and -1
    // come back as they are. A rest also gives -1, so that value alone does not tell a rest from a
    // low H; entries that are neither give -255.
    const std::vector<std::pair<NOTE, short>> faelle = {
        {NeueNote(ArtC, 0, 7, 4), 60},   {NeueNote(ArtH, -1, 6, 4), 58},
        {NeueNote(ArtC, 1, 2, 4), 1},    {NeueNote(ArtH, 0, 1, 4), -1},
        {NeueNote(ArtH, 1, 12, 4), 132}, {NeuePause(4), -1},
        {NeuerSchluessel(0), -255},      {NeuesTempo(120, 4), -255},
    };
    for (const auto& [n, ton] : faelle)
        EXPECT_EQ(RechneTon(n), ton) << n.wert();
}

TEST_F(MidiExport, BeispielByteFuerByte) {
    dok->piece.setTitle("Test");
    satz({{viertel(ArtC, 0, 1), viertel(ArtD)}}, "Sonate");
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    std::string erwartet = "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 4D 54 72 6B 00 00 00 71 "
                           "00 FF 01 04 54 65 73 74 00 FF 03 06 53 6F 6E 61 74 65 ";
    char h[16];
    // Every channel gets a program change before the first note, including those that no voice
    // uses.
    for (int c = 0; c < 16; ++c) {
        std::snprintf(h, sizeof h, "00 C%X 00 ", c);
        erwartet += h;
    }
    erwartet += "00 FF 59 02 00 00 00 FF 51 03 07 A1 20 00 FF 58 04 04 02 18 08 "
                "00 90 3C 47 83 60 80 3C 47 00 90 3E 47 83 60 80 3E 47 00 B0 7B 00 00 FF 2F 00 00 ";
    EXPECT_EQ(Hex(LiesDatei(a.fileName)), erwartet);
    MidiCsv(a.fileName);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(MidiExport, WiederholungenUndVoltenWerdenAusgespielt) {
    satz({{viertel(ArtC, 0, 1), NeuerTaktstrich(4, 1, 4), viertel(ArtD, 0, 1),
           NeuerTaktstrich(7, 1, 4), viertel(ArtE, 0, 1), NeuerTaktstrich(5, 1, 4),
           NeuerTaktstrich(8), viertel(ArtF, 0, 1), NeuerTaktstrich(4, 1, 4), viertel(ArtG, 0, 1),
           NeuerTaktstrich(5, 1, 4), viertel(ArtA, 0, 1)}});
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    // c, then d e repeated with the first ending (e) skipped on the second pass, f,
    // and the later repeat g g: a passed repeat does not swallow the next one.
    std::vector<int> tasten;
    // The key is the last field but one, so the search goes back over two separators: in "0,
    // Note_on_c, 0, 60, 71" it lands on "60, 71", and stoi stops at the comma.
    for (const std::string& e : noten())
        if (e.find("Note_on_c") != std::string::npos)
            tasten.push_back(std::stoi(e.substr(e.rfind(", ", e.rfind(", ") - 1) + 2)));
    EXPECT_EQ(tasten, (std::vector<int>{60, 62, 64, 62, 65, 67, 67, 69}));
}

TEST_F(MidiExport, LegatoUeberlapptUmEinenTick) {
    satz({{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0), viertel(ArtD)}});
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    // The first note ends at 481, one tick after the second has started at 480.
    EXPECT_EQ(noten(), (std::vector<std::string>{
                           "0, Note_on_c, 0, 60, 71", "480, Note_on_c, 0, 62, 71",
                           "481, Note_off_c, 0, 60, 71", "960, Note_off_c, 0, 62, 71"}));
}

TEST_F(MidiExport, GebundeneNotenKlingenAlsEineNote) {
    const unsigned kein = KeinBogen;
    struct Fall {
        std::vector<NOTE> noten;
        std::vector<std::string> erwartet;
    };
    // Slur 0 opens a slur, 2 closes it and KeinBogen leaves the notes between unmarked. Where a
    // key is struck again, its note-off comes before the note-on of the same tick; the other way
    // round the new sound would be cut at once. In the ornament case the second note lasts 432
    // ticks, from 480 to 912.
    const std::vector<Fall> faelle = {
        // Two tied quarters: one sound over both.
        {{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0), mit(viertel(ArtC), 0, KeineDynamik, 2)},
         {"0, Note_on_c, 0, 60, 71", "960, Note_off_c, 0, 60, 71"}},
        // A chain of three ends with the slur's end, then a new strike.
        {{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0), mit(viertel(ArtC), 0, KeineDynamik, kein),
          mit(viertel(ArtC), 0, KeineDynamik, 2), viertel(ArtC)},
         {"0, Note_on_c, 0, 60, 71", "1440, Note_off_c, 0, 60, 71", "1440, Note_on_c, 0, 60, 71",
          "1920, Note_off_c, 0, 60, 71"}},
        // A tied chord: both keys carry on; the slur to another pitch overlaps.
        {{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0),
          mit(viertel(ArtE, 0, 1), 0, KeineDynamik, 0), mit(viertel(ArtC), 0, KeineDynamik, 2),
          mit(viertel(ArtG, 0, 1), 0, KeineDynamik, 2)},
         {"0, Note_on_c, 0, 60, 71", "0, Note_on_c, 0, 64, 71", "480, Note_on_c, 0, 67, 71",
          "481, Note_off_c, 0, 64, 71", "960, Note_off_c, 0, 60, 71",
          "960, Note_off_c, 0, 67, 71"}},
        // An ornament ends the tie: the note is struck again, the old sound ending first.
        {{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0), mit(viertel(ArtC, 1, 4), 9),
          mit(viertel(ArtC), 0, KeineDynamik, 2)},
         {"0, Note_on_c, 0, 60, 71", "480, Note_off_c, 0, 60, 71", "480, Note_on_c, 0, 60, 71",
          "912, Note_off_c, 0, 60, 71", "960, Note_on_c, 0, 60, 71",
          "1440, Note_off_c, 0, 60, 71"}},
        // A slur over a repeated pitch to another one is a phrase: each note is struck.
        {{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0), mit(viertel(ArtC), 0, KeineDynamik, kein),
          mit(viertel(ArtD), 0, KeineDynamik, 2)},
         {"0, Note_on_c, 0, 60, 71", "480, Note_off_c, 0, 60, 71", "480, Note_on_c, 0, 60, 71",
          "960, Note_off_c, 0, 60, 71", "960, Note_on_c, 0, 62, 71",
          "1440, Note_off_c, 0, 62, 71"}},
        // A tie over bar lines, with a sharp, sounds once.
        {{NeuerTakt(4, 4), mit(NeueNote(ArtF, 1, 7, 1), 0, KeineDynamik, 0),
          NeuerTaktstrich(1, 1, 1), mit(NeueNote(ArtF, 1, 7, 1), 0, KeineDynamik, kein),
          NeuerTaktstrich(1, 1, 1), mit(NeueNote(ArtF, 1, 7, 1), 0, KeineDynamik, 2),
          NeuerTaktstrich(3, 1, 1)},
         {"0, Note_on_c, 0, 66, 71", "5760, Note_off_c, 0, 66, 71"}},
        // A repeat back from a tied note: the first time through it is not tied to the
        // start of the repeat, the second time it is tied on.
        {{mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 0), NeuerTaktstrich(5, 1, 4),
          mit(viertel(ArtC, 0, 1), 0, KeineDynamik, 2)},
         {"0, Note_on_c, 0, 60, 71", "480, Note_off_c, 0, 60, 71", "480, Note_on_c, 0, 60, 71",
          "1440, Note_off_c, 0, 60, 71"}},
    };
    for (const Fall& f : faelle) {
        auswahl.clear();
        // A new document per case, so the movement gets index 0 again and nothing of the case
        // before is exported.
        dok = std::make_unique<KVD>(&ui);
        a.document = dok.get();
        satz({f.noten});
        ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
        EXPECT_EQ(noten(), f.erwartet);
    }
}

TEST_F(MidiExport, AuftaktGibtEigeneTaktartBisZumErstenVollenTakt) {
    struct Fall {
        std::vector<NOTE> noten;
        std::vector<std::string> erwartet;
    };
    // The second number of a time signature is the denominator as a power of two, so "1, 2" is 1/4
    // and "1, 3" is 1/8. The full meter starts on the first bar line, at 480 after a quarter and
    // 240 after an eighth. The change to 2/4 falls at 480 + 3 * 480 = 1920.
    const std::vector<Fall> faelle = {
        // A quarter pickup in 3/4 (both meter entries at the start are the pickup's), a
        // full bar, then a change to 2/4 on its bar line.
        {{NeuerTakt(3, 4), viertel(ArtG, 0, 1), NeuerTaktstrich(0, 1, 4), viertel(ArtC, 0, 1),
          viertel(ArtD), viertel(ArtE), NeuerTaktstrich(0, 1, 4), NeuerTakt(2, 4),
          viertel(ArtF, 0, 1)},
         {"0, Time_signature, 1, 2, 24, 8", "0, Time_signature, 1, 2, 24, 8",
          "480, Time_signature, 3, 2, 24, 8", "1920, Time_signature, 2, 2, 24, 8"}},
        // An eighth pickup in 4/4 is told in eighths.
        {{NeueNote(ArtG, 0, 7, 8, 0, 1), NeuerTaktstrich(0, 1, 8), viertel(ArtC, 0, 1)},
         {"0, Time_signature, 1, 3, 24, 8", "240, Time_signature, 4, 2, 24, 8"}},
        // A full first bar keeps the meter as it stands.
        {{NeueNote(ArtG, 0, 7, 1, 0, 1), NeuerTaktstrich(0, 1, 1), viertel(ArtC, 0, 1)},
         {"0, Time_signature, 4, 2, 24, 8"}},
    };
    for (const Fall& f : faelle) {
        auswahl.clear();
        dok = std::make_unique<KVD>(&ui);
        a.document = dok.get();
        satz({f.noten});
        ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
        EXPECT_EQ(CsvEreignisse(MidiCsv(a.fileName), {"Time_signature"}), f.erwartet);
    }
}

TEST_F(MidiExport, DynamikSforzandoUndArtikulation) {
    DYNAMIK d = DYNAMIK::Standard();
    d.setLevel(1, 125); // ff
    dok->piece.setDynamics(d);
    satz({{mit(viertel(ArtC, 0, 1), 8, 9), mit(viertel(ArtD), 0, 6), mit(viertel(ArtE), 7, 10),
           mit(viertel(ArtF), 9, 2), mit(viertel(ArtG), 10, 4)}});
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    // Ornament 8 raises the strike from 125 to 127 while the note-off keeps 125. The lengths
    // follow RechneDauer: 960 + 288 = 1248, 1440 + 432 = 1872 and 1920 + 192 = 2112.
    EXPECT_EQ(noten(), (std::vector<std::string>{
                           "0, Note_on_c, 0, 60, 127", "480, Note_off_c, 0, 60, 125",
                           "480, Note_on_c, 0, 62, 127", "960, Note_off_c, 0, 62, 127",
                           "960, Note_on_c, 0, 64, 127", "1248, Note_off_c, 0, 64, 127",
                           "1440, Note_on_c, 0, 65, 47", "1872, Note_off_c, 0, 65, 47",
                           "1920, Note_on_c, 0, 67, 43", "2112, Note_off_c, 0, 67, 43"}));
}

TEST_F(MidiExport, TranspositionPausenUndBereich) {
    int s = satz({{NeuePause(4), viertel(ArtC)}, {viertel(ArtC, 0, 1)}});
    // The upper voice sounds at 60 + 12 = 72, after the rest has moved it to 480. The other
    // voice's C in octave 12 is key 120 and becomes 132, beyond 127, so the note is left out.
    dok->HoleStimme(s, 0)->setTranspose(12);
    dok->HoleStimme(s, 1)->setTranspose(12);
    dok->HoleStimme(s, 1)->setMidiChannel(3);
    (*dok->HoleNoten(s, 1))[4].setOctave(12); // key 132 + 12: outside the range
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    EXPECT_EQ(noten(), (std::vector<std::string>{"480, Note_on_c, 0, 72, 71",
                                                 "960, Note_off_c, 0, 72, 71"}));
    auto regler = CsvEreignisse(MidiCsv(a.fileName), {"Control_c"});
    // Controller 123 goes out at the end of the movement on both channels, although channel 3 had
    // no audible note.
    EXPECT_EQ(regler,
              (std::vector<std::string>{"960, Control_c, 0, 123, 0", "960, Control_c, 3, 123, 0"}));
}

TEST_F(MidiExport, KanalEinrichtungFuerAlleKanaele) {
    int s = satz({{viertel(ArtC, 0, 1)}});
    SATZ* sz = dok->HoleSatz(s);
    KANAL_EINST k = sz->channels();
    k.setEnabled(5, 0, 1);
    k.setCoarseValue(5, 0, 70);
    k.setFineValue(5, 0, 3);
    k.setEnabled(9, 7, 1); // Pan, 10 and 42
    k.setCoarseValue(9, 7, 20);
    k.setFineValue(9, 7, 1);
    k.setProgram(9, 40);
    sz->setChannels(k);
    sz->setUsePieceChannels(0); // the movement's own settings count
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    std::string csv = MidiCsv(a.fileName);
    // Slot 0 is sent as a pitch bend made of both values: 70 * 128 + 3 = 8963.
    EXPECT_EQ(CsvEreignisse(csv, {"Pitch_bend_c"}),
              std::vector<std::string>{"0, Pitch_bend_c, 5, 8963"});
    // Slot 7 goes out as two controllers, the coarse value first. Only channel 0 gets the closing
    // 123, because the one voice plays there.
    EXPECT_EQ(CsvEreignisse(csv, {"Control_c"}),
              (std::vector<std::string>{"0, Control_c, 9, 10, 20", "0, Control_c, 9, 42, 1",
                                        "480, Control_c, 0, 123, 0"}));
    auto programme = CsvEreignisse(csv, {"Program_c"});
    ASSERT_EQ(programme.size(), 16u);
    EXPECT_EQ(programme[9], "0, Program_c, 9, 40");
}

// A damaged channel or dynamics record: values beyond 127 are sent as 127 and a
// controller number beyond 127 not at all, so midicsv reads every byte as meant.
TEST_F(MidiExport, VerdorbeneKanalwerteBleibenDatenbytes) {
    NOTE laut = viertel(ArtC, 0, 1);
    // Dynamic 10 reads level 0, the one set to 0xC8 (200) below, so the note must be sent with
    // 127.
    laut.setDynamic(10); // fff
    int s = satz({{laut}});
    SATZ* sz = dok->HoleSatz(s);
    KANAL_EINST k = sz->channels();
    k.setEnabled(0, 0, 1);
    k.setCoarseValue(0, 0, 200);
    k.setFineValue(0, 0, 0x90);
    k.setEnabled(0, 7, 1);
    k.setCoarseValue(0, 7, 255);
    k.setFineValue(0, 7, 5);
    k.setFineController(7, 0xB0);
    k.setProgram(0, 0xFF);
    sz->setChannels(k);
    sz->setUsePieceChannels(0);
    DYNAMIK d = DYNAMIK::Standard();
    d.setLevel(0, 0xC8);
    dok->piece.setDynamics(d);
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    std::string csv = MidiCsv(a.fileName);
    // Both parts are cut to 127 before they are joined: 127 * 128 + 127 = 16383.
    EXPECT_EQ(CsvEreignisse(csv, {"Pitch_bend_c"}),
              std::vector<std::string>{"0, Pitch_bend_c, 0, 16383"});
    // The coarse value 255 arrives as 127. The fine controller 0xB0 is 176 and no valid number, so
    // that event is missing while the coarse one still goes out.
    EXPECT_EQ(CsvEreignisse(csv, {"Control_c"}),
              (std::vector<std::string>{"0, Control_c, 0, 10, 127", "480, Control_c, 0, 123, 0"}));
    EXPECT_EQ(CsvEreignisse(csv, {"Program_c"})[0], "0, Program_c, 0, 127");
    EXPECT_EQ(CsvEreignisse(csv, {"Note_on_c"}),
              std::vector<std::string>{"0, Note_on_c, 0, 60, 127"});
}

TEST_F(MidiExport, TaktartenUndTempo) {
    satz({{NeuerTakt(TaktC, TaktC), NeuerTakt(TaktAllaBreve, TaktAllaBreve), NeuesTempo(0, 4),
           NeuesTempo(60, 2), viertel(ArtC, 0, 1)}});
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    auto meta = CsvEreignisse(MidiCsv(a.fileName), {"Time_signature", "Tempo", "Key_signature"});
    // The first tempo and meter come from the start of the movement. TaktC gives 4/4 and
    // TaktAllaBreve 2/2. A tempo of 0 sends no event, and 60 half notes a minute are 120 quarters,
    // so 60000000 / 120 = 500000 microseconds.
    EXPECT_EQ(meta, (std::vector<std::string>{
                        "0, Key_signature, 0, \"major\"", "0, Tempo, 500000",
                        "0, Time_signature, 4, 2, 24, 8", "0, Time_signature, 4, 2, 24, 8",
                        "0, Time_signature, 2, 1, 24, 8", "0, Tempo, 500000"}));
}

TEST_F(MidiExport, Typ2HatEineSpurJeSatz) {
    dok->piece.setComposer("Ich");
    for (int i = 0; i < 3; ++i)
        satz({{viertel(ArtC, 0, 1)}, {viertel(ArtE, 0, 1)}}, "S" + std::to_string(i));
    a.mode = MidiTyp2;
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    std::string csv = MidiCsv(a.fileName);
    // Format 2 with three tracks. Each track has its own title, but the composer is written once
    // for the whole file.
    EXPECT_NE(csv.find("0, 0, Header, 2, 3, 480"), std::string::npos) << csv;
    EXPECT_EQ(CsvEreignisse(csv, {"Title_t"}).size(), 3u);
    EXPECT_EQ(CsvEreignisse(csv, {"Copyright_t"}), // meta type 2, as midicsv names it
              std::vector<std::string>{"0, Copyright_t, \"Ich\""});
    EXPECT_EQ(CsvEreignisse(csv, {"End_track"}).size(), 3u);
    EXPECT_EQ(CsvEreignisse(csv, {"Note_on_c"}).size(), 6u);
}

TEST_F(MidiExport, EineDateiJeSatz) {
    dok->piece.setTitle("Stueck");
    // Eleven movements take the number in the file name past 9, where it goes on with the letter
    // a. Index 10 is the last, so no file with b may appear.
    for (int i = 0; i < 11; ++i)
        satz({{viertel(ArtC, 0, 1)}});
    a.mode = MidiJeSatz;
    a.device = 1;
    a.fileName = pfad("kv");
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    for (const char* n : {"kv-0-1.mid", "kv-9-1.mid", "kv-a-1.mid"}) {
        std::string csv = MidiCsv(pfad(n));
        EXPECT_NE(csv.find("Header, 0, 1, 480"), std::string::npos) << n;
        // The piece's title is written as text to the first file alone.
        EXPECT_EQ(CsvEreignisse(csv, {"Text_t"}).size(), std::string(n) == "kv-0-1.mid" ? 1u : 0u)
            << n;
        EXPECT_EQ(CsvEreignisse(csv, {"Note_on_c"}).size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(pfad("kv-b-1.mid")));
}

TEST_F(MidiExport, Typ0ReihtSaetzeInEinerSpur) {
    satz({{viertel(ArtC, 0, 1)}});
    satz({{viertel(ArtD, 0, 1)}});
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    // The second movement starts at 480, where the first one ended, and its note-on follows the
    // first one's note-off.
    EXPECT_EQ(noten(), (std::vector<std::string>{
                           "0, Note_on_c, 0, 60, 71", "480, Note_off_c, 0, 60, 71",
                           "480, Note_on_c, 0, 62, 71", "960, Note_off_c, 0, 62, 71"}));
}

TEST_F(MidiExport, FehlerBeimOeffnenUndOhneFenster) {
    satz({{viertel(ArtC, 0, 1)}});
    // The folder does not exist, so opening fails and the user gets message 524 with a cancel
    // button.
    a.fileName = pfad("fehlt/aus.mid");
    EXPECT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 0);
    ASSERT_EQ(ui.ids(), std::vector<int>{524});
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);

    a.fileName = pfad("aus.mid");
    // Without a window the export stops before it creates the file.
    a.window = nullptr;
    EXPECT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(a.fileName));
}

TEST_F(MidiExport, AbbruchSchliesstDieDatei) {
    satz({{viertel(ArtC, 0, 1)}});
    Bearbeiten lauf;
    // Cancelled before the start, so the run must end at its first check and return 0.
    lauf.cancelled = 1;
    EXPECT_EQ(MidiExportAuswahl(&a, auswahl, &lauf), 0);
    MidiCsv(a.fileName); // closed properly: still a readable file
}

TEST_F(MidiExport, SchreibfehlerWirdGemeldet) {
    satz({{viertel(ArtC, 0, 1)}});
    // On Linux this device can be opened but refuses the data with "no space left". The error may
    // show up only when buffered bytes are flushed, so the result of closing the file counts too.
    a.fileName = "/dev/full";
    EXPECT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 0);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiSchreibFehler});
}

struct DialogProtokoll : BearbeitenDialog {
    void SetzeTexte(const std::string& t, const std::string& k, const std::string& s) override {
        texte.push_back(t + "|" + k + "|" + s);
    }
    void Fortschritt(int p) override { fortschritt.push_back(p); }
    std::vector<std::string> texte;
    std::vector<int> fortschritt;
};

TEST_F(MidiExport, MarkierungenUndArbeiter) {
    dok->piece.setTitle("Werk");
    dok->piece.setComposer("Ich");
    satz({{viertel(ArtC, 0, 1)}, {viertel(ArtE, 0, 1)}}, "Eins");
    satz({{viertel(ArtG, 0, 1)}}, "Zwei");
    satz({{viertel(ArtH, 0, 1)}}, "Drei");
    // The marks are indexed by movement and voice: the second voice of "Eins" and the only voice
    // of "Drei".
    a.marks[0][1] = 1;
    a.marks[2][0] = 1;
    DialogProtokoll protokoll;
    Bearbeiten b;
    b.dialogWindow = &protokoll;
    // The file name is read again below, so taking the job out of a must leave that field usable.
    ASSERT_TRUE(MidiExport2Thread(b, NimmMidiAuftrag(a)));
    // One report names the piece before the movements start, then one follows for each marked
    // movement. "Zwei" has no mark and is passed over.
    EXPECT_EQ(protokoll.texte,
              (std::vector<std::string>{"Werk|Ich|", "Werk|Ich|Eins", "Werk|Ich|Drei"}));
    EXPECT_EQ(protokoll.fortschritt.back(), 100);
    auto an = CsvEreignisse(MidiCsv(a.fileName), {"Note_on_c"});
    // The unmarked movement takes no time either: "Drei" follows at 480, right after the one
    // quarter of "Eins".
    EXPECT_EQ(an,
              (std::vector<std::string>{"0, Note_on_c, 0, 64, 71", "480, Note_on_c, 0, 71, 71"}));

    // A job without marks returns 0 and creates no file.
    AUSGABE leer;
    leer.document = dok.get();
    leer.window = &ui;
    leer.fileName = pfad("leer.mid");
    EXPECT_EQ(Midi_Export(&leer), 0);
    EXPECT_FALSE(std::filesystem::exists(leer.fileName));
}

// A voice written as text: note letters are quarter notes, one after the other;
// "|:" ":|" ":|:" "[1" "[2" are the repeat and ending bar lines between them.
std::vector<NOTE> stimme(const std::string& text, unsigned oktave = 7) {
    // The position of a letter in this string is the step number passed to NeueNote, so the order
    // must not change.
    const std::string schritte = "cdefgah";
    const std::vector<std::pair<std::string, unsigned>> striche = {
        {"|:", 4}, {":|", 5}, {":|:", 6}, {"[1", 7}, {"[2", 8}};
    std::vector<NOTE> noten;
    bool nachNote = false;
    std::istringstream in(text);
    std::string wort;
    while (in >> wort) {
        const unsigned num = nachNote ? 1 : 0, den = nachNote ? 4 : 1;
        if (wort.size() == 1 && schritte.find(wort[0]) != std::string::npos) {
            noten.push_back(
                NeueNote(static_cast<unsigned>(schritte.find(wort[0])), 0, oktave, 4, num, den));
            nachNote = true;
            continue;
        }
        bool bekannt = false;
        for (const auto& [zeichen, typ] : striche)
            if (wort == zeichen) {
                noten.push_back(NeuerTaktstrich(typ, num, den));
                bekannt = true;
            }
        EXPECT_TRUE(bekannt) << wort;
        nachNote = false;
    }
    return noten;
}

// The note-ons of a file as "time:name" with the octave above middle C in capitals.
std::string gespielt(const std::vector<std::string>& ereignisse) {
    static const char* namen[12] = {"c", "", "d", "", "e", "f", "", "g", "", "a", "", "h"};
    std::string aus;
    for (const std::string& e : ereignisse) {
        std::istringstream in(e);
        std::string zeit, typ, kanal, taste;
        std::getline(in, zeit, ',');
        std::getline(in, typ, ',');
        std::getline(in, kanal, ',');
        std::getline(in, taste, ',');
        // Splitting at the comma keeps the blank behind it, so the compared type starts with one.
        // The number parser skips it by itself.
        if (typ != " Note_on_c") continue;
        const int k = std::stoi(taste);
        std::string name = namen[k % 12];
        if (k >= 72) name[0] = static_cast<char>(name[0] - 'a' + 'A');
        aus += (aus.empty() ? "" : " ") + zeit + ":" + name;
    }
    return aus;
}

// The played order with each note a quarter after the one before.
std::string imTakt(const std::string& folge, const std::string& zweite = "") {
    std::istringstream a(folge), b(zweite);
    std::string aus, x, y;
    for (int t = 0; a >> x; t += 480) {
        aus += (aus.empty() ? "" : " ") + std::to_string(t) + ":" + x;
        if (b >> y) aus += " " + std::to_string(t) + ":" + y;
    }
    return aus;
}

// The export in a child process under a wall-clock alarm and a file-size limit,
// so a walk without end fails the test instead of hanging it.
int exportiereBegrenzt(AUSGABE& a, const Auswahl& auswahl) {
    pid_t kind = ::fork();
    if (kind < 0) return -1;
    if (kind == 0) {
        ::alarm(20);
        // An ignored SIGXFSZ would be inherited and turn the limit into a plain write error. With
        // the default action the child is ended as soon as it passes 1 MiB.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit groesse{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &groesse);
        ::_exit(MidiExportAuswahl(&a, auswahl, nullptr) == 1 ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(kind, &status, 0) != kind) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(MidiExport, WiederholungenEndenInJederFolge) {
    // A repeat end jumps to the nearest start before it: a start sign, an earlier repeat end or
    // the beginning of the voice. So "c :| d :|" gives c c d d. A second ending with no repeat end
    // before it jumps back by itself. In "[1 d [2 e :|" the whole section with both endings then
    // plays twice, but in "[1 d :| [2 e :|" the section was already closed and just e is repeated.
    const std::vector<std::pair<std::string, std::string>> faelle = {
        {"c |: d :| e", "c d d e"},
        {"|: c :| d", "c c d"},
        {"c |: d :|", "c d d"},
        {"|: c :| |: d :|", "c c d d"},
        {"|: c :|: d :|", "c c d d"},
        {"|: c :|: d :|: e :|", "c c d d e e"},
        {"c :| d :|", "c c d d"},
        {"c :| d :| e :|", "c c d d e e"},
        {"c :|: d :|", "c c d d"},
        {"|: c :| d :|", "c c d d"},
        {"|: c d :| e f :| g", "c d c d e f e f g"},
        {"|: c |: d :|", "c d d"},
        {"|: c [1 d :| [2 e", "c d c e"},
        {"|: c [1 d [2 e", "c d c e"},
        {"|: c [1 d :| [2 e |: f :|", "c d c e f f"},
        {"|: c [1 d :| [2 e |: f [1 g :| [2 a", "c d c e f g f a"},
        {"|: c :| d [1 e [2 f", "c c d e d f"},
        {"c :| d [1 e :| [2 f", "c c d e d f"},
        {"|: c [1 d [2 e :|", "c d c e c d c e"},
        {"|: c [1 d :| [2 e :| f", "c d c e e f"},
    };
    for (const auto& [text, folge] : faelle) {
        SCOPED_TRACE(text);
        // The document keeps the movements of earlier cases. Clearing the selection leaves only
        // the new one to export, so its times start at 0.
        auswahl.clear();
        satz({stimme(text)});
        ASSERT_EQ(exportiereBegrenzt(a, auswahl), 0);
        EXPECT_EQ(gespielt(noten()), imTakt(folge));
    }
}

TEST_F(MidiExport, ZweiStimmenWiederholenImGleichschritt) {
    // Each pair is the lower and the upper voice on the same beat. Both carry the same bar lines
    // and must jump together; a voice that jumped alone would shift its later notes.
    const std::vector<std::pair<std::string, std::string>> faelle = {
        {"|: c :| d :|", "c C c C d D d D"},
        {"c :|: d [1 e :| [2 f :|", "c C c C d D e E d D f F f F"},
    };
    for (const auto& [text, folge] : faelle) {
        SCOPED_TRACE(text);
        auswahl.clear();
        // The same text an octave higher, so gespielt prints the second voice in capitals.
        satz({stimme(text), stimme(text, 8)});
        ASSERT_EQ(exportiereBegrenzt(a, auswahl), 0);
        std::istringstream in(folge);
        std::string erste, zweite, x, y;
        // Separates the pairs again: "c C d D" becomes "c d" for the first voice and "C D" for the
        // second.
        while (in >> x >> y) {
            erste += x + " ";
            zweite += y + " ";
        }
        EXPECT_EQ(gespielt(noten()), imTakt(erste, zweite));
    }
}

TEST_F(MidiExport, WiederholungsGrenze) {
    // The entries of a voice plus those a jump back replays (from behind the
    // section start up to the bar line itself): once for a repeat end, once per
    // pass of its section for a second ending.
    const std::vector<std::pair<std::string, uint64_t>> faelle = {
        {"c d", 2},
        {"|: c :| d", 4 + 2},
        {"c :| d :|", 4 + 1 + 2},
        {"|: c [1 d :| [2 e", 7 + 4 + 1},
        {"|: c [1 d [2 e", 6 + 4},
        {"|: c [1 d [2 e :|", 7 + 6 + 2 * 4},
        {"|: c :|: d :| [2", 6 + 2 + 2 + 1},
    };
    for (const auto& [text, laenge] : faelle)
        EXPECT_EQ(EinmalWiederholt(stimme(text)), laenge) << text;
}

} // namespace
} // namespace klav
