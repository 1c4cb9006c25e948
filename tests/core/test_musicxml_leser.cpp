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

Gelesen vergleichbar(pugi::xml_node score, const std::vector<pugi::xml_node>& teile) {
    Gelesen g;
    for (pugi::xml_node k : score.children())
        if (std::strcmp(k.name(), "part") != 0) g.kopf += alsText(k);
    for (pugi::xml_node t : teile)
        g.teile += alsText(t);
    return g;
}

// What pugixml makes of the whole text, the reference.
Gelesen ganz(const std::string& xml, pugi::xml_document& doc) {
    doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    ZeitweiseZuTeilweise(doc);
    std::vector<pugi::xml_node> teile;
    for (pugi::xml_node p : doc.child("score-partwise").children("part"))
        teile.push_back(p);
    return vergleichbar(doc.child("score-partwise"), teile);
}

const std::string Kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise "
                         "version=\"4.0\">\n <part-list><score-part id=\"A\"><part-name>Fl&#246;te"
                         "</part-name></score-part><part-group type=\"start\"/></part-list>\n";
const std::string Takt = "<measure number=\"1\"><note><pitch><step>C</step><octave>4</octave>"
                         "</pitch><duration>1</duration></note></measure>";

TEST(MusicXmlLeser, TeileFuerSichGelesenGebenDieselbenBaeume) {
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
        {"timewise",
         "<score-timewise><part-list><score-part id=\"A\"/><score-part id=\"B\"/>"
         "</part-list><measure number=\"1\"><part id=\"A\"><note/></part><part "
         "id=\"B\"><note/></part></measure></score-timewise>",
         false},
    };
    for (const Fall& f : faelle) {
        MusicXmlBaum baum;
        ASSERT_TRUE(LiesMusicXml(f.xml.data(), f.xml.size(), baum)) << f.was;
        EXPECT_EQ(!baum.teilDokumente.empty(), f.geteilt) << f.was;
        pugi::xml_document referenz;
        const Gelesen soll = ganz(f.xml, referenz);
        const Gelesen ist = vergleichbar(baum.kopf.child("score-partwise"), baum.teile);
        EXPECT_FALSE(soll.teile.empty()) << f.was;
        EXPECT_EQ(ist.kopf, soll.kopf) << f.was;
        EXPECT_EQ(ist.teile, soll.teile) << f.was;
    }
}

TEST(MusicXmlLeser, FehlerWieBeimGanzenText) {
    const std::vector<std::string> faelle = {
        Kopf + "<part id=\"A\"><measure></part></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "</part><part id=\"B\"><!-- </part></score-partwise>",
        Kopf + "<part id=\"A\">" + Takt + "</part></score-partwise></score-partwise>",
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
    }
}

} // namespace
} // namespace klav
