// Voices of unequal length and several voices on one staff, checked on the generated
// text and through the real TeX Live chain.
#include "tex_kette.h"
#include "tex_korpus.h"

#include <gtest/gtest.h>

namespace klav::test {
namespace {

int Zaehle(const std::string& text, const std::string& was) {
    int n = 0;
    for (auto p = text.find(was); p != std::string::npos; p = text.find(was, p + 1))
        ++n;
    return n;
}

class TexStimmen : public Umgebung {
  protected:
    // Typesets the piece through LaTeX, musixflx and LaTeX; the generated text.
    std::string setze(TexStueck& t, const std::string& name) {
        AUSGABE a = t.ganzesStueck(ui);
        a.fileName = pfad(name);
        EXPECT_EQ(ErzeugeTeX(&a), 1);
        EXPECT_EQ(SetzePdf(basis, name), 1);
        EXPECT_EQ(Ueberfuellt(LiesLog(pfad(name + ".log"))), "");
        return LiesText(pfad(name + ".tex"));
    }
};

// Four bars of quarters; the voice names its pitch by its step.
Folge Takte(int anzahl, unsigned step, unsigned octave) {
    Folge f;
    for (int k = 0; k < 4 * anzahl; ++k)
        f.n(V(step, octave, 4), 96);
    f.fuelle();
    return f;
}

TEST_F(TexStimmen, KurzeUntereStimmeLaesstDieAnderenWeitergehen) {
    TexStueck t(ui);
    int s = t.satz();
    t.stimme(s, "Lang", 1, 1, Takte(4, 4, 7).v);
    t.stimme(s, "Kurz", 2, 1, Takte(1, 2, 7).v);
    const std::string text = setze(t, "ungleich");
    EXPECT_EQ(Zaehle(text, "{!g}"), 16) << text;
    EXPECT_EQ(Zaehle(text, "{!e}"), 4);
    EXPECT_EQ(Zaehle(text, "\\changecontext"), 3);
    EXPECT_NE(text.find("\n\\stoppiece"), std::string::npos);
}

TEST_F(TexStimmen, StimmeOhneTaktstricheHaeltDieTakteNichtAuf) {
    TexStueck t(ui);
    int s = t.satz();
    t.stimme(s, "Mit", 1, 1, Takte(6, 4, 7).v);
    Folge ohne = Takte(6, 2, 7);
    ohne.v.erase(std::remove_if(ohne.v.begin(), ohne.v.end(),
                                [](const NOTE& x) { return x.kind() == ArtTaktstrich; }),
                 ohne.v.end());
    // Offsets stay right: each bar line had the offset of the quarter before it.
    for (std::size_t k = 4; k < ohne.v.size(); ++k)
        if (ohne.v[k].offsetNum() == 0) ohne.v[k] = Ton(2, 7, 4, 1, 4);
    t.stimme(s, "Ohne", 2, 1, ohne.v);
    const std::string text = setze(t, "ohnestriche");
    EXPECT_EQ(Zaehle(text, "{!g}"), 24);
    EXPECT_EQ(Zaehle(text, "{!e}"), 24);
    EXPECT_EQ(Zaehle(text, "\\changecontext"), 5);
    // Every column holds both voices: the bars are where the times are.
    EXPECT_EQ(Zaehle(text, "\\spacetextcount"), 24) << text;
}

} // namespace
} // namespace klav::test
