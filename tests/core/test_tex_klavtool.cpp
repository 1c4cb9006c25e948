// klavtool tex and klavtool typeset as a user runs them: a real process, real files and
// the real TeX Live chain.
#include "programmlauf.h"
#include "tex_stueck.h"

#include "common/verzeichnisse.h"
#include "typeset/texkette.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace klav::test {
namespace {

using Lauf = KlavtoolLauf;

class TexKlavtool : public Umgebung {
  protected:
    static Lauf starte(const std::string& argumente) { return Klavtool(argumente); }
    // The file name is fixed, which is why the messages expected below speak of stueck.tex.
    std::string speichere(const std::function<void(TexStueck&)>& baue) {
        TexStueck t(ui);
        baue(t);
        EXPECT_EQ(t.dok.SichernAls(&ui, pfad("stueck.kvd"), true), 1);
        return pfad("stueck.kvd");
    }
};

TEST_F(TexKlavtool, TexSchreibtDieDatei) {
    const std::string kvd = speichere(BeispielStueck);
    // -o is given without an extension; the tool adds .tex.
    Lauf l = starte("tex " + kvd + " -o " + pfad("aus"));
    ASSERT_EQ(l.status, 0) << l.fehler;
    EXPECT_EQ(LiesText(pfad("aus.tex")), Beispiel);
}

TEST_F(TexKlavtool, TexEinzelstimmenUndAnhaengen) {
    const std::string kvd = speichere(BeispielStueck);
    ASSERT_EQ(starte("tex " + kvd + " -o " + pfad("aus") + " --parts --uniform").status, 0);
    const std::string teile = LiesText(pfad("aus.tex"));
    EXPECT_NE(teile.find("\\setname1{Sopran}"), std::string::npos);
    EXPECT_NE(teile.find("\\pagebreak\n\n\\centerline"), std::string::npos);
    ASSERT_EQ(starte("tex " + kvd + " -o " + pfad("aus") + " --append").status, 0);
    // Everything before the old \end{document} must still open the file, so appending replaces the
    // closing line and keeps the earlier text.
    EXPECT_EQ(LiesText(pfad("aus.tex")).rfind(teile.substr(0, teile.find("\\end{document}")), 0),
              0u);
    // A wrong option gives status 2, apart from the 1 of a failed typesetting run.
    EXPECT_EQ(starte("tex " + kvd + " --falsch").status, 2);
}

TEST_F(TexKlavtool, TypesetSchreibtDasPdf) {
    const std::string kvd = speichere(BeispielStueck);
    Lauf l = starte("typeset " + kvd + " -o " + pfad("noten.pdf"));
    ASSERT_EQ(l.status, 0) << l.fehler;
    ASSERT_TRUE(std::filesystem::exists(pfad("noten.pdf")));
    EXPECT_GT(std::filesystem::file_size(pfad("noten.pdf")), 1000u);
    EXPECT_EQ(LiesText(pfad("noten.pdf")).rfind("%PDF", 0), 0u);
}

// A name TeX would read as TeX input or the programs as an option typesets all the
// same, and no working file is left beside the results.
TEST_F(TexKlavtool, TypesetMitNamenVollerSonderzeichen) {
    TexStueck t(ui);
    BeispielStueck(t);
    // The leading dash looks like an option, % starts a TeX comment, ~ is active, braces group,
    // the backslash starts a command, and the quote matters where names are quoted.
    const std::string name = "-a%b~c{d}e\"f\\g";
    ASSERT_EQ(t.dok.SichernAls(&ui, pfad(name + ".kvd"), true), 1);
    // The arguments go as a list, so the name needs no quoting on its way to the tool.
    const ProzessErgebnis l =
        Programm(KLAVTOOL_PFAD, {"typeset", pfad(name + ".kvd"), "-o", pfad("noten.pdf")});
    ASSERT_EQ(l.status, 0) << l.fehlerausgabe;
    EXPECT_EQ(LiesText(pfad("noten.pdf")).rfind("%PDF", 0), 0u);
    const std::string tex = VERZEICHNISSE::Standard().texFilesDir();
    EXPECT_TRUE(std::filesystem::exists(tex + "/" + name + ".tex"));
    EXPECT_TRUE(std::filesystem::exists(tex + "/" + name + ".dvi"));
    for (const auto& e : std::filesystem::directory_iterator(tex))
        EXPECT_EQ(e.path().filename().string().rfind("kvsatz", 0), std::string::npos) << e.path();
}

TEST_F(TexKlavtool, TypesetMeldetDenErstenTeXFehler) {
    const std::string kvd = speichere([](TexStueck& t) {
        BeispielStueck(t);
        // A title is text; a TeX setting of the layout still can fail.
        t.dok.piece.setTitle("\\nichtdefiniert");
        LAYOUT l = LAYOUT::Standard();
        // A name of letters passes as a layout value, but LaTeX knows no such page style, and that
        // gives the undefined control sequence. The title's backslash is typeset as text and adds
        // no error.
        l.setPageStyle("kaputt");
        t.dok.piece.setLayout(l);
    });
    Lauf l = starte("typeset " + kvd);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stueck.tex:6: ! Undefined control sequence.\n");
}

TEST_F(TexKlavtool, UmgebungDerTeXProgramme) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    v.setPfad(VERZEICHNISSE::TexSystem, "/opt/tex");
    v.setPfad(VERZEICHNISSE::TexDateien, "/x/TEX");
    v.setPfad(VERZEICHNISSE::Programm, "/p");
    ::setenv("PATH", "/usr/bin:/bin", 1);
    ::setenv("SHELL", "/bin/zsh", 1);
    ::unsetenv("LD_LIBRARY_PATH");
    // Without a library directory and LD_LIBRARY_PATH the list ends after SHELL. In TEXINPUTS "//"
    // searches subdirectories too, and the empty last entry stands for TeX's default paths.
    EXPECT_EQ(TexUmgebung(v),
              (std::vector<std::string>{"PATH=/opt/tex/bin:/usr/bin:/bin",
                                        "TEXINPUTS=.:/x/TEX//:/p//:", "SHELL=/bin/zsh"}));
    v.setPfad(VERZEICHNISSE::Bibliothek, "/l");
    ::unsetenv("SHELL");
    ::setenv("LD_LIBRARY_PATH", "/a", 1);
    // The order is fixed, so the entries are read by index: SHELL falls back to /bin/sh when
    // unset, and the library directory goes before the inherited /a.
    EXPECT_EQ(TexUmgebung(v)[2], "SHELL=/bin/sh");
    EXPECT_EQ(TexUmgebung(v)[3], "LD_LIBRARY_PATH=/l:/a");
}

TEST_F(TexKlavtool, ErsterTeXFehlerMitZeile) {
    // The line number comes from the first "l." after the first "!" line, here 42; the second
    // error and its l.50 are ignored.
    EXPECT_EQ(
        ErsterTexFehler("x\n! Missing $ inserted.\n<x>\nl.42 \\foo\n! zweiter\nl.50\n", "a.tex"),
        "a.tex:42: ! Missing $ inserted.");
    // An empty result means no TeX error was found, not that the run succeeded: a program can fail
    // without a "!" line.
    EXPECT_EQ(ErsterTexFehler("kein Fehler\n", "a.tex"), "");
}

} // namespace
} // namespace klav::test
