// The typesetting chain on the process layer: the programs of the MUSICTEX record, their
// arguments and environment, and the chain's failures, with small stand-in programs.
#include "common/prozess.h"
#include "common/system.h"
#include "common/verzeichnisse.h"
#include "testumgebung.h"
#include "typeset/programme.h"
#include "typeset/texkette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace klav {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Builds one program record by hand. The cases below depend on the preset index: with 0 and 2 the
// call is expected to run plain "latex" whatever path the record holds, with 255 the record's own
// path is used as it stands.
PROG_PAR Satz(uint16_t preset, const std::string& programm, const std::string& parameter) {
    PROG_PAR p;
    p.setPresetIndex(preset);
    p.setProgramPath(programm);
    p.setProgramParameters(parameter);
    return p;
}

// The piece lies in a directory with a blank in its name, so a path that is split or left unquoted
// anywhere in the chain makes these tests fail.
class TexKette : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        v.setPfad(VERZEICHNISSE::TexSystem, "/opt/tex");
        fs::create_directory(pfad("mit blank"));
        basis = pfad("mit blank") + "/stueck";
        std::ofstream(basis + ".tex") << "\\bye\n";
    }
    // A stand-in for LaTeX that records how it was started.
    std::string ersatz(const std::string& rest) {
        const std::string p = pfad("ersatz-latex");
        // It runs in a directory of its own that is gone afterwards: it records beside it.
        std::ofstream(p)
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > ../aufruf.txt\nenv > ../umgebung.txt\n"
            << rest << "\n";
        // Without the execute bit the chain could not start the script. The rest given by the test
        // runs last, so arguments and environment are on disk before the script fails or sleeps.
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    std::string lies(const std::string& name) {
        std::ifstream f(pfad("mit blank") + "/" + name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
    std::string basis;
};

TEST_F(TexKette, ProgrammeAusDemMusictexSatz) {
    const Args texLive{"-halt-on-error", "-interaction=nonstopmode", "-no-shell-escape", "a b.tex"};
    struct Fall {
        PROG_PAR satz;
        std::string programm;
        Args argumente;
    };
    // Third case: the record's own -interaction replaces the chain's nonstopmode, and the file is
    // appended because no %1 names its place. Fourth case: the quoted "a b" stays one argument,
    // -shell-escape is dropped, %1 becomes the file and %2 the TeX directory /opt/tex.
    const Fall faelle[] = {
        {m.programm(MUSICTEX::LaTeX), "latex", texLive},
        // The emTeX set names a program of another system: the TeX Live set stands in.
        {Satz(0, "C:\\EMTEX\\BIN\\TEX386.EXE", "/ms16000 &latex"), "latex", texLive},
        {Satz(2, "/usr/bin/latex", "-interaction=batchmode"),
         "latex",
         {"-halt-on-error", "-no-shell-escape", "-interaction=batchmode", "a b.tex"}},
        {Satz(255, "/opt/eigen/latex", "-fmt \"a b\" -shell-escape %1 --x=%2"),
         "/opt/eigen/latex",
         {"-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", "-fmt", "a b",
          "a b.tex", "--x=/opt/tex"}},
    };
    // The first case copied the standard record out of m before this loop starts to overwrite it.
    for (const Fall& f : faelle) {
        m.setProgramm(MUSICTEX::LaTeX, f.satz);
        TexAufruf a = LatexAufruf(m, v, "a b.tex");
        EXPECT_EQ(a.programm, f.programm) << f.satz.programPath();
        EXPECT_EQ(a.argumente, f.argumente) << f.satz.programPath();
    }
    TexAufruf flx = MusixflxAufruf(m, v, "-x y");
    EXPECT_EQ(flx.programm, "musixflx");
    // A job name with a dash and a blank has to arrive as one argument.
    EXPECT_EQ(flx.argumente, Args{"-x y"});
    m.setProgramm(MUSICTEX::MusiXflx, Satz(255, "/opt/flx", "-d %1"));
    EXPECT_EQ(MusixflxAufruf(m, v, "s").argumente, (Args{"-d", "s"}));
}

TEST_F(TexKette, UmgebungDerGestartetenTeXProgramme) {
    // The library directory is remembered per process: this profile's (none) holds.
    SetzeDllVerzeichnis(&ui);
    ::setenv("LD_LIBRARY_PATH", "/a::/b", 1);
    ::setenv("KLAV_GEERBT", "1", 1);
    // The empty entry in "/a::/b" would mean the current directory to the dynamic loader, so it
    // has to go: /l in front gives /l:/a:/b.
    v.setPfad(VERZEICHNISSE::Bibliothek, "/l");
    const std::vector<std::string> u = TexProgrammUmgebung(v);
    // Exactly once: with a second entry of the same text it would no longer be clear that the list
    // was built without duplicates.
    auto hat = [&](const std::string& e) { return std::count(u.begin(), u.end(), e) == 1; };
    for (const char* e : {"openin_any=p", "openout_any=p", "shell_escape=f", "KLAV_GEERBT=1",
                          "LD_LIBRARY_PATH=/l:/a:/b"})
        EXPECT_TRUE(hat(e)) << e;
    EXPECT_TRUE(hat(TexUmgebung(v)[0])); // PATH with the TeX programs first
    EXPECT_TRUE(hat(TexUmgebung(v)[1]));
}

TEST_F(TexKette, LaTeXAusDemSatzImVerzeichnisDerDatei) {
    m.setProgramm(MUSICTEX::LaTeX,
                  Satz(255, ersatz("pwd -P > ../ort.txt; echo kaputt; exit 3"), "-fmt \"a b\" %1"));
    TexKettenErgebnis e = SetzeTexDatei(basis, "", v, m);
    EXPECT_FALSE(e.erfolg);
    EXPECT_FALSE(e.abgebrochen);
    // The output holds no TeX error line starting with "!", so the message is the program's file
    // name and its raw output.
    EXPECT_EQ(e.fehler, "ersatz-latex: kaputt\n");
    EXPECT_EQ(lies("aufruf.txt"), "-interaction=nonstopmode\n-halt-on-error\n-no-shell-escape\n"
                                  "-fmt\na b\nstueck.tex\n");
    const std::string ort = lies("ort.txt");
    // pwd -P resolves symbolic links, hence the canonical path here. The run's own directory is
    // made beside the piece and must be gone afterwards; the substr cuts off the newline of pwd.
    EXPECT_EQ(ort.rfind(fs::canonical(pfad("mit blank")).string() + "/.kvsatz-", 0), 0u) << ort;
    EXPECT_FALSE(fs::exists(ort.substr(0, ort.size() - 1)));
    const std::string umgebung = lies("umgebung.txt");
    EXPECT_NE(umgebung.find("\nopenout_any=p\n"), std::string::npos) << umgebung;
    EXPECT_NE(umgebung.find("\nTEXINPUTS=.:"), std::string::npos) << umgebung;
}

TEST_F(TexKette, ProgrammFehltOderWirdAbgebrochen) {
    m.setProgramm(MUSICTEX::LaTeX, Satz(255, pfad("nichtda"), ""));
    TexKettenErgebnis e = SetzeTexDatei(basis, "", v, m);
    EXPECT_FALSE(e.erfolg);
    EXPECT_EQ(e.fehler, "nichtda: Programm kann nicht ausgeführt werden!");

    // exec puts sleep in the shell's place, so the abort reaches the sleeping process itself and
    // no child outlives the script.
    m.setProgramm(MUSICTEX::LaTeX, Satz(255, ersatz("exec sleep 60"), ""));
    std::atomic<bool> abbrechen{false};
    std::thread spaeter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        abbrechen = true;
    });
    // The flag is set from the other thread after 50 ms, while this call is still waiting. An
    // abort is reported apart from a failure, through abgebrochen.
    e = SetzeTexDatei(basis, "", v, m, &abbrechen);
    spaeter.join();
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_FALSE(e.erfolg);
}

// A TeX file edited by hand, run as the chain runs LaTeX (its program, arguments and
// environment): it reads nothing outside the TeX trees, writes nothing outside its
// directory and starts no program.
TEST_F(TexKette, LaTeXLiestUndSchreibtNurImBaum) {
    const std::string dir = pfad("mit blank");
    // The read comes first and the forbidden \openout last, because the refused write ends the
    // run. A refused \openin looks to TeX like a missing file, so \ifeof is true and NICHTGELESEN
    // reaches the log.
    std::ofstream(dir + "/frech.tex")
        << "\\documentclass{article}\\newread\\r\\begin{document}\n"
           "\\openin\\r=/etc/passwd\n"
           "\\ifeof\\r\\typeout{NICHTGELESEN}\\else\\typeout{GELESEN}\\fi\n"
           "\\immediate\\write18{touch "
        << dir << "/gemacht}\n"
        << "\\immediate\\openout5=" << pfad("ausserhalb.txt")
        << "\n\\immediate\\write5{x}\\immediate\\closeout5\nx\n\\end{document}\n";
    // Standard directories instead of v, which points to /opt/tex: this test needs the real LaTeX.
    const TexAufruf latex = LatexAufruf(m, VERZEICHNISSE::Standard(), "frech.tex");
    ProzessAuftrag a;
    a.programm = latex.programm;
    a.argumente = latex.argumente;
    a.umgebung = TexProgrammUmgebung(VERZEICHNISSE::Standard());
    a.verzeichnis = dir;
    a.ausgabe = AusgabeArt::Verwerfen;
    const ProzessErgebnis e = FuehreAus(a);
    // Only a normal end is asked for, not status 0, since the refused write is an error. The
    // output is discarded; the log is the evidence.
    ASSERT_EQ(e.art, ProzessErgebnis::Beendet);
    const std::string log = lies("frech.log");
    EXPECT_NE(log.find("NICHTGELESEN"), std::string::npos) << log;
    EXPECT_NE(log.find("I can't write on file"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir + "/gemacht"));
    EXPECT_FALSE(fs::exists(pfad("ausserhalb.txt")));
}

} // namespace
} // namespace klav
