// A MusicXML text as trees. The parts of a partwise score are parsed each on its own,
// side by side, whenever the text divides cleanly at them (a large file holds little
// but its parts); otherwise the whole is parsed at once. The trees are the same
// either way, and so are the errors: every failure of the divided reading leads to
// the reading of the whole, which then names the error.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace klav {

struct MusicXmlBaum {
    // The whole score as partwise (a timewise one converted), or it without its parts.
    pugi::xml_document kopf;
    // Where the parts stand when they were parsed on their own.
    std::vector<std::unique_ptr<pugi::xml_document>> teilDokumente;
    // The <part> elements in their order.
    std::vector<pugi::xml_node> teile;
};

// Parses n bytes of xml into baum; a failure as pugixml reports it for the whole text.
pugi::xml_parse_result LiesMusicXml(const char* xml, std::size_t n, MusicXmlBaum& baum);

} // namespace klav
