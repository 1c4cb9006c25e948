// The desktop entries as a desktop reads them: checked by desktop-file-validate, the MIME
// type registered with the real database tool, repeated runs replacing the same files.
#include "installer/desktop.h"

#include "programmlauf.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace klav {
namespace {

class Desktop : public test::Umgebung {
  protected:
    // Points the user's data folder to daten below the test path, so the entries land where the
    // test can list them.
    void SetUp() override {
        test::Umgebung::SetUp();
        ::setenv("XDG_DATA_HOME", pfad("daten").c_str(), 1);
    }
    // Sorted because the directory iterator promises no order and two results are compared below.
    std::vector<std::string> dateien() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::recursive_directory_iterator(basis))
            if (e.is_regular_file()) namen.push_back(e.path().string());
        std::sort(namen.begin(), namen.end());
        return namen;
    }
};

TEST_F(Desktop, EntriesPassTheValidatorAndRepeatedRunsReplaceThem) {
    const std::string baum = pfad("mein Klavaro");
    ASSERT_EQ(LegeDesktopEintraegeAn(baum, baum + "/KVD2"), 0);
    const auto erst = dateien();
    std::vector<std::string> eintraege;
    // The paths are relative to the data folder. Only these two groups are desktop entry files
    // that the validator can read.
    for (const auto& d : DesktopDateien(baum, baum + "/KVD2"))
        if (d.pfad.rfind("applications/", 0) == 0 || d.pfad.rfind("desktop-directories/", 0) == 0)
            eintraege.push_back(pfad("daten/" + d.pfad));
    ASSERT_EQ(eintraege.size(), 6u);
    auto e = test::Programm("desktop-file-validate", eintraege, AusgabeArt::Zusammen);
    EXPECT_TRUE(e.Erfolg()) << e.ausgabe;
    EXPECT_TRUE(fs::exists(pfad("config/menus/applications-merged/klavaro.menu")));
    // The MIME database knows the document type by its name and its magic.
    EXPECT_TRUE(fs::exists(pfad("daten/mime/application/x-klavaro-document.xml")));
    // A second run must leave the same set of paths; an additional copy under another name would
    // make the lists differ.
    ASSERT_EQ(LegeDesktopEintraegeAn(baum, baum + "/KVD2"), 0);
    EXPECT_EQ(dateien(), erst);
}

TEST_F(Desktop, TheEditorOpensDocumentsOfItsMimeType) {
    // Stays empty if the entry is missing, and then every search below fails.
    std::string editor;
    for (const auto& d : DesktopDateien("/opt/k lav", "/home/x/KVD2"))
        if (d.pfad == "applications/klavaro.desktop") editor = d.inhalt;
    // The line breaks on both sides force a match of the whole line. The blank in the folder needs
    // quotes in Exec, but not in Path.
    EXPECT_NE(editor.find("\nExec=\"/opt/k lav/bin/klav\" %f\n"), std::string::npos) << editor;
    EXPECT_NE(editor.find("\nMimeType=application/x-klavaro-document;\n"), std::string::npos);
    EXPECT_NE(editor.find("\nPath=/opt/k lav\n"), std::string::npos);
}

TEST(ExecArgument, QuotesAndEscapesWhatTheExecKeyReserves) {
    EXPECT_EQ(ExecArgument("/usr/bin/klav"), "/usr/bin/klav");
    EXPECT_EQ(ExecArgument("/a b"), "\"/a b\"");
    // The dollar sign, the quote, the backquote and the backslash each get a backslash, and the
    // whole argument is put in quotes.
    EXPECT_EQ(ExecArgument("/a$b\"c`d\\e"), "\"/a\\$b\\\"c\\`d\\\\e\"");
    // A percent sign starts a field code in Exec, so a literal one is doubled; it needs no quotes.
    EXPECT_EQ(ExecArgument("/100%"), "/100%%");
    // Without the quotes an empty argument would vanish from the command line.
    EXPECT_EQ(ExecArgument(""), "\"\"");
}

} // namespace
} // namespace klav
