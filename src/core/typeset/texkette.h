// The one-step typesetting path: latex, musixflx and latex in the TeX file's directory,
// then dvipdfmx, with the TeX Live environment of the program's directories and the LaTeX
// and musixflx programs of the MUSICTEX record.
#pragma once

#include "common/prozess.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klav {

class MUSICTEX;
class VERZEICHNISSE;
struct LatexFormat;
struct WartendesLatex;

struct TexKettenErgebnis {
    bool erfolg = false;
    bool abgebrochen = false;
    // On failure: TeX's first error line with its line number ("datei.tex:12: ! ..."),
    // or what the failed program said.
    std::string fehler;
    // On a TeX error: the lines of the log from the "!" line to its "l.<n>" context.
    std::string texZeilen;
};

// The environment a started TeX program gets on top of the program's own:
// PATH with the TeX programs first, TEXINPUTS with the TeX files and kv_musix.sty.
std::vector<std::string> TexUmgebung(const VERZEICHNISSE& v);
// The complete environment of a started TeX program: TexUmgebung on top of Klavaro's,
// reading and writing only inside the working tree and TeX's own trees, no shell escape.
// The entries of darueber (an environment file's) are set over TexUmgebung.
std::vector<std::string> TexProgrammUmgebung(const VERZEICHNISSE& v,
                                             const std::vector<std::string>& darueber = {});
// The text of the generated environment file: TexUmgebung, one entry a line.
std::string TexUmgebungsText(const VERZEICHNISSE& v);

struct TexAufruf {
    std::string programm;
    std::vector<std::string> argumente;
};
// The LaTeX run for a TeX file: the record's program when it is user-defined, TeX Live's
// latex (found on the TeX PATH) with the record's parameters for the TeX Live set, the
// TeX Live set for the sets of other systems. Always nonstop, stopping at the first error,
// without shell escape.
TexAufruf LatexAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, const std::string& texDatei);
// The musixflx run for a base name, chosen the same way.
TexAufruf MusixflxAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, const std::string& name);

// Whether a DVI or PDF file ends as a complete one does (its postamble, its trailer).
bool DviVollstaendig(const std::string& pfad);
bool PdfVollstaendig(const std::string& pfad);

// Typesets basis + ".tex" into pdf (empty: basis + ".pdf"), every program in a directory
// of its own beside the TeX file: the DVI, the log and the musixflx files are put beside
// the TeX file and the PDF at its target only when the whole chain succeeded and each file
// is complete (the log also after a failure); otherwise the old files stay. When abbrechen becomes
// true the running program is terminated and the result says so.
TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const std::atomic<bool>* abbrechen = nullptr);

// How the chain is run from a command: the cancel asked of a function, the environment
// file's entries over the TeX environment, and each step reported as it begins (0 the
// first LaTeX run, 1 musixflx, 2 the second LaTeX run, 3 dvipdfmx).
class LatexVorrat;
struct TexKettenLauf {
    std::function<bool()> abbrechen;
    std::vector<std::string> umgebung;
    std::function<void(int schritt)> beiSchritt;
    // LaTeX processes started ahead with the format loaded (the live view's); the chain
    // takes the first LaTeX from it and starts the second while the first runs.
    LatexVorrat* vorrat = nullptr;
};

// The chain's LaTeX with the preloaded format started before its TeX file is there: its
// first line reads the file's name from standard input, so the start and the format's load
// are done when the job comes. Holds its job directory (format linked in) when it made it.
struct WartendesLatex {
    WartendesLatex() = default;
    ~WartendesLatex(); // the program first (stdin closed, terminated, reaped), then the directory
    WartendesLatex(const WartendesLatex&) = delete;
    WartendesLatex& operator=(const WartendesLatex&) = delete;

    std::string verzeichnis;
    bool eigenesVerzeichnis = false; // removed with this object
    std::string format, stempel;     // the format it loaded
    TexAufruf aufruf;
    std::vector<std::string> umgebung;
    Prozess prozess;
    // The second pass's, waiting in the same directory (the ones kept for the next run).
    std::unique_ptr<WartendesLatex> zweiter;
};

// The waiting LaTeX's call for the record's LaTeX: the TeX Live latex with the format,
// scroll mode only until the name is read, then the record's mode; false when its
// parameters do not allow it (the file not last, an unknown interaction).
bool WarteAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, TexAufruf& aufruf);
// Starts a waiting LaTeX in verzeichnis, which holds the format's link; nothing when it
// could not start.
std::unique_ptr<WartendesLatex> StarteWartendesLatex(const std::string& verzeichnis,
                                                     const LatexFormat& format,
                                                     const TexAufruf& aufruf,
                                                     const std::vector<std::string>& umgebung);

// The two LaTeX runs of the next chain kept waiting in a job directory of its own under a directory
// (the live view's TEMP directory). Used from one thread; destroying it ends the waiting
// program and removes its directory.
class LatexVorrat {
  public:
    LatexVorrat() = default;
    ~LatexVorrat();
    LatexVorrat(const LatexVorrat&) = delete;
    LatexVorrat& operator=(const LatexVorrat&) = delete;

    // Where the waiting programs' directories go; a change ends the one waiting.
    void SetzeVerzeichnis(const std::string& wurzel);
    // The waiting LaTeX when it was started with this format, call and environment and
    // still waits; then (or else) the next is started at once for the run after.
    std::unique_ptr<WartendesLatex> Nimm(const LatexFormat& format, const TexAufruf& aufruf,
                                         const std::vector<std::string>& umgebung);
    // Whether a LaTeX waits now, and how many runs took one.
    bool Wartet() const;
    std::size_t Genommen() const { return genommen_; }

  private:
    std::string wurzel_;
    std::size_t genommen_ = 0;
    std::unique_ptr<WartendesLatex> wartend_;
};
TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const TexKettenLauf& lauf);

// The first "! ..." line of a TeX log with the line number of its "l.<n>" line.
std::string ErsterTexFehler(const std::string& log, const std::string& datei);
// The first error of a TeX log as TeX showed it: the "!" line, what follows up to the
// "l.<n>" line, and the rest of the source line after it; "" without an error.
std::string TexFehlerZeilen(const std::string& log);

} // namespace klav
