#include "common/texte.h"

#include <gtest/gtest.h>

namespace klav {

TEST(Texte, TabelleHatJedeIdNurEinmal) {
    EXPECT_TRUE(DoppelteTextIds().empty());
}

TEST(Texte, TexteStehenWieGeschrieben) {
    EXPECT_STREQ(Text(562), "Keinname.Kvd");
    EXPECT_STREQ(Text(4400), "Fehler beim Öffnem der Ini-Datei. Sie wird eventuell von einem "
                             "anderen Programm benutzt!");
    EXPECT_STREQ(Text(1), "");
    EXPECT_EQ(TextMit(502, "/a b.kvd"), "/a b.kvd nicht gefunden!");
}

} // namespace klav
