// The choices of the generate dialog: start state from the job and what reaches it.
#include "tex_stueck.h"

#include "typeset/erzeugenwahl.h"

#include <gtest/gtest.h>

namespace klav::test {
namespace {

class ErzeugenWahlTest : public Umgebung {};

TEST_F(ErzeugenWahlTest, StartAusGemerktemUndAuftrag) {
    TexStueck t(ui);
    ErzeugenWahl gemerkt;
    gemerkt.partitur = false;
    gemerkt.anhaengen = true;
    gemerkt.einheitlich = true;
    gemerkt.datei = "alt";
    AUSGABE a = t.ganzesStueck(ui, 0);
    ErzeugenWahl w = ErzeugenStart(a, gemerkt);
    EXPECT_FALSE(w.partitur);
    EXPECT_TRUE(w.anhaengen && w.einheitlich && w.artWaehlbar && w.anhaengenWaehlbar);
    // The name comes from the document and not from the remembered "alt".
    EXPECT_EQ(w.datei, t.dok.texBase());
    // Mode 3 fixes the choice: the score is forced although single parts were remembered,
    // appending is off, and neither the kind nor the file can be changed.
    a.mode = 3;
    a.fileName = "/tmp/fest";
    w = ErzeugenStart(a, gemerkt);
    EXPECT_TRUE(w.partitur);
    EXPECT_FALSE(w.artWaehlbar || w.anhaengen || w.anhaengenWaehlbar || w.dateiWaehlbar);
    EXPECT_EQ(w.datei, "/tmp/fest");
}

TEST_F(ErzeugenWahlTest, UebernehmenSchreibtAuftragUndTexBase) {
    TexStueck t(ui);
    AUSGABE a = t.ganzesStueck(ui, 0);
    // The upper half is filled with a pattern to show that it survives. The two options go into
    // the two low bytes, turning 0x7F7F0000 into 0x7F7F0101.
    a.parameter = static_cast<int32_t>(0x7F7F0000);
    ErzeugenWahl w = ErzeugenStart(a, {});
    w.partitur = false;
    w.anhaengen = true;
    w.einheitlich = true;
    w.datei = "/tmp/neu";
    ErzeugenUebernehmen(a, w);
    EXPECT_EQ(a.mode, 0);
    EXPECT_EQ(a.parameter, static_cast<int32_t>(0x7F7F0101));
    // The chosen name is stored in the document, where the next dialog without a fixed name picks
    // it up.
    EXPECT_EQ(t.dok.texBase(), "/tmp/neu");
    AUSGABE g = ErzeugenAuftragGanzesStueck(t.dok, &ui);
    EXPECT_EQ(g.mode, 1);
    EXPECT_EQ(g.window, &ui);
}

} // namespace
} // namespace klav::test
