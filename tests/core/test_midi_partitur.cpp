// MIDI files of peer programs imported as a score: staves, bar lines, rests, ties,
// and klavtool's import followed by a real TeX Live run.
#include "analysis/satzplan.h"
#include "common/textids.h"
#include "midi/dynamikwahl.h"
#include "midi/lade_midi.h"
#include "midi/midi_exp.h"
#include "midi_werkzeug.h"
#include "programmlauf.h"
#include "smf_roh.h"
#include "testumgebung.h"
#include "workspace/ausgabe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace klav {
namespace {

// Kind, value and offset of each entry after the four initial ones: "c4", "r2.",
// "|" for a bar line, with "~" after a note whose slur starts or continues a tie.
std::string Takte(const std::vector<NOTE>& noten) {
    std::string aus;
    for (std::size_t i = 4; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        if (!aus.empty()) aus += ' ';
        if (n.kind() == ArtTaktstrich) {
            aus += '|';
            continue;
        }
        if (!n.istNoteOderPause()) {
            aus += "art" + std::to_string(n.kind());
            continue;
        }
        aus += n.istTon() ? std::string("cdefgah").substr(n.kind(), 1) : "r";
        if (n.accidental() > 0) aus += "is";
        if (n.accidental() < 0) aus += "es";
        aus += std::to_string(n.duration()) + std::string(n.dots(), '.');
        if (n.istTon() && n.slur() != KeinBogen) aus += n.slur() == 2 ? ")" : "~";
    }
    return aus;
}

class MidiPartitur : public test::Umgebung {
  protected:
    // A file of csvmidi from CSV records after the header (format, tracks given).
    std::string csv(const std::string& name, const std::string& text) {
        std::ofstream(pfad(name + ".csv")) << text;
        EXPECT_TRUE(test::Programm("csvmidi", {pfad(name + ".csv"), pfad(name + ".mid")}).Erfolg());
        return pfad(name + ".mid");
    }
    // The abc2midi file without its key signatures, made again by csvmidi.
    std::string ohneTonart(const std::string& mid) {
        std::istringstream in(test::MidiCsv(mid));
        std::string zeile, aus;
        while (std::getline(in, zeile))
            if (zeile.find("Key_signature") == std::string::npos) aus += zeile + "\n";
        return csv("ohne", aus);
    }
    int gesetzt = 0;
    std::string abc(const std::string& name, const std::string& text) {
        std::ofstream(pfad(name + ".abc")) << text;
        EXPECT_TRUE(test::Programm("abc2midi", {pfad(name + ".abc"), "-o", pfad(name + ".mid")},
                                   AusgabeArt::Verwerfen)
                        .Erfolg());
        test::MidiCsv(pfad(name + ".mid"));
        return pfad(name + ".mid");
    }
    // The file through klavtool import-midi and klavtool typeset.
    void setze(const std::string& mid) {
        const std::string kvd = mid.substr(0, mid.size() - 4) + std::to_string(++gesetzt) + ".KVD";
        test::KlavtoolLauf l = test::Klavtool("import-midi " + mid + " -o " + kvd);
        ASSERT_EQ(l.status, 0) << l.fehler;
        const std::string pdf = kvd.substr(0, kvd.size() - 4) + ".pdf";
        l = test::Klavtool("typeset " + kvd + " -o " + pdf);
        ASSERT_EQ(l.status, 0) << l.fehler << l.ausgabe;
        const auto bytes = test::LiesDatei(pdf);
        EXPECT_EQ(
            std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(4, bytes.size())),
            "%PDF");
    }
};

TEST_F(MidiPartitur, StimmenAufEigenenSystemenMitTaktenPausenUndBoegen) {
    // Three voices; the second enters in bar 3, the first holds a note over a bar.
    const std::string mid = abc("drei", "X:1\nT:Drei\nM:3/4\nL:1/4\nK:C\n"
                                        "V:1\nc3- | c2 d | e3 |]\n"
                                        "V:2\nz3 | z3 | G3 |]\n"
                                        "V:3\nE2 F | G A B | c3 |]\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 3);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(d.HoleStimme(0, v)->system(), v + 1);
        EXPECT_EQ(d.HoleStimme(0, v)->subSystem(), 1);
    }
    const SYSTEME sy = d.EffektiveSysteme(0);
    EXPECT_EQ(sy.systemCount(), 3);
    EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), "c2.~ | c2) d4 | e2. |");
    EXPECT_EQ(Takte(*d.HoleNoten(0, 1)), "r2. | r2. | g2. |");
    EXPECT_EQ(Takte(*d.HoleNoten(0, 2)), "e2 f4 | g4 a4 h4 | c2. |");
    setze(mid);
}

TEST_F(MidiPartitur, LangeNoteUeberMehrereTakteUndTaktwechsel) {
    // 5 beats in 3/4 from csvmidi-like raw data: dotted half tied to a half; then a
    // change to 2/4 on the bar line, where a half note and a rest fill the bars.
    KVD d(&ui);
    const auto daten = test::RohSmf(0, 480,
                                    {test::RohSpur()
                                         .ev(0, {0xFF, 0x58, 4, 3, 2, 24, 8})
                                         .an(0, 0, 60)
                                         .aus(2400, 0, 60)
                                         .an(0, 0, 62)
                                         .aus(480, 0, 62)
                                         .ev(0, {0xFF, 0x58, 4, 2, 2, 24, 8})
                                         .an(480, 0, 64)
                                         .aus(960, 0, 64)});
    LadeMIDIDaten(d, &ui, daten.data(), daten.size(), MIDIIMPORT::Standard(), DYNAMIK::Standard(),
                  "lang");
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), "c2.~ | c2) d4 | art10 r4 e4~ | e4) r4 |");
}

// A small file cannot grow into millions of bars: a damaged 1/64 meter under a note
// held for hours ends after the bars the file's size allows, says so, and the voice
// ends on a bar line. A long silence in an ordinary meter is no damage.
TEST_F(MidiPartitur, WinzigeTakteUnterLangerNoteEndenMitMeldung) {
    const auto spur = [](int zaehler, int nennerExp, uint32_t dauer) {
        return test::RohSmf(0, 480,
                            {test::RohSpur()
                                 .ev(0, {0xFF, 0x58, 4, zaehler, nennerExp, 24, 8})
                                 .an(0, 0, 60)
                                 .aus(dauer, 0, 60)});
    };
    const auto beschaedigt = spur(1, 6, 0x0FFFFFFF);
    KVD d(&ui);
    LadeMIDIDaten(d, &ui, beschaedigt.data(), beschaedigt.size(), MIDIIMPORT::Standard(),
                  DYNAMIK::Standard(), "winzig");
    ASSERT_EQ(ui.ids(), std::vector<int>{txt::MidiZuVieleTakte});
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    const auto& noten = *d.HoleNoten(0, 0);
    // Each bar holds a bar line and the note's piece: a few entries per byte at most.
    const std::size_t budget = 2 * beschaedigt.size() + 256;
    EXPECT_GT(noten.size(), budget / 2);
    EXPECT_LE(noten.size(), 3 * budget);
    EXPECT_EQ(noten.back().kind(), ArtTaktstrich);

    // 100 bars of 4/4 under one held note: every bar is there, with no message.
    ui.meldungen.clear();
    const auto lang = spur(4, 2, 100 * 4 * 480);
    KVD l(&ui);
    LadeMIDIDaten(l, &ui, lang.data(), lang.size(), MIDIIMPORT::Standard(), DYNAMIK::Standard(),
                  "lang");
    EXPECT_TRUE(ui.meldungen.empty());
    const auto& ln = *l.HoleNoten(0, 0);
    EXPECT_EQ(std::count_if(ln.begin(), ln.end(),
                            [](const NOTE& n) { return n.kind() == ArtTaktstrich; }),
              100);
}

TEST_F(MidiPartitur, DynamikNurWoDieStufeHaelt) {
    // The marks as the grid gives them (5: none) and the marks kept.
    const std::vector<std::pair<std::vector<unsigned>, std::vector<unsigned>>> faelle = {
        // Accents (ff) among f, then p that holds.
        {{8, 9, 8, 5, 5, 2, 5, 5}, {8, 5, 5, 5, 5, 2, 5, 5}},
        // A first level that does not hold: the first that does is marked at once.
        {{9, 7, 5, 5, 8}, {7, 5, 5, 5, 8}},
        // A change near the end holds to the end.
        {{7, 5, 5, 5, 2}, {7, 5, 5, 5, 2}},
        // Alternating levels: only the last, which lasts to the end, holds.
        {{9, 7, 9, 7}, {7, 5, 5, 5}},
    };
    for (const auto& [ein, aus] : faelle) {
        std::vector<NOTE> noten(4, NeuerTakt(4, 4));
        for (unsigned d : ein) {
            noten.push_back(NeueNote(ArtC, 0, 7, 4, 1, 4));
            noten.back().setDynamic(d);
        }
        noten.push_back(NeuerTaktstrich(0));
        WaehleDynamik(noten);
        std::vector<unsigned> erhalten;
        for (const NOTE& n : noten)
            if (n.istTon()) erhalten.push_back(n.dynamic());
        EXPECT_EQ(erhalten, aus);
    }
}

TEST_F(MidiPartitur, MehrStimmenAlsSystemeTeilenSichEineZeile) {
    SATZ satz;
    for (int i = 0; i < 30; ++i)
        satz.stimmen.emplace_back();
    EXPECT_EQ(VerteileAufSysteme(satz, SYSTEME::Standard()), 6);
    EXPECT_EQ(satz.systems().systemCount(), 6);
    EXPECT_EQ(satz.systems().staffCount(0), 4);
    EXPECT_EQ(satz.stimmen[5].system(), 2);
    EXPECT_EQ(satz.stimmen[5].subSystem(), 2);
    EXPECT_EQ(satz.stimmen[24].system(), 1); // the first staff again
    EXPECT_EQ(satz.stimmen[24].subSystem(), 1);
    SATZ sieben;
    for (int i = 0; i < 7; ++i)
        sieben.stimmen.emplace_back();
    EXPECT_EQ(VerteileAufSysteme(sieben, SYSTEME::Standard()), 0);
    EXPECT_EQ(sieben.systems().systemCount(), 4);
    EXPECT_EQ(sieben.systems().staffCount(3), 1);
    EXPECT_EQ(sieben.stimmen[6].system(), 4);
}

TEST_F(MidiPartitur, AbgeteilteStimmenTeilenDieZeileIhrerQuelle) {
    using P = Platz;
    // Right hand, its second voice, left hand, its second voice: one system of two staves.
    SATZ klavier;
    for (int i = 0; i < 4; ++i)
        klavier.stimmen.emplace_back();
    EXPECT_EQ(
        VerteileAufSysteme(klavier, SYSTEME::Standard(),
                           {P::EigenesSystem, P::GleicheZeile, P::ZweiteZeile, P::GleicheZeile}),
        0);
    EXPECT_EQ(klavier.systems().systemCount(), 1);
    EXPECT_EQ(klavier.systems().staffCount(0), 2);
    const int zeile[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(klavier.stimmen[static_cast<std::size_t>(i)].system(), 1);
        EXPECT_EQ(klavier.stimmen[static_cast<std::size_t>(i)].subSystem(), zeile[i]);
    }
    // 24 voices each with a split-off one fill 24 staves: none shares beyond its own.
    SATZ viele;
    std::vector<Platz> plaetze;
    for (int i = 0; i < 48; ++i) {
        viele.stimmen.emplace_back();
        plaetze.push_back(i % 2 ? P::GleicheZeile : P::EigenesSystem);
    }
    EXPECT_EQ(VerteileAufSysteme(viele, SYSTEME::Standard(), plaetze), 0);
    EXPECT_EQ(viele.systems().systemCount(), 6);
    EXPECT_EQ(viele.systems().staffCount(5), 4);
    EXPECT_EQ(viele.stimmen[47].system(), 6);
    EXPECT_EQ(viele.stimmen[47].subSystem(), 4);
    EXPECT_EQ(viele.stimmen[46].subSystem(), 4);
    // One more staff-taking voice shares a staff and is counted.
    viele.stimmen.emplace_back();
    plaetze.push_back(P::EigenesSystem);
    EXPECT_EQ(VerteileAufSysteme(viele, SYSTEME::Standard(), plaetze), 1);
}

TEST_F(MidiPartitur, MeldungWennStimmenTeilen) {
    std::vector<test::RohSpur> spuren(26);
    for (int i = 0; i < 26; ++i)
        spuren[static_cast<std::size_t>(i)].an(0, 0, 60 + i % 12).aus(480, 0, 60 + i % 12);
    const auto daten = test::RohSmf(1, 480, spuren);
    KVD d(&ui);
    LadeMIDIDaten(d, &ui, daten.data(), daten.size(), MIDIIMPORT::Standard(), DYNAMIK::Standard(),
                  "viele");
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 26);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MidiStimmenTeilen});
    ASSERT_FALSE(ui.meldungen.empty());
    EXPECT_NE(ui.meldungen[0].text.find("2 Stimmen"), std::string::npos) << ui.meldungen[0].text;
}

TEST_F(MidiPartitur, MollMitLeittonUndTonartAusDenToenen) {
    struct Fall {
        std::string abc;
        bool mitTonart;
        int vorzeichen;
        unsigned modus;
        std::string takte;
    };
    const std::vector<Fall> faelle = {
        // d minor as the file says: c sharp, not d flat.
        {"M:3/4\nL:1/4\nK:Dm\nd e f | e ^c d | A,3 |]\n", true, -1, 1,
         "d4 e4 f4 | e4 cis4 d4 | a2. |"},
        // Without a key event: the pitches give d minor.
        {"M:3/4\nL:1/4\nK:Dm\nd2 f | e ^c d | A, d f | d3 |]\n", false, -1, 1,
         "d2 f4 | e4 cis4 d4 | a4 d4 f4 | d2. |"},
        // A tune in F without a key event: b flat, not a sharp.
        {"M:3/4\nL:1/4\nK:F\nC | F2 A/F/ | A2 G | F2 D | C2 C | F2 A/F/ | A2 G/A/ | "
         "c2 B | A3 |]\n",
         false, -1, 0, ""},
        // g minor: f sharp as its leading tone.
        {"M:2/4\nL:1/4\nK:Gm\ng ^f | g d | B A | G2 |]\n", false, -2, 1,
         "g4 fis4 | g4 d4 | hes4 a4 | g2 |"},
    };
    for (const Fall& f : faelle) {
        const std::string mit = abc("lied", "X:1\nT:Lied\n" + f.abc);
        const std::string mid = f.mitTonart ? mit : ohneTonart(mit);
        KVD d(&ui);
        Lade_MIDI(d, &ui, mid);
        ASSERT_EQ(d.HoleStimmenAnzahl(0), 1) << f.abc;
        const auto& n = *d.HoleNoten(0, 0);
        EXPECT_EQ(n[1].keyAccidentals(), f.vorzeichen) << f.abc;
        EXPECT_EQ(n[1].keyMode(), f.modus) << f.abc;
        if (!f.takte.empty()) {
            EXPECT_EQ(Takte(n), f.takte) << f.abc;
        }
        for (const NOTE& x : n)
            EXPECT_FALSE(x.istTon() && x.accidental() == 1 && x.kind() != ArtC && x.kind() != ArtF)
                << f.abc;
        if (f.abc.find('B') != std::string::npos) {
            EXPECT_NE(Takte(n).find("hes4"), std::string::npos) << Takte(n);
        }
        setze(mid);
    }
}

// Tones outside the signature are spelt by where they go, whatever the file's key.
TEST_F(MidiPartitur, SchreibweiseNachDemWegDerToene) {
    struct Fall {
        std::string abc;
        std::string takte;
    };
    const std::vector<Fall> faelle = {
        // d minor in a file that says F major: leading tones rise.
        {"M:3/4\nL:1/4\nK:F\nd ^c d | A ^G A | f e ^c | d3 |]\n",
         "d4 cis4 d4 | a4 gis4 a4 | f4 e4 cis4 | d2. |"},
        // Up in sharps, down in flats.
        {"M:4/4\nL:1/8\nK:C\nc^cd^d e2 z2 | e_ed_d c2 z2 |]\n",
         "c8 cis8 d8 dis8 e4 r4 | e8 ees8 d8 des8 c4 r4 |"},
        // B flat major: f sharp below g, a flat above g.
        {"M:2/4\nL:1/4\nK:Bb\nG ^F | G _A | G2 |]\n", "g4 fis4 | g4 aes4 | g2 |"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.abc);
        const std::string mid = abc("weg", "X:1\nT:Weg\n" + f.abc);
        KVD d(&ui);
        Lade_MIDI(d, &ui, mid);
        ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
        EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), f.takte);
        setze(mid);
    }
}

TEST_F(MidiPartitur, SchluesselNachDemUmfang) {
    // The fewest ledger lines: a tenor mostly around middle c (G to a1) and a part
    // from A, to f1 take the treble clef an octave lower, a low one the bass clef.
    const std::string mid = abc("lage", "X:1\nT:Lage\nM:4/4\nL:1/4\nK:C\n"
                                        "V:1\nc d e f |]\nV:2\nC,, D,, E,, F,, |]\n"
                                        "V:3\nC, E, G, C |]\n"
                                        "V:4\nG, A, B, C | D E F G | A G F E | D C B, A, |]\n"
                                        "V:5\nA,, E, A, C | D E F E | D C A, E, | A,,4 |]\n"
                                        "V:6\nA,, E, A, C, | D, E, F, E, | A,,4 |]\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 6);
    const auto schluessel = [&](int v) {
        const NOTE& s = (*d.HoleNoten(0, v))[0];
        return std::to_string(s.clefType()) + "/" + std::to_string(s.clefOctave());
    };
    EXPECT_EQ(schluessel(0), "0/0");
    EXPECT_EQ(schluessel(1), "6/0");  // bass clef
    EXPECT_EQ(schluessel(2), "0/-1"); // tenor range: treble clef an octave down
    EXPECT_EQ(schluessel(3), "0/-1");
    EXPECT_EQ(schluessel(4), "0/-1");
    EXPECT_EQ(schluessel(5), "6/0");
    setze(mid);
}

// Thirteen bars high, three bars low (too few for a second hand): the treble clef, and
// the bass clef from bar 14 on, set before the bar line that begins it.
TEST_F(MidiPartitur, SchluesselwechselFuerLangeStrecken) {
    std::string hoch, tief;
    for (int i = 0; i < 13; ++i)
        hoch += "c d e f | ";
    for (int i = 0; i < 3; ++i)
        tief += "C,, D,, E,, F,, | ";
    const std::string mid =
        abc("wechsel", "X:1\nT:Wechsel\nM:4/4\nL:1/4\nK:C\n" + hoch + tief + "]\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    const auto& n = *d.HoleNoten(0, 0);
    EXPECT_EQ(n[0].clefType(), 0u);
    std::vector<std::string> wechsel;
    int striche = 0;
    for (std::size_t i = 4; i < n.size(); ++i) {
        if (n[i].kind() == ArtTaktstrich) ++striche;
        if (n[i].kind() != ArtSchluessel) continue;
        wechsel.push_back(std::to_string(striche) + ":" + std::to_string(n[i].clefType()));
        ASSERT_LT(i + 1, n.size());
        EXPECT_EQ(n[i + 1].kind(), ArtTaktstrich);
        EXPECT_EQ(n[i + 1].offsetNum(), 0u);
    }
    // After twelve bar lines, before the thirteenth.
    EXPECT_EQ(wechsel, std::vector<std::string>{"12:6"});
    // Every bar still lasts a whole note.
    const StimmenPlan plan = PlaneStimme(n);
    ASSERT_EQ(plan.takte.size(), 16u);
    for (const Takt& t : plan.takte)
        EXPECT_EQ(t.laenge, ZeitProGanze);
    setze(mid);
}

TEST_F(MidiPartitur, TitelTempoDoppelteTonartUndSchlagzeug) {
    // A conductor track with a creator note and the name, the key in both tracks, a
    // tempo of 113.99 beats per minute, and a drum channel beside a melody.
    const std::string mid =
        csv("kit", "0, 0, Header, 1, 3, 480\n"
                   "1, 0, Start_track\n1, 0, Text_t, \"creator: Programm\"\n"
                   "1, 0, Title_t, \"Marsch\"\n1, 0, Tempo, 526316\n"
                   "1, 0, Key_signature, 1, \"major\"\n1, 1920, Key_signature, 2, \"major\"\n"
                   "1, 1920, End_track\n"
                   "2, 0, Start_track\n2, 0, Key_signature, 1, \"major\"\n"
                   "2, 0, Note_on_c, 0, 67, 80\n2, 1920, Note_off_c, 0, 67, 0\n"
                   "2, 1920, Key_signature, 2, \"major\"\n"
                   "2, 1920, Note_on_c, 0, 66, 80\n2, 3840, Note_off_c, 0, 66, 0\n"
                   "2, 3840, End_track\n"
                   "3, 0, Start_track\n3, 0, Note_on_c, 9, 36, 100\n"
                   "3, 480, Note_off_c, 9, 36, 0\n3, 480, Note_on_c, 9, 38, 100\n"
                   "3, 960, Note_off_c, 9, 38, 0\n3, 960, End_track\n"
                   "0, 0, End_of_file\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_EQ(d.piece.title(), "Marsch");
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 2);
    const auto& n = *d.HoleNoten(0, 0);
    EXPECT_EQ(n[2].tempoBpm(), 114u);
    EXPECT_EQ(n[1].keyAccidentals(), 1);
    int tonarten = 0;
    for (std::size_t i = 4; i < n.size(); ++i)
        tonarten += n[i].kind() == ArtTonart;
    EXPECT_EQ(tonarten, 1);
    EXPECT_EQ(Takte(n), "g1 | art9 fis1 |");
    EXPECT_EQ(d.HoleStimme(0, 1)->name(), "Schlagzeug");
    EXPECT_EQ(d.HoleStimme(0, 1)->midiChannel(), 9);
    setze(mid);
}

// A karaoke file's tags and a sequencer's "control track" never name the piece, and
// the meter it repeats each bar stands once.
TEST_F(MidiPartitur, TitelOhneKaraokeKennungUndTaktartEinmal) {
    std::string spur = "2, 0, Start_track\n2, 0, Title_t, \"Melodie\"\n";
    for (int i = 0; i < 6; ++i) {
        const std::string t = std::to_string(i * 480), ende = std::to_string(i * 480 + 480);
        spur += "2, " + t + ", Note_on_c, 0, " + std::to_string(60 + i) + ", 80\n";
        spur += "2, " + ende + ", Note_off_c, 0, " + std::to_string(60 + i) + ", 0\n";
    }
    const std::string mid =
        csv("sommerlied", "0, 0, Header, 1, 2, 480\n1, 0, Start_track\n"
                          "1, 0, Text_t, \"@KMIDI KARAOKE FILE\"\n"
                          "1, 0, Title_t, \"Control Track\"\n"
                          "1, 0, Time_signature, 3, 2, 24, 8\n"
                          "1, 1440, Time_signature, 3, 2, 24, 8\n"
                          "1, 2880, Time_signature, 3, 2, 24, 8\n1, 2880, End_track\n" +
                              spur + "2, 2880, End_track\n0, 0, End_of_file\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(d.piece.title(), "sommerlied");
    EXPECT_EQ(d.HoleSatz(0)->title(), "Melodie");
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    const auto& n = *d.HoleNoten(0, 0);
    EXPECT_EQ(n[3].meterNum(), 3u);
    EXPECT_EQ(Takte(n), "c4 cis4 d4 | dis4 e4 f4 |");
    setze(mid);
}

// The sung text of a karaoke file (text events in a track of their own) and of lyric
// events becomes the lyrics of the voice it is sung to, a syllable under each tone.
TEST_F(MidiPartitur, KaraokeTextWirdLiedtext) {
    struct Fall {
        std::string art; // the event type of the syllables
        std::string kopf;
    };
    const Fall faelle[] = {
        {"Text_t", "1, 0, Text_t, \"@KMIDI KARAOKE FILE\"\n"},
        {"Lyric_t", ""},
    };
    const char* silben[] = {"\\\\Twin", "kle ", "/twin", "kle, {kl\\\\ei} "};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        std::string noten = "2, 0, Start_track\n", worte = "3, 0, Start_track\n";
        for (int i = 0; i < 4; ++i) {
            const std::string t = std::to_string(i * 480), ende = std::to_string(i * 480 + 480);
            const std::string taste = std::to_string(i < 2 ? 60 : 67);
            noten += "2, " + t + ", Note_on_c, 0, " + taste + ", 80\n";
            noten += "2, " + ende + ", Note_off_c, 0, " + taste + ", 0\n";
            worte += "3, " + t + ", " + f.art + ", \"" + silben[i] + "\"\n";
        }
        const std::string mid =
            csv("karaoke", "0, 0, Header, 1, 3, 480\n1, 0, Start_track\n" + f.kopf +
                               "1, 0, Time_signature, 4, 2, 24, 8\n1, 0, End_track\n" + noten +
                               "2, 1920, End_track\n" + worte +
                               "3, 1920, End_track\n0, 0, End_of_file\n");
        KVD d(&ui);
        ui.meldungen.clear();
        Lade_MIDI(d, &ui, mid);
        EXPECT_TRUE(ui.meldungen.empty());
        ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
        ASSERT_TRUE(d.HoleSatz(0)->noteText.has_value());
        EXPECT_EQ(*d.HoleSatz(0)->noteText, "Twin- kle twin- kle, klei");
        std::vector<std::string> unter;
        const auto& n = *d.HoleNoten(0, 0);
        for (std::size_t i = 4; i + 1 < n.size(); ++i)
            if (n[i].kind() == ArtLiedtext) {
                EXPECT_TRUE(n[i + 1].istTon()) << i;
                unter.push_back(std::to_string(n[i].firstWord()) + "+" +
                                std::to_string(n[i].wordCount()));
            }
        EXPECT_EQ(unter, (std::vector<std::string>{"1+1", "2+1", "3+1", "4+2"}));
        EXPECT_EQ(d.piece.title(), "karaoke");
        setze(mid);
    }
}

// One channel, one track in 4/4 at 480 ticks a quarter: each note as key, start and
// end in quarters, in the order the file gives them.
struct Ton {
    int taste, von, bis;
};
std::string EinKanal(const std::vector<Ton>& toene) {
    std::vector<std::pair<int, std::string>> ereignisse;
    for (const Ton& t : toene) {
        ereignisse.push_back({t.von * 480, "Note_on_c, 0, " + std::to_string(t.taste) + ", 72"});
        ereignisse.push_back({t.bis * 480, "Note_off_c, 0, " + std::to_string(t.taste) + ", 0"});
    }
    std::stable_sort(ereignisse.begin(), ereignisse.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string aus = "0, 0, Header, 1, 2, 480\n1, 0, Start_track\n"
                      "1, 0, Time_signature, 4, 2, 24, 8\n1, 0, Key_signature, 0, \"major\"\n"
                      "1, 0, End_track\n2, 0, Start_track\n";
    for (const auto& [zeit, text] : ereignisse)
        aus += "2, " + std::to_string(zeit) + ", " + text + "\n";
    return aus + "2, " + std::to_string(ereignisse.back().first) +
           ", End_track\n0, 0, End_of_file\n";
}

TEST_F(MidiPartitur, GehalteneNoteUnterBewegtenWirdZweiteStimme) {
    struct Fall {
        std::vector<Ton> toene;
        const char* erste;
        const char* zweite;
    };
    const Fall faelle[] = {
        // Bar 1: a whole c1 under the quarters e1 f1 g1 a1; bar 2: two half-note chords.
        {{{60, 0, 4},
          {64, 0, 1},
          {65, 1, 2},
          {67, 2, 3},
          {69, 3, 4},
          {60, 4, 6},
          {64, 4, 6},
          {62, 6, 8},
          {65, 6, 8}},
         "c1 | c2 e2 d2 f2 |",
         "e4 f4 g4 a4 |"},
        // A c1 held over the bar line stays one tied note of the first voice.
        {{{60, 0, 6}, {64, 0, 1}, {65, 1, 2}, {67, 2, 3}, {69, 3, 4}},
         "c1~ | c2) r2 |",
         "e4 f4 g4 a4 |"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erste);
        const std::string mid = csv("gehalten", EinKanal(f.toene));
        KVD d(&ui);
        ui.meldungen.clear();
        Lade_MIDI(d, &ui, mid);
        EXPECT_TRUE(ui.meldungen.empty());
        ASSERT_EQ(d.HoleStimmenAnzahl(0), 2);
        EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), f.erste);
        EXPECT_EQ(Takte(*d.HoleNoten(0, 1)), f.zweite);
        EXPECT_EQ(d.HoleStimme(0, 1)->name(), d.HoleStimme(0, 0)->name() + " 2");
        EXPECT_EQ(d.HoleStimme(0, 1)->midiChannel(), d.HoleStimme(0, 0)->midiChannel());
        // The split-off voice shares the staff of its source.
        EXPECT_EQ(d.HoleStimme(0, 1)->system(), d.HoleStimme(0, 0)->system());
        EXPECT_EQ(d.HoleStimme(0, 1)->subSystem(), d.HoleStimme(0, 0)->subSystem());
        EXPECT_EQ(d.EffektiveSysteme(0).systemCount(), 1);
        EXPECT_EQ(d.EffektiveSysteme(0).staffCount(0), 1);
        setze(mid);
    }
}

// A note held longer than a whole, split because another note starts later, goes on
// where its whole ends: tied, without a silence inside it.
TEST_F(MidiPartitur, LangeNoteWirdOhneLueckeGeteilt) {
    const std::string mid = csv("lang", EinKanal({{60, 0, 8}, {64, 6, 8}}));
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_GE(d.HoleStimmenAnzahl(0), 1);
    EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), "c1~ | c1) |");
    setze(mid);
}

TEST_F(MidiPartitur, BlockakkordeBleibenEineStimme) {
    const std::string mid =
        csv("block",
            EinKanal({{60, 0, 2}, {64, 0, 2}, {67, 0, 2}, {62, 2, 4}, {65, 2, 4}, {69, 2, 4}}));
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), "c2 e2 g2 d2 f2 a2 |");
    setze(mid);
}

TEST_F(MidiPartitur, KlavierMitBeidenHaendenAufEinemKanal) {
    // Right hand c2 e2 g2 c3 in quarters, left hand C and G half notes, one channel.
    std::string spur = "2, 0, Start_track\n2, 0, Title_t, \"Klavier\"\n";
    const int rechts[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const std::string t = std::to_string(i * 480), ende = std::to_string(i * 480 + 480);
        const std::string links = i < 2 ? "36" : "43";
        if (i % 2 == 0) spur += "2, " + t + ", Note_on_c, 0, " + links + ", 72\n";
        spur += "2, " + t + ", Note_on_c, 0, " + std::to_string(rechts[i]) + ", 72\n";
        spur += "2, " + ende + ", Note_off_c, 0, " + std::to_string(rechts[i]) + ", 0\n";
        if (i % 2 == 1) spur += "2, " + ende + ", Note_off_c, 0, " + links + ", 0\n";
    }
    const std::string mid =
        csv("klavier", "0, 0, Header, 1, 2, 480\n1, 0, Start_track\n"
                       "1, 0, Time_signature, 4, 2, 24, 8\n1, 0, Key_signature, 0, \"major\"\n"
                       "1, 0, End_track\n" +
                           spur + "2, 1920, End_track\n0, 0, End_of_file\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 2);
    EXPECT_EQ(d.HoleStimme(0, 0)->system(), 1);
    EXPECT_EQ(d.HoleStimme(0, 0)->subSystem(), 1);
    EXPECT_EQ(d.HoleStimme(0, 1)->system(), 1);
    EXPECT_EQ(d.HoleStimme(0, 1)->subSystem(), 2);
    EXPECT_EQ(d.EffektiveSysteme(0).systemCount(), 1);
    EXPECT_EQ(d.EffektiveSysteme(0).staffCount(0), 2);
    EXPECT_EQ((*d.HoleNoten(0, 0))[0].clefType(), 0u);
    EXPECT_EQ((*d.HoleNoten(0, 1))[0].clefType(), 6u);
    EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), "c4 e4 g4 c4 |");
    EXPECT_EQ(Takte(*d.HoleNoten(0, 1)), "c2 g2 |");
    setze(mid);
}

// abc2midi writes each note a tick late and releases it a tick early; a player is
// early, late, and holds notes short or a little long. Each comes in as one voice
// of the written values, with no rest between notes that follow each other.
TEST_F(MidiPartitur, LeichtVersetzteNotenBleibenEineStimme) {
    struct Fall {
        std::string quelle; // an ABC tune, or the note track of a csvmidi file
        std::string takte;
    };
    // c d e f in quarters, g a half notes, then a whole c a tick late.
    const int an[] = {0, 470, 965, 1445, 1920, 2900, 3841};
    const int aus[] = {400, 930, 1460, 1880, 2880, 3800, 5759};
    const int taste[] = {60, 62, 64, 65, 67, 69, 72};
    std::vector<std::pair<int, std::string>> ereignisse;
    for (int i = 0; i < 7; ++i) {
        ereignisse.push_back({an[i], "Note_on_c, 0, " + std::to_string(taste[i]) + ", 80"});
        ereignisse.push_back({aus[i], "Note_off_c, 0, " + std::to_string(taste[i]) + ", 0"});
    }
    std::stable_sort(ereignisse.begin(), ereignisse.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string gespielt;
    for (const auto& [zeit, text] : ereignisse)
        gespielt += "2, " + std::to_string(zeit) + ", " + text + "\n";
    const std::vector<Fall> faelle = {
        {"M:3/4\nL:1/8\nK:C\n(3cde f2 g2 | a4 g2 | (3fed c4 |]\n",
         "c12 d12 e12 f4 g4 | a2 g4 | f12 e12 d12 c2 |"},
        {"M:4/4\nL:1/8\nK:D\nd5 e f2 | a2 f2 d4 |]\n", "d2~ d8) e8 fis4 | a4 fis4 d2 |"},
        {gespielt, "c4 d4 e4 f4 | g2 a2 | c1 |"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.takte);
        const std::string mid =
            f.quelle.rfind("M:", 0) == 0
                ? abc("versetzt", "X:1\nT:Versetzt\n" + f.quelle)
                : csv("versetzt", "0, 0, Header, 1, 2, 480\n1, 0, Start_track\n"
                                  "1, 0, Time_signature, 4, 2, 24, 8\n1, 0, End_track\n"
                                  "2, 0, Start_track\n" +
                                      f.quelle + "2, 5760, End_track\n0, 0, End_of_file\n");
        KVD d(&ui);
        ui.meldungen.clear();
        Lade_MIDI(d, &ui, mid);
        EXPECT_TRUE(ui.meldungen.empty());
        ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
        EXPECT_EQ(Takte(*d.HoleNoten(0, 0)), f.takte);
        setze(mid);
    }
}

// 100 ticks a quarter hold no triplet: the file rounds each onset to its nearest tick
// (and releases each note a little early).
// Every note keeps its place over 40 bars, as the offsets are read in exact time.
TEST_F(MidiPartitur, TriolenBeiGroberAufloesungOhneVerschiebung) {
    constexpr int Noten = 40 * 12;
    std::string spur = "2, 0, Start_track\n";
    const auto tick = [](int k) { return std::to_string((k * 100 + 1) / 3); };
    for (int k = 0; k < Noten; ++k) {
        const std::string taste = std::to_string(60 + 2 * (k % 3));
        spur += "2, " + tick(k) + ", Note_on_c, 0, " + taste + ", 72\n";
        spur +=
            "2, " + std::to_string((k * 100 + 1) / 3 + 30) + ", Note_off_c, 0, " + taste + ", 0\n";
    }
    const std::string mid =
        csv("triolen", "0, 0, Header, 1, 2, 100\n1, 0, Start_track\n"
                       "1, 0, Time_signature, 4, 2, 24, 8\n1, 0, Key_signature, 0, \"major\"\n"
                       "1, 0, End_track\n" +
                           spur + "2, " + tick(Noten) + ", End_track\n0, 0, End_of_file\n");
    KVD d(&ui);
    Lade_MIDI(d, &ui, mid);
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 1);
    const std::vector<NOTE>& n = *d.HoleNoten(0, 0);
    const StimmenPlan plan = PlaneStimme(n);
    int k = 0, striche = 0;
    for (std::size_t i = 4; i < n.size(); ++i) {
        if (n[i].kind() == ArtTaktstrich) {
            ++striche;
            EXPECT_EQ(plan.beginn[i], striche * ZeitProGanze) << i;
            continue;
        }
        ASSERT_TRUE(n[i].istTon()) << i << ": " << Takte(n);
        EXPECT_EQ(n[i].duration(), 12u) << i;
        EXPECT_EQ(plan.beginn[i], k * (ZeitProGanze / 12)) << i;
        ++k;
    }
    EXPECT_EQ(k, Noten);
    EXPECT_EQ(striche, 40);
    setze(mid);
}

TEST_F(MidiPartitur, ExportUndImportMitAuftaktBogenUndZweiStimmen) {
    KVD quelle(&ui);
    quelle.NeuerSatz(&ui, 0);
    const auto gebunden = [](NOTE n, unsigned slur) {
        n.setSlur(slur);
        return n;
    };
    const std::vector<std::vector<NOTE>> stimmen = {
        {NeueNote(ArtG, 0, 7, 4), NeuerTaktstrich(0, 1, 4), gebunden(NeueNote(ArtC, 0, 8, 2), 0),
         NeuerTaktstrich(0, 3, 4), gebunden(NeueNote(ArtC, 0, 8, 4), 2),
         NeueNote(ArtD, 0, 8, 4, 1, 4), NeueNote(ArtE, 0, 8, 4, 1, 4), NeuerTaktstrich(0, 1, 4)},
        {NeuePause(4), NeuerTaktstrich(0, 1, 4), NeuePause(2), NeuerTaktstrich(0, 3, 4),
         NeueNote(ArtC, 0, 5, 2), NeuerTaktstrich(0, 3, 4)},
    };
    for (std::size_t v = 0; v < stimmen.size(); ++v) {
        quelle.NeueStimme(&ui, 0, static_cast<int>(v));
        auto* n = quelle.HoleNoten(0, static_cast<int>(v));
        (*n)[3] = NeuerTakt(3, 4);
        n->insert(n->end(), stimmen[v].begin(), stimmen[v].end());
        quelle.HoleStimme(0, static_cast<int>(v))->setMidiChannel(static_cast<uint8_t>(v));
    }
    (*quelle.HoleNoten(0, 1))[0] = NeuerSchluessel(6);
    (*quelle.HoleNoten(0, 0))[6].setDots(1); // c2. tied over the bar line
    (*quelle.HoleNoten(0, 1))[6].setDots(1); // r2.
    (*quelle.HoleNoten(0, 1))[8].setDots(1); // C2.
    AUSGABE a;
    a.document = &quelle;
    a.window = &ui;
    a.fileName = pfad("rund.mid");
    ASSERT_EQ(MidiExportAuswahl(&a, {{0, {0, 1}}}, nullptr), 1);
    // One sound for the tied c, the pickup's meter first.
    const std::string csvText = test::MidiCsv(a.fileName);
    EXPECT_EQ(test::CsvEreignisse(csvText, {"Note_on_c"}).size(), 5u);
    EXPECT_EQ(test::CsvEreignisse(csvText, {"Time_signature"}).front(),
              "0, Time_signature, 1, 2, 24, 8");

    KVD d(&ui);
    Lade_MIDI(d, &ui, a.fileName);
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(d.HoleStimmenAnzahl(0), 2);
    for (int v = 0; v < 2; ++v) {
        const auto& hin = *quelle.HoleNoten(0, v);
        const auto& her = *d.HoleNoten(0, v);
        EXPECT_EQ(Takte(her), Takte(hin)) << v;
        EXPECT_EQ(her[0].clefType(), hin[0].clefType()) << v;
        EXPECT_EQ(her[3].meterNum(), 3u);
        EXPECT_EQ(d.HoleStimme(0, v)->system(), v + 1);
    }
    setze(a.fileName);
}

} // namespace
} // namespace klav
