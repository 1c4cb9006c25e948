// A timewise MusicXML score (measures holding parts) turned partwise (parts holding
// measures), in place.
#pragma once

#include <pugixml.hpp>

namespace klav {

void ZeitweiseZuTeilweise(pugi::xml_document& doc);

} // namespace klav
