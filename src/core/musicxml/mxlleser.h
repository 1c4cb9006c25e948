// A MusicXML text as trees. A partwise score is parsed in pieces side by side (short
// parts whole, a long part's start tag, runs of its measures, its end tag) whenever the text
// divides cleanly at them (a large file holds little but measures); otherwise the whole is parsed
// at once. The trees are the same either way, and so are the errors: every failure of the divided
// reading leads to the reading of the whole, which then names the error.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klav {

struct MusicXmlBaum {
    // The whole score as partwise (a timewise one converted), or it without its parts.
    pugi::xml_document kopf;
    // Where the parts and their measures stand when they were parsed in pieces.
    std::vector<std::unique_ptr<pugi::xml_document>> teilDokumente;
    // A <part> element (its attributes) and its <measure> elements in their order.
    struct Teil {
        pugi::xml_node knoten;
        std::vector<pugi::xml_node> takte;
    };
    std::vector<Teil> teile;
    // The length of the text read.
    std::size_t laenge = 0;
    // The text handed over, in which the trees then stand.
    std::string text;
};

// Parses n bytes of xml into baum; a failure as pugixml reports it for the whole text.
pugi::xml_parse_result LiesMusicXml(const char* xml, std::size_t n, MusicXmlBaum& baum);
// The same for a text the trees keep and are parsed in, instead of in a copy (an
// unpacked .mxl score). A reading in pieces that fails has changed the text; nochmal
// then gives it anew for the reading of the whole.
pugi::xml_parse_result LiesMusicXml(std::string&& xml, MusicXmlBaum& baum,
                                    const std::function<std::string()>& nochmal);

} // namespace klav
