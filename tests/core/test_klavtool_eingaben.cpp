// What klavtool refuses to read, and the damaged MIDI files it imports with a
// warning: exit status 1 with the message, and no refusal leaves a file changed.
#include "programmlauf.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "smf_roh.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {
namespace {

namespace fs = std::filesystem;

// Feeds klavtool inputs it has to reject or can read only in part, each in a process of its own.
// The first test crosses four unsuitable inputs with nine commands and expects the same message
// whichever command meets the input, with no output file. The second damages small MIDI files in
// four ways, imports them and loads the saved documents in this process to see what was kept.
// There, status 1 does not mean that nothing was written.
class KlavtoolEingaben : public test::Umgebung {};

TEST_F(KlavtoolEingaben, NurGewoehnlicheDateienBisZurGrenze) {
    const std::string fifo = pfad("rohr");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
    // command that simply opened its input would hang instead of reporting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string null = pfad("null");
    // The device behind the link delivers bytes without end, so it cannot be read to its end. The
    // link also shows that the kind of the target counts, not that of the name given.
    ASSERT_EQ(::symlink("/dev/zero", null.c_str()), 0);
    const std::string ordner = pfad("ordner");
    fs::create_directory(ordner);
    const std::string gross = pfad("gross");
    // truncate sets the length without writing data, so the file takes hardly any space where the
    // file system supports holes. 600M means 600 * 2^20 = 629145600 bytes, the value checked at
    // the end as 600u << 20.
    ASSERT_TRUE(test::Programm("truncate", {"-s", "600M", gross}).Erfolg());
    struct Art {
        std::string pfad;
        std::string meldung;
    };
    const std::vector<Art> arten = {
        {fifo, "klavtool: " + fifo + " ist keine gewöhnliche Datei und wird nicht gelesen.\n"},
        {null, "klavtool: " + null + " ist keine gewöhnliche Datei und wird nicht gelesen.\n"},
        {ordner, "klavtool: " + ordner + " ist keine gewöhnliche Datei und wird nicht gelesen.\n"},
        {gross, "klavtool: " + gross + " ist größer als 512 MB und wird nicht gelesen.\n"},
    };
    const std::string aus = pfad("aus");
    const std::vector<std::string> befehle = {
        "import-midi EIN -o AUS",
        "import-musicxml EIN -o AUS",
        "import-v1 EIN -o AUS",
        "convert EIN AUS",
        "midi EIN -o AUS",
        "musicxml EIN -o AUS",
        "tex EIN -o AUS",
        "dump EIN",
        "list EIN",
    };
    for (const Art& a : arten) {
        // Taken by value because the placeholders are replaced in place; a reference would carry
        // the first input's path over to the next one.
        for (std::string befehl : befehle) {
            befehl.replace(befehl.find("EIN"), 3, a.pfad);
            // dump and list have no AUS, and replace at npos would throw, so the placeholder is
            // looked for first.
            if (befehl.find("AUS") != std::string::npos) befehl.replace(befehl.find("AUS"), 3, aus);
            const test::KlavtoolLauf l = test::Klavtool(befehl);
            EXPECT_EQ(l.status, 1) << befehl;
            EXPECT_EQ(l.fehler, a.meldung) << befehl;
            EXPECT_FALSE(fs::exists(aus)) << befehl;
            // For tex the name with the ending .tex has to be absent as well, not just the bare
            // one.
            EXPECT_FALSE(fs::exists(aus + ".tex")) << befehl;
        }
    }
    // The inputs are as they were.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(fs::read_symlink(null), "/dev/zero");
    EXPECT_TRUE(fs::is_empty(ordner));
    EXPECT_EQ(fs::file_size(gross), 600u << 20);
}

// Damaged MIDI files import what stood before the damage, and say so.
TEST_F(KlavtoolEingaben, BeschaedigteMidiDateienMitWarnung) {
    // csvmidi writes a system exclusive of three bytes between two notes; its length
    // byte then claims more than the track holds.
    std::ofstream(pfad("lied.csv")) << "0, 0, Header, 0, 1, 480\n"
                                       "1, 0, Start_track\n"
                                       "1, 0, Note_on_c, 0, 60, 80\n"
                                       "1, 480, Note_off_c, 0, 60, 0\n"
                                       "1, 480, System_exclusive, 3, 1, 2, 3\n"
                                       "1, 480, Note_on_c, 0, 62, 80\n"
                                       "1, 960, Note_off_c, 0, 62, 0\n"
                                       "1, 960, End_track\n"
                                       "0, 0, End_of_file\n";
    ASSERT_TRUE(test::Programm("csvmidi", {pfad("lied.csv"), pfad("sysex.mid")}).Erfolg());
    std::vector<uint8_t> sysex = test::LiesDatei(pfad("sysex.mid"));
    const uint8_t muster[] = {0xF0, 3, 1, 2, 3};
    auto stelle = std::search(sysex.begin(), sysex.end(), std::begin(muster), std::end(muster));
    ASSERT_NE(stelle, sysex.end());
    // The length after 0xF0 grows from 3 to 127, far beyond the few events left in the track. 0x7F
    // has its top bit clear, so it is still a complete one-byte number and only the event's extent
    // is wrong.
    stelle[1] = 0x7F;
    test::SchreibeDatei(pfad("sysex.mid"), sysex);

    // What csvmidi cannot write: a length of 2^28 bytes, a delta time without end,
    // data bytes without a status.
    test::RohSpur riesig, offen, ohneStatus;
    // Each byte of a variable-length number carries seven bits, and a set top bit announces
    // another byte. 81 80 80 80 00 is therefore 1 * 2^28, five bytes long, while the MIDI file
    // format allows four; the fourth still announces more.
    riesig.an(0, 0, 60).aus(480, 0, 60).ev(0, {0xF0, 0x81, 0x80, 0x80, 0x80, 0x00});
    offen.an(0, 0, 60).aus(480, 0, 60);
    // The same limit is reached in a delta time: four bytes of 0xFF each announce another, so the
    // 0x01 comes too late to end the number.
    offen.b.insert(offen.b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    // Data bytes may omit the status only when an earlier event has set one. These open the track,
    // so nothing can be read and no voice is expected.
    ohneStatus.ev(0, {60, 80}).ev(480, {60, 0});
    test::SchreibeDatei(pfad("riesig.mid"), test::RohSmf(0, 480, {riesig}));
    test::SchreibeDatei(pfad("offen.mid"), test::RohSmf(0, 480, {offen}));
    test::SchreibeDatei(pfad("ohne.mid"), test::RohSmf(0, 480, {ohneStatus}));

    struct Fall {
        std::string datei;
        std::string grund;
        int stimmen;
    };
    const std::vector<Fall> faelle = {
        {"sysex", "In Spur 1 reicht ein Ereignis über das Ende der Spur hinaus", 1},
        {"riesig", "In Spur 1 endet eine Zahl variabler Länge nicht", 1},
        {"offen", "In Spur 1 endet eine Zahl variabler Länge nicht", 1},
        {"ohne", "In Spur 1 stehen Datenbytes ohne Statusbyte", 0},
    };
    for (const Fall& f : faelle) {
        const std::string aus = pfad(f.datei + ".KVD");
        const test::KlavtoolLauf l =
            test::Klavtool("import-midi " + pfad(f.datei + ".mid") + " -o " + aus);
        // The status is 1 although a document has been saved; a caller cannot conclude from it
        // that the target is absent.
        EXPECT_EQ(l.status, 1) << f.datei;
        EXPECT_EQ(l.fehler, "klavtool: Die MIDI-Datei ist beschädigt: " + f.grund +
                                ". Geladen wurde, was davor stand.\n")
            << f.datei;
        // What was read is saved: the quarter before the damage.
        KVD dok(&ui);
        ASSERT_TRUE(Lade_KVD2(dok, &ui, aus)) << f.datei;
        ASSERT_EQ(dok.HoleSatzAnzahl(), 1) << f.datei;
        ASSERT_EQ(dok.HoleStimmenAnzahl(0), f.stimmen) << f.datei;
        // Without a voice there are no notes to fetch, and the case ends with the voice count.
        if (f.stimmen == 0) continue;
        int toene = 0;
        for (const NOTE& n : *dok.HoleNoten(0, 0))
            toene += n.istTon();
        // Exactly one tone also proves that reading stopped at the damage: in sysex, the note with
        // key 62 comes after it and must not appear.
        EXPECT_EQ(toene, 1) << f.datei;
        // The imported key 60 has to stand at index 4, so four other entries come before it in the
        // voice.
        EXPECT_EQ((*dok.HoleNoten(0, 0))[4].kind(), ArtC) << f.datei;
    }
}

} // namespace
} // namespace klav
