// The live page view's typesetting: the whole piece from a snapshot, set in a directory
// of its own under TEMP with the one-step chain (the preloaded format where it serves), the
// PDF kept in memory and the directory removed. Never the TeX directory's files, never the
// explicit commands' TeX file or PDF. A newer change cancels a run still going.
#pragma once

#include "common/verzeichnisse.h"
#include "typeset/erzeugen.h"
#include "typeset/programme.h"
#include "typeset/texkette.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace klav {

class KVD;

// Where the runs' job directories go: "notenbild" in the TEMP directory.
std::string NotenbildVerzeichnis(const VERZEICHNISSE& v);

// Everything a run needs, taken on the document's thread.
struct NotenbildAuftrag {
    TexAuftrag tex; // every voice of the piece as a full score; its file is the run's
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
    std::vector<std::string> umgebung; // the environment file's entries
    // Why no run can be made (the environment file cannot be read): the run's failure.
    std::string fehler;
    // What reading the profile had to say (the defaults then serve): the run's notes.
    std::vector<std::string> hinweise;
    // The LaTeX processes kept waiting for the runs (NotenbildSetzer's); none: started
    // per run.
    LatexVorrat* vorrat = nullptr;
};
// The piece of dok as it is now, with the directories, MUSICTEX and the environment file
// of the profile; nothing when the piece has no voice. No message box: what the reads
// would tell goes to the run's failure or notes, so it shows in the view's status line and
// not once per change.
std::optional<NotenbildAuftrag> NimmNotenbildAuftrag(KVD& dok);

// An entry of the piece; satz -1: none.
struct NotenbildStelle {
    int satz = -1;
    int stimme = -1;
    long eintrag = -1;
    bool operator==(const NotenbildStelle& o) const {
        return satz == o.satz && stimme == o.stimme && eintrag == o.eintrag;
    }
};

struct NotenbildErgebnis {
    bool erfolg = false;
    bool abgebrochen = false;
    std::vector<uint8_t> pdf;
    // On failure: the first error line ("datei.tex:12: ! ..."), or the generator's or a
    // program's message; and the entry whose column holds the line TeX stopped in.
    std::string fehler;
    NotenbildStelle stelle;
    // Every entry the page marks with a destination named StellenName (typeset/texzustand.h),
    // in the order the generator took them.
    std::vector<NotenbildStelle> marken;
    // The profile's and the generator's messages of a run that still set the piece
    // (characters replaced, layout fields left out).
    std::vector<std::string> hinweise;
    // How long each stage took, in milliseconds: the TeX file, the chain, reading the PDF;
    // and the chain's parts: the format's check, latex, musixflx, latex and dvipdfmx with
    // putting the outputs in place.
    double erzeugenMs = 0, ketteMs = 0, lesenMs = 0;
    double schrittMs[5] = {};
};

// What the view's status line shows of a failed run: the error with its line and the
// entry it belongs to, numbered from 1 as the editors show them ("TeX-Fehler in Zeile 34:
// ! Undefined control sequence. (Satz 1, Stimme 2, Eintrag 5)"); a message as it is.
std::string NotenbildFehlerText(const NotenbildErgebnis& e);

// One run on the calling thread; abbrechen is asked between the stages and while the
// programs run (they are terminated then).
NotenbildErgebnis SetzeNotenbild(const NotenbildAuftrag& a, const std::function<bool()>& abbrechen);

// The marks of a run: each entry the walk took with the size of the text then, in text
// order. The entries of a column share the size its text begins at (a clef or key writes
// before it); the entry for a byte of the TeX file is the first of the last column that
// begins at or before it.
struct NotenbildMarke {
    std::size_t stelle;
    NotenbildStelle eintrag;
};
NotenbildStelle StelleVonByte(const std::vector<NotenbildMarke>& marken, std::size_t stelle);
// The byte where line zeile (1-based) of text ends; text.size() past the last line.
std::size_t ZeilenEnde(const std::string& text, long zeile);
// The line number of a first error line "datei.tex:12: ! ..."; 0 without one.
long FehlerZeile(const std::string& fehler);
// The byte of text where TeX stopped: where the context TeX showed on its "l.<n>" line
// (texZeilen, as the chain gives them) ends in line n, else the end of line n; npos when
// fehler has no line number.
std::size_t FehlerByte(const std::string& text, const std::string& fehler,
                       const std::string& texZeilen);

// A marked entry where the page shows it: the page (0-based) and the point in the page's
// width and height from its top left corner (0..1).
struct NotenbildPunkt {
    NotenbildStelle stelle;
    int seite = 0;
    double x = 0, y = 0;
};
// The entry a click on page seite at x, y (as above) means: the nearest mark on the page
// before the point or at most a note head's width after it; none when the page has none.
// hoehe: the page's height over its width, so that distances count alike both ways.
NotenbildStelle StelleBeiPunkt(const std::vector<NotenbildPunkt>& punkte, int seite, double x,
                               double y, double hoehe = 1.414);

// Runs one job at a time on a thread of its own. Starte hands over the newest snapshot:
// a run still going is cancelled, and a snapshot not yet begun is replaced, so only the
// newest change is set. beiFertig is called on that thread with the run's number and its
// result, for runs that ended (set or failed) while no newer snapshot was waiting; a
// cancelled run is not reported. It keeps a LaTeX with the format loaded waiting for the
// next run; the waiting program ends with the object.
class NotenbildSetzer {
  public:
    using Fertig = std::function<void(uint64_t nummer, const NotenbildErgebnis&)>;
    using Lauf = std::function<NotenbildErgebnis(const NotenbildAuftrag&,
                                                 const std::function<bool()>& abbrechen)>;

    explicit NotenbildSetzer(Fertig beiFertig, Lauf lauf = SetzeNotenbild);
    // Cancels the run and waits for the thread.
    ~NotenbildSetzer();
    NotenbildSetzer(const NotenbildSetzer&) = delete;
    NotenbildSetzer& operator=(const NotenbildSetzer&) = delete;

    // The run's number, counting from 1.
    uint64_t Starte(NotenbildAuftrag a);
    // Whether a run is going or waiting.
    bool Beschaeftigt() const;
    // Whether a LaTeX waits for the next run (asked while no run goes).
    bool LatexWartet() const;

  private:
    void schleife();

    Fertig beiFertig_;
    Lauf lauf_;
    LatexVorrat vorrat_; // used on faden_ only
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::optional<NotenbildAuftrag> wartend_;
    uint64_t neueste_ = 0; // the newest number handed out
    bool laeuft_ = false;
    bool ende_ = false;
    std::thread faden_;
};

} // namespace klav
