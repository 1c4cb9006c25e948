/*
 * Lyrics are split at blanks and line breaks, while unescaped braces hold a group together as one
 * word. The tests check this rule for counting, for stepping with a cursor and for the word list,
 * then check which braces survive in the printed syllable.
 */
#include "editors/woerter.h"

#include <gtest/gtest.h>

namespace klav {

TEST(Woerter, Zaehlen) {
    EXPECT_EQ(ZaehleWoerter("  Ky-  ri-e\n e-lei-son "), 3);
    EXPECT_EQ(ZaehleWoerter("{Glo ria} in ex-cel-sis"), 3);
    // Escaped braces do not group, so "\{b" and "c\}" count separately.
    EXPECT_EQ(ZaehleWoerter("a \\{b c\\} d"), 4);
    EXPECT_EQ(ZaehleWoerter(nullptr), 0);
    EXPECT_EQ(ZaehleWoerter("   "), 0);
    EXPECT_EQ(ZaehleWoerter("a {b c"), 2);             // an open brace takes the rest
    EXPECT_EQ(ZaehleWoerter("\xc3\xa4h \xc3\xb6"), 2); // bytes above 127 are never blanks
}

TEST(Woerter, NaechstesWortLaesstCursorHinterDemWort) {
    const char* text = "  {a b} c";
    const char* cursor = text;
    EXPECT_EQ(NaechstesWort(&cursor), "{a b}");
    EXPECT_STREQ(cursor, " c");
    EXPECT_EQ(NaechstesWort(&cursor), "c");
    // At the end the result is an empty word; only a null text or null cursor gives no value.
    EXPECT_EQ(NaechstesWort(&cursor), "");
    EXPECT_EQ(*cursor, '\0');
    const char* leer = nullptr;
    EXPECT_FALSE(NaechstesWort(&leer));
    EXPECT_FALSE(NaechstesWort(nullptr));
}

TEST(Woerter, ListeBeginntMitLeerwort) {
    // The blank entry at index 0 makes real words count from 1.
    EXPECT_EQ(WortListe(std::nullopt), std::vector<std::string>{" "});
    EXPECT_EQ(WortListe(std::string("A {} B")), (std::vector<std::string>{" ", "A", "{}", "B"}));
}

// The braces group for the distribution and never print; escaped ones print as braces.
TEST(Woerter, GedruckteSilbeOhneGruppenklammern) {
    const std::pair<const char*, const char*> faelle[] = {
        {"{Ky rie}", "Ky rie"}, {"{}", ""},          {"a{b c}d-", "ab cd-"}, {"\\{a\\}", "{a}"},
        {"{x \\} y}", "x } y"}, {"{offen", "offen"}, {"zu}", "zu}"},         {"\\relax", "\\relax"},
        {"{{a} b}", "a b"}};
    for (const auto& [wort, silbe] : faelle)
        EXPECT_EQ(GedruckteSilbe(wort), silbe) << wort;
}

} // namespace klav
