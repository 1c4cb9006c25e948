// The MusicXML reader on arbitrary bytes against pugixml on the whole text: the same
// result, and where the reading went in pieces, the same parts and measures; read from
// a copy and in the text itself alike.
#include "musicxml/mxlleser.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace {

std::string alsText(pugi::xml_node n) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

// A part's attributes and measures, as the import reads it.
std::string teilText(pugi::xml_node knoten, const std::vector<pugi::xml_node>& takte) {
    std::string t;
    for (pugi::xml_attribute a : knoten.attributes())
        t += std::string(a.name()) + "=" + a.value() + ";";
    for (pugi::xml_node m : takte)
        t += alsText(m);
    return t;
}

// The score's children other than its parts.
std::string kopfText(const pugi::xml_document& d) {
    std::string t;
    for (pugi::xml_node k : d.child("score-partwise").children())
        if (std::strcmp(k.name(), "part") != 0) t += alsText(k);
    return t;
}

// The reading of baum against pugixml's of the whole text.
void vergleiche(const klav::MusicXmlBaum& baum, const pugi::xml_parse_result& r,
                const pugi::xml_document& ganz, const pugi::xml_parse_result& soll) {
    if (r.status != soll.status || (!r && r.offset != soll.offset)) __builtin_trap();
    // Read whole, the trees are pugixml's own.
    if (!r || baum.teilDokumente.empty()) return;
    if (kopfText(ganz) != kopfText(baum.kopf)) __builtin_trap();
    std::size_t k = 0;
    for (pugi::xml_node p : ganz.child("score-partwise").children("part")) {
        if (k == baum.teile.size()) __builtin_trap();
        std::vector<pugi::xml_node> takte;
        for (pugi::xml_node m : p.children("measure"))
            takte.push_back(m);
        const klav::MusicXmlBaum::Teil& t = baum.teile[k++];
        if (teilText(p, takte) != teilText(t.knoten, t.takte)) __builtin_trap();
    }
    if (k != baum.teile.size()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const char* xml = reinterpret_cast<const char*>(daten);
    pugi::xml_document ganz;
    const pugi::xml_parse_result soll =
        ganz.load_buffer(xml, laenge, pugi::parse_default | pugi::parse_embed_pcdata);
    klav::MusicXmlBaum kopie;
    vergleiche(kopie, klav::LiesMusicXml(xml, laenge, kopie), ganz, soll);
    klav::MusicXmlBaum vorOrt;
    const std::string text(xml, laenge);
    vergleiche(vorOrt, klav::LiesMusicXml(std::string(text), vorOrt, [&] { return text; }), ganz,
               soll);
    return 0;
}
