// The score walk: all staffs of a movement advanced together, one column line per moment.
#pragma once

#include "typeset/texzustand.h"

namespace klav {

// The metronome mark above the top staff, when the layout prints tempi.
void SchreibeTempo(TexLauf& L);

// Writes the column lines of the movement set up in L; true when the movement ends
// on a bar line that closes the piece.
bool Partiturlauf(TexLauf& L);

// "{\\meterfrac{3}{4}}", "{\\meterC}" or "{\\allabreve}".
std::string TaktGruppe(unsigned zaehler, unsigned nenner);

} // namespace klav
