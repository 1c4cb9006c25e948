// A LaTeX format with the preamble of a generated TeX file dumped in (the class, MusiXTeX
// and kv_musix loaded), so that each LaTeX run of the chain starts where the preamble
// ends instead of reading it again. One format per preamble in the format directory, with
// a stamp of everything that went into it: latex, its own format and every file the
// preamble read. A format whose stamp does not match is made again before it is used; when
// none can be had the chain runs latex as before.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace klav {

class VERZEICHNISSE;

// The name under which a job directory holds the format (a link "kvformat.fmt" to it),
// and the option that makes latex load it from there.
extern const char* const FormatName;
extern const char* const FormatOption;

// "latexformat" in the Klavaro TEMP directory.
std::string FormatVerzeichnis(const VERZEICHNISSE& v);

// The preamble of a TeX file's text, everything before its "\begin{document}", when a
// format can stand for it: it begins with "\documentclass", loads kv_musix and holds no
// other "\begin" and no "^^"; otherwise "". At most the first 64 KB are looked at.
std::string FormatPraeambel(const std::string& tex);
// The same for the beginning of the file pfad.
std::string FormatPraeambelVon(const std::string& pfad);

struct LatexFormat {
    std::string datei;   // the .fmt file
    std::string stempel; // what went into it
};

// The format for praeambel in verzeichnis, made first (in a job directory of its own, put
// in place by the atomic writer) when it is missing, stale or damaged; nothing when it
// cannot be made there. umgebung: the TeX programs' environment.
std::optional<LatexFormat> AktuellesFormat(const std::string& verzeichnis,
                                           const std::string& praeambel,
                                           const std::vector<std::string>& umgebung,
                                           const std::function<bool()>& abbrechen = {});

// Whether the stamp of a format still matches latex, the files and the format itself.
bool FormatAktuell(const LatexFormat& f, const std::vector<std::string>& umgebung);

// Removes a format a run failed with; the next run makes it again.
void VerwirfFormat(const LatexFormat& f);

} // namespace klav
