// "klavtool list" prints a document's voices as the text note editor lists them.
#include "programmlauf.h"
#include "score/kvd.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

class KlavtoolListe : public test::Umgebung {
  protected:
    // Appends to ausgabe instead of replacing it, so one string can collect several runs.
    static int starte(const std::string& argumente, std::string& ausgabe) {
        test::KlavtoolLauf l = test::Klavtool(argumente);
        ausgabe += l.ausgabe;
        return l.status;
    }
    // The example list of the notation, entries 1 to 14, saved as a real document.
    std::string Beispieldatei() {
        KVD dok(&ui);
        dok.NeuerSatz(&ui, 0);
        dok.SetzeSatzTitel(0, "Halleluja");
        dok.HoleSatz(0)->noteText = "Hal le lu ja";
        dok.NeueStimme(&ui, 0, 0);
        dok.NeueStimme(&ui, 0, 1);
        dok.SetzeStimmenName(0, 0, "Sopran");
        NOTE c1 = NeueNote(ArtC, 0, 7, 4);
        c1.setDynamic(7);
        // The offsets follow from the lengths before: d1 comes a quarter after c1, and the dotted
        // eighth d1 lasts 1/8 + 1/16, so fis has 3/16.
        NOTE d1 = NeueNote(ArtD, 0, 7, 8, 1, 4);
        d1.setDots(1);
        // Slur 0 is a value of its own and is listed as "Bin.:a"; c1, where no slur is set, shows
        // none.
        d1.setSlur(0);
        NOTE fis = NeueNote(ArtF, 1, 6, 16, 3, 16);
        fis.setDots(2);
        fis.setSlur(2);
        fis.setOrnament(11);
        // A plain NOTE starts with all bits zero, so the offset denominator has to be set to get
        // 0/1. Anchor and place stay 0, listed as "Auf Note fixiert" and "Unten". Words count from
        // 1: first word 1 and count 3 cover "Hal le lu", shown as "Hal ... lu".
        NOTE text;
        text.setOffsetDen(1);
        text.setKind(ArtLiedtext);
        text.setLyricAlign(2);
        text.setFirstWord(1);
        text.setWordCount(3);
        dok.SetzeNoten(0, 0,
                       {NeuerSchluessel(0), NeueTonart(-2, 0), NeuesTempo(120, 4), NeuerTakt(4, 4),
                        c1, d1, fis, NeuePause(4, 1, 16), NeuerTakt(TaktAllaBreve, TaktAllaBreve),
                        NeuerTaktstrich(3, 1, 4), NeuePause(2), NeuerSchluessel(4, -1),
                        NeueTonart(3, 1), text});
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a string.
        EXPECT_EQ(dok.SichernAls(&ui, pfad("beispiel.kvd"), true), 1);
        return pfad("beispiel.kvd");
    }
};

TEST_F(KlavtoolListe, BeispielZeichenFuerZeichen) {
    std::string datei = Beispieldatei();
    std::string ausgabe;
    // The list command counts movements and voices from 1, so "1 1" is movement 0, voice 0 of the
    // model.
    ASSERT_EQ(starte("list " + datei + " 1 1", ausgabe), 0);
    // The bar line of entry 10 is drawn as five pairs of a thin line and a half block, with no
    // text.
    std::string schluss =
        " \u2502\u258C      \u2502\u258C      \u2502\u258C      \u2502\u258C      "
        "\u2502\u258C    ";
    EXPECT_EQ(ausgabe, "Satz: Halleluja\n"
                       "Stimme: Sopran\n"
                       "1      0/1   Schlüssel: Violinschlüssel \n"
                       "2      0/1   Vorzeichen: 2b Modus: Dur\n"
                       "3      0/1   Tempo: 1/4 = 120\n"
                       "4      0/1   Takt:   4/4   \n"
                       "5      0/1   c1   1/ 4   mf\n"
                       "6      1/4   d1   1/ 8.  Bin.:a \n"
                       "7      3/16  fis  1/16.. Bin.:e  Fermate\n"
                       "8      1/16  p    1/ 4   \n"
                       "9      0/1   Takt: Alla breve\n"
                       "10     1/4   " +
                           schluss +
                           "\n"
                           "11     0/1   p    1/ 2   \n"
                           "12     0/1   Schlüssel: Tenorschlüssel 8 \n"
                           "13     0/1   Vorzeichen: 3# Modus: Moll\n"
                           "14     0/1   Text: Auf Note fixiert, Rechts, Unten, Hal ... lu\n");
}

TEST_F(KlavtoolListe, AlleStimmenUndFehler) {
    std::string datei = Beispieldatei();
    std::string alle;
    ASSERT_EQ(starte("list " + datei, alle), 0);
    EXPECT_EQ(alle.find("Satz: Halleluja\nStimme: Sopran\n1      0/1   Schl"), 0u);
    // The second voice was never named or filled, so it shows an empty name and the entries every
    // new voice starts with.
    EXPECT_NE(alle.find("Satz: Halleluja\nStimme: \n1      0/1   Schl"), std::string::npos);
    std::string satz;
    ASSERT_EQ(starte("list " + datei + " 1", satz), 0);
    // The document has one movement, so naming it lists the same voices as naming none.
    EXPECT_EQ(satz, alle);

    std::string nichts;
    EXPECT_EQ(starte("list " + datei + " 2", nichts), 1);
    EXPECT_EQ(starte("list " + datei + " 1 3", nichts), 1);
    // 0 can never be a movement number and is a wrong call, status 2. The numbers 2 and 3 are well
    // formed but find nothing here, status 1.
    EXPECT_EQ(starte("list " + datei + " 0", nichts), 2);
    EXPECT_EQ(starte("list " + pfad("fehlt.kvd"), nichts), 1);
    // All four failed runs added to this string, so none of them may print to standard output.
    EXPECT_EQ(nichts, "");
}

} // namespace
} // namespace klav
