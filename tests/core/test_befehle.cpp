/*
 * Checks the command table, the menu trees and the small text helpers of the shell against values
 * written out in the tests. Command ids tie it together: a menu entry carries an id, and that id
 * leads to its text, its row in the table, its key and the area that handles it. The menu tests
 * first flatten a tree into pointers and then look at every entry, so the tree has to stay alive
 * as long as the list. The remaining tests compare recent-file labels, command-line joining and
 * file patterns with fixed results.
 */
#include "common/texte.h"
#include "shell/befehle.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace klav {
namespace {

// Appends each entry before its children, so the list follows the order of the menu. The pointers
// lead into punkte itself: the caller keeps that vector alive and unchanged while it uses alle,
// which is why the tests hold each menu in a named variable.
void sammle(const std::vector<MenuPunkt>& punkte, std::vector<const MenuPunkt*>& alle) {
    for (const MenuPunkt& p : punkte) {
        alle.push_back(&p);
        sammle(p.unter, alle);
    }
}

TEST(Befehle, RoutingTabelleNachBereich) {
    struct Fall {
        int id;
        Bereich bereich;
    };
    const Fall faelle[] = {
        {111, Bereich::Datei},
        {117, Bereich::Datei},
        {118, Bereich::ExternImport},
        {119, Bereich::Datei},
        {121, Bereich::Container},
        {123, Bereich::Beenden},
        {124, Bereich::Datei},
        {128, Bereich::Datei},
        {131, Bereich::Container},
        {136, Bereich::Container},
        {137, Bereich::TeX},
        {150, Bereich::Optionen},
        {161, Bereich::TeX},
        {173, Bereich::TeX},
        {181, Bereich::Optionen},
        {184, Bereich::Hilfe},
        {187, Bereich::Hilfe},
        {188, Bereich::Produktinfo},
        {190, Bereich::Container},
        {700, Bereich::Container},
        {955, Bereich::Container},
        {1016, Bereich::Container},
        {1029, Bereich::Container},
        {1040, Bereich::TeX},
        {1955, Bereich::Container},
        // headers and ids the table does not list
        {110, Bereich::Keiner},
        {132, Bereich::Keiner},
        {1021, Bereich::Keiner},
        {1041, Bereich::Keiner},
        {0, Bereich::Keiner},
        {129, Bereich::Keiner},
        {956, Bereich::Keiner},
        {1030, Bereich::Keiner},
        {1956, Bereich::Keiner},
    };
    // The id is appended to the message because the comparison alone shows only the two areas.
    for (const Fall& f : faelle)
        EXPECT_EQ(BefehlsBereich(f.id), f.bereich) << f.id;
}

TEST(Befehle, TastenWieDieTabelle) {
    std::map<int, std::string> erwartet = {
        {111, "Ctrl+N"},   {112, "Ctrl+O"},   {113, "Ctrl+S"},   {117, "Ctrl+I"},
        {123, "F3"},       {136, "Shift+F5"}, {137, "Shift+F8"}, {138, "Shift+F9"},
        {139, "Shift+F4"}, {161, "F6"},       {163, "F2"},       {166, "F7"},
        {168, "Shift+F7"}, {170, "Ctrl+F7"},  {171, "F8"},       {172, "F9"},
        {173, "F4"},       {190, "F11"},      {191, "F12"},      {192, "Shift+F11"},
        {700, "F5"},       {140, "Ctrl+Z"},   {141, "Ctrl+Y"},   {142, "Ctrl+Shift+Z"},
        {174, "Shift+F6"}};
    std::map<int, std::string> gefunden;
    std::set<std::string> tasten;
    // A row with an empty key string has no shortcut and is left out. Two rows with one id would
    // overwrite each other in gefunden, while two rows with one key are caught by the set.
    for (const Befehl& b : Befehlstabelle())
        if (*b.taste) {
            gefunden[b.id] = b.taste;
            EXPECT_TRUE(tasten.insert(b.taste).second) << "doppelt: " << b.taste;
        }
    // Comparing whole maps fails for a key too many as well as for a missing or changed one, so a
    // new shortcut has to be entered in erwartet too.
    EXPECT_EQ(gefunden, erwartet);
}

TEST(Befehle, JederMenuepunktHatTextUndRoute) {
    std::vector<const MenuPunkt*> alle;
    auto leiste = Menueleiste();
    auto p1000 = PopupMenu(1000);
    auto p1001 = PopupMenu(1001);
    sammle(leiste, alle);
    sammle(p1000, alle);
    sammle(p1001, alle);
    for (const MenuPunkt* p : alle) {
        // A separator has neither text nor row, so it must be skipped before the lookups.
        if (p->trenner()) continue;
        EXPECT_STRNE(Text(p->textId()), "") << p->id;
        EXPECT_NE(SucheBefehl(p->id), nullptr) << p->id;
        // Only a plain entry has to reach an area. One that opens a submenu or has a default may
        // go without: 132 has the default 1016 and is listed under Bereich::Keiner above.
        if (p->unter.empty() && !p->standard) {
            EXPECT_NE(BefehlsBereich(p->id), Bereich::Keiner) << p->id;
        }
        // A default other than the entry's own id must be a direct child; one that sits deeper in
        // the tree does not count.
        if (p->standard && p->standard != p->id) {
            bool drin = false;
            for (const MenuPunkt& u : p->unter)
                drin = drin || u.id == p->standard;
            EXPECT_TRUE(drin) << p->id;
        }
    }
    EXPECT_TRUE(PopupMenu(999).empty());
}

// The steps sit in "~Setzen" as the dialog commands with the keys' hints; the keys send
// the commands that run a step at once.
TEST(Befehle, SetzenMenueMitDenDialogen) {
    std::vector<const MenuPunkt*> alle;
    auto leiste = Menueleiste();
    sammle(leiste, alle);
    const MenuPunkt* setzen = nullptr;
    for (const MenuPunkt* p : alle)
        if (p->id == 164) setzen = p;
    // Has to be an ASSERT, since the next loop dereferences the pointer.
    ASSERT_NE(setzen, nullptr);
    std::vector<int> ids;
    for (const MenuPunkt& p : setzen->unter)
        ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int>{165, 167, 169, 0, 171, 172, 173}));
    // The tab divides the label from the key hint. The hint F7 stands at 165, yet the key belongs
    // to 166, as the two last checks show.
    EXPECT_STREQ(Text(165), "~1. LaTeX... \tF7");
    EXPECT_STREQ(Text(167), "~2. MusiXflx... \tUmsch+F7");
    EXPECT_STREQ(Text(169), "~3. LaTeX... \tStrg+F7");
    EXPECT_STREQ(SucheBefehl(165)->taste, "");
    EXPECT_STREQ(SucheBefehl(166)->taste, "F7");
}

TEST(Befehle, KaskadenUndIhreStandardpunkte) {
    std::map<int, int> standard;
    std::vector<const MenuPunkt*> alle;
    auto leiste = Menueleiste();
    sammle(leiste, alle);
    for (const MenuPunkt* p : alle)
        if (p->standard) standard[p->id] = p->standard;
    // Indexing the map with an id that has no default inserts 0, so a lost cascade fails here as 0
    // against 1016.
    EXPECT_EQ(standard[132], 1016);
    EXPECT_EQ(standard[115], 117);
    EXPECT_EQ(standard[120], 121);
    alle.clear();
    auto p1001 = PopupMenu(1001);
    sammle(p1001, alle);
    // Emptied so that a default found in the menu bar cannot stand in for one the pop-up menu
    // lacks.
    standard.clear();
    for (const MenuPunkt* p : alle)
        if (p->standard) standard[p->id] = p->standard;
    EXPECT_EQ(standard[1010], 1011);
    EXPECT_EQ(standard[1015], 1017);
    EXPECT_EQ(standard[1031], 1032);
}

TEST(Befehle, JedeBenannteIdHatEineZeileDerRoutingtabelle) {
    // Only the two pop-up menus are no commands of their own.
    const std::set<int> ohneZeile = {cmd::PopupStueck, cmd::PopupEintrag};
    std::set<int> benannt;
    for (int id : cmd::AlleIds) {
        EXPECT_TRUE(benannt.insert(id).second) << id;
        // Compares two truth values, so it fails both for a named command without a row and for a
        // pop-up id that has gained one.
        EXPECT_EQ(SucheBefehl(id) != nullptr, !ohneZeile.count(id)) << id;
    }
    // The devices after the first (F5 sends the first) share one row.
    for (const Befehl& b : Befehlstabelle()) {
        // A row covers the ids from id to bis. The shared device row starts one past
        // InternSpieler, an id without a name, but its end must still be a named one.
        EXPECT_TRUE(benannt.count(b.id) || b.id == cmd::InternSpieler + 1) << b.id;
        EXPECT_TRUE(benannt.count(b.bis)) << b.bis;
    }
}

TEST(Befehle, RecallMenuText) {
    // The index counts from 0 and the label from 1, so index 4 gives "~5".
    EXPECT_EQ(RecallMenuText(0, "/a/b.KVD"), "~1 /a/b.KVD");
    EXPECT_EQ(RecallMenuText(4, "/x y/z.kvd"), "~5 /x y/z.kvd");
}

TEST(Befehle, Befehlszeile) {
    struct Fall {
        std::vector<std::string> args;
        std::string datei;
    };
    // The arguments are joined with one space, leading blanks go, and then one pair of enclosing
    // quotes is removed. Thus a path split at its blank comes back whole, and ""a"" keeps its
    // inner pair.
    const Fall faelle[] = {
        {{}, ""},
        {{"   "}, ""},
        {{"/tmp/a.KVD"}, "/tmp/a.KVD"},
        {{"\"/tmp/ein Stück.KVD\""}, "/tmp/ein Stück.KVD"},
        {{"/tmp/ein", "Stück.KVD"}, "/tmp/ein Stück.KVD"},
        {{"\"/tmp/ein", "Stück.KVD\""}, "/tmp/ein Stück.KVD"},
        {{"  \"/tmp/x.KVD\""}, "/tmp/x.KVD"},
        {{"\"\""}, ""},
        {{"\"\"a\"\""}, "\"a\""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(DateiAusBefehlszeile(f.args), f.datei);
}

TEST(Befehle, FilterInJederSchreibung) {
    // Each letter becomes a bracket with both cases; the star, the dot and digits stay as they
    // are.
    EXPECT_EQ(FilterOhneGrossKlein("*.KVD"), "*.[kK][vV][dD]");
    EXPECT_EQ(FilterOhneGrossKlein("*.MID"), "*.[mM][iI][dD]");
    EXPECT_EQ(FilterOhneGrossKlein("*.1"), "*.1");
}

} // namespace
} // namespace klav
