// What the environment and program pages of the options notebook decide: the place and
// text of the generated environment file, reading and writing the user's file within
// what the reader accepts, the set list of a program page, its enabling and its
// "~Standard".
#pragma once

#include "common/programmsatz.h"
#include "common/umgebungsdatei.h"

#include <cstdint>
#include <optional>
#include <string>

namespace klav {

class MUSICTEX;
class Oberflaeche;
class VERZEICHNISSE;

// The generated environment file: texFilesDir + "/TEXENV.DAT".
std::string UmgebungsDateiName(const VERZEICHNISSE& v);
// Generated mode: envFilePath becomes the generated file's place; the text to show.
std::string ErzeugeUmgebung(MUSICTEX& m, const VERZEICHNISSE& v);
// Whether a text is one the environment reader accepts (its entries fit the block).
bool UmgebungPasst(const std::string& text);

// Reads the user's file into text: nothing when it does not exist or cannot be read;
// message 507 and nothing when it holds more than the reader accepts (never shown cut).
UmgebungGelesen LeseUmgebungsText(Oberflaeche* ui, const std::string& pfad, std::string& text);
// Writes text whole to pfad, replacing it: message 507 and 0 when the reader would refuse
// it (the file stays as it was); 0 without a message when it cannot be created.
int SchreibeUmgebungsText(Oberflaeche* ui, const std::string& pfad, const std::string& text);

// A selection of a page's set list: the sets keep their index, the item after them
// ("Benutzerdefiniert") and no selection (-1) are user-defined.
uint16_t PresetVonAuswahl(int32_t programType, int auswahl);
// Name, program, parameters and session are the user's only for a user-defined record;
// the port only for a built-in printer set.
bool ProgrammFelderFrei(const PROG_PAR& p);
bool AnschlussFrei(const PROG_PAR& p);
// Program i of MUSICTEX on "~Standard": the set and port of the built-in image, filled in.
void StandardProgramm(PROG_PAR& p, int i, const VERZEICHNISSE& v);
// The printer name as stored: at most 19 bytes, cut at a character boundary.
constexpr std::size_t DruckerNameLaenge = 19;
std::string DruckerName(const std::string& name);

} // namespace klav
