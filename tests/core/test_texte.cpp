/*
 * Checks the table of message texts: no id occurs twice, each named id has a text, and chosen
 * texts read exactly as expected. Lookups go through Text and TextMit, while the last test expands
 * texte.inc into its own array so that it can walk through the entries. Changing a text or number
 * quoted here means changing the test with it.
 */
#include "common/eindeutig.h"
#include "common/texte.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace klav {

TEST(Texte, TabelleHatJedeIdNurEinmal) {
    EXPECT_TRUE(DoppelteTextIds().empty());
}

TEST(Texte, JedeBenannteIdHatIhrenText) {
    std::set<int> ids;
    for (int id : txt::BenannteIds) {
        // insert gives false in second for an id already in the set, so a repeated id fails here
        // with its number.
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_STRNE(Text(id), "") << id;
    }
    EXPECT_STREQ(Text(txt::KeineStimme),
                 "Keine Stimme eingetragen! Bitte erstellen Sie erst eine Stimme.");
    EXPECT_EQ(txt::NichtsAusgewaehlt, 598);
    EXPECT_EQ(txt::BearbeitungAbgebrochen, 599);
    EXPECT_EQ(txt::SequencerLaeuft, 1403);
}

TEST(Texte, DiePruefungDerIdsFindetDoppelte) {
    // The repeated 503 stands first and last, so comparing neighbours alone would not find it.
    constexpr int einmal[] = {503, 598, 1403};
    constexpr int doppelt[] = {503, 598, 503};
    static_assert(JedeIdEinmal(einmal));
    static_assert(!JedeIdEinmal(doppelt));
    EXPECT_TRUE(JedeIdEinmal(txt::BenannteIds));
}

TEST(Texte, TexteStehenWieGeschrieben) {
    EXPECT_STREQ(Text(562), "Keinname.Kvd");
    EXPECT_STREQ(Text(4400), "Fehler beim Öffnem der Ini-Datei. Sie wird eventuell von einem "
                             "anderen Programm benutzt!");
    EXPECT_STREQ(Text(1), "");
    EXPECT_EQ(TextMit(502, "/a b.kvd"), "/a b.kvd nicht gefunden!");
}

namespace {
struct TabellenText {
    int id;
    const char* text;
};
// Both macros expand to the same pair, dropping the name, so named and unnamed entries are checked
// alike.
constexpr TabellenText alleTexte[] = {
#define KLAV_TEXT(id, text) {id, text},
#define KLAV_BENANNT(id, name, text) {id, text},
#include "texte.inc"
#undef KLAV_BENANNT
#undef KLAV_TEXT
};
} // namespace

// German with its umlauts and its capitals, and no names of a platform that means
// nothing on Linux.
TEST(Texte, UmlauteUndKeineNamenDerAltenPlattform) {
    // The search is case-sensitive and matches inside words: "Ande" rejects "Andern", but
    // "anderen" in text 4400 passes.
    const char* falsch[] = {"Uber",       "Ueber",        "Offn",        "Oeffn",
                            "Ande",       "Aende",        "aehl",        "Beim sichern",
                            "es sichern", "DOS ",         "MMPM",        "LIBPATH",
                            "Dll",        "OS/2 Fenster", "OS/2 Gesamt", "Presentation Manager"};
    for (const TabellenText& t : alleTexte)
        for (const char* f : falsch)
            EXPECT_EQ(std::string(t.text).find(f), std::string::npos) << t.id << ": " << t.text;
    EXPECT_STREQ(Text(500), "Datei existiert bereits! Überschreiben?");
    EXPECT_STREQ(Text(14001), "Beim Sichern eine Sicherungskopie anlegen");
    EXPECT_STREQ(Text(14002), "Automatisches Sichern des Stückes");
    EXPECT_STREQ(Text(17410), "Interner MIDI-Spieler");
}

} // namespace klav
