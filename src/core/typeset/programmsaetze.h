// The built-in program sets of each program type: the emTeX and OS/2TeX sets at their
// indices, the TeX Live sets after them.
#pragma once

#include "common/programmsatz.h"

#include <string>
#include <vector>

namespace klav {

class VERZEICHNISSE;

// The number of built-in sets of a program type (printers 153 and 154 share one list).
int AnzahlSaetze(int32_t programType);
// The index of a type's TeX Live set.
int TexLiveSatz(int32_t programType);
// The set names of a type, in list order.
std::vector<std::string> SatzNamen(int32_t programType);

// Fills a record from its built-in set (presetIndex within the type's list; 255 and
// other indices change nothing): name, program under the TeX directory, parameters with
// "%2" as the TeX directory (LaTeX), the port option of the emTeX printer sets, session.
void SetzeTeXProgramme(PROG_PAR& p, const VERZEICHNISSE& v);

// True when the record's program is one of TeX Live's (its set, or a user-defined record
// naming xdvi, dvips or dvipng): the dialogs then give that program's options.
bool IstTexLiveProgramm(const PROG_PAR& p);

// What an options page of a record shows.
struct ProgrammSeite {
    int beschriftung = 0;                 // text id of the label above the list, 0 for none
    bool mitName = false;                 // printers and graphic show the name field
    std::string name;                     // programName
    std::vector<std::string> saetze;      // the set names and "Benutzerdefiniert"
    int auswahl = 0;                      // presetIndex, the last item for 255
    std::vector<std::string> anschluesse; // printers: the ports
    int anschluss = 0;
};
ProgrammSeite InitTeXProgramme(const PROG_PAR& p);

} // namespace klav
