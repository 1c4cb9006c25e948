// Texts of the document reach TeX so that they print as typed and run nothing.
#include "tex_kette.h"
#include "tex_korpus.h"

#include "typeset/texschutz.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace klav::test {
namespace {

// Checks how free text of a document is turned into TeX, from single strings up to the printed
// page. The first tests call TexSchutz directly and compare its result; TexSchriftbedarf is then
// fed with texts and asked which font encodings they need and which characters cannot be printed.
// The last two tests put a corpus of special characters into a whole piece, looking first at the
// generated TeX and then at the text read back from the PDF.
TEST(TexSchutz, JedesSonderzeichen) {
    EXPECT_EQ(TexSchutz("a&b#c%d$e{f}g"), "a\\&b\\#c\\%d\\$e\\{f\\}g");
    EXPECT_EQ(TexSchutz("\\input"), "{\\ttfamily\\char92}input");
    EXPECT_EQ(TexSchutz("~^_<>|"), "{\\ttfamily\\char126}{\\ttfamily\\char94}{\\ttfamily\\char95}"
                                   "{\\ttfamily\\char60}{\\ttfamily\\char62}{\\ttfamily\\char124}");
    EXPECT_EQ(TexSchutz("Grüße\tß"), "Grüße ß");
}

TEST(TexSchutz, AndereSchriftenMusikzeichenUndErsatz) {
    // Neighbouring letters of one script share a \kvschrift group, and a blank or comma ends it.
    // Musical signs become commands, and an unknown character becomes one \kversatz. Broken UTF-8
    // is replaced byte by byte, so the cut-off sequence E2 99 gives two.
    const std::pair<const char*, const char*> faelle[] = {
        {"Müller ß é Dvořák ½ €", "Müller ß é Dvořák ½ €"}, // the default encoding as typed
        {"Κύριε ἐλέησον", "\\kvschrift{LGR}{Κύριε} \\kvschrift{LGR}{ἐλέησον}"},
        {"Привет, мир", "\\kvschrift{T2A}{Привет}, \\kvschrift{T2A}{мир}"},
        {"«a» „b“ Ŋ",
         "\\kvschrift{T1}{«}a\\kvschrift{T1}{»} \\kvschrift{T1}{„}b“ \\kvschrift{T1}{Ŋ}"},
        {"ΑБ«", "\\kvschrift{LGR}{Α}\\kvschrift{T2A}{Б}\\kvschrift{T1}{«}"},
        {"Trompete in B♭", "Trompete in B{\\kvbe}"},
        {"F♯G♮a", "F{\\kvkreuz}G{\\kvaufloesung}a"},
        {"a☃b😀", "a{\\kversatz}b{\\kversatz}"},
        {"x\xFFy\xE2\x99", "x{\\kversatz}y{\\kversatz}{\\kversatz}"},
        {"\xCE\xBA{", "\\kvschrift{LGR}{\xCE\xBA}\\{"},
    };
    for (const auto& [text, tex] : faelle)
        EXPECT_EQ(TexSchutz(text), tex) << text;
}

TEST(TexSchutz, SchriftbedarfUndMeldung) {
    // Umlauts and the flat sign need no further encoding, so neither a fontenc line nor a message
    // arises.
    TexSchriftbedarf nurLatein;
    nurLatein.Erfasse("Müller ♭ ß");
    EXPECT_EQ(nurLatein.FontencZeile(), "");
    EXPECT_EQ(nurLatein.Ersetzte({}), "");

    TexSchriftbedarf b;
    // The needs add up over both calls: Ω asks for LGR and « for T1. OT1 comes last in the line
    // because fontenc makes the last encoding the default.
    b.Erfasse("Ωx«😀\xFF Ω");
    b.Erfasse("«☃");
    EXPECT_EQ(b.FontencZeile(), "\\usepackage[T1,LGR,OT1]{fontenc}\n");
    // Reading the encodings back from the written line must give the same set.
    EXPECT_EQ(FontencSchriften(b.FontencZeile()), b.Schriften());
    EXPECT_TRUE(FontencSchriften("\\usepackage{kv_musix}").empty());
    // Each character once, in the order met; those of a loaded encoding print.
    EXPECT_EQ(b.Ersetzte(b.Schriften()), "„😀“ (U+1F600), Byte 0xFF, „☃“ (U+2603)");
    // With only LGR loaded, « can no longer be printed and joins the list at the place where it
    // was first met, while Ω still prints.
    EXPECT_EQ(b.Ersetzte({TexSchrift::LGR}),
              "„«“ (U+00AB), „😀“ (U+1F600), Byte 0xFF, „☃“ (U+2603)");
}

class TexSonderzeichen : public Umgebung {};

TEST_F(TexSonderzeichen, ImTexGeschuetzt) {
    TexStueck t(ui);
    KorpusSonderzeichen(t);
    const std::string text = t.satzText(0);
    EXPECT_NE(text.find("\\setname1{S{\\ttfamily\\char95}1 \\& A\\#}"), std::string::npos);
    EXPECT_NE(text.find("\\csong{Ä\\&-}"), std::string::npos) << text;
    EXPECT_NE(text.find("\\spacetext{ö\\#{\\ttfamily\\char95} }"), std::string::npos);
    EXPECT_NE(text.find("\\uptext{100\\%}"), std::string::npos);
    EXPECT_NE(text.find("\\Uptext{{\\ttfamily\\char92}relax a}"), std::string::npos);
    // The verse is both escaped and broken into lines: the typed %1 stays text, the newline after
    // it becomes a line break, and the blank line still parts the strophes.
    EXPECT_NE(text.find("Zeile{\\ttfamily\\char95}1 \\& \\%1 mehr\\\\\nZeile 2 "
                        "{\\ttfamily\\char92}par\\}\n\nStrophe \\{2\\} 100\\%\\end{verse}"),
              std::string::npos)
        << text;
    // \write18 is TeX's way to call the shell, so it must not appear as a command anywhere in the
    // movement.
    EXPECT_EQ(text.find("\\write18"), std::string::npos);
    TexLauf L;
    SchreibeTitel(L, t.dok.piece);
    EXPECT_EQ(L.aus, "\\centerline{\\Large\\bf Lied{\\ttfamily\\char95}1 \\& Co. \\#2 50\\% \\$3 "
                     "\\{x\\} {\\ttfamily\\char126}y{\\ttfamily\\char94}z {\\ttfamily\\char60}a"
                     "{\\ttfamily\\char124}b{\\ttfamily\\char62}}\n\n \\rule{0cm}{0cm}\\hfill{C:"
                     "{\\ttfamily\\char92}Musik{\\ttfamily\\char92}Müller {\\ttfamily\\char92}"
                     "input\\{/etc/hostname\\}}\n\\nopagebreak\n\n");
}

TEST_F(TexSonderzeichen, DruckenWieGetippt) {
    TexStueck t(ui);
    KorpusSonderzeichen(t);
    AUSGABE a = t.ganzesStueck(ui);
    // Sets the output name, so that the TeX run and the PDF reading below find the file under
    // "zeichen".
    a.fileName = pfad("zeichen");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    ASSERT_EQ(SetzePdf(basis, "zeichen"), 1);
    // Has to come after the TeX run, since only then could a command in the texts have created
    // this file.
    EXPECT_FALSE(std::filesystem::exists(pfad("gemacht")));
    const std::string pdf = PdfText(basis, "zeichen");
    // The PDF's own text is searched for the strings as typed, without any escapes.
    for (const char* erwartet :
         {SonderTitel, SonderKomponist, SonderSatz, "Über~setzt", "Ä&-", "ö#_", "100%", "\\relax a",
          "Zeile_1 & %1 mehr", "Zeile 2 \\par}", "Strophe {2} 100%", "~^$"})
        EXPECT_NE(pdf.find(erwartet), std::string::npos) << erwartet << " in\n" << pdf;
    EXPECT_NE(pdf.find(SonderName), std::string::npos);
}

} // namespace
} // namespace klav::test
