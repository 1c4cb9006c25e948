// MusicXML files as other programs write them, imported and typeset: voices silent in
// earlier bars, an upbeat, keys changing on a part of two staves. Checked on the
// entries, on the generated MusiXTeX text and through the real TeX Live chain.
#include "analysis/satzplan.h"
#include "common/texte.h"
#include "common/textids.h"
#include "musicxml/mxlimport.h"
#include "tex_kette.h"
#include "tex_stueck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klav::test {
namespace {

class MusicXmlSatz : public Umgebung {
  protected:
    bool lade(KVD& dok, const std::string& xml) {
        return LadeMusicXMLDaten(dok, &ui, reinterpret_cast<const uint8_t*>(xml.data()), xml.size(),
                                 "datei");
    }
};

std::string Partitur(const std::string& teil, const std::string& name = "Trompete") {
    return "<score-partwise version=\"4.0\"><part-list><score-part id=\"P\"><part-name>" + name +
           "</part-name></score-part></part-list><part id=\"P\">" + teil +
           "</part></score-partwise>";
}

std::string Note(char schritt, int oktave, int dauer, const char* typ, int stimme, int staff = 0) {
    std::string n = "<note><pitch><step>" + std::string(1, schritt) + "</step><octave>" +
                    std::to_string(oktave) + "</octave></pitch><duration>" + std::to_string(dauer) +
                    "</duration><voice>" + std::to_string(stimme) + "</voice><type>" + typ +
                    "</type>";
    if (staff) n += "<staff>" + std::to_string(staff) + "</staff>";
    return n + "</note>";
}

std::string Zurueck(int dauer) {
    return "<backup><duration>" + std::to_string(dauer) + "</duration></backup>";
}

const char* const Anfang44 = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                             "<time><beats>4</beats><beat-type>4</beat-type></time>"
                             "<clef><sign>G</sign><line>2</line></clef></attributes>";

// The bars of the column text, split at its bar lines.
std::vector<std::string> TexTakte(const std::string& spalten) {
    std::vector<std::string> takte;
    std::size_t a = 0;
    for (std::size_t e; (e = spalten.find("\\changecontext", a)) != std::string::npos; a = e + 14)
        takte.push_back(spalten.substr(a, e - a));
    takte.push_back(spalten.substr(a));
    return takte;
}

// What is wrong with a voice's succession: each note or rest begins where the one
// before ends, from the movement's start to ende; "" when it does.
std::string Luecke(const std::vector<NOTE>& n, Zeit ende) {
    const StimmenPlan p = PlaneStimme(n);
    Zeit bis = 0, letzter = -1;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (!n[i].istNoteOderPause() || p.beginn[i] == letzter) continue;
        if (p.beginn[i] != bis)
            return "Eintrag " + std::to_string(i) + " beginnt bei " + std::to_string(p.beginn[i]) +
                   " statt " + std::to_string(bis);
        letzter = p.beginn[i];
        bis = p.beginn[i] + p.laenge[i];
    }
    return bis == ende ? "" : "endet bei " + std::to_string(bis);
}

// The bar number of each tone of a voice, by the plan, "c5:3" blank-separated.
std::string TonTakte(const std::vector<NOTE>& n) {
    const StimmenPlan p = PlaneStimme(n);
    std::string s;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (!n[i].istTon()) continue;
        int nummer = -1;
        for (const Takt& t : p.takte)
            if (t.beginn <= p.beginn[i]) nummer = t.nummer;
        s += (s.empty() ? "" : " ") + std::string(1, "cdefgah"[n[i].kind()]) +
             std::to_string(n[i].octave() - 3) + ":" + std::to_string(nummer);
    }
    return s;
}

// A voice whose earlier bars are empty, written with forwards, with nothing, or in an
// upbeat: its silent stretches are rests, bar by bar, so that every note stands in
// its bar on the page as in the file.
TEST_F(MusicXmlSatz, StilleTakteEinerStimmeWerdenPausen) {
    struct Fall {
        const char* name;
        std::string teil;
        Zeit ende;                // where the part ends
        std::string ersteTakte;   // the bars of voice 1's tones
        std::string zweiteTakte;  // those of voice 2
        std::string zweitePausen; // the values of voice 2's rests
        std::size_t texTakt;      // the TeX bar (from 0) of voice 2's first tone
        const char* texTon;       // that tone's pitch
    };
    const std::string ganz = Note('C', 5, 4, "whole", 1);
    const std::vector<Fall> faelle = {
        {"Vorwaerts",
         "<measure number=\"1\">" + std::string(Anfang44) + ganz + Zurueck(4) +
             "<forward><duration>4</duration><voice>2</voice></forward></measure>"
             "<measure number=\"2\">" +
             ganz + Zurueck(4) + "<forward><duration>4</duration><voice>2</voice></forward>" +
             "</measure><measure number=\"3\">" + ganz + Zurueck(4) + Note('G', 4, 4, "whole", 2) +
             "</measure>",
         3 * ZeitProGanze, "c5:1 c5:2 c5:3", "g4:3", "1 1", 2, "{!g}"},
        {"Nichts",
         "<measure number=\"1\">" + std::string(Anfang44) + ganz +
             "</measure><measure number=\"2\">" + ganz + "</measure><measure number=\"3\">" +
             Note('C', 5, 2, "half", 1) + Note('D', 5, 2, "half", 1) + Zurueck(2) +
             Note('G', 4, 2, "half", 2) + "</measure><measure number=\"4\">" + ganz + "</measure>",
         4 * ZeitProGanze, "c5:1 c5:2 c5:3 d5:3 c5:4", "g4:3", "1 1 2 1", 2, "{!g}"},
        // An upbeat of one quarter; the second voice begins on the second beat of bar 2.
        {"Auftakt",
         "<measure number=\"0\" implicit=\"yes\">" + std::string(Anfang44) +
             Note('G', 4, 1, "quarter", 1) + "</measure><measure number=\"1\">" + ganz +
             "</measure><measure number=\"2\">" + ganz + Zurueck(3) +
             Note('E', 4, 1, "quarter", 2) + Note('F', 4, 2, "half", 2) +
             "</measure><measure number=\"3\"><note><pitch><step>C</step><octave>5</octave>"
             "</pitch><duration>3</duration><voice>1</voice><type>half</type><dot/></note>"
             "</measure>",
         ZeitProGanze / 4 + 2 * ZeitProGanze + 3 * ZeitProGanze / 4, "g4:0 c5:1 c5:2 c5:3",
         "e4:2 f4:2", "4 1 4 2.", 2, "{!e}"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ui.meldungen.clear();
        TexStueck t(ui);
        ASSERT_TRUE(lade(t.dok, Partitur(f.teil)));
        EXPECT_TRUE(ui.meldungen.empty()) << ui.meldungen[0].text;
        ASSERT_EQ(t.dok.HoleStimmenAnzahl(0), 2);
        for (int v = 0; v < 2; ++v)
            EXPECT_EQ(Luecke(t.dok.HoleStimme(0, v)->noten, f.ende), "") << v;
        EXPECT_EQ(TonTakte(t.dok.HoleStimme(0, 0)->noten), f.ersteTakte);
        EXPECT_EQ(TonTakte(t.dok.HoleStimme(0, 1)->noten), f.zweiteTakte);
        std::string pausen;
        for (const NOTE& n : t.dok.HoleStimme(0, 1)->noten)
            if (n.kind() == ArtPause)
                pausen += (pausen.empty() ? "" : " ") + std::to_string(n.duration()) +
                          std::string(n.dots(), '.');
        EXPECT_EQ(pausen, f.zweitePausen);
        // On the page: the second voice's first tone in its bar.
        const std::vector<std::string> takte = TexTakte(t.spalten(0));
        ASSERT_GT(takte.size(), f.texTakt);
        for (std::size_t k = 0; k < takte.size(); ++k)
            EXPECT_EQ(takte[k].find(f.texTon) != std::string::npos, k == f.texTakt)
                << k << ": " << takte[k];
    }
}

// A piano part whose lower staff enters in bar 3 and falls silent after bar 6, with
// keys changing at bars 5 and 9: the signatures stand at those bars, the lower staff
// holds rests in every bar it is silent, and the piece typesets.
TEST_F(MusicXmlSatz, TonartenAnIhremTaktUndJedesSystemBleibt) {
    std::string teil;
    for (int m = 1; m <= 12; ++m) {
        teil += "<measure number=\"" + std::to_string(m) + "\">";
        if (m == 1)
            teil += "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                    "<time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
                    "<clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                    "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
        if (m == 5) teil += "<attributes><key><fifths>2</fifths></key></attributes>";
        if (m == 9) teil += "<attributes><key><fifths>-1</fifths></key></attributes>";
        for (char s : std::string("CDEF"))
            teil += Note(s, 5, 1, "quarter", 1, 1);
        if (m >= 3 && m <= 6) teil += Zurueck(4) + Note('C', 3, 4, "whole", 5, 2);
        teil += "</measure>";
    }
    TexStueck t(ui);
    ASSERT_TRUE(lade(t.dok, Partitur(teil, "Klavier")));
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(t.dok.HoleStimmenAnzahl(0), 2);
    EXPECT_EQ(t.dok.HoleStimme(0, 1)->subSystem(), 2);
    EXPECT_EQ(Luecke(t.dok.HoleStimme(0, 1)->noten, 12 * ZeitProGanze), "");
    // A key begins the bar it stands in: it follows that bar's line.
    for (int v = 0; v < 2; ++v) {
        const std::vector<NOTE>& n = t.dok.HoleStimme(0, v)->noten;
        int tonarten = 0;
        for (std::size_t i = 1; i < n.size(); ++i)
            if (n[i].kind() == ArtTonart && i > 3) {
                ++tonarten;
                EXPECT_EQ(n[i - 1].kind(), ArtTaktstrich) << v << ": " << i;
            }
        EXPECT_EQ(tonarten, 2) << v;
    }
    const std::vector<std::string> takte = TexTakte(t.spalten(0));
    ASSERT_EQ(takte.size(), 12u);
    for (std::size_t k = 0; k < takte.size(); ++k) {
        // A key is set at the end of the bar before its own.
        EXPECT_EQ(takte[k].find("\\setsign1{2}") != std::string::npos, k == 3) << k;
        EXPECT_EQ(takte[k].find("\\setsign1{-1}") != std::string::npos, k == 7) << k;
        // The lower staff (MusiXTeX's first) has its whole note or rest in every bar.
        const std::string unten = takte[k].substr(takte[k].find("\\spacetextcount"));
        const std::string ersteSpalte = unten.substr(0, unten.find('|'));
        const bool ton = k >= 2 && k <= 5;
        EXPECT_NE(ersteSpalte.find(ton ? "\\wh{" : "\\pause"), std::string::npos)
            << k << ": " << takte[k];
    }
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("klavier");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_EQ(SetzePdf(basis, "klavier"), 1);
}

// A lead sheet's chord symbols: text above the staff at their moment, as a lead sheet
// prints them, named in the message with their count; the page sets them.
TEST_F(MusicXmlSatz, AkkordsymboleAlsTextUeberDemSystem) {
    const auto akkord = [](const std::string& innen) { return "<harmony>" + innen + "</harmony>"; };
    const auto grund = [](const char* schritt, int alter = 0) {
        return "<root><root-step>" + std::string(schritt) + "</root-step>" +
               (alter ? "<root-alter>" + std::to_string(alter) + "</root-alter>" : "") + "</root>";
    };
    const std::string teil =
        "<measure number=\"1\">" + std::string(Anfang44) +
        akkord(grund("C") + "<kind>major</kind>") + Note('C', 5, 2, "half", 1) +
        akkord(grund("A") + "<kind>minor-seventh</kind>") + Note('A', 4, 2, "half", 1) +
        "</measure><measure number=\"2\">" +
        akkord(grund("F") + "<kind>major</kind><bass><bass-step>A</bass-step></bass>") +
        Note('F', 4, 1, "quarter", 1) +
        akkord(grund("G") + "<kind text=\"7\">dominant</kind><degree><degree-value>9</degree-value>"
                            "<degree-alter>-1</degree-alter><degree-type>alter</degree-type>"
                            "</degree>") +
        Note('G', 4, 1, "quarter", 1) + akkord(grund("B", -1) + "<kind>major-seventh</kind>") +
        Note('B', 4, 1, "quarter", 1) + akkord("<kind>none</kind>") +
        Note('C', 5, 1, "quarter", 1) + "</measure>";
    TexStueck t(ui);
    ASSERT_TRUE(lade(t.dok, Partitur(teil, "Melodie")));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0].id, txt::MusicXmlNurAngepasst);
    EXPECT_NE(ui.meldungen[0].text.find(TextMitZahl(txt::AngepasstAkkordsymbole, 6)),
              std::string::npos)
        << ui.meldungen[0].text;
    const SATZ& satz = *t.dok.HoleSatz(0);
    EXPECT_EQ(satz.noteText.value_or(""), "C Am7 F/A G7\u266D9 B\u266Dmaj7 N.C.");
    // Each above the staff, at its note's moment.
    const std::vector<NOTE>& n = satz.stimmen[0].noten;
    const StimmenPlan p = PlaneStimme(n);
    std::vector<Zeit> zeiten;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i].kind() == ArtLiedtext) {
            EXPECT_EQ(n[i].lyricPlace(), 1u);
            zeiten.push_back(p.beginn[i]);
        }
    const Zeit v = ZeitProGanze / 4;
    EXPECT_EQ(zeiten, (std::vector<Zeit>{0, 2 * v, 4 * v, 5 * v, 6 * v, 7 * v}));
    const std::string text = t.satzText(0);
    EXPECT_NE(text.find("Am7"), std::string::npos);
    EXPECT_NE(text.find("B{\\kvbe}maj7"), std::string::npos) << text;
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("akkorde");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_EQ(SetzePdf(basis, "akkorde"), 1);
    EXPECT_NE(PdfText(basis, "akkorde").find("Am7"), std::string::npos);
}

} // namespace
} // namespace klav::test
