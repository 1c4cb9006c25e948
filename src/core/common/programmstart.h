// Starting the program of a PROG_PAR record (TeX_Aufrufen): the argument vector and the
// start directory by the path mode, the environment from the environment file, and the
// session (output shown or the program on its own) with the end reported by handle.
#pragma once

#include "common/programmsatz.h"
#include "common/sitzungen.h"

#include <optional>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

// Path modes: 0 starts in the file's directory with its name only (the typesetting
// steps), 1 in the program's own directory with the file as given.
constexpr int PfadDateiVerzeichnis = 0;
constexpr int PfadProgrammVerzeichnis = 1;

struct ProgrammAufruf {
    std::string programm;
    std::vector<std::string> argumente;
    std::string verzeichnis; // "" keeps the editor's working directory
};

// The record's parameters followed by the extra parameters, split into arguments; then
// every "%1" becomes the file (or the file is appended) and every "%2" the TeX directory.
// A file name that begins with "-" is passed as "./-name", never as an option. The
// arguments of anhang (file names a dialog adds) follow as they stand. LaTeX records never
// get shell escape.
ProgrammAufruf BaueProgrammAufruf(const PROG_PAR& p, const std::string& extra,
                                  const std::string& datei, int pfadModus,
                                  const std::string& texDir = {},
                                  const std::vector<std::string>& anhang = {});

// Removes the options that allow shell escape and puts "-no-shell-escape" in front when
// it is missing.
void OhneShellEscape(std::vector<std::string>& argumente);

// True for the programs of the TeX system (every type of the tool chain but the editor):
// they read and write only inside the working tree and TeX's own trees.
bool IstTexProgramm(int32_t programType);

// Limits a TeX program's environment, whatever the environment file or Klavaro's own
// environment said: paranoid reading and writing, no shell escape, and no TEXMFOUTPUT
// (TeX would read and write anywhere under it).
void BegrenzeTexZugriff(std::vector<std::string>& umgebung);

// The complete environment: Klavaro's, the environment file's entries set over it (when a
// file is named), and the TeX programs' file access limits. Nothing when the file could
// not be read (its message has been shown).
std::optional<std::vector<std::string>> ProgrammUmgebungFuer(Oberflaeche* ui, const PROG_PAR& p,
                                                             const std::string* umgebungsDatei);

// Starts the program of the record (text sessions 321, 322, 324, 327 with their output
// shown, 323 on its own) and returns its handle; beimEnde (may be empty) receives the end
// on the program's reading thread. A TeX program on a document's TeX file (path mode 0)
// runs in a directory of its own with copies of the file and of the earlier steps'
// outputs; its outputs are put beside the TeX file when it has ended. 0 when nothing was started:
// messages 506 and 507 for the environment file, 508 when the program cannot be started.
ProgrammHandle TeX_Aufrufen(Oberflaeche* ui, ProgrammEndeMeldung beimEnde, const PROG_PAR& p,
                            const std::string* umgebungsDatei, const std::string& extra,
                            const std::string& datei, int pfadModus, const std::string& texDir = {},
                            const std::vector<std::string>& anhang = {});

// True when a session type shows the program's output in Klavaro (every type but 323).
bool IstTextSitzung(int32_t sessionType);

} // namespace klav
