// Texts of the document reach TeX so that they print as typed and run nothing.
#include "tex_kette.h"
#include "tex_korpus.h"

#include "typeset/texschutz.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace klav::test {
namespace {

TEST(TexSchutz, JedesSonderzeichen) {
    EXPECT_EQ(TexSchutz("a&b#c%d$e{f}g"), "a\\&b\\#c\\%d\\$e\\{f\\}g");
    EXPECT_EQ(TexSchutz("\\input"), "{\\ttfamily\\char92}input");
    EXPECT_EQ(TexSchutz("~^_<>|"), "{\\ttfamily\\char126}{\\ttfamily\\char94}{\\ttfamily\\char95}"
                                   "{\\ttfamily\\char60}{\\ttfamily\\char62}{\\ttfamily\\char124}");
    EXPECT_EQ(TexSchutz("Grüße\tß"), "Grüße ß");
}

// Every text the generator writes, with all of TeX's special characters.
const char* const Titel = "Lied_1 & Co. #2 50% $3 {x} ~y^z <a|b>";
const char* const Komponist = "C:\\Musik\\Müller \\input{/etc/hostname}";
const char* const Name = "S_1 & A#";
const char* const Satz = "Satz_2 \\write18{touch gemacht}";

void SonderzeichenStueck(TexStueck& t) {
    t.dok.piece.setTitle(Titel);
    t.dok.piece.setComposer(Komponist);
    int s = t.satz(Satz);
    SATZ* satz = t.dok.HoleSatz(s);
    satz->setComposer("Über~setzt");
    satz->noteText = "Ä&- ö#_ 100% \\relax {a} ~^$";
    satz->verseText = "Zeile_1 & %1 mehr\nZeile 2 \\par}\n\nStrophe {2} 100%";
    Folge f;
    f.n(V(0, 8, 4), 96).zu(Wort(1, 1)).n(V(6, 7, 4), 96).zu(Wort(2, 1));
    f.n(V(4, 7, 4), 96).zu(Wort(3, 1, 1)).n(V(4, 7, 4), 96).zu(Wort(4, 2, 2));
    f.n(V(4, 7, 1), 384).zu(Wort(6, 1));
    f.fuelle();
    t.stimme(s, Name, 1, 1, f.v);
}

class TexSonderzeichen : public Umgebung {};

TEST_F(TexSonderzeichen, ImTexGeschuetzt) {
    TexStueck t(ui);
    SonderzeichenStueck(t);
    const std::string text = t.satzText(0);
    EXPECT_NE(text.find("\\setname1{S{\\ttfamily\\char95}1 \\& A\\#}"), std::string::npos);
    EXPECT_NE(text.find("\\csong{Ä\\&-}"), std::string::npos) << text;
    EXPECT_NE(text.find("\\spacetext{ö\\#{\\ttfamily\\char95} }"), std::string::npos);
    EXPECT_NE(text.find("\\uptext{100\\%}"), std::string::npos);
    EXPECT_NE(text.find("\\Uptext{{\\ttfamily\\char92}relax \\{a\\}}"), std::string::npos);
    EXPECT_NE(text.find("Zeile{\\ttfamily\\char95}1 \\& \\%1 mehr\\\\\nZeile 2 "
                        "{\\ttfamily\\char92}par\\}\n\nStrophe \\{2\\} 100\\%\\end{verse}"),
              std::string::npos)
        << text;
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
    SonderzeichenStueck(t);
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("zeichen");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    ASSERT_EQ(SetzePdf(basis, "zeichen"), 1);
    EXPECT_FALSE(std::filesystem::exists(pfad("gemacht")));
    const std::string pdf = PdfText(basis, "zeichen");
    for (const char* erwartet :
         {Titel, Komponist, Satz, "Über~setzt", "Ä&-", "ö#_", "100%", "\\relax {a}",
          "Zeile_1 & %1 mehr", "Zeile 2 \\par}", "Strophe {2} 100%", "~^$"})
        EXPECT_NE(pdf.find(erwartet), std::string::npos) << erwartet << " in\n" << pdf;
    EXPECT_NE(pdf.find(Name), std::string::npos);
}

} // namespace
} // namespace klav::test
