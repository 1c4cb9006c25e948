// The output commands in one step: the piece written as TeX when the file is stale, set
// by LaTeX, musixflx, LaTeX and dvipdfmx, then shown in the desktop's PDF viewer, printed
// with printer 1 or exported with the graphic record.
#pragma once

#include "common/programmstart.h"
#include "common/verzeichnisse.h"
#include "typeset/erzeugen.h"
#include "typeset/programme.h"
#include "typeset/texkette.h"

#include <optional>
#include <string>
#include <vector>

namespace klav {

class KVD;
struct Bearbeiten;

enum class TexZiel { Bildschirm, Drucker, Graphikdatei };
// The target of the commands 137/1036, 138/1037, 139/1038.
TexZiel ZielDesBefehls(int befehl);

// True when the TeX file is missing, older than the document's file, or the document
// has changes not yet saved.
bool TexDateiVeraltet(const std::string& texDatei, const KVD& dok);

// The environment file of the tool chain. In generated mode a missing file is written
// from the directories first (as the options write it), so a fresh account can typeset.
std::string TexUmgebungsDatei(const MUSICTEX& m, const VERZEICHNISSE& v);

// Everything the chain's worker needs, taken on the document's thread.
struct KettenAuftrag {
    TexAuftrag tex;
    bool erzeugen = true;
    std::string basis; // the TeX file without ".tex"
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
    std::vector<std::string> umgebung; // the environment file's entries
    TexZiel ziel = TexZiel::Bildschirm;
};
// Reads the directories, MUSICTEX and the environment file (506/507: nothing).
std::optional<KettenAuftrag> NimmKettenAuftrag(Oberflaeche* ui, const AUSGABE& a, TexZiel ziel);

// The worker: writes the TeX file when needed, then runs the chain; a cancel of the
// progress dialog ends the running program. The chain's result goes to e.
bool KettenArbeiter(Bearbeiten& b, const KettenAuftrag& k, TexKettenErgebnis& e);

// The PDF of a chain.
std::string KettenPdf(const KettenAuftrag& k);
// What the user is told of a failed chain: the failure and TeX's own lines.
std::string KettenFehlerText(const TexKettenErgebnis& e);

// After the chain: the PDF opened with "xdg-open", or printer 1 or the graphic record
// started on the DVI file. Its handle, 0 when it could not be started (reported).
ProgrammHandle NachDerKette(Oberflaeche* ui, const KettenAuftrag& k);

} // namespace klav
