// The TeX commands that start one program: the three typesetting steps, the viewer,
// the printers, the graphic export and the editor, with the extra parameters the dialogs'
// choices give for the program of the record.
#pragma once

#include "common/programmstart.h"

#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

// Step 0 the first LaTeX run (which first deletes texBase + ".mx1" and ".mx2"), 1
// musixflx, 2 the second LaTeX run, on texBase in its directory. MUSICTEX is read now.
ProgrammHandle StarteTexSchritt(Oberflaeche* ui, int schritt, const std::string& texBase,
                                ProgrammEndeMeldung beimEnde = {});

// The view dialog: start and end page, orientation 0-7.
struct AnsehenWahl {
    std::string start, ende;
    int ausrichtung = 0;
};
// The print dialog; seiten 0 all, 1 even, 2 odd; drucker 0 printer 1, 1 printer 2.
struct DruckWahl {
    std::string exemplare = "1";
    std::string start, ende;
    int seiten = 0;
    int drucker = 0;
    int ausrichtung = 0;
};
// The graphic export dialog; format 0 PCX, 1 BMP-OS/2, 2 BMP-Windows.
struct GraphikWahl {
    std::string seite = "1";
    int ausrichtung = 0;
    std::string optionen;
    std::string graphikDatei;
    int format = 0;
};

// The extra parameters of the viewer (emTeX: " /b", " /e", " /tr"; xdvi: "+N").
std::string AnsehenExtras(const PROG_PAR& p, const AnsehenWahl& w);
// The extra parameters of a printer (emTeX: " /nf", " /b", " /e", " /de" or " /do",
// " /tr"; dvips: "-c", "-p", "-l", "-B" or "-A", "-t landscape").
std::string DruckExtras(const PROG_PAR& p, const DruckWahl& w);

// The start of the graphic export: a copy of the record with its format, the extra
// parameters, the file argument and the arguments that name the graphics file.
struct GraphikStart {
    PROG_PAR satz;
    std::string extra;
    std::string datei;
    std::vector<std::string> anhang;
};
GraphikStart GraphikAufruf(const PROG_PAR& p, const GraphikWahl& w, const std::string& texDatei);
// True when the record's program writes only PNG (dvipng): the format choice is fixed.
bool GraphikNurPng(const PROG_PAR& p);

// The dialogs' starts (MUSICTEX read now), in path mode 1 with the file.
ProgrammHandle StarteAnsehen(Oberflaeche* ui, const AnsehenWahl& w, const std::string& datei);
ProgrammHandle StarteDrucken(Oberflaeche* ui, const DruckWahl& w, const std::string& datei);
ProgrammHandle StarteGraphik(Oberflaeche* ui, const GraphikWahl& w, const std::string& datei);
// The editor record on texBase + ".tex".
ProgrammHandle StarteEditor(Oberflaeche* ui, const std::string& texBase);

} // namespace klav
