// What the status line says after a command wrote a file: the text with the path,
// the home directory shortened to "~".
#pragma once

#include <string>

namespace klav {

class Oberflaeche;

// The path as the user reads it: under the home directory "~/...".
std::string AnzeigePfad(const std::string& pfad);
// Shows textId's text with the path inserted for "%s" in the status line.
void MeldeGeschrieben(Oberflaeche* ui, int textId, const std::string& pfad);
// A command that is not connected yet says so (information, OK).
void NichtVerfuegbar(Oberflaeche* ui);

} // namespace klav
