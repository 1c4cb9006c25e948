/*
 * Checks how the library search path for a given environment value is put together, along with the
 * version check. SetzeDllVerzeichnis takes the directory from the profile and keeps it,
 * HoleDllVerzeichnis returns it, and MitDllVerzeichnis sets it in front of an inherited path. The
 * profile therefore has to be written before SetzeDllVerzeichnis is called.
 */
#include "common/inifile.h"
#include "common/system.h"
#include "common/verzeichnisse.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace klav {
namespace {

class System : public test::Umgebung {};

TEST_F(System, VersionWarp) {
    EXPECT_EQ(VersionWarp(), 1);
}

TEST_F(System, OhneBibliotheksPfadBleibtDieUmgebungGeerbt) {
    SetzeDllVerzeichnis(&ui);
    EXPECT_EQ(HoleDllVerzeichnis(), "");
    EXPECT_EQ(MitDllVerzeichnis("/usr/lib/x"), "/usr/lib/x");
    EXPECT_EQ(MitDllVerzeichnis(""), "");
    EXPECT_EQ(MitDllVerzeichnis("/a::/b:"), "/a:/b"); // an inherited empty element goes too
}

TEST_F(System, BibliotheksPfadMitGegebenemVerzeichnis) {
    struct Fall {
        const char* geerbt;
        const char* verzeichnis;
        const char* ergebnis;
    };
    // Elements are compared whole, not by prefix: "/lx" does not count as "/l", so "/l" is still
    // added. Without a directory the inherited path just loses its empty elements.
    const Fall faelle[] = {
        {"/a", "/l", "/l:/a"},         {"", "/l:", "/l"}, {":/a:", "", "/a"},
        {"/l:/a", "/l", "/l:/a"}, // already in front: kept once
        {"/lx:/a", "/l", "/l:/lx:/a"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(MitDllVerzeichnis(f.geerbt, f.verzeichnis), f.ergebnis) << f.geerbt;
}

TEST_F(System, BibliotheksPfadKommtNachVorn) {
    ::setenv("LD_LIBRARY_PATH", "/eigen", 1);
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    // The trailing colon is an empty element as well and must be gone from what HoleDllVerzeichnis
    // returns.
    v.setPfad(VERZEICHNISSE::Bibliothek, "/opt/tex/lib:");
    ASSERT_EQ(SchreibeIniVerzeichnisse(&ui, v), 1);
    SetzeDllVerzeichnis(&ui);
    EXPECT_EQ(HoleDllVerzeichnis(), "/opt/tex/lib");
    struct Fall {
        const char* geerbt;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {"", "/opt/tex/lib"},
        {"/usr/lib/a", "/opt/tex/lib:/usr/lib/a"},
        {"/a::/b:", "/opt/tex/lib:/a:/b"}, // no empty element, which would mean "."
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(MitDllVerzeichnis(f.geerbt), f.ergebnis) << f.geerbt;
    EXPECT_STREQ(std::getenv("LD_LIBRARY_PATH"), "/eigen"); // this process is left alone
    EXPECT_TRUE(ui.meldungen.empty());
}

} // namespace
} // namespace klav
