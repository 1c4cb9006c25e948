// Starting the program of a record: argument vectors and start directories by path mode,
// the environment file, text and graphical sessions with their end notices, and the
// failures of a start, with small scripts as the programs.
#include "common/programmstart.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"
#include "sitzungsaufzeichner.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace klav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Builds a program record by hand, marked as user-defined. The session type defaults to a text
// window, whose output the recorder collects; tests that want a graphical start pass
// SitzungPresentationManager instead.
PROG_PAR Satz(int32_t typ, const std::string& programm, const std::string& parameter,
              int32_t sitzung = txt::SitzungOs2Fenster) {
    PROG_PAR p;
    p.setProgramType(typ);
    p.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    p.setProgramPath(programm);
    p.setProgramParameters(parameter);
    p.setSessionType(sitzung);
    return p;
}

TEST(ProgrammAufruf, ArgumenteUndStartverzeichnis) {
    // One call of BaueProgrammAufruf with its expected result: the record, the extra parameters,
    // the document's path and the path mode go in, the argument vector and start directory come
    // out.
    struct Fall {
        PROG_PAR satz;
        std::string extra, datei;
        int modus;
        Args argumente;
        std::string verzeichnis;
    };
    const std::string stueck = "/home/u/Klavaro/TEX/STUECK";
    // The parameters are split at blanks first and the placeholders filled in afterwards, so a
    // path with a blank stays one argument. Where %1 occurs, the file replaces it, and "%d" is
    // left alone; where it does not, the file is appended. The extra parameters are split too and
    // come last: "%1.dvi" with " +3" gives the .dvi path, then "+3". A file argument that would
    // begin with a dash gets "./" in front, so that no program takes it for an option.
    const Fall faelle[] = {
        // The typesetting steps: the name part only, never cut, in the file's directory.
        {Satz(programm::LaTeX, "/usr/bin/latex", "-interaction=nonstopmode -no-shell-escape"),
         "",
         stueck,
         PfadDateiVerzeichnis,
         {"-interaction=nonstopmode", "-no-shell-escape", "STUECK"},
         "/home/u/Klavaro/TEX"},
        {Satz(programm::MusiXflx, "/usr/bin/musixflx", ""),
         "",
         "/t/ein_sehr_langer_name_von_mehr_als_neununddreissig_zeichen",
         PfadDateiVerzeichnis,
         {"ein_sehr_langer_name_von_mehr_als_neununddreissig_zeichen"},
         "/t"},
        {Satz(programm::MusiXflx, "musixflx", ""), "", "-x", PfadDateiVerzeichnis, {"./-x"}, ""},
        // The viewer and printers: the full path, in the program's own directory.
        {Satz(programm::Ansehen, "/usr/bin/xdvi", "%1.dvi", txt::SitzungPresentationManager),
         " +3",
         stueck,
         PfadProgrammVerzeichnis,
         {stueck + ".dvi", "+3"},
         "/usr/bin"},
        {Satz(programm::Drucker1, "/usr/bin/dvips", "-o !lpr %1.dvi"),
         " -c 2",
         "-a b",
         PfadProgrammVerzeichnis,
         {"-o", "!lpr", "./-a b.dvi", "-c", "2"},
         "/usr/bin"},
        {Satz(programm::Graphik, "/usr/bin/dvipng", "-D 300 -o %1-%d.png %1.dvi"),
         "",
         "/t/s t",
         PfadProgrammVerzeichnis,
         {"-D", "300", "-o", "/t/s t-%d.png", "/t/s t.dvi"},
         "/usr/bin"},
        // "%2" is the TeX directory in every argument; shell escape never reaches LaTeX.
        {Satz(programm::LaTeX, "/opt/tex",
              "-r -ff latex.fmt -pf %2/bin -pi .:%2/tex -pt %2/fonts --shell-escape"),
         "",
         "/d/x",
         PfadDateiVerzeichnis,
         {"-no-shell-escape", "-r", "-ff", "latex.fmt", "-pf", "/T x/bin", "-pi", ".:/T x/tex",
          "-pt", "/T x/fonts", "x"},
         "/d"},
        // The editor is no TeX program: its arguments stand as given.
        {Satz(programm::Editor, "xdg-open", "--shell-escape", txt::SitzungPresentationManager),
         "",
         "/d/x.tex",
         PfadProgrammVerzeichnis,
         {"--shell-escape", "/d/x.tex"},
         ""},
    };
    for (const Fall& f : faelle) {
        // The last argument is what %2 stands for. Its blank shows that "-pf %2/bin" still yields
        // two arguments, "-pf" and "/T x/bin".
        const ProgrammAufruf a = BaueProgrammAufruf(f.satz, f.extra, f.datei, f.modus, "/T x");
        EXPECT_EQ(a.programm, f.satz.programPath());
        EXPECT_EQ(a.argumente, f.argumente) << f.satz.programParameters();
        EXPECT_EQ(a.verzeichnis, f.verzeichnis) << f.satz.programParameters();
    }
}

TEST(Umgebungsdatei, ZeilenUndFortsetzungen) {
    struct Fall {
        std::string text;
        Args eintraege;
    };
    // A line beginning with "+" continues the entry before it. A colon is put between the two
    // unless one already stands at the joint, so "/a:" with "+/b" and "/a" with "+:/b" both give
    // "/a:/b". A bare "+" adds nothing, blank lines and carriage returns are dropped, and "Y="
    // stays as an entry with an empty value.
    const Fall faelle[] = {
        {"PATH=/a\n+/b\n", {"PATH=/a:/b"}},
        {"PATH=/a:\n+/b\r\nX=1\r\n\n\nY=\n", {"PATH=/a:/b", "X=1", "Y="}},
        {"P=/a\n+:/b\n+/c\n+\n", {"P=/a:/b:/c"}},
        {"", {}},
        {"+\n+/x\nX=1\n", {"/x", "X=1"}}, // nothing to continue: an entry of its own
    };
    for (const Fall& f : faelle) {
        const auto e = UmgebungsEintraege(f.text);
        // Empty text must give an empty list, not a failure, and the list is dereferenced below,
        // so a missing result has to stop the test here.
        ASSERT_TRUE(e) << f.text;
        EXPECT_EQ(*e, f.eintraege) << f.text;
    }
    // Entries, terminators and the block's end fill the block exactly, or one byte over.
    const std::string voll = "A=" + std::string(UmgebungsBlockGroesse - 4, 'x');
    // "A=" and the x's make the block size less 2; the entry's terminator and the block's end take
    // the remaining two bytes.
    EXPECT_TRUE(UmgebungsEintraege(voll));
    EXPECT_FALSE(UmgebungsEintraege(voll + "y"));
    // The colon added at the joint counts as well: size less 3 for the first line, then ":" and
    // "y", then the two closing bytes, is one byte over.
    EXPECT_FALSE(UmgebungsEintraege("A=" + std::string(UmgebungsBlockGroesse - 5, 'x') + "\n+y"));
}

// Fixture that hooks a recorder into the shared session registry, so that the tests can read what
// a text window would have shown.
class Programmstart : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        Sitzungen::Alle().SetzeAnzeige(&anzeige);
    }
    void TearDown() override {
        // The recorder is a member and dies with the fixture, while the registry is shared between
        // tests; it must be unhooked first, or the registry would keep a dangling pointer.
        Sitzungen::Alle().SetzeAnzeige(nullptr);
        Umgebung::TearDown();
    }
    // A file that is missing reads as an empty string, so a comparison with expected content fails
    // instead of throwing.
    std::string lies(const std::string& name) {
        std::ifstream f(pfad(name));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    test::SitzungsAufzeichner anzeige;
};

TEST_F(Programmstart, TextsitzungZeigtAusgabeUndMeldetDasEnde) {
    // The script writes to both streams, prints its physical directory and exits with 3, so
    // output, errors, place and status can be told apart in the record.
    const PROG_PAR p =
        Satz(programm::MusiXflx, skript("flx", "echo aus; echo fehler >&2; pwd -P; exit 3"), "-d");
    // The call returns while the program may still be running. A handle of 0 means it was not
    // started; the end arrives later through the notifier, hence the wait before anything is
    // compared.
    const ProgrammHandle h =
        TeX_Aufrufen(&ui, anzeige.Melder(), p, nullptr, "", pfad("stueck"), PfadDateiVerzeichnis);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(anzeige.WarteAufEnde(1));
    EXPECT_EQ(anzeige.enden[0].first, h);
    EXPECT_EQ(anzeige.enden[0].second.status, 3);
    std::lock_guard<std::mutex> l(anzeige.m);
    EXPECT_EQ(anzeige.protokoll, "begonnen " + std::to_string(h) + " " + pfad("flx") +
                                     " -d stueck\nbeendet " + std::to_string(h) + " 3\n");
    // A typesetting step runs in a directory of its own beside the file, gone at the end.
    const std::string job = fs::canonical(basis).string() + "/.kvsatz-";
    // rfind with position 0 tests for a prefix; the rest of the job directory's name is not known
    // beforehand.
    EXPECT_EQ(anzeige.out.rfind("aus\n" + job, 0), 0u) << anzeige.out;
    EXPECT_EQ(anzeige.err, "fehler\n");
    // A program that ends with a nonzero status is reported through the end notice alone, not by a
    // message to the user.
    EXPECT_TRUE(ui.meldungen.empty());
    for (const auto& e : fs::directory_iterator(basis))
        EXPECT_EQ(e.path().filename().string().rfind(".kvsatz-", 0), std::string::npos);
}

TEST_F(Programmstart, GraphischesProgrammLaeuftFuerSichUndMeldetDasEnde) {
    // The script writes its first argument to a relative file, so the place where "ort" turns up
    // reveals the start directory.
    const PROG_PAR p =
        Satz(programm::Editor, skript("editor", "echo nie gezeigt; echo \"$1\" > ort"), "",
             txt::SitzungPresentationManager);
    const ProgrammHandle h =
        TeX_Aufrufen(&ui, anzeige.Melder(), p, nullptr, "", "/x/a b.tex", PfadProgrammVerzeichnis);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(anzeige.WarteAufEnde(1));
    EXPECT_EQ(anzeige.enden[0].first, h);
    EXPECT_TRUE(anzeige.enden[0].second.Erfolg());
    EXPECT_EQ(lies("ort"), "/x/a b.tex\n"); // started in its own directory
    std::lock_guard<std::mutex> l(anzeige.m);
    // The end is still counted in enden, but the text window hears nothing of a graphical program,
    // neither its start nor its output.
    EXPECT_EQ(anzeige.protokoll, "");
    EXPECT_EQ(anzeige.out, "");
}

TEST_F(Programmstart, DateinameBleibtEinArgument) {
    // Holds a leading dash, blanks, quotes and shell syntax. If a shell ever read the name, the
    // touch in it would leave a file "gemacht" behind.
    const std::string name = "-a b \"c\" ;d $(touch gemacht) `e` *";
    fs::create_directory(pfad("t"));
    std::ofstream(pfad("t/" + name + ".tex")) << "x";
    // Brackets around each argument make a wrong split visible. The job directory lies inside t,
    // so ../../aufruf lands in the test's base directory and stays out of the listing. The file is
    // $3 because -no-shell-escape is put before the record's own option.
    const PROG_PAR p = Satz(programm::LaTeX,
                            skript("latex", "printf '[%s]\\n' \"$@\" > ../../aufruf; ls; "
                                            "cp \"$3\" \"${3%.tex}.dvi\""),
                            "-interaction=nonstopmode %1.tex");
    const ProgrammHandle h = TeX_Aufrufen(&ui, anzeige.Melder(), p, nullptr, "", pfad("t/" + name),
                                          PfadDateiVerzeichnis);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(anzeige.WarteAufEnde(1));
    // TeX gets the copy in its job directory under a plain name.
    EXPECT_EQ(lies("aufruf"), "[-no-shell-escape]\n[-interaction=nonstopmode]\n[kvsatz.tex]\n");
    {
        std::lock_guard<std::mutex> l(anzeige.m);
        // The listing runs before the script copies the file, so the .tex copy stands alone in it.
        EXPECT_EQ(anzeige.out, "kvsatz.tex\n");
    }
    // What it wrote under that name is put beside the file under the document's name.
    EXPECT_EQ(lies("t/" + name + ".dvi"), "x");
    // Both the document's directory and the base directory are searched, since a shell could have
    // run in either.
    EXPECT_FALSE(fs::exists(pfad("t/gemacht")));
    EXPECT_FALSE(fs::exists(pfad("gemacht")));
}

TEST_F(Programmstart, UmgebungAusDerDateiUeberDerEigenen) {
    ::setenv("KLAV_GEERBT", "ja", 1);
    ::setenv("KLAV_ERSETZT", "alt", 1);
    std::ofstream(pfad("TEXENV.DAT")) << "KLAV_ERSETZT=neu\nKLAV_PFAD=/a\n+/b\n";
    const std::string env = pfad("TEXENV.DAT");
    const std::string zeige = skript("zeige", "env | grep -E '^(KLAV_|openin_any)' | sort");
    // Both types run in a text session here, so the output of both is recorded; LaTeX alone gets
    // openin_any in addition.
    for (int32_t typ : {programm::LaTeX, programm::Editor}) {
        anzeige.out.clear();
        // The ends add up over the rounds, so the second round has to wait for one more than are
        // already there.
        const std::size_t schon = anzeige.enden.size();
        ASSERT_NE(TeX_Aufrufen(&ui, anzeige.Melder(), Satz(typ, zeige, ""), &env, "", "f",
                               PfadDateiVerzeichnis),
                  0u);
        ASSERT_TRUE(anzeige.WarteAufEnde(schon + 1));
        std::lock_guard<std::mutex> l(anzeige.m);
        EXPECT_EQ(anzeige.out, std::string("KLAV_ERSETZT=neu\nKLAV_GEERBT=ja\nKLAV_PFAD=/a:/b\n") +
                                   (typ == programm::LaTeX ? "openin_any=p\n" : ""));
    }
}

TEST_F(Programmstart, UmgebungsdateiFehltOderIstZuLang) {
    // The path is absolute, so the script leaves its mark at the same place whatever directory it
    // runs in.
    const std::string flag = pfad("gestartet");
    const PROG_PAR p = Satz(programm::LaTeX, skript("latex", "touch " + flag), "");
    const std::string fehlt = pfad("fehlt.dat"), lang = pfad("lang.dat");
    std::ofstream(lang) << "A=" << std::string(UmgebungsBlockGroesse, 'x') << "\n";
    EXPECT_EQ(TeX_Aufrufen(&ui, anzeige.Melder(), p, &fehlt, "", "f", PfadDateiVerzeichnis), 0u);
    EXPECT_EQ(TeX_Aufrufen(&ui, anzeige.Melder(), p, &lang, "", "f", PfadDateiVerzeichnis), 0u);
    // One message for each failed start, in order: 506 for the absent file, 507 for the one that
    // is too long.
    ASSERT_EQ(ui.ids(), (std::vector<int>{506, 507}));
    EXPECT_EQ(ui.meldungen[1].text, "Umgebungsdatei zu lang!");
    EXPECT_EQ(ui.meldungen[1].symbol, Symbol::Warnung);
    EXPECT_EQ(ui.meldungen[1].knoepfe, Knoepfe::Abbruch);
    // Nothing was started, and the editor goes on: the next start works.
    EXPECT_FALSE(fs::exists(flag));
    ASSERT_NE(TeX_Aufrufen(&ui, anzeige.Melder(), p, nullptr, "", "f", PfadDateiVerzeichnis), 0u);
    ASSERT_TRUE(anzeige.WarteAufEnde(1));
    EXPECT_TRUE(fs::exists(flag));
}

TEST_F(Programmstart, NichtStartbarUndBeendet) {
    EXPECT_EQ(TeX_Aufrufen(&ui, anzeige.Melder(), Satz(programm::LaTeX, pfad("nichtda"), ""),
                           nullptr, "", "f", PfadDateiVerzeichnis),
              0u);
    ASSERT_EQ(ui.ids(), std::vector<int>{txt::ProgrammNichtStartbar});
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);

    // exec replaces the shell with sleep, so the signal reaches the sleeping process itself and no
    // child is left over. Sixty seconds leave ample time to find it running.
    const ProgrammHandle h = TeX_Aufrufen(
        &ui, anzeige.Melder(), Satz(programm::LaTeX, skript("haengt", "exec sleep 60"), ""),
        nullptr, "", "f", PfadDateiVerzeichnis);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(Sitzungen::Alle().Laeuft(h));
    Sitzungen::Alle().Beende(h);
    // Ending a session is also reported through the notifier; the state is queried after that
    // notice has come.
    ASSERT_TRUE(anzeige.WarteAufEnde(1));
    EXPECT_FALSE(Sitzungen::Alle().Laeuft(h));
    EXPECT_EQ(anzeige.enden[0].second.art, ProzessErgebnis::Signal);
    EXPECT_TRUE(anzeige.enden[0].second.abgebrochen);
}

} // namespace
} // namespace klav
