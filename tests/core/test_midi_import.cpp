/*
 * Builds Standard MIDI Files byte by byte, or has abc2midi, csvmidi or the program's own export
 * write them, then imports them and compares the resulting document with expected strings. The
 * fixture's lade feeds the bytes to LadeMIDIDaten in a fresh document, and noten turns a voice's
 * entries into text through Eintrag. Tests of paths, observers, the dialog and bar layout call
 * Lade_MIDI instead. Complaints of the import gather in the shared ui.meldungen, which lade does
 * not clear, so a test that expects different messages from successive loads has to empty it in
 * between.
 */
#include "common/inifile.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/importeinstellungen.h"
#include "midi/lade_midi.h"
#include "midi/midi_exp.h"
#include "midi/midi_imp.h"
#include "midi_werkzeug.h"
#include "programmlauf.h"
#include "score/beobachter.h"
#include "smf_roh.h"
#include "testumgebung.h"
#include "workspace/ausgabe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace klav {
namespace {

using test::RohSmf;
using test::RohSpur;

// An entry as the tests compare it: kind, step details, duration, dots, offset.
std::string Eintrag(const NOTE& n) {
    char b[96];
    // The offset counts from the previous entry, not from the start of the bar. Key 60 held for a
    // quarter reads 0/1 k0 a0 o7 d4.0 dyn7: kinds run from 0 for c to 6 for h, 7 is a rest, the
    // figure after the point counts dots, and dyn5 stands for no mark.
    if (n.istNoteOderPause())
        std::snprintf(b, sizeof b, "%u/%u k%u a%d o%u d%u.%u dyn%u", n.offsetNum(), n.offsetDen(),
                      n.kind(), n.accidental(), n.octave(), n.duration(), n.dots(), n.dynamic());
    else
        std::snprintf(b, sizeof b, "%u/%u art%u", n.offsetNum(), n.offsetDen(), n.kind());
    return b;
}

class MidiImport : public test::Umgebung {
  protected:
    // lied.mid written by abc2midi from an ABC text.
    bool ausAbc(const std::string& abc) {
        // The temporary stream is destroyed at the semicolon, which flushes and closes the file
        // before abc2midi opens it. A named stream would have to be closed by hand first.
        std::ofstream(pfad("lied.abc")) << abc;
        return test::Programm("abc2midi", {pfad("lied.abc"), "-o", pfad("lied.mid")},
                              AusgabeArt::Verwerfen)
            .Erfolg();
    }
    // The entries as the grid gives them, before the bars are laid out.
    void lade(const std::vector<uint8_t>& daten, MIDIIMPORT m = MIDIIMPORT::Standard(),
              DYNAMIK d = DYNAMIK::Standard()) {
        // Replacing the document discards the result of the previous load, so pointers and
        // references obtained from HoleNoten or HoleStimme must not be used after another call of
        // lade.
        dok = std::make_unique<KVD>(&ui);
        LadeMIDIDaten(*dok, &ui, daten.data(), daten.size(), m, d, "lied", false);
    }
    // The entries of a voice after its four initial entries.
    std::vector<std::string> noten(int s = 0, int v = 0) {
        std::vector<std::string> aus;
        // A missing voice yields a one-element list that matches no expected entries, so the
        // comparison fails with readable text instead of dereferencing null.
        const auto* n = dok->HoleNoten(s, v);
        if (!n) return {"keine Stimme"};
        // The four entries skipped here include the key at index 1, the tempo at 2 and the meter
        // at 3, which tests read directly from HoleNoten. Entry 4 is the first one that comes from
        // the music.
        for (std::size_t i = 4; i < n->size(); ++i)
            aus.push_back(Eintrag((*n)[i]));
        return aus;
    }
    // The document holds a pointer to ui from the base fixture. As a member of the derived class
    // it is destroyed before the base part, so that pointer stays valid for the document's whole
    // life.
    std::unique_ptr<KVD> dok;
};

TEST_F(MidiImport, EinstellungenUndIhreFelder) {
    const MIDIIMPORT m = MIDIIMPORT::Standard();
    EXPECT_EQ(m.takeDynamics(), 1);
    EXPECT_EQ(m.takeKey(), 1);
    EXPECT_EQ(m.keyAccidentalsDefault(), 0);
    EXPECT_EQ(m.keyModeDefault(), 0);
    EXPECT_EQ(m.takeMeter(), 1);
    EXPECT_EQ(m.meterNumDefault(), 4);
    EXPECT_EQ(m.meterDenDefault(), 4);
    EXPECT_EQ(m.takeTempo(), 1);
    EXPECT_EQ(m.tempoUnitDefault(), 4);
    EXPECT_EQ(m.tempoBpmDefault(), 120);
    // The masks carry one bit per note value, starting with the whole at bit 0. 0x1F therefore
    // allows the five values from whole to sixteenth, and 0x05 would leave whole and quarter.
    EXPECT_EQ(m.allowedPlain(), 0x1F);
    EXPECT_EQ(m.allowedTriplets(), 0x0C);
    EXPECT_EQ(m.allowedDotted(), 0x0E);
    EXPECT_EQ(m.allowedDoubleDotted(), 0);
    EXPECT_EQ(m.positionGrid(), 16);
    EXPECT_EQ(m.tripletGrid(), 12);
    MIDIIMPORT n;
    n.setKeyAccidentalsDefault(-3);
    n.setTempoBpmDefault(0x1234);
    n.setTripletGrid(96);
    // The settings are a byte record whose positions matter, so the setters are checked against
    // the raw bytes. A signed -3 is stored as 0xFD, and the tempo 0x1234 takes two bytes with the
    // low one first.
    EXPECT_EQ(n.daten()[8], 0xFD);
    EXPECT_EQ(n.daten()[21], 0x34);
    EXPECT_EQ(n.daten()[22], 0x12);
    EXPECT_EQ(n.daten()[28], 96);
}

TEST_F(MidiImport, EinKanalWirdEineStimmeMitGMNamen) {
    // The arguments are file type, ticks per quarter and tracks; an and aus take the ticks since
    // the previous event, the channel and the key. Without a program change the voice is named
    // after program 0, and without texts in the file the title comes from the name that lade
    // passes.
    lade(RohSmf(0, 480, {RohSpur().an(0, 0, 60).aus(480, 0, 60)}));
    ASSERT_EQ(dok->HoleSatzAnzahl(), 1);
    ASSERT_EQ(dok->HoleStimmenAnzahl(0), 1);
    EXPECT_EQ(dok->HoleStimme(0, 0)->name(), "Acoustic Grand Piano");
    EXPECT_EQ(noten(), std::vector<std::string>{"0/1 k0 a0 o7 d4.0 dyn7"});
    EXPECT_EQ(dok->piece.title(), "lied");
    EXPECT_EQ(dok->piece.composer(), "MIDI-Import");
    EXPECT_EQ(dok->HoleSatz(0)->usePieceChannels(), 0);
    EXPECT_TRUE(ui.meldungen.empty());

    // Two program changes precede the first note. The expected name and program 40 show that the
    // first one counts and 41 is ignored, while channel 0, which plays nothing, keeps program 0.
    lade(RohSmf(0, 480,
                {RohSpur().ev(0, {0xC3, 40}).ev(0, {0xC3, 41}).an(0, 3, 60).aus(480, 3, 60)}));
    ASSERT_EQ(dok->HoleStimmenAnzahl(0), 1);
    EXPECT_EQ(dok->HoleStimme(0, 0)->name(), "Violin");
    EXPECT_EQ(dok->HoleStimme(0, 0)->midiChannel(), 3);
    EXPECT_EQ(dok->HoleSatz(0)->channels().program(3), 40);
    EXPECT_EQ(dok->HoleSatz(0)->channels().program(0), 0);
}

TEST_F(MidiImport, PositionenAufDemRaster) {
    struct Fall {
        std::vector<uint32_t> abstaende; // ticks between the onsets, 480 a quarter
        std::vector<std::string> versaetze;
    };
    // With 480 ticks a quarter the plain grid has steps of 120 ticks and the triplet grid steps of
    // 160. The onset at 280 lies 40 ticks from both 240 and 320, so the first case also pins down
    // that the plain grid wins a tie.
    const std::vector<Fall> faelle = {
        // At 0, 120, 280 and 380 ticks: nearest 0, 1/16, 2/16, 3/16 of the plain grid.
        {{0, 120, 160, 100}, {"0/1", "1/16", "1/16", "1/16"}},
        // Triplet eighths, each a tick late as abc2midi writes them, then a plain quarter.
        {{1, 160, 160, 160, 480}, {"0/1", "1/12", "1/12", "1/12", "1/4"}},
        // A plain sixteenth twelve ticks early stays on the plain grid.
        {{0, 108, 132, 240}, {"0/1", "1/16", "1/16", "1/8"}},
    };
    for (const Fall& f : faelle) {
        RohSpur spur;
        int taste = 60;
        // Each note is released in the tick it is struck, so the case depends on onsets and not on
        // lengths. The key rises with every note, which keeps a strike from hitting the same key
        // twice.
        for (uint32_t a : f.abstaende)
            spur.an(a, 0, taste).aus(0, 0, taste), ++taste;
        lade(RohSmf(0, 480, {spur}));
        const auto n = noten();
        ASSERT_EQ(n.size(), f.versaetze.size());
        // The text up to the first blank is the offset alone; pitch and duration are of no
        // interest here.
        for (std::size_t i = 0; i < n.size(); ++i)
            EXPECT_EQ(n[i].substr(0, n[i].find(' ')), f.versaetze[i]) << i;
    }

    // A damaged setting falls back to the default grids instead of dividing by zero.
    MIDIIMPORT kaputt = MIDIIMPORT::Standard();
    kaputt.setPositionGrid(0);
    kaputt.setTripletGrid(5);
    // The second onset at 120 ticks lands on 1/16 when the default grid of 16 is in force, which
    // shows that the zero was replaced and not used as a divisor.
    lade(RohSmf(0, 480, {RohSpur().an(0, 0, 60).aus(0, 0, 60).an(120, 0, 62).aus(0, 0, 62)}),
         kaputt);
    EXPECT_EQ(noten()[1].substr(0, 4), "1/16");
}

TEST_F(MidiImport, NotenwerteUndReste) {
    struct Fall {
        uint32_t dauer;
        uint8_t plain;
        std::vector<std::string> erwartet;
    };
    // 2880 ticks are six quarters, which no single allowed value covers. The result is a whole and
    // a half of the same pitch, the second one 1/1 later and without a level mark of its own.
    const std::vector<Fall> faelle = {
        {470, 0x1F, {"0/1 k0 a0 o7 d4.0 dyn7"}},
        // Held a little long: the end lies nearest the quarter.
        {500, 0x1F, {"0/1 k0 a0 o7 d4.0 dyn7"}},
        // A half with only whole and quarter allowed, and nothing after it: the whole.
        {960, 0x05, {"0/1 k0 a0 o7 d1.0 dyn7"}},
        {2880, 0x1F, {"0/1 k0 a0 o7 d1.0 dyn7", "1/1 k0 a0 o7 d2.0 dyn5"}},
    };
    for (const Fall& f : faelle) {
        MIDIIMPORT m = MIDIIMPORT::Standard();
        m.setAllowedPlain(f.plain);
        // Dotted and triplet values have masks of their own. Unless they are cleared too, one of
        // them could fit the length better than the restricted plain values the case is about.
        if (f.plain != 0x1F) {
            m.setAllowedDotted(0);
            m.setAllowedTriplets(0);
        }
        lade(RohSmf(0, 480, {RohSpur().an(0, 0, 60).aus(f.dauer, 0, 60)}), m);
        EXPECT_EQ(noten(), f.erwartet) << f.dauer;
    }
}

TEST_F(MidiImport, LangePauseWirdGanzePausen) {
    // The second onset falls on tick 300 * 1920, exactly 300 whole notes after the first; the 480
    // subtracted are the ticks the first note already used up. The gap is bridged by a whole rest
    // at 255/1, and the note follows 45/1 after it, as 255 + 45 = 300.
    lade(RohSmf(
        0, 480,
        {RohSpur().an(0, 0, 60).aus(480, 0, 60).an(300 * 1920 - 480, 0, 60).aus(480, 0, 60)}));
    EXPECT_EQ(noten(),
              (std::vector<std::string>{"0/1 k0 a0 o7 d4.0 dyn7", "255/1 k7 a0 o0 d1.0 dyn5",
                                        "45/1 k0 a0 o7 d4.0 dyn5"}));
}

TEST_F(MidiImport, DynamikAusAnschlag) {
    lade(RohSmf(0, 480,
                {RohSpur()
                     .an(0, 0, 60, 64)
                     .aus(480, 0, 60)
                     .an(0, 0, 62, 64)
                     .aus(480, 0, 62)
                     .an(0, 0, 64, 127)
                     .aus(480, 0, 64)
                     .an(0, 0, 65, 5)
                     .aus(480, 0, 65)
                     .an(0, 0, 60, 80)
                     .aus(480, 0, 60)
                     .an(0, 0, 60, 87)
                     .aus(480, 0, 60)
                     .an(0, 0, 60, 88)
                     .aus(480, 0, 60)}));
    auto n = noten();
    ASSERT_EQ(n.size(), 7u);
    // The nearest level counts: 64 lies by mp (63), 80 and 87 by mf (79), 88 by f (95).
    EXPECT_NE(n[0].find("dyn3"), std::string::npos);  // mp
    EXPECT_NE(n[1].find("dyn5"), std::string::npos);  // the same again: no mark
    EXPECT_NE(n[2].find("dyn10"), std::string::npos); // fff
    EXPECT_NE(n[3].find("dyn0"), std::string::npos);  // ppp
    EXPECT_NE(n[4].find("dyn7"), std::string::npos);  // mf
    // Velocity 87 is 8 away from both mf at 79 and f at 95, so this line also fixes that a tie
    // goes to the lower level. As mf is already in force, no new mark appears.
    EXPECT_NE(n[5].find("dyn5"), std::string::npos);
    EXPECT_NE(n[6].find("dyn8"), std::string::npos); // f

    MIDIIMPORT ohne = MIDIIMPORT::Standard();
    ohne.setTakeDynamics(0);
    DYNAMIK eigene = DYNAMIK::Standard();
    eigene.setLevel(3, 100);
    // With dynamics switched off, neither the velocities nor the caller's level table may reach
    // the piece, so its table stays at the standard one. The next load differs in that setting and
    // does take over the table.
    lade(RohSmf(0, 480, {RohSpur().an(0, 0, 60, 64).aus(480, 0, 60)}), ohne, eigene);
    EXPECT_EQ(noten(), std::vector<std::string>{"0/1 k0 a0 o7 d4.0 dyn5"});
    EXPECT_EQ(dok->piece.dynamics(), DYNAMIK::Standard());
    lade(RohSmf(0, 480, {RohSpur().an(0, 0, 60, 64).aus(480, 0, 60)}), MIDIIMPORT::Standard(),
         eigene);
    EXPECT_EQ(dok->piece.dynamics(), eigene);
}

TEST_F(MidiImport, SchreibweiseNachTonart) {
    // In a key signature event the first data byte is the signed number of accidentals, so 0xFB is
    // -5 for five flats, and the second is the mode. Key 61 is then spelled as a lowered d instead
    // of a raised c.
    lade(RohSmf(0, 480, {RohSpur().ev(0, {0xFF, 0x59, 2, 0xFB, 0}).an(0, 0, 61).aus(480, 0, 61)}));
    EXPECT_EQ(noten(), std::vector<std::string>{"0/1 k1 a-1 o7 d4.0 dyn7"}); // des
    EXPECT_EQ((*dok->HoleNoten(0, 0))[1].keyAccidentals(), -5);
    lade(RohSmf(0, 480, {RohSpur().ev(0, {0xFF, 0x59, 2, 7, 1}).an(0, 0, 60).aus(480, 0, 60)}));
    EXPECT_EQ(noten(), std::vector<std::string>{"0/1 k6 a1 o6 d4.0 dyn7"}); // his, an octave lower
    EXPECT_EQ((*dok->HoleNoten(0, 0))[1].keyMode(), 1u);

    // Each note follows the key that governs it, so the notes sit at the odd indices. Respelling
    // across the border between h and c also changes the octave number: h in octave 6 becomes ces
    // in octave 7, and ces in octave 7 returns to h in octave 6.
    std::vector<NOTE> v = {
        NeueTonart(-6), NeueNote(ArtH, 0, 6, 4), NeueTonart(6), NeueNote(ArtF, 0, 7, 4),
        NeueTonart(-7), NeueNote(ArtE, 0, 7, 4), NeueTonart(0), NeueNote(ArtC, -1, 7, 4)};
    SchreibweiseAnpassen(v);
    EXPECT_EQ(Eintrag(v[1]), "0/1 k0 a-1 o7 d4.0 dyn5");
    EXPECT_EQ(Eintrag(v[3]), "0/1 k2 a1 o7 d4.0 dyn5");
    EXPECT_EQ(Eintrag(v[5]), "0/1 k3 a-1 o7 d4.0 dyn5");
    EXPECT_EQ(Eintrag(v[7]), "0/1 k6 a0 o6 d4.0 dyn5");
}

TEST_F(MidiImport, TempoTaktUndTonartAmAnfangUndSpaeter) {
    // The tempo event gives microseconds per quarter: 0x0F4240 is 1000000, hence 60 a minute, and
    // 0x07A120 is 500000, hence 120. The meter event stores its denominator as a power of two, so
    // 3, 3 reads as 3/8.
    lade(RohSmf(0, 480,
                {RohSpur()
                     .ev(0, {0xFF, 0x51, 3, 0x0F, 0x42, 0x40})
                     .ev(0, {0xFF, 0x58, 4, 3, 3, 24, 8})
                     .ev(0, {0xFF, 0x59, 2, 2, 0})
                     .an(0, 0, 62)
                     .aus(480, 0, 62)
                     .ev(0, {0xFF, 0x51, 3, 0, 0, 0}) // 0 microseconds: left out
                     .ev(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20})
                     .an(0, 0, 62)
                     .aus(480, 0, 62)}));
    // This reference points into the current document and ends with the next lade, which is why
    // the later checks fetch the notes again.
    const auto& n = *dok->HoleNoten(0, 0);
    EXPECT_EQ(n[2].tempoBpm(), 60u);
    EXPECT_EQ(n[3].meterNum(), 3u);
    EXPECT_EQ(n[3].meterDen(), 8u);
    EXPECT_EQ(n[1].keyAccidentals(), 2);
    // Seven entries are the four initial ones, a note, the tempo change and a note. A tempo event
    // of zero microseconds that got through would make it eight.
    ASSERT_EQ(n.size(), 7u);
    EXPECT_EQ(n[5].kind(), ArtTempo);
    EXPECT_EQ(n[5].tempoBpm(), 120u);
    EXPECT_EQ(Eintrag(n[5]), "1/4 art12");

    // Two ways lead to a default: the tempo is in the file but may not be taken, so 90 replaces
    // its 60; the meter may be taken but the file has none, so the preset TaktC stands.
    MIDIIMPORT ohne = MIDIIMPORT::Standard();
    ohne.setTakeTempo(0);
    ohne.setTempoBpmDefault(90);
    ohne.setMeterNumDefault(TaktC);
    ohne.setMeterDenDefault(TaktC);
    lade(RohSmf(0, 480,
                {RohSpur().ev(0, {0xFF, 0x51, 3, 0x0F, 0x42, 0x40}).an(0, 0, 62).aus(480, 0, 62)}),
         ohne);
    EXPECT_EQ((*dok->HoleNoten(0, 0))[2].tempoBpm(), 90u);
    EXPECT_EQ((*dok->HoleNoten(0, 0))[3].meterNum(), TaktC);
}

TEST_F(MidiImport, Typ1MitDirigentenspurUndLaufstatus) {
    // The conductor track carries no notes, so it forms no voice. Its texts name the piece and its
    // meter applies to the voices of the other tracks.
    RohSpur dirigent;
    dirigent.text(0, 1, "Titel")
        .text(0, 2, "Komponist")
        .ev(0, {0xFF, 0x58, 4, 6, 3, 24, 8})
        .ev(960, {0xFF, 0x51, 3, 0x0F, 0x42, 0x40});
    RohSpur a, b;
    // After the status byte 0x91 the following events leave it out and rely on running status. A
    // note-on with velocity 0 ends the note, so 72 lasts one quarter and 74 starts at 480.
    a.text(0, 3, "Satz")
        .text(0, 4, "Flöte")
        .ev(0, {0x91, 72, 80})
        .ev(480, {72, 0})
        .ev(0, {74, 80})
        .ev(480, {74, 0});
    // This track has no instrument text, so its voice falls back on the name of program 42. Its
    // second note starts at tick 960, the moment of the tempo change, which therefore ends up in
    // this voice and not in the first.
    b.ev(0, {0xC2, 42}).ev(0, {0x92, 48, 80}).ev(960, {48, 0}).ev(0, {50, 80}).ev(480, {50, 0});
    lade(RohSmf(1, 480, {dirigent, a, b}));
    EXPECT_EQ(dok->piece.title(), "Titel");
    EXPECT_EQ(dok->piece.composer(), "Komponist");
    ASSERT_EQ(dok->HoleSatzAnzahl(), 1);
    EXPECT_EQ(dok->HoleSatz(0)->title(), "Satz");
    ASSERT_EQ(dok->HoleStimmenAnzahl(0), 2);
    EXPECT_EQ(dok->HoleStimme(0, 0)->name(), "Flöte");
    EXPECT_EQ(dok->HoleStimme(0, 1)->name(), "Cello"); // from the program change
    EXPECT_EQ(dok->HoleStimme(0, 0)->midiChannel(), 1);
    EXPECT_EQ(dok->HoleStimme(0, 1)->name(), "Cello");
    EXPECT_EQ(dok->HoleStimme(0, 1)->midiChannel(), 2);
    EXPECT_EQ((*dok->HoleNoten(0, 0))[3].meterNum(), 6u);
    EXPECT_EQ(noten(0, 0),
              (std::vector<std::string>{"0/1 k0 a0 o8 d4.0 dyn7", "1/4 k1 a0 o8 d4.0 dyn5"}));
    // The tempo change at 960 comes after the event at that moment that read it.
    // Velocity 80 reads as mf.
    EXPECT_EQ(noten(0, 1), (std::vector<std::string>{"0/1 k0 a0 o6 d2.0 dyn7",
                                                     "1/2 k1 a0 o6 d4.0 dyn5", "0/1 art12"}));
}

TEST_F(MidiImport, LangeTexteWerdenAnZeichengrenzenGekuerzt) {
    // Each umlaut takes two bytes in UTF-8. With room for 127 bytes, the last one would hold half
    // of the first umlaut, so the cut moves back to 126 and no broken character remains.
    std::string lang(126, 'x');
    lang += "äöü";
    lade(RohSmf(0, 480, {RohSpur().text(0, 3, lang).an(0, 0, 60).aus(480, 0, 60)}));
    EXPECT_EQ(dok->HoleSatz(0)->title(), std::string(126, 'x'));
    std::string name(130, 'n');
    // The name passed by the caller has the same limit as a text from the file. It consists of
    // single-byte letters, so all 127 bytes can be used.
    dok = std::make_unique<KVD>(&ui);
    const auto daten = RohSmf(0, 480, {RohSpur().an(0, 0, 60).aus(480, 0, 60)});
    LadeMIDIDaten(*dok, &ui, daten.data(), daten.size(), MIDIIMPORT::Standard(),
                  DYNAMIK::Standard(), name);
    EXPECT_EQ(dok->piece.title(), std::string(127, 'n'));
}

TEST_F(MidiImport, Typ2GibtEinenSatzJeSpur) {
    std::vector<RohSpur> spuren(3);
    for (int i = 0; i < 3; ++i)
        spuren[i].text(0, 3, "S" + std::to_string(i)).an(0, 0, 60 + i).aus(480, 0, 60 + i);
    // In a type 2 file the tracks are independent pieces of music, so each becomes a movement with
    // one voice; in type 1 they would be voices of the same movement.
    lade(RohSmf(2, 96, spuren));
    ASSERT_EQ(dok->HoleSatzAnzahl(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dok->HoleSatz(i)->title(), "S" + std::to_string(i));
        EXPECT_EQ(dok->HoleStimmenAnzahl(i), 1);
    }
    // Five quarters at division 96: a whole note and the quarter that remains.
    EXPECT_EQ(noten(2, 0),
              (std::vector<std::string>{"0/1 k1 a0 o7 d1.0 dyn7", "1/1 k1 a0 o7 d4.0 dyn5"}));
    EXPECT_EQ(noten(1, 0)[0], "0/1 k0 a1 o7 d1.0 dyn7");
}

TEST_F(MidiImport, SpurNachFuellbyteUndTasteDieNochKlingt) {
    // In the second track key 62 is struck again at 240 ticks while it still sounds. The new
    // strike ends the old note, which gives two eighths instead of one note that swallows the
    // other.
    auto daten = RohSmf(
        2, 480, {RohSpur().an(0, 0, 60), RohSpur().an(0, 0, 62).an(240, 0, 62).aus(240, 0, 62)});
    // After the odd first track, one pad byte before the second "MTrk".
    const std::size_t zweite = 14 + 8 + 8;
    // The insertion point is the 14 byte file head plus the first track's 8 byte head and its 8
    // byte body. The reader has to look for the next track head instead of expecting it right at
    // this place.
    daten.insert(daten.begin() + static_cast<long>(zweite), 0);
    lade(daten);
    // The streamed text is evaluated only when the check fails, that is when there is a message,
    // so the index 0 is valid then.
    EXPECT_TRUE(ui.meldungen.empty()) << ui.meldungen[0].text;
    ASSERT_EQ(dok->HoleSatzAnzahl(), 2);
    EXPECT_EQ(noten(1, 0),
              (std::vector<std::string>{"0/1 k1 a0 o7 d8.0 dyn7", "1/8 k1 a0 o7 d8.0 dyn5"}));
}

TEST_F(MidiImport, BeobachterErfaehrtSaetzeUndStimmen) {
    // The observer is declared before the document it is registered with, so it outlives the
    // document. It records the calls in order, as that order is part of what is checked.
    struct Liste : DokumentBeobachter {
        void SatzEingefuegt(uint8_t s) override { ereignisse.push_back("S" + std::to_string(s)); }
        void StimmeEingefuegt(uint8_t s, uint8_t v) override {
            ereignisse.push_back("V" + std::to_string(s) + std::to_string(v));
        }
        void TitelGeaendert(const std::string& t) override { ereignisse.push_back("T" + t); }
        std::vector<std::string> ereignisse;
    } liste;
    const auto daten = RohSmf(0, 480, {RohSpur().an(0, 0, 60).an(0, 1, 64).aus(480, 0, 60)});
    test::SchreibeDatei(pfad("x.MID"), daten);
    KVD d(&ui);
    d.MeldeAn(&liste);
    Lade_MIDI(d, &ui, pfad("x.MID"));
    // The movement is announced before its voices and the title comes last. The title x is the
    // file name without its extension, whose capitals make no difference, and the note on channel
    // 1 makes a voice although it is never released.
    EXPECT_EQ(liste.ereignisse, (std::vector<std::string>{"S0", "V00", "V01", "Tx"}));
    // Importing does not bind the document to the MIDI file; it still counts as unnamed.
    EXPECT_EQ(d.fileName(), Text(txt::Keinname));
}

TEST_F(MidiImport, FehlerhafteDateien) {
    const auto gut = RohSmf(0, 480, {RohSpur().an(0, 0, 60).aus(480, 0, 60)});
    struct Fall {
        const char* name;
        std::vector<uint8_t> daten;
        std::vector<int> meldungen;
    };
    // The bytes after the length are type, number of tracks and division, two bytes each; 1, 0xE0
    // is 480 ticks. A division with its top bit set means time code instead of ticks per quarter
    // and has message 610 of its own. The last case announces two tracks but holds one.
    std::vector<Fall> faelle = {
        {"leer", {}, {609}},
        {"RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}, {609}},
        {"Kopflaenge", {'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 0, 0, 1, 1, 0xE0}, {609}},
        {"Timecode", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xE7, 0x28}, {610}},
        {"Division 0", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0}, {609}},
        {"ohne Spur", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}, {609}},
        {"fehlende zweite Spur", RohSmf(1, 480, {RohSpur().an(0, 0, 60)}, 2), {609}},
    };
    for (const Fall& f : faelle) {
        ui.meldungen.clear();
        lade(f.daten);
        EXPECT_EQ(ui.ids(), f.meldungen) << f.name;
    }
    // Every cut of a good file: message 609 while the track's head is incomplete,
    // after that the notes up to the cut and the message that the file is incomplete.
    const std::size_t spurKopf = 14 + 8;
    for (std::size_t n = 0; n < gut.size(); ++n) {
        ui.meldungen.clear();
        lade(std::vector<uint8_t>(gut.begin(), gut.begin() + static_cast<long>(n)));
        // The file head and the track head together take 22 bytes. From there on even an empty
        // track counts as a loadable part, so the message changes from refusal to incompleteness.
        const int erwartet = n < spurKopf ? 609 : txt::MidiUnvollstaendig;
        EXPECT_EQ(ui.ids(), std::vector<int>{erwartet}) << n;
    }
    // A length beyond the file ends the track with what was there, and says so.
    auto lang = gut;
    // Byte 18 is the highest byte of the track's length, after the 14 byte file head and the four
    // letters of the track mark. The claimed length then far exceeds the file.
    lang[18] = 0x7F;
    ui.meldungen.clear();
    lade(lang);
    // ASSERT leaves the test when the message is missing, so the access to the first message below
    // cannot run past an empty list.
    ASSERT_EQ(ui.ids(), std::vector<int>{txt::MidiUnvollstaendig});
    EXPECT_EQ(ui.meldungen[0].text,
              "Die MIDI-Datei ist unvollständig; der vollständige Teil wurde geladen.");
    EXPECT_EQ(noten(), std::vector<std::string>{"0/1 k0 a0 o7 d4.0 dyn7"});

    ui.meldungen.clear();
    KVD fehlt(&ui);
    Lade_MIDI(fehlt, &ui, pfad("fehlt.mid"));
    EXPECT_EQ(ui.ids(), std::vector<int>{502});
}

// A damaged track ends where the damage is; what stood before it is imported, and
// the import says where and what the damage is.
TEST_F(MidiImport, BeschaedigteSpurEndetMitWarnung) {
    const std::string c1 = "0/1 k0 a0 o7 d4.0 dyn7";
    struct Fall {
        const char* name;
        std::vector<int> schaden; // after a quarter c1, before a quarter d1
        int grund;                // 0: no damage
        std::vector<std::string> noten;
    };
    // A variable-length number carries seven bits a byte and may take four bytes. FF FF FF 7F is
    // thus the largest, 2^28 - 1: it reads as a length and then overruns the track. The next value
    // needs a fifth byte and fails as a number, so the two neighbours have different reasons.
    const std::vector<Fall> faelle = {
        {"Sysex von 2^28 - 1 Bytes",
         {0, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3},
         txt::MidiSchadenSpurende,
         {c1}},
        {"Sysex von 2^28 Bytes",
         {0, 0xF0, 0x81, 0x80, 0x80, 0x80, 0x00, 1},
         txt::MidiSchadenZahl,
         {c1}},
        {"Text über das Spurende", {0, 0xFF, 0x01, 0x40, 'a', 'b'}, txt::MidiSchadenSpurende, {c1}},
        {"Zeit ohne Ende", {0x81, 0x82, 0x83, 0x84, 0x05}, txt::MidiSchadenZahl, {c1}},
        {"Daten nach einem Systembyte", {0, 0xF6, 0, 62, 80}, txt::MidiSchadenStatus, {c1}},
        // A pad byte counted in the track after its end is no damage.
        {"Füllbyte nach dem Spurende", {0, 0xFF, 0x2F, 0, 0}, 0, {c1}},
    };
    for (const Fall& f : faelle) {
        RohSpur s;
        s.an(0, 0, 60).aus(480, 0, 60);
        // The bytes are appended raw, directly behind a complete quarter. In the case with F6,
        // that system byte cancels the running status, so the 62 and 80 after it belong to no
        // event.
        for (int b : f.schaden)
            s.b.push_back(static_cast<uint8_t>(b));
        // This quarter is well formed, yet no case expects it. Reading ends at the damage, or at
        // the end-of-track event FF 2F 00 in the last case, and does not pick up again further on.
        s.an(0, 0, 62).aus(480, 0, 62);
        ui.meldungen.clear();
        lade(RohSmf(0, 480, {s}));
        if (f.grund == 0) {
            EXPECT_TRUE(ui.meldungen.empty()) << f.name;
        } else {
            ASSERT_EQ(ui.ids(), std::vector<int>{txt::MidiBeschaedigt}) << f.name;
            EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
            EXPECT_EQ(ui.meldungen[0].text,
                      "Die MIDI-Datei ist beschädigt: " + TextMitZahl(f.grund, 1) +
                          ". Geladen wurde, was davor stand.")
                << f.name;
        }
        EXPECT_EQ(noten(), f.noten) << f.name;
    }

    // Data bytes before any status: nothing can be read, and the piece is empty.
    ui.meldungen.clear();
    // With no status byte ahead of them, these pairs cannot lean on running status either. The
    // load still leaves a movement, but without a voice.
    RohSpur ohneStatus;
    ohneStatus.ev(0, {60, 80}).ev(480, {60, 0});
    lade(RohSmf(0, 480, {ohneStatus}));
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiBeschaedigt});
    EXPECT_NE(ui.meldungen[0].text.find("In Spur 1 stehen Datenbytes ohne Statusbyte"),
              std::string::npos);
    EXPECT_EQ(dok->HoleStimmenAnzahl(0), 0);

    // In the second track of a type 1 file: the message names it, the first track's
    // voice is whole.
    ui.meldungen.clear();
    RohSpur a, b;
    a.an(0, 0, 60).aus(480, 0, 60);
    b.an(0, 1, 64).aus(480, 1, 64);
    // The five-byte number stands where the next time would be, behind a finished note. That note
    // must survive, and the first track must not be affected at all.
    b.b.insert(b.b.end(), {0x81, 0x82, 0x83, 0x84, 0x05});
    lade(RohSmf(1, 480, {a, b}));
    ASSERT_EQ(ui.ids(), std::vector<int>{txt::MidiBeschaedigt});
    EXPECT_NE(ui.meldungen[0].text.find("In Spur 2 endet eine Zahl variabler Länge nicht"),
              std::string::npos)
        << ui.meldungen[0].text;
    EXPECT_EQ(noten(0, 0), std::vector<std::string>{c1});
    EXPECT_EQ(noten(0, 1), std::vector<std::string>{"0/1 k2 a0 o7 d4.0 dyn7"});
}

// A type 1 file cut inside its second of three tracks: the first track and the
// notes of the second up to the cut are imported, and the import says so.
TEST_F(MidiImport, InSpurAbgeschnitteneDateiLaedtDenVollstaendigenTeil) {
    RohSpur a, b, c;
    a.ev(0, {0x90, 60, 80}).ev(480, {60, 0});
    b.ev(0, {0x91, 62, 80}).ev(480, {62, 0}).ev(0, {64, 80}).ev(480, {64, 0});
    c.ev(0, {0x92, 67, 80}).ev(480, {67, 0});
    const auto ganz = RohSmf(1, 480, {a, b, c});
    const auto nurA = RohSmf(1, 480, {a});
    // The first track, the second's head and its first note on and off (8 bytes).
    const std::size_t schnitt = nurA.size() + 8 + 8 + 2;
    // The first note takes 4 bytes for the on and 4 for the off, whose time of 480 needs two. The
    // remaining 2 bytes are the time and key of the next note-on, so the cut falls before its
    // velocity and that note must not appear.
    ASSERT_LT(schnitt, ganz.size());
    test::SchreibeDatei(pfad("kurz.mid"), {ganz.begin(), ganz.begin() + schnitt});
    KVD d(&ui);
    Lade_MIDI(d, &ui, pfad("kurz.mid"));
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiUnvollstaendig});
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    ASSERT_EQ(d.HoleSatzAnzahl(), 1);
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 2);
    // Channels tell the voices apart here: the first track's is complete, the second's holds what
    // came before the cut, and the third track leaves no voice.
    EXPECT_EQ(d.HoleStimme(0, 0)->midiChannel(), 0);
    EXPECT_EQ(d.HoleStimme(0, 1)->midiChannel(), 1);
    // The quarter, a dotted half rest to the bar's end and its bar line.
    EXPECT_EQ(d.HoleNotenAnzahl(0, 1), 7u);
}

TEST_F(MidiImport, RiesigeZeitenBleibenBeschraenkt) {
    // Division 1: one delta of 2^28 - 1 ticks is 67 million whole notes.
    MIDIIMPORT nurGanze = MIDIIMPORT::Standard();
    // With only whole notes allowed, the long note cannot be covered by anything larger than a
    // whole per entry, which is the worst case for the number of entries.
    nurGanze.setAllowedPlain(1);
    nurGanze.setAllowedDotted(0);
    nurGanze.setAllowedTriplets(0);
    const auto daten = RohSmf(
        0, 1, {RohSpur().an(0, 0, 60).aus(0x0FFFFFFF, 0, 60).an(0x0FFFFFFF, 0, 62).aus(1, 0, 62)});
    lade(daten, nurGanze);
    // The gaps shrink to what the file's size allows, and the import says so.
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiZuVieleTakte});
    ASSERT_EQ(dok->HoleStimmenAnzahl(0), 1);
    // The bound depends on the number of bytes in the file and not on the ticks it claims, so a
    // tiny file cannot make the import build millions of entries.
    EXPECT_LE(dok->HoleNotenAnzahl(0, 0), 2 * daten.size() + 256 + 8);
    // Key 62 is a d. Finding it last shows that shortening the gaps did not drop the music behind
    // them.
    EXPECT_EQ(dok->HoleNoten(0, 0)->back().kind(), ArtD);
}

TEST_F(MidiImport, ZuVieleSpurenWerdenAusgelassen) {
    // 260 tracks of type 2 would be 260 movements. The import stops at 255 and reports the excess
    // once, not once per track.
    std::vector<RohSpur> spuren(260);
    for (auto& s : spuren)
        s.an(0, 0, 60).aus(96, 0, 60);
    lade(RohSmf(2, 96, spuren));
    EXPECT_EQ(dok->HoleSatzAnzahl(), 255);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiZuGross});

    // 20 tracks with 16 channels each ask for 320 voices in one movement, since each pair of track
    // and channel is a voice of its own. The limit of 255 applies to voices as well.
    std::vector<RohSpur> viele(20);
    for (auto& s : viele)
        for (int c = 0; c < 16; ++c)
            s.an(0, c, 60).aus(96, c, 60);
    ui.meldungen.clear();
    lade(RohSmf(1, 96, viele));
    EXPECT_EQ(dok->HoleStimmenAnzahl(0), 255);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiZuGross});
}

TEST_F(MidiImport, DialogAbbruchAendertNichts) {
    // Returning false stands for a cancelled dialog. The document must stay without movements, and
    // cancelling is no error, so no message may appear.
    struct Ablehnend : test::Aufzeichner {
        bool FrageMIDIImport(MIDIIMPORT&, DYNAMIK&) override { return false; }
    } ablehnend;
    test::SchreibeDatei(pfad("x.mid"), RohSmf(0, 480, {RohSpur().an(0, 0, 60).aus(480, 0, 60)}));
    KVD d(&ablehnend);
    Lade_MIDI(d, &ablehnend, pfad("x.mid"));
    EXPECT_EQ(d.HoleSatzAnzahl(), 0);
    EXPECT_TRUE(ablehnend.meldungen.empty());

    // The settings are written to the ini file first, because Lade_MIDI takes them from there when
    // the caller passes none. The note without a mark proves that the stored choice arrived.
    MIDIIMPORT profil = MIDIIMPORT::Standard();
    profil.setTakeDynamics(0);
    ASSERT_TRUE(SchreibeIniMIDIImport(&ui, profil));
    KVD mitProfil(&ui);
    Lade_MIDI(mitProfil, &ui, pfad("x.mid"));
    EXPECT_EQ((*mitProfil.HoleNoten(0, 0))[4].dynamic(), KeineDynamik);
}

TEST_F(MidiImport, DateiVonAbc2midi) {
    ASSERT_TRUE(ausAbc("X:1\nT:Lied\nM:3/4\nL:1/4\nQ:1/4=100\nK:F\n"
                       "V:1\nF G A | B2 c | z A/2B/2 c |]\nV:2\nF,3 | C3 | F,3 |]\n"));
    // The import runs with bar layout, so the entries contain rests and bar lines as well; the
    // comparisons below filter for sounding notes.
    test::MidiCsv(pfad("lied.mid"));
    KVD d(&ui);
    Lade_MIDI(d, &ui, pfad("lied.mid"));
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleSatzAnzahl(), 1);
    test::MidiCsv(pfad("lied.mid")); // format 1: a conductor track and two voices
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 2);
    const auto& n = *d.HoleNoten(0, 0);
    EXPECT_EQ(n[1].keyAccidentals(), -1);
    EXPECT_EQ(n[2].tempoBpm(), 100u);
    EXPECT_EQ(n[3].meterNum(), 3u);
    EXPECT_EQ(n[3].meterDen(), 4u);
    std::vector<std::string> toene;
    // A lowered note gets the ending es, so the B of the tune, flat in F major, reads hes. Leaving
    // out the rest in the third bar keeps the list to pitches and durations.
    for (std::size_t i = 4; i < n.size(); ++i)
        if (n[i].istTon())
            toene.push_back(std::string("cdefgah").substr(n[i].kind(), 1) +
                            (n[i].accidental() < 0 ? "es" : "") + std::to_string(n[i].duration()));
    EXPECT_EQ(toene,
              (std::vector<std::string>{"f4", "g4", "a4", "hes2", "c4", "a8", "hes8", "c4"}));
    // The first track's name names the piece and the movement, not the text event.
    EXPECT_EQ(d.piece.title(), "Lied");
    EXPECT_EQ(d.HoleSatz(0)->title(), "Lied");
    // abc2midi accents each first beat (105, ff) among notes of 80 (mf): only the
    // level that holds, mf, is marked.
    int marken = 0;
    for (const NOTE& x : n)
        marken += x.istTon() && x.dynamic() != KeineDynamik;
    // Together with the next check this says that the single mark is the mf on the very first
    // note, not on one of the accents.
    EXPECT_EQ(marken, 1);
    EXPECT_EQ(n[4].dynamic(), 7u);
    // The 13 characters after the offset are exactly kind, accidental, octave, duration and dot,
    // as in k3 a0 o6 d2.1. A dotted half fills a 3/4 bar, so the bass has one note in each bar.
    std::vector<std::string> bass;
    for (const NOTE& b : *d.HoleNoten(0, 1))
        if (b.istTon()) bass.push_back(Eintrag(b).substr(Eintrag(b).find(' ') + 1, 13));
    EXPECT_EQ(bass, (std::vector<std::string>{"k3 a0 o6 d2.1", "k0 a0 o7 d2.1", "k3 a0 o6 d2.1"}));
}

TEST_F(MidiImport, LaufstatusVonCsvmidi) {
    // csvmidi writes with running status, with -x without: both read the same.
    ASSERT_TRUE(ausAbc("X:1\nT:Lied\nM:6/8\nL:1/8\nK:D\nV:1\nd2e fga | b3 a3 |]\n"
                       "V:2\nD3 A,3 | D6 |]\n"));
    // Note-offs as note-ons of velocity 0, so one status serves a whole run.
    std::ofstream(pfad("lied.csv")) << std::regex_replace(
        test::MidiCsv(pfad("lied.mid")), std::regex("Note_off_c, ([0-9]+), ([0-9]+), [0-9]+"),
        "Note_on_c, $1, $2, 0");
    ASSERT_TRUE(test::Programm("csvmidi", {pfad("lied.csv"), pfad("rs.mid")}).Erfolg());
    ASSERT_TRUE(test::Programm("csvmidi", {"-x", pfad("lied.csv"), pfad("x.mid")}).Erfolg());
    // The comparison of sizes makes sure that csvmidi really used running status. With equal files
    // the test would read the same bytes twice and prove nothing.
    ASSERT_LT(test::LiesDatei(pfad("rs.mid")).size(), test::LiesDatei(pfad("x.mid")).size());
    std::vector<std::vector<std::string>> gelesen;
    for (const char* datei : {"rs.mid", "x.mid"}) {
        lade(test::LiesDatei(pfad(datei)));
        EXPECT_TRUE(ui.meldungen.empty()) << datei;
        ASSERT_EQ(dok->HoleStimmenAnzahl(0), 2) << datei;
        // Melody and bass are joined into one list per file, so a single comparison covers both
        // voices.
        gelesen.push_back(noten(0, 0));
        auto bass = noten(0, 1);
        gelesen.back().insert(gelesen.back().end(), bass.begin(), bass.end());
    }
    EXPECT_EQ(gelesen[0], gelesen[1]);
    // The seven notes of the melody and the three of the bass make ten. There are no bar lines
    // among them, because lade reads the entries before the layout.
    EXPECT_EQ(gelesen[0].size(), 10u);
    EXPECT_EQ((*dok->HoleNoten(0, 0))[1].keyAccidentals(), 2);
    EXPECT_EQ((*dok->HoleNoten(0, 0))[3].meterNum(), 6u);
    EXPECT_EQ((*dok->HoleNoten(0, 0))[3].meterDen(), 8u);
    // f sharp in D major: spelled fis.
    EXPECT_NE(gelesen[0][2].find("k3 a1 o8"), std::string::npos) << gelesen[0][2];
}

TEST_F(MidiImport, ExportUndImportGebenDieNotenZurueck) {
    KVD quelle(&ui);
    quelle.NeuerSatz(&ui, 0);
    quelle.NeueStimme(&ui, 0, 0);
    auto* v = quelle.HoleNoten(0, 0);
    // The offsets add up as follows: the half starts at 1/2 and ends the first bar, the two
    // sixteenths stand at 1/1 and 17/16, and the last whole runs from 9/8 to 17/8, an eighth into
    // the third bar.
    const std::vector<NOTE> musik = {
        NeueNote(ArtC, 0, 7, 4),        NeueNote(ArtE, 0, 7, 8, 1, 4),
        NeueNote(ArtG, 0, 7, 8, 1, 8),  NeueNote(ArtC, 0, 8, 2, 1, 8),
        NeueNote(ArtC, 1, 7, 16, 1, 2), NeueNote(ArtA, 0, 6, 16, 1, 16),
        NeueNote(ArtF, 1, 6, 1, 1, 16)};
    v->insert(v->end(), musik.begin(), musik.end());
    (*v)[4].setDynamic(7);
    AUSGABE a;
    a.document = &quelle;
    a.window = &ui;
    a.fileName = pfad("rund.mid");
    ASSERT_EQ(MidiExportAuswahl(&a, {{0, {0}}}, nullptr), 1);
    KVD d(&ui);
    Lade_MIDI(d, &ui, pfad("rund.mid"));
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    std::vector<std::string> erwartet, erhalten;
    // The level is cut off on both sides because the mark is set on the copy inside the source
    // document and not in this list, which would make the first notes differ.
    for (const NOTE& n : musik)
        erwartet.push_back(Eintrag(n).substr(0, Eintrag(n).find(" dyn")));
    for (std::size_t i = 4; i < d.HoleNoten(0, 0)->size(); ++i) {
        NOTE n = (*d.HoleNoten(0, 0))[i];
        std::string e = Eintrag(n);
        erhalten.push_back(e.substr(0, e.find(" dyn")));
    }
    // The written offsets come back reduced (1/4 stays, 0/1 stays), with a bar line
    // after each bar; the whole note that runs over into the third bar is tied there
    // and the third bar is filled with rests.
    erwartet.resize(6);
    // A bar line now sits between the half and the sixteenth. It takes over the sixteenth's old
    // offset of 1/2, and the sixteenth itself moves to 0/1, since offsets count from the entry
    // before.
    erwartet.insert(erwartet.begin() + 4, "1/2 art11");
    erwartet[5] = "0/1 k0 a1 o7 d16.0"; // after the bar line
    for (const char* e :
         {"1/16 k3 a1 o6 d2.1", "3/4 k3 a1 o6 d8.0", "1/8 art11", "0/1 k3 a1 o6 d8.0",
          "1/8 k7 a0 o0 d2.1", "3/4 k7 a0 o0 d8.0", "1/8 art11"})
        erwartet.push_back(e);
    EXPECT_EQ(erhalten, erwartet);
    const auto& z = *d.HoleNoten(0, 0);
    // Indices here are four higher than in the expected list because of the initial entries. 11,
    // 12 and 14 are the three pieces of the split whole, a dotted half, an eighth and the eighth
    // beyond the bar line at 13.
    EXPECT_EQ(z[11].slur(), 0u);
    EXPECT_EQ(z[12].slur(), 1u);
    EXPECT_EQ(z[14].slur(), 2u);
    EXPECT_EQ(d.HoleStimme(0, 0)->name(), "Acoustic Grand Piano");
}

} // namespace
} // namespace klav
