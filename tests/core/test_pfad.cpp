/*
 * Checks the helpers that split, join and edit path strings in place. The splitting functions
 * shorten their first argument and hand the cut part to an optional output, so the tables compare
 * both halves. The later tests cover substrings, placeholders in command lines and blanks.
 */
#include "common/pfad.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

TEST(Pfad, TrennePfad) {
    struct Fall {
        const char* pfad;
        const char* verzeichnis;
        const char* name;
    };
    // The cut is at the last slash, which is dropped except for the root, where "/" must remain. A
    // colon does not separate, so A:b is a plain name.
    const Fall faelle[] = {
        {"/A/b.kvd", "/A", "b.kvd"}, {"/b.kvd", "/", "b.kvd"}, {"/", "/", ""},
        {"b.kvd", "", "b.kvd"},      {"A/", "A", ""},          {"A:b", "", "A:b"},
        {"/x/y/", "/x/y", ""},
    };
    for (const Fall& f : faelle) {
        // The old content "alt" must be replaced even when the name is empty.
        std::string p = f.pfad, name = "alt";
        Trenne_Pfad(p, &name);
        EXPECT_EQ(p, f.verzeichnis) << f.pfad;
        EXPECT_EQ(name, f.name) << f.pfad;
        std::string ohne = f.pfad;
        Trenne_Pfad(ohne, nullptr);
        EXPECT_EQ(ohne, f.verzeichnis) << f.pfad;
    }
}

TEST(Pfad, TrennePfadGibtDenGanzenNamen) {
    const std::string lang(50, 'n');
    std::string p = "/d/" + lang, name;
    Trenne_Pfad(p, &name);
    EXPECT_EQ(name, lang);
}

TEST(Pfad, TrennePfadInDenPfadSelbst) {
    // Path and name may be the same string. The name then has to win, so it must be taken out
    // before the path is shortened and stored after it.
    for (const char* pfad : {"/home/x/Keinname.Kvd", "Keinname.Kvd", "/Keinname.Kvd"}) {
        std::string p = pfad;
        Trenne_Pfad(p, &p);
        EXPECT_EQ(p, "Keinname.Kvd") << pfad;
    }
}

TEST(Pfad, VerbindePfad) {
    struct Fall {
        const char* pfad;
        const char* name;
        const char* ergebnis;
    };
    // A slash is added unless the path is empty or already ends in one.
    const Fall faelle[] = {
        {"/A", "X", "/A/X"}, {"", "X", "X"},       {"A:", "X", "A:/X"},
        {"/", "X", "/X"},    {"/A/", "X", "/A/X"},
    };
    for (const Fall& f : faelle) {
        std::string p = f.pfad;
        Verbinde_Pfad(p, f.name);
        EXPECT_EQ(p, f.ergebnis) << f.pfad;
    }
}

TEST(Pfad, TrenneExtension) {
    struct Fall {
        const char* pfad;
        const char* rest;
        const char* extension;
    };
    // A dot counts only behind the last slash, so the one in /A.B is ignored. A final dot is
    // removed although the extension is empty.
    const Fall faelle[] = {
        {"/A.B/FILE", "/A.B/FILE", ""},
        {"SONG.KVD", "SONG", "KVD"},
        {"/d/a.b.mid", "/d/a.b", "mid"},
        {"/d/x.", "/d/x", ""},
        {"ohne", "ohne", ""},
    };
    for (const Fall& f : faelle) {
        std::string p = f.pfad, ext = "alt";
        Trenne_Extension(p, &ext);
        EXPECT_EQ(p, f.rest) << f.pfad;
        EXPECT_EQ(ext, f.extension) << f.pfad;
    }
    // The extension is limited to 255 characters, but the path still loses its full length.
    std::string lang = "x." + std::string(300, 'e'), ext;
    Trenne_Extension(lang, &ext);
    EXPECT_EQ(lang, "x");
    EXPECT_EQ(ext.size(), 255u);
}

TEST(Pfad, Teilstring) {
    std::string z = "alt";
    Teilstring(z, "abcdef", 2, 3);
    EXPECT_EQ(z, "cde");
    // Positions count from 0. A length past the end is cut and a start past the end gives an empty
    // string, where std::string::substr would throw.
    Teilstring(z, "abcdef", 4, 10);
    EXPECT_EQ(z, "ef");
    Teilstring(z, "abc", 5, 2);
    EXPECT_EQ(z, "");
}

TEST(Pfad, Platzhalter) {
    std::string t = "a %1 b %1 c";
    // One call replaces the first match alone and returns 1, or 0 when there is none.
    EXPECT_EQ(ErsetzeNurPlatzhalter("%1", t, "langer"), 1);
    EXPECT_EQ(t, "a langer b %1 c");
    EXPECT_EQ(ErsetzeNurPlatzhalter("%1", t, "k"), 1);
    EXPECT_EQ(t, "a langer b k c");
    EXPECT_EQ(ErsetzeNurPlatzhalter("%1", t, "k"), 0);
    std::string ohne = "latex";
    // Without a placeholder the value is appended after a blank, so the program still receives its
    // file.
    ErsetzePlatzhalter("%1", ohne, "datei.tex");
    EXPECT_EQ(ohne, "latex datei.tex");
    std::string mit = "-o %1 x";
    ErsetzePlatzhalter("%1", mit, "y");
    EXPECT_EQ(mit, "-o y x");
}

TEST(Pfad, Leerzeichen) {
    std::string t = " 1 / 4 ";
    Loesche_Leerzeichen(t);
    EXPECT_EQ(t, "1/4");
    std::string tab = "a\tb c";
    // Just the blank character is removed; the tab stays.
    Loesche_Leerzeichen(tab);
    EXPECT_EQ(tab, "a\tbc");
    std::string u = "Mein Lied 2";
    ErsetzeLeerzeichen(u);
    EXPECT_EQ(u, "Mein_Lied_2");
}

} // namespace
} // namespace klav
