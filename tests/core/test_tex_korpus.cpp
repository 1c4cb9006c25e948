// Pieces written the way musicians write them, typeset through the real TeX Live chain:
// the signs a reader needs in the generated text, a log without errors and overfull
// lines, and the titles and lyrics in the PDF as typed.
#include "pdf_kollision.h"
#include "tex_kette.h"
#include "tex_korpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace klav::test {
namespace {

struct Anzahl {
    const char* text;
    int mal; // -1: at least once
};

struct Stueck {
    const char* name;
    std::function<void(TexStueck&)> baue;
    int seiten;
    std::vector<Anzahl> imTex;
    std::vector<const char*> imPdf;
    std::string meldung = ""; // the one message the run gives, if any
    // What the collision check finds today, as "word / what" lines without places.
    std::string kollisionen = "";
};

// A collision report without the places, each pair in the order of its names and the
// lines sorted, so that a known fault is named by its words alone.
std::string OhneOrte(const std::string& bericht) {
    std::vector<std::string> zeilen;
    std::istringstream in(bericht);
    std::string zeile;
    while (std::getline(in, zeile)) {
        std::string t;
        for (std::size_t i = 0; i < zeile.size(); ++i) {
            const auto e = zeile.find(')', i);
            if (zeile[i] == ' ' && i + 1 < zeile.size() && zeile[i + 1] == '(' &&
                e != std::string::npos) {
                i = e;
                continue;
            }
            t += zeile[i];
        }
        const auto doppel = t.find(": ");
        const auto strich = t.find(" / ");
        if (doppel != std::string::npos && strich != std::string::npos) {
            std::string a = t.substr(doppel + 2, strich - doppel - 2), b = t.substr(strich + 3);
            if (b < a) std::swap(a, b);
            t = t.substr(0, doppel + 2) + a + " / " + b;
        }
        zeilen.push_back(t);
    }
    std::sort(zeilen.begin(), zeilen.end());
    std::string t;
    for (const std::string& z : zeilen)
        t += z + "\n";
    return t;
}

void PrintTo(const Stueck& k, std::ostream* os) {
    *os << k.name;
}

int Zaehle(const std::string& text, const std::string& was) {
    int n = 0;
    for (auto p = text.find(was); p != std::string::npos; p = text.find(was, p + 1))
        ++n;
    return n;
}

class TexKorpus : public Umgebung, public ::testing::WithParamInterface<Stueck> {};

TEST_P(TexKorpus, SetztWieEsDerMusikerLiest) {
    const Stueck& k = GetParam();
    TexStueck t(ui);
    k.baue(t);
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad(k.name);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    if (k.meldung.empty()) {
        EXPECT_TRUE(ui.meldungen.empty()) << ui.meldungen[0].text;
    } else {
        ASSERT_EQ(ui.meldungen.size(), 1u);
        EXPECT_EQ(ui.meldungen[0].text, k.meldung);
    }
    const std::string tex = LiesText(pfad(std::string(k.name) + ".tex"));
    for (const Anzahl& z : k.imTex) {
        if (z.mal < 0)
            EXPECT_NE(tex.find(z.text), std::string::npos) << z.text;
        else
            EXPECT_EQ(Zaehle(tex, z.text), z.mal) << z.text;
    }
    EXPECT_EQ(SetzePdf(basis, k.name), k.seiten);
    EXPECT_EQ(Ueberfuellt(LiesLog(pfad(std::string(k.name) + ".log"))), "");
    EXPECT_EQ(BalkenzahlenAnText(basis, k.name), "");
    EXPECT_EQ(OhneOrte(PdfKollisionen(basis, k.name)), OhneOrte(k.kollisionen));
    const std::string pdf = PdfText(basis, k.name);
    for (const char* z : k.imPdf)
        EXPECT_NE(pdf.find(z), std::string::npos) << z << " in\n" << pdf;
    // For looking at the output: KLAV_SATZ_AUFHEBEN=/some/dir keeps the files.
    if (const char* ziel = std::getenv("KLAV_SATZ_AUFHEBEN"))
        std::filesystem::copy(basis, ziel,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(
    Korpus, TexKorpus,
    ::testing::Values(
        Stueck{"klavier",
               KorpusKlavier,
               1,
               {{"\\generalsignature{-2}%", 1},
                {"\\groupbottom", 0}, // a piano alone: its brace only
                {"\\setstaffs1{2}%", 1},
                {"{!=e}", 4}, // e natural in the odd bars
                {"{!_e}", 4}, // and flat again in the even ones
                {"\\setdoubleBAR", 1}},
               {"Klavierstueck in B", "Korpus", "Andante", "Klavier"}},
        Stueck{"vorzeichen",
               KorpusVorzeichen,
               1,
               {{"{!=f}", 3},  // f' natural in G major
                {"{!=m}", 3},  // and f'' in the same bar
                {"{!^f}", 3},  // f' sharp in the next bar: a cautionary sign
                {"{!^m}", 3},  // f'' sharp likewise
                {"{!^j}", 9},  // c'' sharp: before the tie, after it, in the chord
                {"{!^c}", 6}}, // c' sharp, alone and in the chord
               {"Melodie mit Vorzeichen", "Floete"}},
        Stueck{"strophen",
               KorpusStrophenlied,
               1,
               {{"\\csong{", 36},
                {"\\kvliedunten%", 1},
                {"\\begin{verse}", 1},
                {"\\settrebleclefsymbol1{\\treblelowoct}%", 1},
                {"\\ql{!j}", -1},  // the first note, c'' on the staff as written
                {"\\qu{!g}", -1}}, // g' below the middle line: stem up
               {"Strophenlied", "Volksweise", "Tenor", "Al-", "Vo-", "gel", "schon", "da,",
                "1. Alle Voegel sind schon da,", "2. Wie sie alle lustig sind,",
                "3. Was sie uns verkuenden nun,"}},
        Stueck{"wiederholung",
               KorpusWiederholung,
               1,
               {{"\\leftrepeat", 1},
                {"\\setvolta1", 1},
                {"\\rightrepeat", 1},
                {"\\setvolta2", 1},
                {"\\setdoubleBAR", 1}},
               {"Wiederholung", "Tanz"}},
        Stueck{"wechsel",
               KorpusWechselMitAuftakt,
               1,
               {{"\\startbarno=0%\n", 1},
                {"\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}\\changecontext", 1},
                {"\\setsign1{-3}", 1},
                {"\\setmeter1{{\\meterfrac{2}{4}}{}{}{}}\\changecontext", 1},
                {"\\changesignature", 0}},
               {"Wechsel mit Auftakt"}},
        Stueck{"rhythmen",
               KorpusRhythmen,
               1,
               {{"\\triolet", 4},
                {"\\uptuplet", 2}, // the quarter and eighth triplet without a beam
                {"\\Ibb", -1},
                {"\\roff{\\tbb", 2},            // the snaps' sixteenths
                {"\\tbl0\\pt{!j}\\qb0{!j}", 2}, // each snap a group of its own
                {"\\pt{!g}", -1},
                {"\\lsh{!c}\\zq{!c}\\zq{!_e}\\qu{!e}", 1},
                {"\\zq{!g}\\rq{!h}\\qu{!h}", 1}},
               {"Rhythmen", "Klarinette"}},
        Stueck{"chorsatz",
               KorpusChorsatz,
               1,
               {{"\\instrumentnumber{2}%", 1},
                {"\\kvzwei{Sopran}{Alt}", 1},
                {"\\kvzwei{Tenor}{Bass}", 1},
                {"\\setclef1{{6}{0}{0}{0}}%", 1},
                {"\\off{-\\noteskip}", -1}},
               {"Choralsatz", "Sopran", "Alt", "Tenor", "Bass"}},
        Stueck{"sonderzeichen",
               KorpusSonderzeichen,
               1,
               {{"\\write18", 0}, {"\\input", 0}},
               {SonderTitel, SonderKomponist, SonderSatz, SonderName, "Ä&-", "ö#_", "100%",
                "Zeile_1 & %1 mehr"}},
        // A word wider than its notes in a piece of one line.
        Stueck{"sonne",
               [](TexStueck& t) {
                   KurzesLied(t, "Sonne", {"Sonne", {2, 2}, {0}});
               },
               1,
               {{"\\spacetext{Sonne }", 1}},
               {"Sonne"}},
        Stueck{"halleluja",
               [](TexStueck& t) {
                   KurzesLied(t, "Halleluja", {"Halleluja,", {1, 1}, {0}});
               },
               1,
               {{"\\spacetext{Halleluja, }", 1}},
               {"Halleluja,"}},
        Stueck{"ky",
               [](TexStueck& t) {
                   KurzesLied(t, "Ky", {"Ky", {1}, {0}});
               },
               1,
               {{"\\spacetext{Ky }", 1}},
               {"Ky"}},
        Stueck{"donau",
               [](TexStueck& t) {
                   KurzesLied(t, "Donau",
                              {"Auf der Donaudampfschifffahrtsgesellschaft fährt man",
                               std::vector<unsigned>(32, 4),
                               {0, 1, 2, 3, 4}});
               },
               1,
               {{"\\spacetext{Donaudampfschifffahrtsgesellschaft }", 1}},
               {"Donaudampfschifffahrtsgesellschaft", "fährt"}},
        Stueck{"dichtertakt", KorpusDichterTakt, 1, {}, {"Reel", "Geige"}},
        Stueck{"klammern",
               KorpusKlammern,
               1,
               {{"\\csong{Ky rie}", 1}, {"\\csong{\\{Chri-}", 1}, {"\\csong{ste\\}}", 1}},
               {"Ky rie", "lei-", "son", "{Chri-", "ste}"}},
        Stueck{"schriften",
               KorpusSchriften,
               1,
               {{"\\usepackage[T1,LGR,T2A,OT1]{fontenc}\n", 1},
                {"\\kvschrift{LGR}{Κύριε}", 1},
                {"{\\kvbe}", 3},
                {"{\\kversatz}", 1}},
               {"Κύριε ἐλέησον", "Пётр Чайковский", "«Lied» aus „Russland“", "ęsa Ŋ",
                "Trompete in B♭", "Horn in F♯, Пауке", "Κύ-", "ρι-", "Гос-", "Ą-", "♭♯♮",
                "λληλούϊα, Слава", "Schneemann ? am Ende"},
               "Diese Zeichen hat keine installierte Schrift; sie stehen im "
               "Notensatz als Ersatzzeichen „?“: „☃“ (U+2603)"}),
    [](const ::testing::TestParamInfo<Stueck>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Werkstatt, TexKorpus,
    ::testing::Values(
        Stueck{"bindungen", KorpusBindungen, 1, {}, {"Haltebogen"}},
        Stueck{"schluesseltonart",
               KorpusSchluesselUndTonart,
               1,
               {{"\\setclef1{{6}{0}{0}{0}}", -1}},
               {"Schluessel und Tonart"}},
        // The lyric line moves below the low notes of its staff, the staff below moves
        // down from its high notes. What the check still reads are the syllables' letters
        // standing where the runs of the bass's note heads begin, the title among them.
        Stueck{"tiefemelodie",
               KorpusTiefeMelodie,
               1,
               {{"\\kvtief{2}{-5}", -1}, {"\\kvhoch{1}{6}", -1}},
               {"Tiefe Melodie", "Alt", "Bass"},
               "",
               "S. 1: \"Ruhig\" / Notenglyphe \xCB\x87\nS. 1: \"Tief\" / Notenglyphe "
               "\xCB\x87\nS. 1: \"ein\" / Notenglyphe \xCB\x87\nS. 1: \"lei-\" / Notenglyphe "
               "\xCB\x87\nS. 1: \"singt\" / Notenglyphe \xCB\x87\n"},
        // Dynamics between the staff and the lyrics, hairpins drawn to the note they lead to.
        Stueck{"dynamiktext",
               KorpusDynamikMitText,
               1,
               {{"\\kvcresc{0}{c}", 1}, {"\\kvtcresc{0}", 2}, {"\\crescendo", 0}},
               {"Lau-", "lang-"}},
        // Chord accidentals of three and four signs in as many columns as they need.
        Stueck{"vorzeichenakkord",
               KorpusVorzeichenAkkord,
               1,
               {{"\\loffset{1.8}{\\fl{!e}}", 1}, {"\\kvvorraum{10}", -1}},
               {"Akkorde"}},
        Stueck{"sextolen", KorpusSextolen, 1, {}, {"Sextolen"}},
        Stueck{"dreivierpause", KorpusDreivierPause, 1, {}, {"Walzer"}},
        Stueck{"chorklavier",
               KorpusChorUndKlavier,
               1,
               {{"\\instrumentnumber{3}%", 1},
                // a bracket over the choir's two staves; the piano keeps its brace
                {"\\groupbottom{1}{2}\\grouptop{1}{3}%\n", 1},
                {"\\groupbottom", 1}},
               {"Sopran", "Alt", "Tenor", "Bass", "Klavier"}}),
    [](const ::testing::TestParamInfo<Stueck>& i) { return std::string(i.param.name); });

using TexUeberbreit = Umgebung;

// A word wider than the line, centred under its note, sticks out on both sides of the
// line; the piece is typeset all the same.
TEST_F(TexUeberbreit, WortRagtUeberDieZeile) {
    const std::string wort =
        "Donaudampfschifffahrtsgesellschaftskapitaenswitwenrentenauszahlungsstellenleiterin";
    TexStueck t(ui);
    KurzesLied(t, "Breit", {wort.c_str(), std::vector<unsigned>(8, 4), {0}});
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("breit");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_EQ(SetzePdf(basis, "breit"), 1);
    EXPECT_NE(PdfText(basis, "breit").find("rentenauszahlungsstellenleiterin"), std::string::npos);
}

using TexSeite = Umgebung;

// The paper option sets the page of the PDF, and the music takes the page's width less
// the margins of an edition: 180 mm on A4, 118 mm on A5.
TEST_F(TexSeite, PapierUndSatzspiegel) {
    struct Fall {
        const char* papier;
        const char* seite; // pdfinfo's page size
        double breite;     // the text width in mm
    };
    for (const Fall& f : {Fall{"a4paper", "595.28 x 841.89 pts", 180},
                          Fall{"a5paper", "419.53 x 595.28 pts", 118}}) {
        TexStueck t(ui);
        LAYOUT l = LAYOUT::Standard();
        l.setPaperOptions(f.papier);
        t.dok.piece.setLayout(l);
        KurzesLied(t, "Seite", {"Auf der Wie- se", std::vector<unsigned>(8, 4), {0, 1, 2, 3}});
        AUSGABE a = t.ganzesStueck(ui);
        a.fileName = pfad(f.papier);
        ASSERT_EQ(ErzeugeTeX(&a), 1);
        std::string tex = LiesText(pfad(std::string(f.papier) + ".tex"));
        tex.insert(tex.find("\\begin{document}"), "\\typeout{BREITE=\\the\\textwidth}\n");
        std::ofstream(pfad(std::string(f.papier) + ".tex")) << tex;
        ASSERT_EQ(SetzePdf(basis, f.papier), 1);
        const std::string log = LiesLog(pfad(std::string(f.papier) + ".log"));
        const auto b = log.find("BREITE=");
        ASSERT_NE(b, std::string::npos);
        EXPECT_NEAR(std::atof(log.c_str() + b + 7) / 72.27 * 25.4, f.breite, 0.01) << f.papier;
        EXPECT_NE(Starte({"pdfinfo", std::string(f.papier) + ".pdf"}, basis).ausgabe.find(f.seite),
                  std::string::npos)
            << f.papier;
        EXPECT_EQ(PdfKollisionen(basis, f.papier), "") << f.papier;
    }
}

// A piece that fits on one line keeps its natural spacing and its staff ends with the
// music: nothing in the page's upper half reaches past three fifths of its width (the
// titles are short), where a stretched line ran to the right margin.
TEST_F(TexSeite, EinzeiligesStueckBleibtSchmal) {
    for (const Liedzeile& z : {Liedzeile{"Ky", {1}, {0}}, Liedzeile{"Sonne", {2, 2}, {0}},
                               Liedzeile{"Halleluja,", {1, 1}, {0}}}) {
        TexStueck t(ui);
        KurzesLied(t, z.text, z);
        AUSGABE a = t.ganzesStueck(ui);
        // A name of its own: a .mx2 left by the piece before would be read as this one's.
        const std::string name =
            std::string("zeile") + std::to_string(z.dauern.size()) + std::to_string(z.dauern[0]);
        a.fileName = pfad(name);
        ASSERT_EQ(ErzeugeTeX(&a), 1);
        ASSERT_EQ(SetzePdf(basis, name), 1);
        EXPECT_EQ(Ueberfuellt(LiesLog(pfad(name + ".log"))), "");
        ASSERT_TRUE(
            Starte({"pdftoppm", "-gray", "-r", "36", "-singlefile", name + ".pdf", name}, basis)
                .Erfolg());
        const std::string bild = LiesText(pfad(name + ".pgm"));
        int breite = 0, hoehe = 0, tiefe = 0, gelesen = 0;
        ASSERT_EQ(std::sscanf(bild.c_str(), "P5 %d %d %d%n", &breite, &hoehe, &tiefe, &gelesen), 3);
        const std::size_t daten = static_cast<std::size_t>(gelesen) + 1;
        ASSERT_EQ(bild.size(), daten + static_cast<std::size_t>(breite) * hoehe);
        int rechts = 0;
        for (int y = 0; y < hoehe / 2; ++y)
            for (int x = 0; x < breite; ++x)
                if (static_cast<unsigned char>(bild[daten + y * breite + x]) < 128)
                    rechts = std::max(rechts, x);
        EXPECT_LT(rechts, breite * 3 / 5) << z.text;
        EXPECT_GT(rechts, breite / 4) << z.text;
    }
    if (const char* ziel = std::getenv("KLAV_SATZ_AUFHEBEN"))
        std::filesystem::copy(basis, ziel,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace klav::test
