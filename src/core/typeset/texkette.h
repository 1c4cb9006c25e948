// The one-step typesetting path: latex, musixflx and latex in the TeX file's directory,
// then dvipdfmx, with the TeX Live environment of the program's directories.
#pragma once

#include <string>
#include <vector>

namespace klav {

class VERZEICHNISSE;

struct TexKettenErgebnis {
    bool erfolg = false;
    // On failure: TeX's first error line with its line number ("datei.tex:12: ! ..."),
    // or what the failed program said.
    std::string fehler;
};

// The environment a started TeX program gets on top of the program's own:
// PATH with the TeX programs first, TEXINPUTS with the TeX files and kv_musix.sty.
std::vector<std::string> TexUmgebung(const VERZEICHNISSE& v);

// Typesets basis + ".tex" into pdf (empty: basis + ".pdf"). LaTeX runs without shell escape.
TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v);

// The first "! ..." line of a TeX log with the line number of its "l.<n>" line.
std::string ErsterTexFehler(const std::string& log, const std::string& datei);

} // namespace klav
