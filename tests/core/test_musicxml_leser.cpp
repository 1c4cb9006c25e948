// The MusicXML reader: parts parsed on their own give the same trees as the whole
// text, and every text that does not divide cleanly is read whole.
#include "musicxml/mxlleser.h"
#include "musicxml/zeitweise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace klav {
namespace {

std::string alsText(pugi::xml_node n) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

// The score's children other than the parts, and the parts, as text.
struct Gelesen {
    std::string kopf, teile;
};

// A part as the import reads it: its attributes and its measures.
Gelesen vergleichbar(pugi::xml_node score, const std::vector<MusicXmlBaum::Teil>& teile) {
    Gelesen g;
    for (pugi::xml_node k : score.children())
        if (std::strcmp(k.name(), "part") != 0) g.kopf += alsText(k);
    for (const MusicXmlBaum::Teil& t : teile) {
        g.teile += "<part";
        for (pugi::xml_attribute a : t.knoten.attributes())
            g.teile += std::string(" ") + a.name() + "=" + a.value();
        g.teile += ">";
        for (pugi::xml_node m : t.takte)
            g.teile += alsText(m);
    }
    return g;
}

// What pugixml makes of the whole text, the reference.
Gelesen ganz(const std::string& xml, pugi::xml_document& doc) {
    doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    ZeitweiseZuTeilweise(doc);
    std::vector<MusicXmlBaum::Teil> teile;
    for (pugi::xml_node p : doc.child("score-partwise").children("part")) {
        teile.push_back({p, {}});
        for (pugi::xml_node m : p.children("measure"))
            teile.back().takte.push_back(m);
    }
    return vergleichbar(doc.child("score-partwise"), teile);
}

const std::string Kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise "
                         "version=\"4.0\">\n <part-list><score-part id=\"A\"><part-name>Fl&#246;te"
                         "</part-name></score-part><part-group type=\"start\"/></part-list>\n";
const std::string Takt = "<measure number=\"1\"><note><pitch><step>C</step><octave>4</octave>"
                         "</pitch><duration>1</duration></note></measure>";

std::string viele(const std::string& text, int n) {
    std::string r;
    for (int k = 0; k < n; ++k)
        r += text;
    return r;
}

// The text in UTF-16, little-endian with its mark (ASCII only).
std::string utf16(const std::string& ascii) {
    std::string r = "\xff\xfe";
    for (char c : ascii)
        r += std::string{c, '\0'};
    return r;
}

TEST(MusicXmlLeser, TeileFuerSichGelesenGebenDieselbenBaeume) {
    const int ImKommentar = static_cast<int>((std::size_t{1} << 20) / Takt.size()) + 1;
    struct Fall {
        const char* was;
        std::string xml;
        bool geteilt;
    };
    const std::vector<Fall> faelle = {
        {"parts",
         Kopf + " <part id=\"A\">" + Takt + "</part>\n <part\n id=\"B\" a=\"x>y\">" + Takt + Takt +
             "</part>\n<part id=\"C\"/>\n</score-partwise>\n",
         true},
        {"comment",
         Kopf + "<part id=\"A\">" + Takt + "<!-- <part id=\"X\"> -->" + Takt +
             "</part></score-partwise>",
         false},
        {"cdata",
         Kopf + "<part id=\"A\"><measure><direction><direction-type><words><![CDATA[<part "
                "x>]]></words></direction-type></direction></measure></part>"
                "</score-partwise>",
         false},
        {"nested",
         Kopf + "<part id=\"A\"><measure><part id=\"B\"/></measure></part>"
                "</score-partwise>",
         false},
        {"text between",
         Kopf + "<part id=\"A\">" + Takt + "</part>Wort<part id=\"B\">" + Takt +
             "</part></score-partwise>",
         false},
        {"latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><score-partwise><part-list>"
         "<score-part id=\"A\"><part-name>Fl\xf6te</part-name></score-part></part-list>"
         "<part id=\"A\">" +
             Takt + "</part></score-partwise>",
         false},
        {"after the root",
         Kopf + "<part id=\"A\">" + Takt + "</part></score-partwise><part id=\"B\"/>", false},
        {"long parts",
         Kopf + "<part id=\"A\">" + viele(Takt, 30000) + "</part>\n<part id=\"B\">" +
             viele(Takt, 20000) + "</part></score-partwise>",
         true},
        // The reader parses runs of about 1 MiB of measures: the run ends at the first
        // measure tag that far from its start, here the one inside the comment.
        {"measure in a comment",
         Kopf + "<part id=\"A\">" + viele(Takt, ImKommentar) + "<!-- <measure number=\"9\"> -->" +
             viele(Takt, 100) + "</part></score-partwise>",
         false},
        // A long part divides only where it holds nothing but measures.
        {"before the first measure",
         Kopf + "<part id=\"A\"><print/>" + viele(Takt, 12000) + "</part></score-partwise>", false},
        {"after the last measure",
         Kopf + "<part id=\"A\">" + viele(Takt, 12000) + "<print/></part></score-partwise>", false},
        // Short parts are read whole, many in one piece.
        {"many short parts",
         Kopf + viele("<part id=\"A\"><print/>" + Takt + "</part>\n", 10000) + "</score-partwise>",
         true},
        // pugixml expands no declared entity, whole or in pieces.
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY t \"7\">]><score-partwise>"
         "<part-list/><part id=\"A\"><measure number=\"&t;\"><measure-style/><partial/>"
         "</measure></part></score-partwise>",
         true},
        {"a part in the document type",
         "<!DOCTYPE score-partwise [<!ENTITY t \"<part id='X'>\">]><score-partwise>"
         "<part-list/><part id=\"A\">" +
             Takt + "</part></score-partwise>",
         false},
        {"byte order mark",
         "\xef\xbb\xbf" + Kopf + "<part id=\"A\">" + Takt + "</part></score-partwise>", true},
        {"utf-16", utf16(Kopf + "<part id=\"A\">" + Takt + "</part></score-partwise>"), false},
        {"timewise",
         "<score-timewise><part-list><score-part id=\"A\"/><score-part id=\"B\"/>"
         "</part-list><measure number=\"1\"><part id=\"A\"><note/></part><part "
         "id=\"B\"><note/></part></measure></score-timewise>",
         false},
    };
    int neuGeholt = 0;
    for (const Fall& f : faelle) {
        MusicXmlBaum baum;
        // A tree read into before holds nothing of that reading afterwards.
        const std::string vorher = Kopf + "<part id=\"Z\">" + Takt + "</part></score-partwise>";
        ASSERT_TRUE(LiesMusicXml(vorher.data(), vorher.size(), baum)) << f.was;
        ASSERT_TRUE(LiesMusicXml(f.xml.data(), f.xml.size(), baum)) << f.was;
        EXPECT_EQ(!baum.teilDokumente.empty(), f.geteilt) << f.was;
        // A long part is read in several runs of measures beside its start and end tag.
        if (f.geteilt && f.xml.size() > 4000000 && baum.teile.size() < 10) {
            EXPECT_GT(baum.teilDokumente.size(), 6u) << f.was;
        }
        // Not a document per short part: a page of nodes each would add up.
        if (f.geteilt && baum.teile.size() > 1000) {
            EXPECT_LT(baum.teilDokumente.size() * 100, baum.teile.size()) << f.was;
        }
        pugi::xml_document referenz;
        const Gelesen soll = ganz(f.xml, referenz);
        const Gelesen ist = vergleichbar(baum.kopf.child("score-partwise"), baum.teile);
        EXPECT_FALSE(soll.teile.empty()) << f.was;
        EXPECT_EQ(ist.kopf, soll.kopf) << f.was;
        EXPECT_EQ(ist.teile, soll.teile) << f.was;
        // Parsed in the text itself: the same trees; a reading in pieces that failed asks
        // for the text anew.
        MusicXmlBaum vorOrt;
        int nochmal = 0;
        ASSERT_TRUE(LiesMusicXml(std::string(f.xml), vorOrt, [&] {
            ++nochmal;
            return f.xml;
        })) << f.was;
        EXPECT_EQ(!vorOrt.teilDokumente.empty(), f.geteilt) << f.was;
        EXPECT_LE(nochmal, f.geteilt ? 0 : 1) << f.was;
        neuGeholt += nochmal;
        const Gelesen dort = vergleichbar(vorOrt.kopf.child("score-partwise"), vorOrt.teile);
        EXPECT_EQ(dort.kopf, soll.kopf) << f.was;
        EXPECT_EQ(dort.teile, soll.teile) << f.was;
    }
    // Those that failed only in some piece (a comment, CDATA, a nested part, ...).
    EXPECT_GE(neuGeholt, 4);
}

// pugixml takes a second root, but the score is the first: the parts after it are not
// the score's.
TEST(MusicXmlLeser, TeileEinerZweitenWurzelNichtAlsDieDerErsten) {
    // Also behind a NUL, where pugixml's reading of a copy ends.
    for (const std::string& zwischen : {std::string(), std::string("\0\0", 2)}) {
        const std::string xml = "<score-partwise/>" + zwischen +
                                Kopf.substr(Kopf.find("<score-partwise")) + "<part id=\"A\">" +
                                Takt + "</part></score-partwise>";
        MusicXmlBaum baum;
        ASSERT_TRUE(LiesMusicXml(xml.data(), xml.size(), baum));
        EXPECT_TRUE(baum.teile.empty());
        MusicXmlBaum vorOrt;
        LiesMusicXml(std::string(xml), vorOrt, [&] { return xml; });
        EXPECT_TRUE(vorOrt.teile.empty());
    }
}

TEST(MusicXmlLeser, FehlerWieBeimGanzenText) {
    const std::vector<std::string> faelle = {
        Kopf + "<part id=\"A\"><measure></part></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "</part><part id=\"B\"><!-- </part></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "</part></score-partwise></score-partwise>",
        // Between the elements of a piece, where a fragment's top level would take them: a
        // NUL ends the text, and a document type is allowed only before the root.
        Kopf + "<part id=\"A\">" + Takt + std::string(1, '\0') + Takt + "</part></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "</part>" + std::string(1, '\0') + "</score-partwise>",
        Kopf + "<part id=\"A\"/>" + std::string(1, '\0') + "<part id=\"B\"/></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "<!DOCTYPE x>" + Takt + "</part></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "</part><!DOCTYPE x></score-partwise>",
    };
    for (const std::string& xml : faelle) {
        MusicXmlBaum baum;
        const pugi::xml_parse_result r = LiesMusicXml(xml.data(), xml.size(), baum);
        pugi::xml_document referenz;
        const pugi::xml_parse_result soll = referenz.load_buffer(
            xml.data(), xml.size(), pugi::parse_default | pugi::parse_embed_pcdata);
        EXPECT_FALSE(r) << xml;
        EXPECT_EQ(r.status, soll.status) << xml;
        EXPECT_EQ(r.offset, soll.offset) << xml;
        MusicXmlBaum vorOrt;
        const pugi::xml_parse_result dort =
            LiesMusicXml(std::string(xml), vorOrt, [&] { return xml; });
        EXPECT_EQ(dort.status, soll.status) << xml;
        EXPECT_EQ(dort.offset, soll.offset) << xml;
    }
}

} // namespace
} // namespace klav
