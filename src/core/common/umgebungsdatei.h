// The TeX environment file: lines name=value, a line beginning with "+" continuing the
// previous entry.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

// The entries of a started program's environment block fit into this many bytes
// (each entry with its terminator, and one terminator at the end).
constexpr std::size_t UmgebungsBlockGroesse = 4096;

// The entries of an environment text, "+" lines joined to the previous entry with ":"
// once; empty lines are left out (they would end the block). Nothing when the entries do
// not fit into the block.
std::optional<std::vector<std::string>> UmgebungsEintraege(const std::string& text);

enum class UmgebungGelesen { Ja, Fehlt, Unlesbar, ZuLang };
// The bytes of an environment file, read whole: Fehlt when it does not exist, Unlesbar when
// it cannot be read, ZuLang (text left empty) when its entries do not fit into the block.
UmgebungGelesen LeseUmgebungsBytes(const std::string& pfad, std::string& text);

// Reads the environment file: message 506 when it cannot be read, 507 when its entries do
// not fit into the block; nothing is returned then.
std::optional<std::vector<std::string>> LeseUmgebung(Oberflaeche* ui, const std::string& pfad);

} // namespace klav
