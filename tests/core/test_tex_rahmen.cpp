// The document frame: preamble, title block, movement set-up and the multi-staff walk.
#include "tex_stueck.h"

#include <gtest/gtest.h>

#include <functional>

namespace klav::test {
namespace {

// Checks the TeX text written around the notes: document class, preamble, title, the set-up of a
// movement, verses and the closing lines. A test fills a layout, a piece or its voices, lets the
// writers produce the text and compares it with literal strings, in full or by fragments. The
// fixture's dokument() joins the parts in the order of a real document, while the table of
// SatzFall rows drives one parameterised test over many movement set-ups. The layout and systems
// have to be on the piece before its text is asked for.
class TexRahmen : public Umgebung {
  protected:
    std::string dokument(TexStueck& t) {
        // One TexLauf serves the whole document. Its layout has to be set first, because the
        // preamble takes class, options and page style from it.
        TexLauf L;
        L.layout = t.dok.EffektivesLayout();
        SchreibePraeambel(L);
        SchreibeTitel(L, t.dok.piece);
        std::string text = L.aus;
        // The last argument tells a movement whether another one follows. With two movements it is
        // true for the first (1 < 2) and false for the second (2 < 2), so a page break can only
        // stand between movements.
        for (int s = 0; s < t.dok.HoleSatzAnzahl(); ++s)
            text += t.satzText(L, s, false, s + 1 < t.dok.HoleSatzAnzahl());
        // Closes the \begin{document} with which the preamble ends.
        return text + "\\end{document}\n";
    }
};

// The same expected text is reached in two ways: joined in memory by dokument(), and read back
// from the file that ErzeugeTeX writes. A failed write ends the test at the ASSERT, before the
// file is read.
TEST_F(TexRahmen, BeispielZeichenFuerZeichen) {
    TexStueck t(ui);
    BeispielStueck(t);
    EXPECT_EQ(dokument(t), Beispiel);
    AUSGABE a = t.ganzesStueck(ui);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_EQ(LiesText(t.dok.texBase() + ".tex"), Beispiel);
    EXPECT_EQ(t.dok.texBase(), profilVerzeichnis() + "/TEX/Keinname");
}

struct OptionenFall {
    const char* papier;
    // An index, not a point size: 1 gives 11pt and 2 gives 12pt, while 0 and 5 add no size option.
    int groesse;
    const char* erwartet;
};

TEST_F(TexRahmen, KlassenOptionen) {
    // Only a whole entry "a4" becomes a4paper, so "a4x" stays as it is. "german" is dropped;
    // standing alone it leaves an empty list, to which the size is still added with its comma,
    // hence ",12pt". An empty field instead takes the default paper. Surplus commas go, but blanks
    // inside the list stay.
    const OptionenFall faelle[] = {
        {"a4,german", 2, "a4paper,12pt"},
        {"german", 2, ",12pt"},
        {"", 2, "a4paper,12pt"},
        {"a4x", 0, "a4x"},
        {"a4", 1, "a4paper,11pt"},
        {"twoside,a4 ", 0, "twoside,a4paper "},
        {",a5paper,,", 5, "a5paper"},
        {"a5paper, landscape", 0, "a5paper, landscape"},
        // Anything else is no list of options: the default takes its place.
        {"]{article}\\input x%", 2, "a4paper,12pt"},
        {"a4paper,x=y", 0, "a4paper"},
    };
    for (const auto& f : faelle) {
        LAYOUT l = LAYOUT::Standard();
        l.setPaperOptions(f.papier);
        l.setFontSizeIndex(static_cast<int8_t>(f.groesse));
        EXPECT_EQ(KlassenOptionen(l), f.erwartet) << f.papier;
    }
}

// A layout field that fails its check is left out for its default and named once.
TEST_F(TexRahmen, UngueltigeLayoutfelder) {
    // zeile is the expected first line of the preamble. ignoriert is the expected return value:
    // the names of the rejected fields, joined by commas in the order paper, class, page style,
    // and empty if all were accepted.
    struct Fall {
        const char *papier, *klasse, *stil, *zeile, *ignoriert;
    };
    const Fall faelle[] = {
        {"a5paper", "scrartcl", "myheadings", "\\documentclass[a5paper,12pt]{scrartcl}", ""},
        {"a4%", "article", "plain", "\\documentclass[a4paper,12pt]{article}", "Format"},
        {"", "art}\\x", "plain", "\\documentclass[a4paper,12pt]{article}", "Stil"},
        {"a4\\x", "art1", "{x}", "\\documentclass[a4paper,12pt]{article}",
         "Format, Stil, Seitennummern"},
    };
    for (const Fall& f : faelle) {
        TexLauf L;
        // The font size stays at the standard's, which is why every expected line has 12pt.
        L.layout = LAYOUT::Standard();
        L.layout.setPaperOptions(f.papier);
        L.layout.setDocumentClass(f.klasse);
        L.layout.setPageStyle(f.stil);
        EXPECT_EQ(SchreibePraeambel(L), f.ignoriert) << f.papier;
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test. The added newline makes sure that nothing follows the class on its line.
        EXPECT_EQ(L.aus.rfind(std::string(f.zeile) + "\n", 0), 0u) << L.aus;
        // A rejected page style must appear as plain, an accepted one as given. The row with "{x}"
        // reports Seitennummern and so expects \pagestyle{plain}; the first row expects
        // myheadings.
        const std::string stil =
            *f.ignoriert && std::string(f.ignoriert).find("Seiten") != std::string::npos ? "plain"
                                                                                         : f.stil;
        EXPECT_NE(L.aus.find("\\pagestyle{" + stil + "}"), std::string::npos) << L.aus;
    }
}

TEST_F(TexRahmen, PraeambelMitMassen) {
    TexLauf L;
    L.layout = LAYOUT::Standard();
    // An empty class name falls back to article, as the first expected line shows.
    L.layout.setDocumentClass("");
    L.layout.setPageStyle("empty");
    L.layout.setDimension(LAYOUT::OddSideMargin, 10);
    L.layout.setDimension(LAYOUT::TextHeight, -3);
    L.layout.setDimension(LAYOUT::FootSkip, 7);
    // 0x181 has three bits set (0, 7 and 8), matching the three dimensions given above and the
    // three measures in the expected text.
    L.layout.setDimensionFlags(0x181);
    SchreibePraeambel(L);
    // The comparison is exact: the negative height keeps its sign, and each measure is followed by
    // a blank before its newline.
    EXPECT_EQ(L.aus, "\\documentclass[a4paper,12pt]{article}\n\n\\usepackage{kv_musix}\n"
                     "\\usepackage[utf8]{inputenc}\n\n\\pagestyle{empty}\n\n"
                     "\\oddsidemargin10mm \n\\textheight-3mm \n\\footskip7mm \n\n"
                     "\\begin{document}\n\n");
}

// A movement set-up line by line, for the layout and systems given.
struct SatzFall {
    // Also the name of the generated test, so it must be unique and made of letters and digits.
    // The test body compares it with "Einheitlich", so renaming that row changes what it checks.
    const char* name;
    std::function<void(TexStueck&, int)> stimmen;
    // May be null; the standard layout and systems are then used unchanged.
    std::function<void(LAYOUT&, SYSTEME&)> einstellen;
    std::vector<std::string> zeilen;           // lines that must stand in the movement
    std::vector<std::string> keineZeilen = {}; // lines that must not
};

// GoogleTest finds this function by its name and parameter type and prints the row's name instead
// of the raw bytes of the struct.
void PrintTo(const SatzFall& f, std::ostream* os) {
    *os << f.name;
}

// Umgebung is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in the base class Test a second time.
class TexSatz : public Umgebung, public ::testing::WithParamInterface<SatzFall> {};

TEST_P(TexSatz, SchreibtDieEinrichtung) {
    const SatzFall& f = GetParam();
    TexStueck t(ui);
    int s = t.satz();
    LAYOUT l = LAYOUT::Standard();
    SYSTEME sy = SYSTEME::Standard();
    if (f.einstellen) f.einstellen(l, sy);
    t.dok.piece.setLayout(l);
    t.dok.piece.setSystems(sy);
    // Runs after the layout and systems are on the piece, so a row can still change the piece
    // itself here, as FesterNotenabstand does.
    f.stimmen(t, s);
    // Only the row "Einheitlich" passes true. With the same 80 percent as in Groesse80, its text
    // must then hold no \setsize.
    std::string text = t.satzText(s, std::string(f.name) == "Einheitlich");
    // Each entry is searched as one string. Lines joined in one entry must therefore follow each
    // other directly, while separate entries may stand anywhere and in any order.
    for (const auto& z : f.zeilen)
        EXPECT_NE(text.find(z), std::string::npos) << z << "\nin\n" << text;
    for (const auto& z : f.keineZeilen)
        EXPECT_EQ(text.find(z), std::string::npos) << z << "\nin\n" << text;
}

// Works on its own copy of the entry and gives it a start num/den of a whole note after the entry
// before it; 1 and 4 mean a quarter later.
NOTE Versetzt(NOTE n, unsigned num, unsigned den) {
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

// A single quarter c' in the first staff, for rows that are about settings and not about notes.
void EineStimme(TexStueck& t, int s) {
    t.stimme(s, "A", 1, 1, Violin({Ton(0, 7, 4)}));
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, TexSatz,
    ::testing::Values(
        SatzFall{"Zeilenabstand",
                 EineStimme,
                 [](LAYOUT& l, SYSTEME&) {
                     l.setStaffTopMarginOn(1);
                     // The margin counts in half millimetres: 10 becomes 5mm here, and 40 becomes
                     // 20mm in the row GroesseNull.
                     l.setStaffTopMargin(10);
                 },
                 {"\\begin{music}\n\\stafftopmarg=5mm%\n\\normalmusicsize%\n"}},
        SatzFall{"Systemabstand",
                 EineStimme,
                 [](LAYOUT& l, SYSTEME& sy) {
                     l.setInterInstrumentOn(1);
                     // Only the low part of the value reaches the text: 0x12 is 18, hence 18mm,
                     // and the higher bit 0x10000 leaves no trace in it.
                     l.setInterInstrument(0x10012);
                     sy.setMusicSize(16);
                 },
                 {"\\interinstrument=18mm%\n\\smallmusicsize%\n"}},
        SatzFall{"GroesseNull",
                 EineStimme,
                 [](LAYOUT& l, SYSTEME& sy) {
                     l.setStaffTopMarginOn(1);
                     l.setStaffTopMargin(40);
                     // A size of 0 is written as the normal size.
                     sy.setMusicSize(0);
                 },
                 {"\\stafftopmarg=20mm%\n\\normalmusicsize%\n"}},
        SatzFall{"KeineTaktnummern",
                 EineStimme,
                 [](LAYOUT& l, SYSTEME& sy) {
                     // Interval 0 means no bar numbers. It is written as a frequency of 99999,
                     // which no ordinary piece reaches.
                     l.setBarNumberInterval(0);
                     sy.setMusicSize(28);
                     sy.setIndent(0);
                 },
                 {"{\\parindent0mm\n", "\\Largemusicsize%\n\\def\\freqbarno{99999}%\n"}},
        SatzFall{
            "ZweiStimmenEineZelle",
            [](TexStueck& t, int s) {
                t.stimme(s, "Erste", 1, 1, Violin({Ton(0, 7, 4)}));
                t.stimme(s, "Zweite", 1, 1, Violin({Ton(2, 7, 4)}));
                // System 7 and sub-staff 0 lie outside the grid of six systems with four staffs
                // each. Both voices are left out, and their names must not turn up either.
                t.stimme(s, "Sieben", 7, 1, Violin({Ton(2, 7, 4)}));
                t.stimme(s, "Null", 2, 0, Violin({Ton(2, 7, 4)}));
            },
            nullptr,
            // The two voices of one cell share its staff, stems up and down.
            {"\\setstaffs1{1}%\n\\instrumentnumber{1}%\n", "\\qu{!c}\\off{-\\noteskip}\\ql{!e}"},
            {"Sieben", "Null"}},
        SatzFall{"SystemeEinsUndDrei",
                 [](TexStueck& t, int s) {
                     // MusiXTeX counts instruments from the bottom, so system 3 becomes instrument
                     // 1 and system 1 becomes instrument 2. The unused system 2 takes no number.
                     t.stimme(s, "S1a", 1, 1, Violin({Ton(0, 7, 4)}));
                     t.stimme(s, "S1b", 1, 2, Violin({Ton(0, 7, 4)}));
                     t.stimme(s, "S3a", 3, 1, Violin({Ton(0, 7, 4)}));
                     t.stimme(s, "S3b", 3, 2, Violin({Ton(0, 7, 4)}));
                 },
                 nullptr,
                 // Every staff's name at its staff, the top one first.
                 {"\\setname1{\\kvstaffnamen{\\kvzeile{S3a}\\kvzeile{S3b}}}%\n\\setstaffs1{2}%\n"
                  "\\setname2{\\kvstaffnamen{\\kvzeile{S1a}\\kvzeile{S1b}}}%\n\\setstaffs2{2}%\n"
                  "\\instrumentnumber{2}%\n",
                  "\n\\spacetextcount{}{3}\\qu{!c}|\\qu{!c}&\\qu{!c}|\\qu{!c}\\enotes"}},
        SatzFall{"ZweiStimmenEinName",
                 [](TexStueck& t, int s) {
                     t.stimme(s, "Sopran", 1, 1, Violin({Ton(0, 8, 4)}));
                     t.stimme(s, "Alt", 1, 1, Violin({Ton(0, 7, 4)}));
                 },
                 nullptr,
                 {"\\setname1{\\kvzwei{Sopran}{Alt}}%\n"}},
        SatzFall{"Auftakt",
                 [](TexStueck& t, int s) {
                     // The first bar line comes after one quarter and the second after a whole
                     // note. The short first bar is a pickup and counts as bar 0, so that the
                     // first full bar is number 1.
                     t.stimme(
                         s, "A", 1, 1,
                         Violin({Ton(0, 7, 4), Strich(1, 1, 4), Ton(0, 7, 1), Strich(1, 1, 1)}));
                 },
                 nullptr,
                 {"\\startbarno=0%\n\\startpiece%\n"}},
        SatzFall{"VolleErsteTakte",
                 [](TexStueck& t, int s) {
                     // The counterpart to Auftakt: the first bar is full, so no start number may
                     // be written.
                     t.stimme(s, "A", 1, 1, Violin({Ton(0, 7, 1), Strich(1, 1, 1)}));
                 },
                 nullptr,
                 {"\\startpiece"},
                 {"startbarno"}},
        SatzFall{"TenorSchluessel",
                 [](TexStueck& t, int s) {
                     // The -1 asks for the treble clef an octave lower. The tenor is in system 1,
                     // above the bass, and is therefore instrument 2; the bass must not get the
                     // symbol.
                     t.stimme(
                         s, "Tenor", 1, 1,
                         {NeuerSchluessel(0, -1), NeueTonart(0), NeuerTakt(4, 4), Ton(0, 6, 4)});
                     t.stimme(s, "Bass", 2, 1, Violin({Ton(0, 6, 4)}, 6));
                 },
                 nullptr,
                 {"\\setclef2{{0}{0}{0}{0}}%\n\\settrebleclefsymbol2{\\treblelowoct}%\n"},
                 {"\\settrebleclefsymbol1"}},
        SatzFall{"Groesse80",
                 [](TexStueck& t, int s) {
                     t.stimme(s, "Klein", 2, 1, Violin({Ton(0, 7, 4)}));
                     t.stimme(s, "Gross", 1, 1, Violin({Ton(0, 7, 4)}));
                 },
                 [](LAYOUT&, SYSTEME& sy) {
                     // The index counts from 0, so 1 means system 2. That is the lower one and
                     // hence instrument 1, whatever the order in which the voices were added.
                     sy.setSizePercent(1, 80);
                     sy.setPrintNames(0);
                 },
                 {"\\setsize1{0.80}%\n\\setstaffs1{1}%\n\\setstaffs2{1}%\n"},
                 {"setname", "setsize2"}},
        SatzFall{"Einheitlich",
                 [](TexStueck& t, int s) { t.stimme(s, "Klein", 2, 1, Violin({Ton(0, 7, 4)})); },
                 [](LAYOUT&, SYSTEME& sy) { sy.setSizePercent(1, 80); },
                 {"\\setstaffs1{1}%\n"},
                 {"setsize"}},
        SatzFall{"TakteUndTonarten",
                 [](TexStueck& t, int s) {
                     // The lowest instrument, here "Unten", supplies the general key and meter.
                     // The upper one differs and gets its own \setsign2 and \setmeter2.
                     t.stimme(s, "Oben", 1, 1,
                              {NeuerSchluessel(0), NeueTonart(-2), NeuerTakt(6, 8), Ton(0, 7, 4)});
                     t.stimme(
                         s, "Unten", 2, 1,
                         {NeuerSchluessel(5, -1), NeueTonart(3), NeuerTakt(3, 4), Ton(0, 6, 4)});
                 },
                 nullptr,
                 {"\\generalsignature{3}%\n\\generalmeter{\\meterfrac{3}{4}}%\n\\setsign2{-2}%\n"
                  "\\setmeter2{{\\meterfrac{6}{8}}{}{}{}}%\n\\setclef1{{5}{0}{0}{0}}%\n"
                  "\\setclef2{{0}{0}{0}{0}}%\n\\startpiece%\n%"}},
        SatzFall{"AllaBreveUndC",
                 [](TexStueck& t, int s) {
                     // The pair 255/255 stands for alla breve and 254/254 for C. Staffs count from
                     // the bottom, so B in sub-staff 2 fills the first slot and also gives the
                     // general meter, while A fills the second.
                     t.stimme(s, "A", 1, 1, {NeuerTakt(255, 255), Ton(0, 7, 4)});
                     t.stimme(s, "B", 1, 2, {NeuerTakt(254, 254), Ton(0, 7, 4)});
                 },
                 nullptr,
                 {"\\generalmeter{\\meterC}%\n\\setmeter1{{\\meterC}{\\allabreve}{}{}}%\n"}},
        SatzFall{"OhneTakt",
                 [](TexStueck& t, int s) { t.stimme(s, "A", 1, 1, {Ton(0, 7, 4)}); },
                 nullptr,
                 {"\\generalmeter{\\meterfrac{4}{4}}%\n\\setclef1{{0}{0}{0}{0}}%\n"},
                 {"setmeter"}},
        SatzFall{
            "AlleAusserhalb",
            [](TexStueck& t, int s) { t.stimme(s, "A", 0, 1, Violin({Ton(0, 7, 4)})); },
            nullptr,
            {"\\instrumentnumber{0}%\n\\generalsignature{0}%\n\\generalmeter{\\meterfrac{4}{4}}%\n"
             "\\startpiece%\n%\n\\spacetextcount{}{3}\\enotes\n\\zstoppiece\n\n\\end{music}\n}\n"}},
        SatzFall{"FesterNotenabstand",
                 [](TexStueck& t, int s) {
                     EineStimme(t, s);
                     t.dok.piece.setElemskipFixed(1);
                     // Hundredths of a millimetre: 150 is written as 1.5mm.
                     t.dok.piece.setElemskip(150);
                 },
                 nullptr,
                 {"\\setclef1{{0}{0}{0}{0}}%\n\\elemskip=1.5mm%\n\\startpiece"}},
        SatzFall{"Geschwindigkeit",
                 [](TexStueck& t, int s) {
                     // Beat unit 2 prints as a half note with 90, in a column of its own at the
                     // top staff. The second tempo has unit 3, and its column is expected to be
                     // empty.
                     t.stimme(s, "A", 1, 1,
                              {NeuesTempo(90, 2), Ton(0, 7, 4), Versetzt(NeuesTempo(60, 3), 1, 4),
                               Ton(0, 7, 4)});
                     t.stimme(s, "B", 1, 2, {Ton(0, 7, 4)});
                     t.stimme(s, "C", 2, 1, {Ton(0, 7, 4)});
                 },
                 [](LAYOUT& l, SYSTEME&) { l.setPrintTempo(1); },
                 {"\\startpiece%\n%\n\\znotes&|\\Uptext{\\metron{\\hu}{90}}\\enotes\n",
                  "\n\\znotes&|\\enotes\n\\spacetextcount{}{3}&|\\qu{!c}\\enotes"}}),
    [](const ::testing::TestParamInfo<SatzFall>& i) { return std::string(i.param.name); });

TEST_F(TexRahmen, LangerLiedtextGanz) {
    TexStueck t(ui);
    int s = t.satz();
    // Far longer than any usual word. The exact comparison below would show a cut in either place
    // where the text is written.
    const std::string lang(300, 'x');
    t.dok.HoleSatz(s)->noteText = "a " + lang;
    t.stimme(s, "A", 1, 1, Violin({Ton(0, 7, 4), Wort(1, 2)}));
    EXPECT_EQ(t.spalten(s), "\n\\spacetextcount{\\spacetext{a " + lang + " }}{3}\\csong{a " + lang +
                                "}\\kvtief{1}{-2}\\qu{!c}\\enotes\n\\zstoppiece\n\n");
}

// Fills the whole grid, six systems of four staffs, with a four-note chord and a trill in each, so
// that the column becomes very long and needs 24 trill numbers.
TEST_F(TexRahmen, VierundzwanzigSystemeInEinerSpalte) {
    TexStueck t(ui);
    int s = t.satz();
    for (int sys = 1; sys <= 6; ++sys)
        for (int sub = 1; sub <= 4; ++sub)
            t.stimme(s, "S", sys, sub,
                     Violin({Mit(Ton(0, 7, 4), 16), Ton(2, 7, 4), Ton(4, 7, 4), Ton(6, 7, 4)}));
    const std::string text = t.spalten(s);
    std::string zeile = "\n\\spacetextcount{}{3}";
    // i runs over the instruments and j over the staffs of one. The trill numbers follow the order
    // of writing, from 0 to 4 * 5 + 3 = 23.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Every staff has a trill number of its own.
            const std::string nr = "{" + std::to_string(4 * i + j) + "}";
            zeile += "\\zq{!c}\\zq{!e}\\zq{!g}\\zq{!i}\\ITrille" + nr + "{!s}\\qu{!i}\\Ttrille" +
                     nr + (j < 3 ? "|" : "");
        }
        zeile += i < 5 ? "&" : "";
    }
    // Guards the test itself: the expected column must stay long, and it has over 1500 characters
    // with these chords.
    EXPECT_GT(zeile.size(), 1040u);
    EXPECT_EQ(text, zeile + "\\enotes\n\\zstoppiece\n\n");
    const std::string ganz = t.satzText(s);
    EXPECT_NE(ganz.find("\\setstaffs6{4}%\n\\instrumentnumber{6}%\n"), std::string::npos);
}

TEST_F(TexRahmen, StrophenText) {
    // A single newline becomes a line break in the verse, but the blank line after b stays as it
    // is, because it already starts a new paragraph in TeX.
    EXPECT_EQ(StrophenText("a\nb\n\nc"), "a\\\\\nb\n\nc");
    // The text's own "%1" and "%2" are text, not line breaks.
    EXPECT_EQ(StrophenText("x%1y%2\n"), "x\\%1y\\%2\\\\\n");
}

TEST_F(TexRahmen, VersUndSeitenumbruch) {
    TexStueck t(ui);
    LAYOUT l = LAYOUT::Standard();
    // Needed for the first expectation: the page break depends on this setting as well as on a
    // following movement.
    l.setNewPagePerMovement(1);
    t.dok.piece.setLayout(l);
    int s = t.satz();
    t.stimme(s, "A", 1, 1, Violin({Ton(0, 7, 4)}));
    t.dok.HoleSatz(s)->verseText = "a\nb\n\nc";
    // The position is found in the text made with default arguments and then used in another one.
    // This works because both are equal up to \end{music}; the flag for a following movement only
    // changes the end.
    EXPECT_EQ(t.satzText(s, false, true).substr(t.satzText(s).find("\\end{music}")),
              "\\end{music}\n}\n\n\\begin{verse}\na\\\\\nb\n\nc\\end{verse}\n\n\\pagebreak\n\n");
    // Without a following movement there is no page break, although the layout asks for a new page
    // per movement.
    EXPECT_EQ(t.satzText(s, false, false).substr(t.satzText(s).find("\\end{music}")),
              "\\end{music}\n}\n\n\\begin{verse}\na\\\\\nb\n\nc\\end{verse}\n");
}

} // namespace
} // namespace klav::test
