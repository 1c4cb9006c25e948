// The score walk: all staffs of a movement advanced together, one column line per moment.
#pragma once

#include "typeset/texzustand.h"

#include <functional>
#include <string>

namespace klav {

// A "\\znotes" group that does not move on: inhalt(i, r) for staff r of instrument i.
void SchreibeZGruppe(TexLauf& L, const std::function<std::string(int, int)>& inhalt);
// The metronome mark above the top staff, when the layout prints tempi.
void SchreibeTempo(TexLauf& L);

// Writes the column lines of the movement set up in L; true when the movement ends
// on a bar line that closes the piece.
bool Partiturlauf(TexLauf& L);

// "{\\meterfrac{3}{4}}", "{\\meterC}" or "{\\allabreve}".
std::string TaktGruppe(unsigned zaehler, unsigned nenner);
// The four groups of "\\setmeter" for instrument i: a staff whose slots have no
// numerator and denominator in the tables given gets "{}"; the values are the meters
// in force.
std::string TaktGruppen(const TexLauf& L, int i, const unsigned* zaehler, const unsigned* nenner);
// The four "{type}" groups of "\\setclef" for instrument i, 0 for missing staffs.
std::string SchluesselGruppen(const TexLauf& L, int i);

} // namespace klav
