// Access to the string table (resources/texte.inc) by id.
#pragma once

#include <string>
#include <vector>

namespace klav {

// The text of a string id; "" for an id without text.
const char* Text(int id);
// The text with its first "%s" replaced by einsetzen.
std::string TextMit(int id, const std::string& einsetzen);
// Ids that stand more than once in the table (a mistake in resources/texte.inc).
std::vector<int> DoppelteTextIds();

// Ids the core refers to by name.
namespace txt {
constexpr int DateiExistiert = 500;
constexpr int DateiEntstanden = 501;
constexpr int NichtGefunden = 502;
constexpr int MaxSaetze = 504;
constexpr int MaxStimmen = 505;
constexpr int LeseFehler = 509;
constexpr int SchreibFehler = 510;
constexpr int FalscheKennung = 515;
constexpr int NichtGesichert = 557;
constexpr int SichernFehler = 558;
constexpr int Keinname = 562;
constexpr int ErsterAufruf = 605;
constexpr int IniOeffnen = 4400;
constexpr int VerzeichnisFehlt = 4401;
} // namespace txt

} // namespace klav
