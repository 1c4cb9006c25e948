// Reading a whole file to import, with the messages a user sees when it is missing or
// cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

// The bytes of file, or false after message 502 (not found) or the read error.
bool LiesImportDatei(Oberflaeche* ui, const std::string& file, std::vector<uint8_t>& daten);

// The name of the file without its directory and extension, the title of an import.
std::string ImportName(const std::string& file);

} // namespace klav
