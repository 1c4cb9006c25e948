// The meter the typeset score shows in each bar: read from the generated movement the
// way MusiXTeX shows it (a "\setmeter" appears at the next context change or line start,
// never at a bare repeat sign) and compared with the bars of the voice's plan.
#include "analysis/satzplan.h"
#include "plan_stimme.h"
#include "tex_kette.h"
#include "tex_stueck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace klav::test {
namespace {

// "{\meterfrac{3}{4}}", "{\meterC}" or "{\allabreve}" for a meter of the plan.
std::string Gruppe(const Taktart& t) {
    if (t.symbol == Taktart::C) return "{\\meterC}";
    if (t.symbol == Taktart::AllaBreve) return "{\\allabreve}";
    return "{\\meterfrac{" + std::to_string(t.zaehler) + "}{" + std::to_string(t.nenner) + "}}";
}

// The first brace group of text at position a (the opening brace).
std::string Klammer(const std::string& text, std::size_t a) {
    int tiefe = 0;
    for (std::size_t e = a; e < text.size(); ++e) {
        tiefe += text[e] == '{' ? 1 : text[e] == '}' ? -1 : 0;
        if (tiefe == 0) return text.substr(a, e - a + 1);
    }
    return {};
}

// The meter shown on instrument 1's first staff in each bar of the movement text.
std::vector<std::string> GezeigteTaktarten(const std::string& satz) {
    const std::size_t g = satz.find("\\generalmeter");
    if (g == std::string::npos) return {};
    std::string gezeigt = Klammer(satz, g + 13);
    const std::size_t start = satz.find("\\startpiece");
    const std::size_t eigene = satz.find("\\setmeter1{");
    if (eigene < start) gezeigt = Klammer(satz, eigene + 10).substr(1);
    gezeigt = Klammer(gezeigt, 0);
    std::vector<std::string> takte{gezeigt};
    std::string wartet;
    std::istringstream zeilen(satz.substr(start));
    std::string z;
    while (std::getline(zeilen, z)) {
        if (z.rfind("\\spacetextcount", 0) != 0) continue;
        const std::size_t m = z.find("\\setmeter1{");
        if (m != std::string::npos) wartet = Klammer(Klammer(z, m + 10).substr(1), 0);
        const bool kontext = z.find("\\changecontext") != std::string::npos;
        const bool strich = kontext || z.find("repeat") != std::string::npos;
        if (!strich) continue;
        if (kontext && !wartet.empty()) {
            gezeigt = wartet;
            wartet.clear();
        }
        takte.push_back(gezeigt);
    }
    return takte;
}

struct Fall {
    const char* name;
    const char* stimme;
    // What the columns must hold, besides every bar showing its planned meter.
    std::vector<std::string> enthaelt;
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class TexTaktarten : public Umgebung, public ::testing::WithParamInterface<Fall> {};

TEST_P(TexTaktarten, JederTaktZeigtSeineTaktart) {
    const Fall& f = GetParam();
    TexStueck t(ui);
    const int s = t.satz();
    const std::vector<NOTE> noten = Stimme(f.stimme);
    t.stimme(s, "S", 1, 1, noten);
    const std::string text = t.satzText(s);
    const StimmenPlan plan = PlaneStimme(noten);
    std::vector<std::string> erwartet;
    for (const Takt& takt : plan.takte)
        erwartet.push_back(Gruppe(takt.taktart));
    // A voice that ends on its bar line shows no bar after it.
    std::vector<std::string> gezeigt = GezeigteTaktarten(text);
    if (gezeigt.size() == erwartet.size() + 1) gezeigt.pop_back();
    EXPECT_EQ(gezeigt, erwartet) << text;
    for (const std::string& e : f.enthaelt)
        EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, TexTaktarten,
    ::testing::Values(
        Fall{"CVorDemSchluessel", "MC K0 T0 c7/1 |1 c7/4", {"\\generalmeter{\\meterC}"}},
        Fall{"AllaBreveNachDemTempo", "P90 MA K0 T0 c7/1 |1 c7/4", {"\\generalmeter{\\allabreve}"}},
        Fall{"DreiViertelNachDemText",
             "K0 T0 L M3/4 c7/4 c7/4 c7/4 |1 c7/4",
             {"\\generalmeter{\\meterfrac{3}{4}}"}},
        Fall{"DreiViertelNachDerErstenNote",
             "K0 T0 c7/4 &M3/4 c7/4 c7/4 |1 c7/4",
             {"\\generalmeter{\\meterfrac{3}{4}}"}},
        Fall{"Auftakt",
             "K0 T0 M3/4 c7/4 |1 c7/2 c7/4 |1 c7/4",
             {"\\generalmeter{\\meterfrac{3}{4}}", "\\startbarno=0"}},
        Fall{"CAmTaktstrich",
             "K0 T0 M3/4 c7/2. |1 MC c7/1 |1 MA c7/1 |1 c7/4",
             {"\\setmeter1{{\\meterC}{}{}{}}\\changecontext",
              "\\setmeter1{{\\allabreve}{}{}{}}\\changecontext"}},
        Fall{"HinterDemTempo", "K0 T0 M4/4 c7/1 |1 P90 M3/4 c7/2. |1 c7/4", {}},
        Fall{"HinterDemSchluessel", "K0 T0 M4/4 c7/1 K6 M3/4 |1 c6/2. |1 c6/4", {}},
        Fall{"AmWiederholungsanfang",
             "K0 T0 M4/4 c7/1 |4 M3/4 c7/2. |1 c7/4",
             {"\\setleftrepeat\\changecontext"}},
        Fall{"AmWiederholungsende",
             "K0 T0 M4/4 c7/1 |5 MC c7/1 |1 c7/4",
             {"\\setrightrepeat\\changecontext"}},
        // The key of the line comes with the context change.
        Fall{"MitTonartAmDoppelwiederholung",
             "K0 T0 M4/4 c7/1 |6 T-2 MA c7/1 |1 c7/4",
             {"\\setsign1{-2}\\setleftrightrepeat\\changecontext\n"}},
        Fall{"VorDemWiederholungsanfang",
             "K0 T0 M4/4 c7/1 M3/4 |4 c7/2. |1 c7/4",
             {"\\setleftrepeat\\changecontext"}},
        // Without a meter the repeat line stays as it was.
        Fall{"TonartAmWiederholungsanfang",
             "K0 T0 M4/4 c7/1 |4 T-2 c7/1 |1 c7/4",
             {"\\setsign1{-2}\\leftrepeat\\changesignature"}}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

// Two instruments: each shows its own first meter, the upper one the general meter.
TEST_F(Umgebung, JedesInstrumentZeigtSeineErsteTaktart) {
    TexStueck t(ui);
    const int s = t.satz();
    t.stimme(s, "Unten", 1, 1, Stimme("K0 T0 L M3/4 c7/2. |1 c7/4"));
    t.stimme(s, "Oben", 2, 1, Stimme("K0 T0 MA c7/1 |1 c7/4"));
    const std::string text = t.satzText(s);
    EXPECT_NE(text.find("\\generalmeter{\\allabreve}%\n\\setmeter2{{\\meterfrac{3}{4}}{}{}{}}%"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\\setmeter", text.find("\\startpiece")), std::string::npos) << text;
}

// The real chain sets the meters at the repeat lines and the first meter behind a
// lyrics entry without a TeX error.
TEST_F(Umgebung, TaktartenDurchTeX) {
    TexStueck t(ui);
    const int s = t.satz();
    t.stimme(s, "S", 1, 1,
             Stimme("K0 T0 L M3/4 c7/2. |4 MC c7/1 |5 MA c7/1 |6 T-2 M3/4 c7/2. |1 M6/8 c7/2. "
                    "|1 c7/4"));
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("taktarten");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    const std::string tex = LiesText(pfad("taktarten") + ".tex");
    for (const char* e :
         {"\\generalmeter{\\meterfrac{3}{4}}", "{\\meterC}{}{}{}}\\setleftrepeat\\changecontext",
          "{\\allabreve}{}{}{}}\\setrightrepeat\\changecontext",
          "\\setsign1{-2}\\setleftrightrepeat\\changecontext",
          "{\\meterfrac{6}{8}}{}{}{}}\\changecontext"})
        EXPECT_NE(tex.find(e), std::string::npos) << e << "\n" << tex;
    EXPECT_EQ(SetzePdf(basis, "taktarten"), 1);
}

// A meter or key entered again unchanged shows nothing, at a bar line, a repeat or
// inside a bar.
TEST_F(Umgebung, GleicheTaktartUndTonartZeigenNichts) {
    for (const char* stimme :
         {"K0 T0 M3/4 c7/2. |1 M3/4 c7/2. |1 c7/4", "K0 T-2 M4/4 c7/1 |1 T-2 c7/1 |1 c7/4",
          "K0 T0 MC c7/1 |4 MC c7/1 |5 c7/4", "K0 T-1 M4/4 c7/2 T-1 M4/4 c7/2 |1 c7/4"}) {
        TexStueck t(ui);
        const int s = t.satz();
        t.stimme(s, "S", 1, 1, Stimme(stimme));
        const std::string text = t.satzText(s);
        const std::size_t start = text.find("\\startpiece");
        ASSERT_NE(start, std::string::npos) << text;
        for (const char* z : {"\\setmeter", "\\setsign", "\\changesignature"})
            EXPECT_EQ(text.find(z, start), std::string::npos) << stimme << " " << z << "\n" << text;
    }
}

// The real chain: a final bar after the automatic line, meters and keys entered again,
// and a sixteenth sextuplet with both its numbers over the beam.
TEST_F(Umgebung, SchlussstrichUndSextoleDurchTeX) {
    TexStueck t(ui);
    const int s = t.satz();
    t.stimme(s, "S", 1, 1,
             Stimme("K0 T-1 M3/4 g7/24 g7/24 g7/24 c7/24 c7/24 c7/24 c7/2 |0 M3/4 T-1 c7/2. |0 "
                    "M2/4 c7/2 |0 &|3"));
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("schluss");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    const std::string tex = LiesText(pfad("schluss") + ".tex");
    const std::size_t start = tex.find("\\startpiece");
    ASSERT_NE(start, std::string::npos) << tex;
    EXPECT_EQ(tex.find("\\setsign", start), std::string::npos) << tex;
    EXPECT_NE(tex.find("\\setmeter1{{\\meterfrac{2}{4}}{}{}{}}\\changecontext"), std::string::npos)
        << tex;
    EXPECT_EQ(tex.find("\\setmeter1{{\\meterfrac{3}{4}}", start), std::string::npos) << tex;
    EXPECT_NE(tex.find("\\enotes\\setdoubleBAR\n\\stoppiece\n"), std::string::npos) << tex;
    EXPECT_EQ(tex.find("\\triolet  {!o}"), std::string::npos) << tex;
    EXPECT_EQ(SetzePdf(basis, "schluss"), 1);
    EXPECT_EQ(Ueberfuellt(LiesLog(pfad("schluss") + ".log")), "");
}

// A clef or key entered at the first moment after its note is set at the start, on a
// line of its own: after the comment that ends the start line it would be lost.
TEST_F(Umgebung, WechselImErstenMomentNachDerNote) {
    for (const char* stimme :
         {"K0 T0 M4/4 c7/1 &K6 |1 c6/1 |3", "K0 T0 M4/4 c7/1 &T2 |1 c7/1 |3"}) {
        TexStueck t(ui);
        const int s = t.satz();
        t.stimme(s, "S", 1, 1, Stimme(stimme));
        const std::string text = t.satzText(s);
        const std::size_t start = text.find("\\startpiece%\n");
        ASSERT_NE(start, std::string::npos) << text;
        const std::size_t zeile = text.find('\n', start + 13);
        const std::string kommentar = text.substr(start + 13, zeile - start - 13);
        EXPECT_EQ(kommentar.find('\\'), std::string::npos) << stimme << "\n" << text;
    }
}

} // namespace
} // namespace klav::test
