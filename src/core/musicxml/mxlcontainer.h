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

// A score unpacks to at most this many times its packed size (deflate packs MusicXML
// some 10 to 40 times; a ZIP bomb a thousand times), unless it is small anyway.
constexpr std::size_t MaxEntpackFaktor = 200;
constexpr std::size_t FreiEntpackt = std::size_t{1} << 20;

// The score file the container names (or, without container.xml, the first .musicxml
// or .xml file outside META-INF). False when the archive cannot be read, names no
// score, the score is encrypted, damaged, larger than grenze bytes or than its packed
// size allows; grund then says which, as a detail of the message.
bool EntpackeMXL(const uint8_t* daten, std::size_t laenge, std::string& xml, std::string& grund,
                 std::size_t grenze = std::size_t{256} << 20);

} // namespace klav
