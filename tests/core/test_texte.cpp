/*
 * Checks the message table: no number occurs twice, each number in txt::BenannteIds has a text,
 * and chosen texts and numbers keep their exact values. The duplicate check is itself tried on
 * small arrays during compilation.
 */
#include "common/eindeutig.h"
#include "common/texte.h"

#include <gtest/gtest.h>

#include <set>

namespace klav {

TEST(Texte, TabelleHatJedeIdNurEinmal) {
    EXPECT_TRUE(DoppelteTextIds().empty());
}

TEST(Texte, JedeBenannteIdHatIhrenText) {
    std::set<int> ids;
    for (int id : txt::BenannteIds) {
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
    // A number without a text gives an empty string, not null, which is why the test of the named
    // numbers compares with "".
    EXPECT_STREQ(Text(1), "");
    EXPECT_EQ(TextMit(502, "/a b.kvd"), "/a b.kvd nicht gefunden!");
}

} // namespace klav
