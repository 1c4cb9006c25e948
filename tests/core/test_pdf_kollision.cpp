// The collision check on pages set by hand with MusiXTeX: it finds what is placed over
// each other, and it tells the glyph classes apart by their fonts.
#include "pdf_kollision.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <fstream>

namespace klav::test {
namespace {

// One extract of treble staff with the given notes, typeset to dir/name.pdf.
bool SetzeAuszug(const std::string& dir, const std::string& name, const std::string& noten,
                 int vorzeichen = 0) {
    std::ofstream(dir + "/" + name + ".tex")
        << "\\documentclass[12pt]{article}\n\\usepackage{kv_musix}\n\\begin{document}\n"
           "\\begin{music}\\setclef1\\treble\\generalsignature{"
        << vorzeichen << "}\\startextract\n"
        << noten << "\n\\endextract\\end{music}\n\\end{document}\n";
    const ProzessErgebnis l =
        Starte({"latex", "-interaction=nonstopmode", "-halt-on-error", name + ".tex"}, dir);
    if (!l.Erfolg()) {
        ADD_FAILURE() << TeXFehler(LiesLog(dir + "/" + name + ".log"));
        return false;
    }
    return Starte({"dvipdfmx", "-q", name + ".dvi"}, dir).Erfolg();
}

struct Fall {
    const char* name;
    const char* noten;
    int zeilen;                     // lines of the report
    std::vector<const char*> funde; // what they hold
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class PdfKollision : public Umgebung, public ::testing::WithParamInterface<Fall> {};

TEST_P(PdfKollision, FindetWasUebereinanderSteht) {
    const Fall& f = GetParam();
    ASSERT_TRUE(SetzeAuszug(basis, f.name, f.noten));
    const std::string funde = PdfKollisionen(basis, f.name);
    int zeilen = 0;
    for (char c : funde)
        zeilen += c == '\n';
    EXPECT_EQ(zeilen, f.zeilen) << funde;
    for (const char* z : f.funde)
        EXPECT_NE(funde.find(z), std::string::npos) << z << " in\n" << funde;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, PdfKollision,
    ::testing::Values(
        // Everything apart: a word far below, signs before different notes, a dynamic
        // beside a word.
        Fall{"frei",
             "\\NOTEs\\zcharnote{-9}{Wort}\\sh{c}\\qu c\\enotes"
             "\\NOTEs\\fl{j}\\qu j\\enotes"
             "\\NOTEs\\zcharnote{-9}{\\ff}\\enotes\\NOTEs\\zcharnote{-9}{Lied}\\qu g\\enotes",
             0,
             {}},
        // A word on the head of c' below the staff.
        Fall{"kopf",
             "\\notes\\zcharnote{c}{Wort}\\qu c\\enotes",
             1,
             {"S. 1: \"Wort\"", "/ Notenglyphe"}},
        // A word on a sharp, whose note is far away.
        Fall{"zeichen",
             "\\notes\\sh{j}\\zcharnote{i}{\\kern-1.5mm Wort}\\enotes\\notes\\qu c\\enotes",
             1,
             {"\"Wort\"", "/ Vorzeichen 4"}},
        // Two accidentals over each other.
        Fall{"zwei", "\\notes\\sh{g}\\fl{g}\\qu g\\enotes", 1, {"Vorzeichen (", "/ Vorzeichen ("}},
        // A word on a dynamic, and two words over each other.
        Fall{"woerter",
             "\\NOTEs\\zcharnote{-9}{\\ff}\\zcharnote{-9}{\\kern1pt Lied}\\enotes"
             "\\NOTEs\\zcharnote{-9}{Alle}\\zcharnote{-9}{\\kern2pt Vogel}\\qu c\\enotes",
             2,
             {"\"ff\"", "/ \"Lied\"", "\"Alle\"", "/ \"Vogel\""}}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

// The classes behind the check on a page of each: a key of three sharps, two notes with
// their accidentals and a dynamic.
TEST_F(Umgebung, PdfKollisionKenntDieKlassen) {
    ASSERT_TRUE(SetzeAuszug(basis, "klassen",
                            "\\NOTEs\\sh{c}\\qu c\\enotes"
                            "\\NOTEs\\na{e}\\zcharnote{-9}{\\ff}\\qu e\\enotes",
                            3));
    const PdfSeite s = LiesPdfSeite(basis, "klassen", 1);
    int vorzeichen = 0, noten = 0;
    for (const PdfGlyph& g : s.glyphen) {
        vorzeichen += s.KlasseVon(g.symbol) == PdfKlasse::Vorzeichen;
        noten += s.KlasseVon(g.symbol) == PdfKlasse::Notenglyphe;
    }
    EXPECT_EQ(vorzeichen, 5); // the key's three, the sharp and the natural
    EXPECT_GE(noten, 3);      // the clef and two heads
    int dynamik = 0;
    for (const PdfWort& w : s.woerter)
        dynamik += w.klasse == PdfKlasse::Dynamik && w.text == "ff";
    EXPECT_EQ(dynamik, 1);
}

} // namespace
} // namespace klav::test
