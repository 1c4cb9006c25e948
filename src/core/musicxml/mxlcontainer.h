// The compressed MusicXML container (.mxl): a ZIP archive with META-INF/container.xml
// naming the score file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klav {

// Whether the bytes begin like a ZIP archive.
bool IstMXL(const uint8_t* daten, std::size_t laenge);

// The archive holding xml as score.musicxml; false when libzip failed.
bool PackeMXL(const std::string& xml, std::vector<uint8_t>& archiv);

// The score file the container names (or, without container.xml, the first .musicxml
// or .xml file outside META-INF). False when the archive cannot be read, names no
// score or the score is larger than grenze bytes.
bool EntpackeMXL(const uint8_t* daten, std::size_t laenge, std::string& xml,
                 std::size_t grenze = std::size_t{256} << 20);

} // namespace klav
