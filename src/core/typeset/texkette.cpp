/*
 * Runs a TeX document through external programs and condenses their output and logs into one error
 * message. SetzeTexDatei settles the directory and working name, builds one environment for all
 * steps, then goes through LaTeX, musixflx, LaTeX and dvipdfmx, leaving at the first failure or
 * cancel. Aufruf turns a MUSICTEX record into a program with arguments, and Lauf executes it and
 * writes the cancel state into the shared result. After a LaTeX run the log readers take
 * precedence over the raw program output. An Arbeitsname spans the whole run, because its
 * destructor moves the results back on every way out.
 */
#include "typeset/texkette.h"

#include "common/argumente.h"
#include "common/pfad.h"
#include "common/programmstart.h"
#include "common/prozess.h"
#include "common/system.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "typeset/programme.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace klav {

namespace {

// A file that cannot be opened gives "", so a missing log reads like one without a TeX error.
std::string LiesDatei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Keeps the end of the text, where a failing program usually says why it stopped: of 5000 bytes
// the last 2000 remain.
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
    if (satz.presetIndex() == PROG_PAR::Benutzerdefiniert && !satz.programPath().empty()) {
        a.programm = satz.programPath();
    } else {
        // Without its directory the name is looked up along PATH, where TexUmgebung puts the TeX
        // programs first. A user-defined record with an empty path also ends up here.
        a.programm = NameVon(texLive.programPath());
        // Parameters written for another TeX system would not suit the substituted program; those
        // of a TeX Live record are kept, with the user's changes.
        if (satz.presetIndex() != texLive.presetIndex()) parameter = texLive.programParameters();
    }
    a.argumente = ProgrammArgumente(parameter, datei, v.texSystemDir());
    return a;
}

// A prefix test, so "-interaction" also finds "-interaction=batchmode", and the second comparison
// finds the "--interaction" spelling.
bool BeginntMit(const std::vector<std::string>& argumente, const std::string& option) {
    return std::any_of(argumente.begin(), argumente.end(), [&](const std::string& a) {
        return a.rfind(option, 0) == 0 || a.rfind("-" + option, 0) == 0;
    });
}

// The chain reads TeX's log, so LaTeX never stops for input; it never gets shell escape.
void SichereLatexArgumente(std::vector<std::string>& argumente) {
    OhneShellEscape(argumente);
    // Missing options go in front, because LaTeX expects them before the file name. An option
    // already present is left as it is and not doubled.
    std::vector<std::string> vorn;
    if (!BeginntMit(argumente, "-interaction")) vorn.push_back("-interaction=nonstopmode");
    if (!BeginntMit(argumente, "-halt-on-error")) vorn.push_back("-halt-on-error");
    argumente.insert(argumente.begin(), vorn.begin(), vorn.end());
}

// gestartet tells a program that ran and failed from one that never ran: only the first can have
// left a log of this run.
struct Schritt {
    bool gestartet = false;
    std::string fehler; // "" when the program ended with status 0
};

// A cancelled run can carry an error text too, so the caller has to look at e.abgebrochen before
// fehler.
Schritt Lauf(const TexAufruf& aufruf, const std::string& dir,
             const std::vector<std::string>& umgebung, const std::function<bool()>& abbrechen,
             TexKettenErgebnis& e) {
    ProzessAuftrag a;
    a.programm = aufruf.programm;
    a.argumente = aufruf.argumente;
    a.umgebung = umgebung;
    a.verzeichnis = dir;
    a.ausgabe = AusgabeArt::Zusammen;
    a.grenze = std::size_t(1) << 20;
    const ProzessErgebnis l = FuehreAus(a, abbrechen);
    // Asked once more after the program has ended, so a cancel that arrives just as it finishes
    // still counts. The test for an empty function is needed because calling one throws.
    e.abgebrochen = l.abgebrochen || (abbrechen && abbrechen());
    Schritt s;
    s.gestartet = l.art != ProzessErgebnis::NichtGestartet;
    if (l.Erfolg()) return s;
    s.fehler = NameVon(aufruf.programm) + ": " +
               (s.gestartet ? Kurz(l.ausgabe) : Text(txt::ProgrammNichtStartbar));
    return s;
}

} // namespace

std::vector<std::string> TexUmgebung(const VERZEICHNISSE& v) {
    const char* pfad = std::getenv("PATH");
    const char* shell = std::getenv("SHELL");
    // In TEXINPUTS "//" searches a directory with its subdirectories, and the colon at the end
    // appends TeX's default path; without it the standard packages would not be found.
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
    // These come after darueber, so that an environment file cannot override them.
    for (const char* e : {"openin_any=p", "openout_any=p", "shell_escape=f"})
        alle.push_back(e);
    return ProgrammUmgebung(alle);
}

// Holds only the TexUmgebung entries; the three restrictions of TexProgrammUmgebung are not
// written out.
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

// "! Undefined control sequence." followed by "l.12 \foo" gives "a.tex:12: ! Undefined control
// sequence.". Later "!" lines are ignored, and an "l." line counts only after the first error.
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
    // An error without an "l." line, such as a missing file at the end of a run, is reported
    // without a number.
    return fehler.empty() ? std::string() : datei + ": " + fehler;
}

std::string TexFehlerZeilen(const std::string& log) {
    std::istringstream in(log);
    std::string zeile, zeilen;
    bool drin = false;
    // Counts the lines up to and including the "l." line; the source remainder after it is extra,
    // so at most 13 lines result.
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

// TeX reads a file name on its command line as TeX input ("%", "{", "\\" ...) and the
// programs take a leading "-" as an option: such names are typeset under a plain
// working name in the same directory and their results renamed back.
bool TexTauglicherName(const std::string& name) {
    if (name.empty() || name[0] == '-') return false;
    // isalnum is undefined for negative values, hence unsigned char. Spaces fail the test, and so
    // do the UTF-8 bytes of an umlaut in the C locale.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// arbeit_ has three states: equal to name_ (no copy needed), different (a working copy exists), or
// empty (the copy failed and nothing may be run).
class Arbeitsname {
  public:
    Arbeitsname(const std::string& dir, const std::string& name) : dir_(dir), name_(name) {
        if (TexTauglicherName(name)) {
            arbeit_ = name;
            return;
        }
        std::string vorlage = dir + "/kvsatzXXXXXX.tex";
        // Creates the file under an unused name and fills in the X's in place; 4 is the length of
        // ".tex", which stays at the end.
        int fd = ::mkstemps(vorlage.data(), 4);
        if (fd < 0) return;
        ::close(fd);
        arbeit_ = NameVon(vorlage.substr(0, vorlage.size() - 4));
        std::ifstream ein(pfad(name_) + ".tex", std::ios::binary);
        std::ofstream aus(pfad(arbeit_) + ".tex", std::ios::binary | std::ios::trunc);
        aus << ein.rdbuf();
        // An empty source ends here as well, since inserting no characters sets the stream's
        // failbit.
        if (!ein || !aus.flush()) arbeit_.clear();
    }
    ~Arbeitsname() {
        if (arbeit_.empty() || arbeit_ == name_) return;
        // Files a stopped chain did not produce simply fail to rename. The log comes back after an
        // error too.
        for (const char* endung : {".dvi", ".log", ".aux", ".mx1", ".mx2"})
            ::rename((pfad(arbeit_) + endung).c_str(), (pfad(name_) + endung).c_str());
        ::unlink((pfad(arbeit_) + ".tex").c_str());
    }
    Arbeitsname(const Arbeitsname&) = delete;
    Arbeitsname& operator=(const Arbeitsname&) = delete;
    // The name the programs are given, "" when no working copy could be made.
    const std::string& name() const { return arbeit_; }
    // A message of the programs with the document's own name in it.
    std::string zurueck(std::string text) const {
        if (arbeit_.empty() || arbeit_ == name_) return text;
        // The search resumes behind the inserted name, so a document name containing the working
        // name cannot loop forever.
        for (auto p = text.find(arbeit_); p != std::string::npos; p = text.find(arbeit_, p))
            text.replace(p, arbeit_.size(), name_), p += name_.size();
        return text;
    }

  private:
    std::string pfad(const std::string& n) const { return dir_ + "/" + n; }
    std::string dir_, name_, arbeit_;
};

} // namespace

TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const std::atomic<bool>* abbrechen) {
    TexKettenLauf lauf;
    if (abbrechen) lauf.abbrechen = [abbrechen] { return abbrechen->load(); };
    return SetzeTexDatei(basis, pdf, v, m, lauf);
}

TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const TexKettenLauf& lauf) {
    TexKettenErgebnis e;
    std::string dir = basis, dokument;
    Trenne_Pfad(dir, &dokument);
    // Otherwise a bare file name would turn into a path below "/".
    if (dir.empty()) dir = ".";
    const Arbeitsname arbeit(dir, dokument);
    const std::string& name = arbeit.name();
    if (name.empty()) {
        e.fehler = TextMit(txt::SchreibFehler, "");
        return e;
    }
    const std::string arbeitsBasis = dir + "/" + name;
    const auto umgebung = TexProgrammUmgebung(v, lauf.umgebung);
    const TexAufruf latex = LatexAufruf(m, v, name + ".tex");
    ::unlink((arbeitsBasis + ".mx1").c_str());
    ::unlink((arbeitsBasis + ".mx2").c_str());
    // The first LaTeX run records the spacing in .mx1, musixflx computes .mx2 from it, and the
    // second run sets the lines with that. A leftover .mx2 would already steer the first run,
    // hence the deletion above.
    for (int schritt = 0; schritt < 3; ++schritt) {
        if (lauf.beiSchritt) lauf.beiSchritt(schritt);
        const bool flx = schritt == 1;
        Schritt s =
            Lauf(flx ? MusixflxAufruf(m, v, name) : latex, dir, umgebung, lauf.abbrechen, e);
        // Comes before the error handling, so a terminated program is not reported as a failure.
        if (e.abgebrochen) return e;
        // If LaTeX did not start, the log on disk would be from an earlier run. An error found in
        // the log counts even when the exit status was 0.
        if (!flx && s.gestartet) {
            const std::string log = LiesDatei(arbeitsBasis + ".log");
            const std::string texFehler = ErsterTexFehler(log, name + ".tex");
            if (!texFehler.empty()) {
                s.fehler = texFehler;
                e.texZeilen = arbeit.zurueck(TexFehlerZeilen(log));
            }
        }
        if (!s.fehler.empty()) {
            e.fehler = arbeit.zurueck(s.fehler);
            return e;
        }
    }
    if (lauf.beiSchritt) lauf.beiSchritt(3);
    std::vector<std::string> dvipdf{"-q"};
    // dvipdfmx runs in the TeX directory: a relative target is taken from here. The
    // target is always named, so a working name never reaches the PDF's name.
    std::string ziel = pdf.empty() ? basis + ".pdf" : pdf;
    // Called from "/home/x", "out/a.pdf" becomes "/home/x/out/a.pdf". ziel is not empty here, as
    // the default ends in ".pdf".
    if (ziel[0] != '/') {
        char hier[4096];
        if (::getcwd(hier, sizeof hier)) ziel = std::string(hier) + "/" + ziel;
    }
    dvipdf.push_back("-o");
    dvipdf.push_back(ziel);
    dvipdf.push_back(name + ".dvi");
    e.fehler = arbeit.zurueck(Lauf({"dvipdfmx", dvipdf}, dir, umgebung, lauf.abbrechen, e).fehler);
    // Both are tested, because a cancel can arrive although dvipdfmx ended without an error.
    e.erfolg = e.fehler.empty() && !e.abgebrochen;
    return e;
}

} // namespace klav
