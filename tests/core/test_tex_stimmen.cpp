// Voices of unequal length and several voices on one staff, checked on the generated
// text and through the real TeX Live chain.
#include "tex_kette.h"
#include "tex_korpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace klav::test {
namespace {

// The notes of a pitch with their stems: up ("u"), down ("l") or in a beam.
int Gehalst(const std::string& text, const std::string& ton, const char* richtung) {
    int n = Zaehle(text, std::string("\\q") + richtung + ton);
    for (int b = 0; b < 6; ++b)
        n += Zaehle(text, "\\qb" + std::to_string(b) + ton);
    return n;
}

class TexStimmen : public Umgebung {
  protected:
    // Typesets the piece through LaTeX, musixflx and LaTeX; the generated text.
    std::string setze(TexStueck& t, const std::string& name, int seiten = 1) {
        AUSGABE a = t.ganzesStueck(ui);
        a.fileName = pfad(name);
        EXPECT_EQ(ErzeugeTeX(&a), 1);
        EXPECT_EQ(SetzePdf(basis, name), seiten);
        EXPECT_EQ(Ueberfuellt(LiesLog(pfad(name + ".log"))), "");
        // For looking at the output: KLAV_SATZ_AUFHEBEN=/some/dir keeps the files.
        if (const char* ziel = std::getenv("KLAV_SATZ_AUFHEBEN"))
            std::filesystem::copy(basis, ziel,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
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

TEST_F(TexStimmen, ZweiStimmenAufEinemSystem) {
    TexStueck t(ui);
    int s = t.satz();
    Folge halbe;
    halbe.n(V(2, 7, 2), 192).n(V(2, 7, 2), 192).fuelle();
    t.stimme(s, "Sopran", 1, 1, Takte(1, 4, 7).v);
    t.stimme(s, "Alt", 1, 1, halbe.v);
    const std::string text = t.satzText(s);
    EXPECT_NE(text.find("\\setstaffs1{1}%\n\\instrumentnumber{1}%\n"), std::string::npos) << text;
    EXPECT_EQ(t.spalten(s),
              "\n\\spacetextcount{}{4}\\qu{!g}\\off{-\\noteskip}\\hl{!e}\\enotes"
              "\n\\spacetextcount{}{4}\\qu{!g}\\enotes"
              "\n\\spacetextcount{}{4}\\qu{!g}\\off{-\\noteskip}\\hl{!e}\\enotes"
              "\n\\spacetextcount{}{3}\\qu{!g}\\enotes\\setdoubleBAR\n\\stoppiece\n\n");
}

// Soprano and alto on the upper staff, tenor and bass on the lower, over two systems.
TEST_F(TexStimmen, ChorsatzVierStimmenAufZweiSystemen) {
    TexStueck t(ui);
    int s = t.satz();
    struct Teil {
        const char* name;
        int system;
        unsigned clef, step, octave;
    };
    for (const Teil& p : {Teil{"Sopran", 1, 0, 4, 8}, Teil{"Alt", 1, 0, 2, 7},
                          Teil{"Tenor", 2, 6, 4, 6}, Teil{"Bass", 2, 6, 0, 6}}) {
        Folge f(Violin({}, p.clef));
        for (int k = 0; k < 4 * 24; ++k)
            f.n(V(p.step, p.octave, k % 8 < 4 ? 4 : 8), k % 8 < 4 ? 96 : 48);
        f.fuelle();
        t.stimme(s, p.name, p.system, 1, f.v);
    }
    const std::string text = setze(t, "chorsatz"); // one page, as an edition sets it
    EXPECT_NE(text.find("\\instrumentnumber{2}%"), std::string::npos);
    // Every note of every voice, the upper voice of a staff with stems up.
    EXPECT_EQ(Gehalst(text, "{!n}", "u"), 96); // soprano g''
    EXPECT_EQ(Gehalst(text, "{!e}", "l"), 96); // alto e'
    EXPECT_EQ(Gehalst(text, "{!N}", "u"), 96); // tenor g
    EXPECT_EQ(Gehalst(text, "{!J}", "l"), 96); // bass c
    EXPECT_EQ(Zaehle(text, "\\ql{!J}"), 48);
    EXPECT_EQ(Zaehle(text, "\\qu{!N}"), 48);
}

// A staff shows one clef: a bass sharing the tenor's staff is read against the tenor's
// treble clef with the 8 below, its own bass clef is not shown.
TEST_F(TexStimmen, ZweiteStimmeLiestImSchluesselDerErsten) {
    TexStueck t(ui);
    int s = t.satz();
    Folge tenor({NeuerSchluessel(0, -1), NeueTonart(0), NeuerTakt(4, 4)});
    Folge bass({NeuerSchluessel(6), NeueTonart(0), NeuerTakt(4, 4)});
    for (int k = 0; k < 8; ++k) {
        tenor.n(V(4, 6, 4), 96); // g: written g'
        bass.n(V(0, 6, 4), 96);  // c: written c'
    }
    tenor.fuelle();
    bass.fuelle();
    t.stimme(s, "Tenor", 1, 1, tenor.v);
    t.stimme(s, "Bass", 1, 1, bass.v);
    const std::string text = setze(t, "tenorbass");
    EXPECT_EQ(Zaehle(text, "\\setclef1{{0}{0}{0}{0}}%"), 1) << text;
    EXPECT_EQ(Zaehle(text, "\\settrebleclefsymbol1{\\treblelowoct}%"), 1);
    EXPECT_EQ(Zaehle(text, "\\qu{!g}"), 8);
    EXPECT_EQ(Zaehle(text, "\\ql{!c}"), 8);
}

// The 8 below the treble clef comes and goes with the clef changes.
TEST_F(TexStimmen, OktavSchluesselWechseltMitDemSchluessel) {
    TexStueck t(ui);
    int s = t.satz();
    Folge f;
    for (int runde = 0; runde < 2; ++runde) {
        for (int k = 0; k < 4; ++k)
            f.n(V(4, 7, 4), 96);
        f.attribut(NeuerSchluessel(0, -1));
        for (int k = 0; k < 4; ++k)
            f.n(V(4, 6, 4), 96);
        f.attribut(NeuerSchluessel(0));
    }
    f.fuelle();
    t.stimme(s, "Wechsel", 1, 1, f.v);
    const std::string text = setze(t, "oktavwechsel");
    EXPECT_EQ(
        Zaehle(text,
               "\\settrebleclefsymbol1{\\treblelowoct}\\kvoktavwechsel{1}\\setclef1{{0}{0}{0}{0}}"),
        2)
        << text;
    EXPECT_EQ(
        Zaehle(text,
               "\\settrebleclefsymbol1{\\trebleclef}\\kvoktavwechsel{1}\\setclef1{{0}{0}{0}{0}}"),
        2);
    EXPECT_EQ(Zaehle(text, "\\settrebleclefsymbol"), 4);
    // Both sound g and g' are written g' on the staff.
    EXPECT_EQ(Zaehle(text, "{!g}"), 16);
}

// Rests of two voices on one staff: the upper voice's higher, the lower voice's lower.
TEST_F(TexStimmen, PausenZweierStimmenWeichenAus) {
    TexStueck t(ui);
    int s = t.satz();
    Folge oben, unten;
    oben.n(NeuePause(4), 96).n(V(4, 7, 4), 96).n(Punktiert(NeuePause(4)), 144).n(V(4, 7, 8), 48);
    unten.n(V(2, 7, 4), 96).n(NeuePause(4), 96).n(V(2, 7, 4), 96).n(NeuePause(8), 48);
    unten.n(NeuePause(8), 48);
    oben.n(NeuePause(2), 192).n(V(4, 7, 2), 192).n(NeuePause(1), 384);
    unten.n(V(2, 7, 2), 192).n(NeuePause(2), 192).n(NeuePause(1), 384);
    oben.fuelle();
    unten.fuelle();
    t.stimme(s, "Oben", 1, 1, oben.v);
    t.stimme(s, "Unten", 1, 1, unten.v);
    const std::string text = setze(t, "pausen");
    EXPECT_EQ(Zaehle(text, "\\raise2\\Interligne\\qp"), 2) << text;
    EXPECT_EQ(Zaehle(text, "\\pt{!n}\\raise2\\Interligne\\qp"), 1); // its dot moves with it
    EXPECT_EQ(Zaehle(text, "\\raise-3\\Interligne\\qp"), 1);
    EXPECT_EQ(Zaehle(text, "\\raise-3\\Interligne\\ds"), 2);
    EXPECT_EQ(Zaehle(text, "\\raise1\\Interligne\\hpause"), 1);
    EXPECT_EQ(Zaehle(text, "\\raise-2\\Interligne\\hpause"), 1);
    EXPECT_EQ(Zaehle(text, "\\raise1\\Interligne\\pause"), 1);
    EXPECT_EQ(Zaehle(text, "\\raise-2\\Interligne\\pause"), 1);
    // A voice alone on its staff keeps its rests in place.
    TexStueck allein(ui);
    int a = allein.satz();
    allein.stimme(a, "Allein", 1, 1, oben.v);
    EXPECT_EQ(Zaehle(allein.satzText(a), "\\raise"), 0);
}

} // namespace
} // namespace klav::test
