// klavtool as a user runs it: a real process on real files.
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/texte.h"
#include "common/textids.h"
#include "kindprozess.h"
#include "programmlauf.h"
#include "testumgebung.h"
#include "unabhaengiger_schreiber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>

namespace klav {
namespace {

using Lauf = test::KlavtoolLauf;

// Runs klavtool as a child process on files below the fixture's directories and judges it by exit
// status, by its text on both output streams and by what lies on disk afterwards. Documents come
// from test::Schreibe(test::Beispiel()); profiles are prepared in this process, through the Ini
// functions or as raw bytes, before a command starts. Where a file must stay unchanged, its bytes
// are known before the run and compared after it. starte uses the default environment; a test that
// needs another one calls test::Klavtool directly.
class Klavtool : public test::Umgebung {
  protected:
    static Lauf starte(const std::string& argumente) { return test::Klavtool(argumente); }
};

// Showing a document reads no settings and changes none: the profile stays byte for
// byte, and no profile is needed at all.
TEST_F(Klavtool, DumpUndListeLassenDasProfilUnberuehrt) {
    test::SchreibeDatei(pfad("b.kvd"), test::Schreibe(test::Beispiel()));
    RECALL r;
    // The recall entry names a different file from the one shown below, so a dump or list that
    // recorded b.kvd would appear as a second entry or as a changed entry 0.
    SetzeRecallName(r, pfad("anderes.kvd"));
    ASSERT_EQ(SchreibeIniRecall(&ui, r), 1);
    const std::string profil = profilVerzeichnis() + "/" + IniDateiName;
    const auto vorher = test::LiesDatei(profil);
    // An empty snapshot would make the comparisons below worthless, as there would be no profile
    // content to disturb.
    ASSERT_FALSE(vorher.empty());
    for (const char* befehl : {"dump ", "list "}) {
        Lauf l = starte(befehl + pfad("b.kvd"));
        EXPECT_EQ(l.status, 0) << befehl << l.fehler;
        EXPECT_FALSE(l.ausgabe.empty()) << befehl;
        EXPECT_EQ(test::LiesDatei(profil), vorher) << befehl;
    }
    RECALL nachher;
    ASSERT_EQ(HoleIniRecall(&ui, nachher), 1);
    EXPECT_EQ(nachher.gueltigeAnzahl(), 1);
    EXPECT_EQ(nachher.eintrag(0), pfad("anderes.kvd"));
    // Without a home or configuration directory the same output, and no question.
    std::vector<std::string> ohneHeim;
    // rfind with start position 0 tests for a prefix. The "=" belongs to the test, so a variable
    // whose name merely begins with HOME is kept.
    for (const std::string& e : ProgrammUmgebung())
        if (e.rfind("HOME=", 0) != 0 && e.rfind("XDG_CONFIG_HOME=", 0) != 0) ohneHeim.push_back(e);
    for (const char* befehl : {"dump ", "list "}) {
        Lauf mit = starte(befehl + pfad("b.kvd"));
        Lauf ohne = test::Klavtool(befehl + pfad("b.kvd"), ohneHeim);
        EXPECT_EQ(ohne.status, 0) << befehl << ohne.fehler;
        EXPECT_EQ(ohne.ausgabe, mit.ausgabe) << befehl;
        EXPECT_EQ(ohne.fehler, "") << befehl;
    }
}

TEST_F(Klavtool, DumpZeigtJedesFeld) {
    test::SchreibeDatei(pfad("b.kvd"), test::Schreibe(test::Beispiel()));
    Lauf l = starte(pfad("b.kvd").insert(0, "dump "));
    ASSERT_EQ(l.status, 0) << l.fehler;
    EXPECT_EQ(l.fehler, "");
    const char* erwartet[] = {
        "piece title=Sonate in F composer=Anna Musterfrau useDefaultLayout=1 useDefaultChannels=0 "
        "useDefaultSystems=0 useDefaultDynamics=1 movementCount=2 elemskipFixed=1 elemskip=350\n",
        "movement 0 title=Allegro composer= usePieceChannels=1 usePieceSystems=0 "
        "usePieceDynamics=1 "
        "voiceCount=2 noteText=17 verseText=0\n",
        "movement 1 title=Adagio ma non troppo composer= usePieceChannels=1 usePieceSystems=0 "
        "usePieceDynamics=1 voiceCount=3 noteText=none verseText=0\n",
        "voice 0 1 name=Baß transpose=-3 midiChannel=5 waveInstrument=Flöte system=1 subSystem=2 "
        "stemDirection=2 useMovementDynamics=1 noteCount=9\n",
        "entry 0 1 0 kind=8 offsetNum=0 offsetDen=1 clefType=6 clefOctave=-1\n",
        "entry 0 1 1 kind=9 offsetNum=0 offsetDen=1 keyAccidentals=-2 keyMode=1\n",
        "entry 0 1 2 kind=12 offsetNum=0 offsetDen=1 tempoBpm=96 tempoUnit=4\n",
        "entry 0 1 3 kind=10 offsetNum=0 offsetDen=1 meterNum=254 meterDen=254\n",
        "entry 0 1 4 kind=5 offsetNum=0 offsetDen=1 duration=8 accidental=-1 ornament=11 "
        "dynamic=7 slur=0 dots=1 markV=1 octave=7 reserved=0\n",
        "entry 0 1 5 kind=7 offsetNum=3 offsetDen=16 duration=16 accidental=0 ornament=0 "
        "dynamic=5 slur=1 dots=0 markV=0 octave=0 reserved=0\n",
        "entry 0 1 6 kind=11 offsetNum=1 offsetDen=4 barType=5\n",
        "entry 0 1 7 kind=13 offsetNum=0 offsetDen=1 lyricAnchor=2 lyricPlace=1 lyricAlign=1 "
        "wordCount=2 firstWord=300\n",
        "entry 0 1 8 kind=14 offsetNum=0 offsetDen=1 bits=0x12345\n",
        "voice 1 2 name=leer transpose=0 midiChannel=0 waveInstrument= system=0 subSystem=0 "
        "stemDirection=0 useMovementDynamics=0 noteCount=0\n",
    };
    // Each text is searched for in the whole output, so the order of the lines is not checked
    // here. The newline closing each text makes a field added after the last one fail.
    for (const char* zeile : erwartet)
        EXPECT_NE(l.ausgabe.find(zeile), std::string::npos) << zeile;
    // One piece line, two movements, five voices (2 + 3) and nine entries in each of four voices
    // make 44 lines; voice 1 2 has noteCount=0 and adds none. The count catches surplus lines,
    // which the search above lets through.
    EXPECT_EQ(std::count(l.ausgabe.begin(), l.ausgabe.end(), '\n'), 1 + 2 + 5 + 4 * 9);
}

TEST_F(Klavtool, ConvertIstByteGleich) {
    auto bild = test::Schreibe(test::Beispiel());
    test::SchreibeDatei(pfad("ein.kvd"), bild);
    Lauf l = starte("convert " + pfad("ein.kvd") + " " + pfad("aus.kvd"));
    ASSERT_EQ(l.status, 0) << l.fehler;
    // The result is compared with the image in memory, so a field lost or normalised between
    // reading and writing shows up as a differing byte.
    EXPECT_EQ(test::LiesDatei(pfad("aus.kvd")), bild);
}

TEST_F(Klavtool, FehlerGehenNachStderrMitStatus1) {
    Lauf l = starte("dump " + pfad("fehlt.kvd"));
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "klavtool: " + pfad("fehlt.kvd") + " nicht gefunden!\n");
    test::SchreibeDatei(pfad("kaputt.kvd"), {'K', 'V', 'D'});
    l = starte("convert " + pfad("kaputt.kvd") + " " + pfad("aus.kvd"));
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "klavtool: Dateikennung oder Versionsnummer stimmen nicht!\n");
    // The stream is good only if the file could be opened, so this shows that the failed convert
    // left no target behind, not even an empty one.
    EXPECT_FALSE(std::ifstream(pfad("aus.kvd")).good());
    // A call without any command has its own status, 2, which tells wrong usage apart from a
    // command that failed.
    EXPECT_EQ(starte("").status, 2);
}

// A profile that cannot be used stops every command that reads it: one message
// (the damaged file named, a locked one as before), status 1, and no file written
// or changed, the profile least of all.
TEST_F(Klavtool, UnbrauchbaresProfilHaeltJedenBefehlAuf) {
    test::SchreibeDatei(pfad("b.kvd"), test::Schreibe(test::Beispiel()));
    // An existing target for apply: its three bytes show whether a stopped command wrote over it.
    test::SchreibeDatei(pfad("c.kvd"), {'a', 'l', 't'});
    const std::string ini = profilVerzeichnis() + "/" + IniDateiName;
    const std::vector<std::string> befehle = {
        "midi " + pfad("b.kvd") + " -o " + pfad("b.mid"),
        "tex " + pfad("b.kvd") + " -o " + pfad("b"),
        "convert " + pfad("b.kvd") + " " + pfad("neu.kvd"),
        "apply " + pfad("b.kvd") + " -o " + pfad("c.kvd") + " --octave 1",
        "musicxml " + pfad("b.kvd") + " -o " + pfad("b.musicxml")};
    // The profile is read only around the runs: closing any descriptor of the file
    // would end this process's lock on it.
    auto pruefe = [&](const std::string& meldung) {
        for (const std::string& befehl : befehle) {
            Lauf l = starte(befehl);
            EXPECT_EQ(l.status, 1) << befehl;
            EXPECT_EQ(l.fehler, "klavtool: " + meldung + "\n") << befehl;
            // A new file such as b.mid or neu.kvd would lengthen this list. An overwritten c.kvd
            // would not, so its content is compared after the loop.
            EXPECT_EQ(test::Dateien(basis), (std::vector<std::string>{"b.kvd", "c.kvd"})) << befehl;
            // A KLAV.INI.defekt set aside during the run would fail here, although the message for
            // the damaged profile speaks of it.
            EXPECT_EQ(test::Dateien(profilVerzeichnis()), std::vector<std::string>{IniDateiName});
        }
        EXPECT_EQ(test::LiesDatei(pfad("c.kvd")), (std::vector<uint8_t>{'a', 'l', 't'}));
    };
    const std::vector<uint8_t> muell(4096, 'x');
    test::SchreibeDatei(ini, muell);
    pruefe("Die Ini-Datei " + ini +
           " ist beschädigt und kann nicht gelesen werden. Wollen Sie mit einem neuen Profil "
           "beginnen? Die beschädigte Datei bleibt dann als KLAV.INI.defekt im selben "
           "Verzeichnis erhalten.");
    EXPECT_EQ(test::LiesDatei(ini), muell);

    // The unreadable file has to go first so that the Ini function starts a fresh profile. The
    // bytes of that profile are taken before the lock is set and compared only once it is
    // released.
    std::filesystem::remove(ini);
    ASSERT_EQ(SchreibeIniSichern(&ui, SICHERN::Standard()), 1);
    const auto gesund = test::LiesDatei(ini);
    sqlite3* anderes = nullptr;
    ASSERT_EQ(sqlite3_open(ini.c_str(), &anderes), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, while a plain BEGIN would wait for the first access.
    // The connection stays open during pruefe so that each command meets the locked file; ROLLBACK
    // then ends the transaction without a change.
    ASSERT_EQ(sqlite3_exec(anderes, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    pruefe(Text(txt::IniOeffnen));
    sqlite3_exec(anderes, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(anderes);
    EXPECT_EQ(test::LiesDatei(ini), gesund);
}

// Truncated files through the real program: a message and status 1, or (cut inside
// the optional trailer) a clean partial load with status 0.
TEST_F(Klavtool, AbgeschnitteneDateien) {
    auto bild = test::Schreibe(test::Beispiel());
    // The trailer takes 4 + 18 + 4 + 1 + 4 + 4 + 1 + 8 = 44 bytes. The sum must follow when the
    // trailer that test::Schreibe produces changes, or the boundary between the two branches below
    // shifts.
    std::size_t ohneAnhang = bild.size() - (4 + 18 + 4 + 1 + 4 + 4 + 1 + 8);
    // Steps of 331 (0, 331, 662 and so on) sample the cuts, as each one costs a process. The full
    // length is excluded, so each file really is truncated.
    for (std::size_t laenge = 0; laenge < bild.size(); laenge += 331) {
        // The braces build the vector from a pair of iterators, giving the first laenge bytes;
        // length 0 makes an empty file.
        test::SchreibeDatei(pfad("t.kvd"), {bild.begin(), bild.begin() + laenge});
        Lauf l = starte("dump " + pfad("t.kvd"));
        if (laenge < ohneAnhang) {
            EXPECT_EQ(l.status, 1) << laenge;
            EXPECT_NE(l.fehler.find("klavtool: "), std::string::npos) << laenge;
        } else {
            EXPECT_LE(l.status, 1) << laenge;
        }
        // The piece line is expected after a failed load too, even for the empty file. rfind from
        // position 0 ties it to the very start of the output.
        EXPECT_EQ(l.ausgabe.rfind("piece ", 0), 0u) << laenge;
    }
}

} // namespace
} // namespace klav
