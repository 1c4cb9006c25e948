// klavtool's start: the console commands load neither the GUI nor the sound libraries;
// "play" and "render" run in the programs beside it, which do.
#include "common/texte.h"
#include "common/textids.h"
#include "programmlauf.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace klav {
namespace {

class KlavtoolStart : public test::Umgebung {};

const std::string Verzeichnis = std::filesystem::path(KLAVTOOL_PFAD).parent_path().string();

// The shared libraries the dynamic loader would load for a program, one line each.
std::string bibliotheken(const std::string& programm) {
    std::vector<std::string> umgebung = ProgrammUmgebung();
    SetzeVariable(umgebung, "LD_TRACE_LOADED_OBJECTS=1");
    const ProzessErgebnis e = test::Programm(programm, {}, AusgabeArt::Getrennt, {}, umgebung);
    EXPECT_TRUE(e.Erfolg()) << programm << e.fehlerausgabe;
    return e.ausgabe;
}

TEST_F(KlavtoolStart, NurDieHilfsprogrammeLadenKlangUndOberflaeche) {
    struct Fall {
        std::string programm;
        bool klang, oberflaeche;
    };
    std::vector<Fall> faelle = {{KLAVTOOL_PFAD, false, false},
                                {Verzeichnis + "/klavtool-play", true, false}};
#if defined(KLAV_MIT_RENDER) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    // The checking builds link the painter without dropping unneeded libraries; the start
    // that counts is the shipped build's.
    faelle.push_back({Verzeichnis + "/klavtool-render", false, true});
#endif
    for (const Fall& f : faelle) {
        const std::string liste = bibliotheken(f.programm);
        ASSERT_NE(liste.find("libc.so"), std::string::npos) << f.programm << liste;
        for (const char* b : {"libfluidsynth", "libasound", "libpulse"})
            EXPECT_EQ(liste.find(b) != std::string::npos, f.klang) << f.programm << " " << b;
        for (const char* b : {"libQt6Gui", "libQt6Core", "libQt6DBus"})
            EXPECT_EQ(liste.find(b) != std::string::npos, f.oberflaeche) << f.programm << " " << b;
    }
}

// Handed over, the helper's own answer is klavtool's: its usage text and exit status.
TEST_F(KlavtoolStart, HilfsprogrammAntwortetAlsKlavtool) {
    test::KlavtoolLauf l = test::Klavtool("play");
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(l.fehler, "Aufruf: klavtool play DATEI.KVD [--movement S] [-o AUS.wav]\n");
    l = test::Klavtool("play " + pfad("fehlt.KVD"));
    EXPECT_EQ(l.status, 1);
    EXPECT_NE(l.fehler.find("klavtool: "), std::string::npos) << l.fehler;
}

// A klavtool without the programs beside it says which one is missing.
TEST_F(KlavtoolStart, FehlendesHilfsprogrammWirdGemeldet) {
    const std::string allein = pfad("allein");
    std::filesystem::create_directories(allein);
    std::filesystem::copy_file(KLAVTOOL_PFAD, allein + "/klavtool");
    std::vector<std::string> befehle = {"play"};
#ifdef KLAV_MIT_RENDER
    befehle.push_back("render");
#endif
    for (const std::string& b : befehle) {
        const ProzessErgebnis e =
            test::Programm(allein + "/klavtool", {b, pfad("x.KVD"), "-o", pfad("x.out")});
        EXPECT_EQ(e.art, ProzessErgebnis::Beendet) << b;
        EXPECT_EQ(e.status, 1) << b;
        EXPECT_EQ(e.fehlerausgabe,
                  "klavtool: " + TextMit(txt::HilfsprogrammFehlt, allein + "/klavtool-" + b) + "\n")
            << b;
        EXPECT_FALSE(std::filesystem::exists(pfad("x.out"))) << b;
    }
}

} // namespace
} // namespace klav
