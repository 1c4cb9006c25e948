/*
 * Turns a TeX file into a PDF by running latex, musixflx, latex again and dvipdfmx in a job
 * directory, and takes the results over from there. SetzeTexDatei builds the environment, obtains
 * a format for the preamble where one can be used, and hands both to Kette, which is run a second
 * time without the format when the first attempt fails. LatexVorrat keeps a LaTeX process started
 * ahead, waiting on its input for a file name; Nimm hands it out if it fits the run and starts the
 * next one. Exit status, TeX's log and the form of the DVI and PDF files together decide success.
 */
#include "typeset/texkette.h"

#include "common/argumente.h"
#include "common/pfad.h"
#include "common/programmstart.h"
#include "common/prozess.h"
#include "common/satzverzeichnis.h"
#include "common/system.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "typeset/programme.h"
#include "typeset/texformat.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace klav {

namespace {

// A file that cannot be opened gives "", so a missing log later reads as a log without errors.
std::string LiesDatei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Keeps the end of the text, where a program reports what stopped it: of 5000 bytes the first 3000
// are dropped.
std::string Kurz(const std::string& text) {
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// A record of the chain as a program and its arguments. The built-in sets of the other TeX
// systems name programs this system does not have: the TeX Live set stands in for them.
TexAufruf Aufruf(const MUSICTEX& m, int programm, const VERZEICHNISSE& v,
                 const std::string& datei) {
    const PROG_PAR satz = m.programm(programm);
    const PROG_PAR texLive = MUSICTEX::Standard(v.texFilesDir()).programm(programm);
    TexAufruf a;
    std::string parameter = satz.programParameters();
    // A user-defined record counts with a path only. Without one it falls to the other branch, and
    // as its preset differs from TeX Live's, it gets TeX Live's parameters along with the program
    // name. MitTexLiveLatex tests the same condition and has to change together with this one.
    if (satz.presetIndex() == PROG_PAR::Benutzerdefiniert && !satz.programPath().empty()) {
        a.programm = satz.programPath();
    } else {
        a.programm = NameVon(texLive.programPath());
        if (satz.presetIndex() != texLive.presetIndex()) parameter = texLive.programParameters();
    }
    a.argumente = ProgrammArgumente(parameter, datei, v.texSystemDir());
    return a;
}

// Compares beginnings, so "-interaction" also finds "-interaction=batchmode", and the added dash
// finds the spelling "--interaction=batchmode".
bool BeginntMit(const std::vector<std::string>& argumente, const std::string& option) {
    return std::any_of(argumente.begin(), argumente.end(), [&](const std::string& a) {
        return a.rfind(option, 0) == 0 || a.rfind("-" + option, 0) == 0;
    });
}

// The chain reads TeX's log, so LaTeX never stops for input; it never gets shell escape.
void SichereLatexArgumente(std::vector<std::string>& argumente) {
    OhneShellEscape(argumente);
    // Missing options go in front because the file name is expected at the end, where WarteAufruf
    // looks for it. A mode the record already sets is kept.
    std::vector<std::string> vorn;
    if (!BeginntMit(argumente, "-interaction")) vorn.push_back("-interaction=nonstopmode");
    if (!BeginntMit(argumente, "-halt-on-error")) vorn.push_back("-halt-on-error");
    argumente.insert(argumente.begin(), vorn.begin(), vorn.end());
}

struct Schritt {
    // Kette looks into the log only when this is true; a program that did not start has written
    // nothing there.
    bool gestartet = false;
    std::string fehler; // "" when the program ended with status 0
};

ProzessAuftrag SchrittAuftrag(const TexAufruf& aufruf, const std::string& dir,
                              const std::vector<std::string>& umgebung) {
    ProzessAuftrag a;
    a.programm = aufruf.programm;
    a.argumente = aufruf.argumente;
    a.umgebung = umgebung;
    a.verzeichnis = dir;
    a.ausgabe = AusgabeArt::Zusammen;
    a.grenze = std::size_t(1) << 20;
    return a;
}

Schritt Auswertung(const TexAufruf& aufruf, const ProzessErgebnis& l,
                   const std::function<bool()>& abbrechen, TexKettenErgebnis& e) {
    // Asks abbrechen once more, so a request that arrives just as the program ends still counts.
    // The value is set anew by each step, which is why Kette tests it right after each one.
    e.abgebrochen = l.abgebrochen || (abbrechen && abbrechen());
    Schritt s;
    s.gestartet = l.art != ProzessErgebnis::NichtGestartet;
    if (l.Erfolg()) return s;
    s.fehler = NameVon(aufruf.programm) + ": " +
               (s.gestartet ? Kurz(l.ausgabe) : Text(txt::ProgrammNichtStartbar));
    return s;
}

Schritt Lauf(const TexAufruf& aufruf, const std::string& dir,
             const std::vector<std::string>& umgebung, const std::function<bool()>& abbrechen,
             TexKettenErgebnis& e) {
    return Auswertung(aufruf, FuehreAus(SchrittAuftrag(aufruf, dir, umgebung), abbrechen),
                      abbrechen, e);
}

// Waits for a started program's end; terminated when abbrechen becomes true.
const ProzessErgebnis& WarteAufEnde(Prozess& p, const std::function<bool()>& abbrechen) {
    // Looks every 20 ms whether to stop. After Beende the loop goes on until the process has
    // really ended, and the last Warte fetches the result. Without abbrechen it blocks there
    // directly.
    if (abbrechen)
        while (!p.Warte(std::chrono::milliseconds(20)))
            if (abbrechen()) p.Beende();
    return p.Warte();
}

// The macro the waiting LaTeX reads the name into; a document's own is defined later.
constexpr const char* NamensMakro = "\\kvsatzdatei";

} // namespace

std::vector<std::string> TexUmgebung(const VERZEICHNISSE& v) {
    const char* pfad = std::getenv("PATH");
    const char* shell = std::getenv("SHELL");
    // The TeX system's own bin directory comes before the user's PATH. In TEXINPUTS "." puts the
    // working directory first, "//" searches a tree with its subdirectories, and the colon at the
    // end leaves an empty entry for which the TeX search library inserts its default path; without
    // it the standard classes would not be found.
    std::vector<std::string> e{"PATH=" + v.texSystemDir() + "/bin:" + (pfad ? pfad : ""),
                               "TEXINPUTS=.:" + v.texFilesDir() + "//:" + v.programDir() + "//:",
                               std::string("SHELL=") + (shell && *shell ? shell : "/bin/sh")};
    if (!v.libPath().empty()) {
        const char* bib = std::getenv("LD_LIBRARY_PATH");
        e.push_back("LD_LIBRARY_PATH=" + MitDllVerzeichnis(bib ? bib : "", v.libPath()));
    }
    return e;
}

std::vector<std::string> TexProgrammUmgebung(const VERZEICHNISSE& v,
                                             const std::vector<std::string>& darueber) {
    std::vector<std::string> alle = TexUmgebung(v);
    alle.insert(alle.end(), darueber.begin(), darueber.end());
    std::vector<std::string> umgebung = ProgrammUmgebung(alle);
    // Comes last so that it works on the finished list, the caller's additional entries included.
    BegrenzeTexZugriff(umgebung);
    return umgebung;
}

// Shows the entries of TexUmgebung alone, one per line; what a run adds through darueber and what
// BegrenzeTexZugriff changes does not appear here.
std::string TexUmgebungsText(const VERZEICHNISSE& v) {
    std::string text;
    for (const std::string& e : TexUmgebung(v))
        text += e + "\n";
    return text;
}

TexAufruf LatexAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, const std::string& texDatei) {
    TexAufruf a = Aufruf(m, MUSICTEX::LaTeX, v, texDatei);
    SichereLatexArgumente(a.argumente);
    return a;
}

TexAufruf MusixflxAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, const std::string& name) {
    return Aufruf(m, MUSICTEX::MusiXflx, v, name);
}

// Remembers the first line that begins with "!" and then looks for the next "l." line, which
// carries the line number. For a.tex, "! Undefined control sequence." followed by "l.12 \foo"
// gives "a.tex:12: ! Undefined control sequence."; without an "l." line the number is left out,
// and without a "!" line the result is "".
std::string ErsterTexFehler(const std::string& log, const std::string& datei) {
    std::istringstream in(log);
    std::string zeile, fehler;
    while (std::getline(in, zeile)) {
        if (fehler.empty()) {
            if (!zeile.empty() && zeile[0] == '!') fehler = zeile;
        } else if (zeile.rfind("l.", 0) == 0) {
            std::size_t ende = 2;
            while (ende < zeile.size() && zeile[ende] >= '0' && zeile[ende] <= '9')
                ++ende;
            return datei + ":" + zeile.substr(2, ende - 2) + ": " + fehler;
        }
    }
    return fehler.empty() ? std::string() : datei + ": " + fehler;
}

// Copies the log from the first "!" line through its "l." line, at most 12 lines, plus the
// remainder of the broken source line unless that is blank.
std::string TexFehlerZeilen(const std::string& log) {
    std::istringstream in(log);
    std::string zeile, zeilen;
    bool drin = false;
    int rest = 12; // a runaway context is not shown whole
    while (std::getline(in, zeile) && rest > 0) {
        if (!drin && (zeile.empty() || zeile[0] != '!')) continue;
        drin = true;
        zeilen += zeile + "\n";
        --rest;
        if (zeile.rfind("l.", 0) == 0) {
            // TeX breaks the source line where it stopped reading: the rest follows.
            if (std::getline(in, zeile) && zeile.find_first_not_of(' ') != std::string::npos)
                zeilen += zeile + "\n";
            break;
        }
    }
    return zeilen;
}

namespace {

// At most the last bytes of a file, and its size; false when it cannot be read.
bool DateiEnde(const std::string& pfad, std::size_t anzahl, std::string& ende,
               std::size_t& groesse) {
    // Opened at its end, so that the position is the size.
    std::ifstream f(pfad, std::ios::binary | std::ios::ate);
    if (!f) return false;
    const std::streamoff n = f.tellg();
    if (n < 0) return false;
    groesse = static_cast<std::size_t>(n);
    // A file shorter than anzahl is read whole: with 10 bytes and anzahl 16, lesen is 10 and
    // reading starts at 0.
    const std::size_t lesen = std::min(groesse, anzahl);
    ende.assign(lesen, '\0');
    f.seekg(static_cast<std::streamoff>(groesse - lesen));
    return static_cast<bool>(f.read(ende.data(), static_cast<std::streamsize>(lesen)));
}

std::string DateiAnfang(const std::string& pfad, std::size_t anzahl) {
    std::ifstream f(pfad, std::ios::binary);
    std::string anfang(anzahl, '\0');
    f.read(anfang.data(), static_cast<std::streamsize>(anzahl));
    // Cuts the buffer to what was really read. A missing file gives "" and a short one fewer
    // bytes, so the comparisons with a signature fail without a separate check.
    anfang.resize(static_cast<std::size_t>(std::max<std::streamsize>(f.gcount(), 0)));
    return anfang;
}

} // namespace

bool DviVollstaendig(const std::string& pfad) {
    // pre with format 2 in front; post_post, format 2 and at least four 223 at the end.
    const std::string anfang = DateiAnfang(pfad, 2);
    std::string ende;
    std::size_t groesse = 0;
    if (anfang != "\xF7\x02" || !DateiEnde(pfad, 16, ende, groesse)) return false;
    std::size_t fuell = 0;
    // Counts the 223 bytes from the end backwards. For an ending of 02 DF DF DF DF fuell becomes 4
    // and the byte before them is the 2 asked for. The bound on fuell keeps the index valid when
    // all the bytes read are 223.
    while (fuell < ende.size() && ende[ende.size() - 1 - fuell] == '\xDF')
        ++fuell;
    return fuell >= 4 && fuell < ende.size() && ende[ende.size() - 1 - fuell] == '\x02';
}

bool PdfVollstaendig(const std::string& pfad) {
    // "%PDF-" in front; at the end "startxref", an offset inside the file and "%%EOF".
    std::string ende;
    std::size_t groesse = 0;
    if (DateiAnfang(pfad, 5) != "%PDF-" || !DateiEnde(pfad, 1024, ende, groesse)) return false;
    // The last "startxref" is the one that counts, and "%%EOF" has to follow it; both must lie
    // within the last 1024 bytes.
    const std::size_t s = ende.rfind("startxref");
    if (s == std::string::npos) return false;
    const std::size_t eof = ende.find("%%EOF", s);
    if (eof == std::string::npos) return false;
    // 9 is the length of "startxref"; the white space between it and the number is skipped.
    std::size_t z = s + 9;
    while (z < eof && std::isspace(static_cast<unsigned char>(ende[z])))
        ++z;
    unsigned long long stelle = 0;
    std::size_t ziffern = 0;
    // 19 digits still fit into an unsigned long long, so stelle cannot overflow. "startxref 4711
    // %%EOF" passes in a file of 5000 bytes and fails in one of 4000, which must have lost a part.
    for (; z < eof && std::isdigit(static_cast<unsigned char>(ende[z])) && ziffern < 19;
         ++z, ++ziffern)
        stelle = stelle * 10 + static_cast<unsigned>(ende[z] - '0');
    return ziffern > 0 && stelle > 0 && stelle < groesse;
}

TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const std::atomic<bool>* abbrechen) {
    TexKettenLauf lauf;
    // Holds the pointer, not the value, so the flag must stay valid until the call returns. With a
    // null pointer lauf.abbrechen is left unset by this function.
    if (abbrechen) lauf.abbrechen = [abbrechen] { return abbrechen->load(); };
    return SetzeTexDatei(basis, pdf, v, m, lauf);
}

namespace {

// Whether the chain's LaTeX is TeX Live's latex rather than a program the user named.
bool MitTexLiveLatex(const MUSICTEX& m) {
    // The exact opposite of the condition under which Aufruf takes the user's own program.
    const PROG_PAR satz = m.programm(MUSICTEX::LaTeX);
    return satz.presetIndex() != PROG_PAR::Benutzerdefiniert || satz.programPath().empty();
}

} // namespace

WartendesLatex::~WartendesLatex() {
    // Both processes work in the same directory, so both have to be gone before it is removed. The
    // error code keeps remove_all from throwing out of the destructor.
    zweiter.reset();
    prozess = Prozess();
    if (eigenesVerzeichnis && !verzeichnis.empty()) {
        std::error_code fehler;
        std::filesystem::remove_all(verzeichnis, fehler);
    }
}

// Builds the command line of a LaTeX that is started before its file is known. The placeholder
// shows where the record puts the file name; if that is not the last argument alone, or an option
// conflicts with waiting, the result is false and aufruf stays untouched.
bool WarteAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, TexAufruf& aufruf) {
    if (!MitTexLiveLatex(m)) return false;
    const std::string platzhalter = "kvsatzdatei.tex";
    TexAufruf a = LatexAufruf(m, v, platzhalter);
    if (a.argumente.empty() || a.argumente.back() != platzhalter) return false;
    std::string modus;
    for (std::string& arg : a.argumente) {
        const std::size_t gleich = arg.find('=');
        const std::string option = arg.substr(0, gleich);
        if (option == "-interaction" || option == "--interaction") {
            // An option without "=" leaves modus empty, which the check after the loop turns down.
            modus = gleich == std::string::npos ? "" : arg.substr(gleich + 1);
            // Reading the terminal needs a mode that may ask; the record's follows the read.
            arg = "-interaction=scrollmode";
        } else if (&arg != &a.argumente.back() &&
                   (arg.find(platzhalter) != std::string::npos || option == "-jobname" ||
                    option == "--jobname" || option == "-ini" || option == "--ini" ||
                    option.rfind("-fmt", 0) == 0 || option.rfind("--fmt", 0) == 0)) {
            return false;
        }
    }
    // modus becomes a TeX command below, so nothing but the names of TeX's four modes may pass.
    if (modus != "batchmode" && modus != "nonstopmode" && modus != "scrollmode" &&
        modus != "errorstopmode")
        return false;
    // \read16 takes a line from the terminal, here the input pipe. With \endlinechar at -1 the end
    // of that line adds no space to the name; 13 restores the usual value before the file is read.
    // A record with "-interaction=nonstopmode" thus starts in scrollmode and switches with
    // \nonstopmode just before \input.
    a.argumente.back() = std::string("\\endlinechar=-1 \\read16 to") + NamensMakro +
                         " \\endlinechar=13 \\" + modus + "\\input{" + NamensMakro + "}";
    a.argumente.insert(a.argumente.begin(), FormatOption);
    aufruf = std::move(a);
    return true;
}

// Keeps a copy of everything the process was started with, because Nimm later compares it with
// what a run needs. The link to the format must already be in verzeichnis. When the program does
// not start the result is null and the directory is left to the caller.
std::unique_ptr<WartendesLatex> StarteWartendesLatex(const std::string& verzeichnis,
                                                     const LatexFormat& format,
                                                     const TexAufruf& aufruf,
                                                     const std::vector<std::string>& umgebung) {
    auto w = std::make_unique<WartendesLatex>();
    w->verzeichnis = verzeichnis;
    w->format = format.datei;
    w->stempel = format.stempel;
    w->aufruf = aufruf;
    w->umgebung = umgebung;
    ProzessAuftrag a = SchrittAuftrag(aufruf, verzeichnis, umgebung);
    // The open pipe is what keeps LaTeX waiting at its \read until Kette writes the name.
    a.eingabeRohr = true;
    w->prozess = Prozess(a);
    if (!w->prozess.Gestartet()) return nullptr;
    return w;
}

LatexVorrat::~LatexVorrat() = default;

void LatexVorrat::SetzeVerzeichnis(const std::string& wurzel) {
    // The same root keeps the waiting process; another one ends it, since its directory lies under
    // the old root. With an empty root Nimm starts no further process.
    if (wurzel == wurzel_) return;
    wartend_.reset();
    wurzel_ = wurzel;
}

bool LatexVorrat::Wartet() const {
    return wartend_ && wartend_->prozess.Laeuft();
}

std::unique_ptr<WartendesLatex> LatexVorrat::Nimm(const LatexFormat& format,
                                                  const TexAufruf& aufruf,
                                                  const std::vector<std::string>& umgebung) {
    // Takes the waiting process out in any case. If the format, its stamp, the command line or the
    // environment differs, or the process has ended, it is dropped together with its directory,
    // and the caller gets null and starts LaTeX itself.
    std::unique_ptr<WartendesLatex> w = std::move(wartend_);
    if (w && (w->format != format.datei || w->stempel != format.stempel ||
              w->aufruf.programm != aufruf.programm || w->aufruf.argumente != aufruf.argumente ||
              w->umgebung != umgebung || !w->prozess.Laeuft()))
        w.reset();
    if (w) ++genommen_;
    if (wurzel_.empty()) return w;
    // The next run's: its start and the format's load go on while this run works.
    std::string dir = wurzel_ + "/.kvsatz-XXXXXX";
    // mkdtemp writes the final name into dir in place. If it fails nothing is kept waiting, but w
    // is still handed out.
    if (::mkdtemp(dir.data())) {
        const std::string link = dir + "/" + FormatName + ".fmt";
        if (::symlink(format.datei.c_str(), link.c_str()) == 0)
            wartend_ = StarteWartendesLatex(dir, format, aufruf, umgebung);
        if (wartend_) {
            // Makes the first process the owner of the directory; the second shares it and must
            // not remove it.
            wartend_->eigenesVerzeichnis = true;
            wartend_->zweiter = StarteWartendesLatex(dir, format, aufruf, umgebung);
        } else {
            std::error_code fehler;
            std::filesystem::remove_all(dir, fehler);
        }
    }
    return w;
}

namespace {

// The chain once, latex loading format when one is given.
TexKettenErgebnis Kette(const std::string& basis, const std::string& pdf, const VERZEICHNISSE& v,
                        const MUSICTEX& m, const TexKettenLauf& lauf,
                        const std::vector<std::string>& umgebung, const LatexFormat* format) {
    TexKettenErgebnis e;
    std::string dir = basis, dokument;
    Trenne_Pfad(dir, &dokument);
    // A basis without a directory part means the current directory.
    if (dir.empty()) dir = ".";
    // The earlier runs' musixflx files would set this run's spacing; TeX would find them
    // beside the TeX file on its input path.
    ::unlink((dir + "/" + dokument + ".mx1").c_str());
    ::unlink((dir + "/" + dokument + ".mx2").c_str());
    SatzVerzeichnis job;
    // Declared after the job, so they end before its directory goes.
    std::unique_ptr<WartendesLatex> wartend[2];
    TexAufruf warten;
    if (format && lauf.vorrat && WarteAufruf(m, v, warten))
        wartend[0] = lauf.vorrat->Nimm(*format, warten, umgebung);
    // Moved into a slot of its own, since giving up the first process with w.reset() would
    // otherwise end this one too.
    if (wartend[0]) wartend[1] = std::move(wartend[0]->zweiter);
    // A waiting LaTeX already runs in its directory, so the job is opened there instead of in a
    // new one.
    const bool geoeffnet =
        wartend[0] ? job.OeffneIn(wartend[0]->verzeichnis, dir, dokument, {".tex", ".aux"})
                   : job.Oeffne(dir, dokument, {".tex", ".aux"});
    if (wartend[0]) wartend[0]->eigenesVerzeichnis = false; // the job's now
    if (!geoeffnet) {
        e.fehler = TextMit(txt::SatzVerzeichnisFehler, dir);
        return e;
    }
    const std::string& name = job.name();
    const std::string& jobDir = job.verzeichnis();
    TexAufruf latex = LatexAufruf(m, v, name + ".tex");
    // This call is used when no waiting LaTeX can be, and its program name appears in the messages
    // either way.
    if (format && wartend[0]) {
        latex.argumente.insert(latex.argumente.begin(), FormatOption); // linked in already
    } else if (format) {
        // latex finds the format in its working directory, whatever the path looks like.
        const std::string link = jobDir + "/" + FormatName + ".fmt";
        if (::symlink(format->datei.c_str(), link.c_str()) != 0) {
            e.fehler = TextMit(txt::SatzVerzeichnisFehler, dir);
            return e;
        }
        latex.argumente.insert(latex.argumente.begin(), FormatOption);
    }
    // The log is where the user looks for TeX's words, also after a failure.
    auto scheitern = [&](std::string fehler) {
        // Files in the job go by name; zurueck is applied to messages before the user sees them.
        e.fehler = job.zurueck(std::move(fehler));
        job.Uebernimm(".log");
        return e;
    };
    // The first LaTeX writes the .mx1 file, musixflx computes the .mx2 file from it, and the
    // second LaTeX sets the final spacing with that.
    for (int schritt = 0; schritt < 3; ++schritt) {
        if (lauf.beiSchritt) lauf.beiSchritt(schritt);
        const bool flx = schritt == 1;
        // schritt / 2 gives 0, 0 and 1: slot 0 for the first LaTeX, slot 1 for the second. Step 1
        // also yields slot 0, hence the test of flx wherever w is used.
        std::unique_ptr<WartendesLatex>& w = wartend[schritt / 2];
        // The waiting LaTeX gets the file's name; one that is gone is started anew.
        if (!flx && w && !w->prozess.Schreibe(name + ".tex\n")) w.reset();
        // With the input closed, a later question from TeX meets the end of the file instead of
        // waiting for an answer.
        if (!flx && w) w->prozess.SchliesseEingabe();
        // A second LaTeX not started ahead loads its format while the first works.
        if (schritt == 0 && w) wartend[1] = StarteWartendesLatex(jobDir, *format, warten, umgebung);
        Schritt s = !flx && w ? Auswertung(latex, WarteAufEnde(w->prozess, lauf.abbrechen),
                                           lauf.abbrechen, e)
                              : Lauf(flx ? MusixflxAufruf(m, v, name) : latex, jobDir, umgebung,
                                     lauf.abbrechen, e);
        // Stopping is not a failure: no message is set and the log is not taken over.
        if (e.abgebrochen) return e;
        // The log is read after status 0 as well; an error found in it fails the step and replaces
        // the program's output as the message, as it names the line.
        if (!flx && s.gestartet) {
            const std::string log = LiesDatei(job.datei(".log"));
            const std::string texFehler = ErsterTexFehler(log, name + ".tex");
            if (!texFehler.empty()) {
                s.fehler = texFehler;
                e.texZeilen = job.zurueck(TexFehlerZeilen(log));
            }
        }
        if (!s.fehler.empty()) return scheitern(s.fehler);
    }
    // A program that could not write all of its file may still end with status 0.
    if (!DviVollstaendig(job.datei(".dvi")))
        return scheitern(NameVon(latex.programm) + ": " +
                         TextMit(txt::SatzDateiUnvollstaendig, dokument + ".dvi"));
    if (lauf.beiSchritt) lauf.beiSchritt(3);
    const std::string ziel = pdf.empty() ? basis + ".pdf" : pdf;
    // The output gets its name inside the job first, so a run that breaks off here leaves an
    // earlier PDF at ziel as it was.
    const Schritt s = Lauf({"dvipdfmx", {"-q", "-o", name + ".pdf", name + ".dvi"}}, jobDir,
                           umgebung, lauf.abbrechen, e);
    if (e.abgebrochen) return e;
    if (!s.fehler.empty()) return scheitern(s.fehler);
    // Checked before the file is taken over, so that a cut-off PDF does not replace a good one.
    if (!PdfVollstaendig(job.datei(".pdf")))
        return scheitern("dvipdfmx: " + TextMit(txt::SatzDateiUnvollstaendig, ziel));
    if (!job.Uebernimm(".pdf", ziel)) return scheitern(TextMit(txt::SatzErgebnisFehler, ziel));
    for (const std::string& endung : SatzAusgaben)
        if (endung != ".pdf" && !job.Uebernimm(endung))
            return scheitern(TextMit(txt::SatzErgebnisFehler, basis + endung));
    // Reached only after the PDF and all other outputs have been taken over.
    e.erfolg = true;
    return e;
}

} // namespace

TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const TexKettenLauf& lauf) {
    // Made once for the format and both chains; Nimm compares it entry by entry with that of the
    // waiting process.
    const auto umgebung = TexProgrammUmgebung(v, lauf.umgebung);
    std::optional<LatexFormat> format;
    if (MitTexLiveLatex(m)) {
        const std::string praeambel = FormatPraeambelVon(basis + ".tex");
        if (!praeambel.empty())
            format = AktuellesFormat(FormatVerzeichnis(v), praeambel, umgebung, lauf.abbrechen);
        // Making the format may have ended because of the request; without this check the missing
        // format would lead on into the plain chain.
        if (lauf.abbrechen && lauf.abbrechen()) {
            TexKettenErgebnis e;
            e.abgebrochen = true;
            return e;
        }
    }
    if (!format) return Kette(basis, pdf, v, m, lauf, umgebung, nullptr);
    TexKettenErgebnis e = Kette(basis, pdf, v, m, lauf, umgebung, &*format);
    if (e.erfolg || e.abgebrochen) return e;
    // A format that loads but fails (damaged in a way its stamp cannot see) must not cost
    // the PDF: the plain chain decides, and when it succeeds the format is made again.
    TexKettenErgebnis ohne = Kette(basis, pdf, v, m, lauf, umgebung, nullptr);
    // If the plain chain fails too, the document is the likelier cause and the format stays. The
    // caller gets the messages of the plain chain in both cases, and beiSchritt has then counted
    // from 0 a second time.
    if (ohne.erfolg) VerwirfFormat(*format);
    return ohne;
}

} // namespace klav
