/*
 * Keeps LaTeX formats with the document's preamble already loaded, so that a run need not read the
 * packages again. FormatPraeambel decides whether a text has a usable preamble, and
 * AktuellesFormat derives a pair of file names from it: the format and a stamp recording what it
 * was built from. FormatAktuell compares the stamp with the present files and environment; when
 * something differs, MacheFormat builds the format in a job directory and replaces the pair. The
 * stamp decides validity, so it is removed before its format and written after it.
 */
#include "typeset/texformat.h"

#include "common/pfad.h"
#include "common/prozess.h"
#include "common/satzverzeichnis.h"
#include "common/sicheresschreiben.h"
#include "common/verzeichnisse.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

const char* const FormatName = "kvformat";
const char* const FormatOption = "-fmt=kvformat";

namespace {

namespace fs = std::filesystem;

// FormatAktuell compares this first line whole, so a new number here makes all older stamps stale
// when their layout changes.
constexpr const char* Kopf = "klavaro-latexformat 1";
constexpr std::size_t PraeambelGrenze = 64 << 10;
// Also limits the recorder file and the package whose content is hashed.
constexpr std::size_t StempelGrenze = 4 << 20;
// Formats of other preambles kept beside the newest one.
constexpr std::size_t FormatAnzahl = 8;

std::string Hex(uint64_t h) {
    // Sixteen digits and the final zero; the padding gives every hash the same length.
    char puffer[17];
    std::snprintf(puffer, sizeof puffer, "%016llx", static_cast<unsigned long long>(h));
    return puffer;
}

std::string Streuwert(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // The unsigned type keeps bytes above 127 from being sign-extended into the upper half of h;
    // the product wraps at 64 bits by definition.
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ull;
    return Hex(h);
}

// At most grenze bytes of a file; nothing when it cannot be read or is longer.
std::optional<std::string> LiesHoechstens(const std::string& pfad, std::size_t grenze) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, before fstat can turn
    // away what is not a regular file.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> inhalt;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string text;
        char puffer[1 << 16];
        bool ok = true;
        while (ok) {
            const ssize_t n = ::read(fd, puffer, sizeof puffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            text.append(puffer, static_cast<std::size_t>(n));
            // A file of exactly grenze bytes is accepted. A longer one is given up after at most
            // one buffer too many, so its size does not decide the memory used.
            ok = text.size() <= grenze;
        }
        if (ok) inhalt = std::move(text);
    }
    ::close(fd);
    return inhalt;
}

// A file as it is now: device, inode, size and change time; "" when it is not there.
std::string Kennung(const std::string& pfad) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// The entries that decide which files TeX finds and how it runs.
std::string UmgebungsKennung(const std::vector<std::string>& umgebung) {
    std::vector<std::string> wichtig;
    for (const std::string& e : umgebung)
        if (e.rfind("TEX", 0) == 0 || e.rfind("KPSE", 0) == 0 || e.rfind("PATH=", 0) == 0 ||
            e.rfind("LD_LIBRARY_PATH=", 0) == 0 || e.rfind("openin_any=", 0) == 0 ||
            e.rfind("openout_any=", 0) == 0 || e.rfind("shell_escape", 0) == 0)
            wichtig.push_back(e);
    // Sorted, so that the same entries in another order do not make the format stale.
    std::sort(wichtig.begin(), wichtig.end());
    std::string alle;
    for (const std::string& e : wichtig)
        alle += e + '\n';
    return Streuwert(alle);
}

bool IstPaket(const std::string& pfad) {
    return NameVon(pfad) == "kv_musix.sty";
}

// The files latex read for the format, from its recorder file: absolute, each once, without
// those of the job directory.
std::vector<std::string> GeleseneDateien(const std::string& fls, const std::string& jobDir) {
    std::vector<std::string> dateien;
    std::istringstream in(fls);
    std::string zeile, pwd = jobDir;
    while (std::getline(in, zeile)) {
        // Relative names count from the last PWD line. With PWD /tmp/j, "INPUT a.ini" becomes
        // /tmp/j/a.ini and is dropped below if /tmp/j is the job directory, while /usr/x/../b.sty
        // is kept as /usr/b.sty.
        if (zeile.rfind("PWD ", 0) == 0) pwd = zeile.substr(4);
        if (zeile.rfind("INPUT ", 0) != 0) continue;
        std::string p = zeile.substr(6);
        if (p.empty()) continue;
        if (p[0] != '/') p = pwd + "/" + p;
        p = fs::path(p).lexically_normal().string();
        if (p.rfind(jobDir + "/", 0) == 0) continue;
        if (std::find(dateien.begin(), dateien.end(), p) == dateien.end()) dateien.push_back(p);
    }
    return dateien;
}

bool SchreibeSicher(const std::string& ziel, const std::string& text) {
    SichereDatei d(EchteZieldatei(ziel));
    // Stops at the first failure, so Abschliessen is reached only after the whole text has been
    // written.
    return d.Oeffne() && d.Schreibe(text.data(), text.size()) && d.Abschliessen() == Abschluss::Ok;
}

// Keeps the newest formats of the directory, so that many layouts do not fill it.
void RaeumeAlteFormateAuf(const std::string& verzeichnis) {
    std::vector<std::pair<fs::file_time_type, fs::path>> stempel;
    std::error_code fehler;
    for (const auto& e : fs::directory_iterator(verzeichnis, fehler))
        if (e.path().extension() == ".stempel") {
            const auto zeit = e.last_write_time(fehler);
            if (!fehler) stempel.emplace_back(zeit, e.path());
        }
    if (stempel.size() <= FormatAnzahl) return;
    std::sort(stempel.begin(), stempel.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // With ten stamps sorted newest first, those at 8 and 9 go. The format is removed before its
    // stamp: if only the first step happens, the stamp no longer matches and the next clean-up
    // still finds it.
    for (std::size_t i = FormatAnzahl; i < stempel.size(); ++i) {
        fs::path fmt = stempel[i].second;
        fs::remove(fmt.replace_extension(".fmt"), fehler);
        fs::remove(stempel[i].second, fehler);
    }
}

std::optional<LatexFormat> MacheFormat(const std::string& verzeichnis, const LatexFormat& f,
                                       const std::string& praeambel,
                                       const std::vector<std::string>& umgebung,
                                       const std::function<bool()>& abbrechen) {
    const std::string latex = ProgrammDatei("latex", umgebung);
    if (latex.empty()) return std::nullopt;
    SatzVerzeichnis job;
    if (!job.Oeffne(verzeichnis, FormatName, {})) return std::nullopt;
    // Run with the format, the document's own \documentclass passes over the preamble
    // that is already in it and leaves its \begin{document} to LaTeX.
    {
        SichereDatei ini(job.datei(".ini"));
        // The new \documentclass takes everything up to the first \begin as its argument and puts
        // only \begin back. It is \long because the preamble contains empty lines, which an
        // ordinary macro argument may not.
        const std::string text =
            praeambel + "\n\\long\\def\\documentclass#1\\begin{\\begin}\n\\dump\n";
        if (!ini.Oeffne() || !ini.Schreibe(text.data(), text.size()) ||
            ini.Abschliessen() != Abschluss::Ok)
            return std::nullopt;
    }
    ProzessAuftrag a;
    a.programm = latex;
    // "&latex" loads the ordinary LaTeX format as the base, and -recorder writes the .fls list
    // read below. An error ends the run as a failure instead of waiting for input.
    a.argumente = {"-ini",
                   "-recorder",
                   "-interaction=nonstopmode",
                   "-halt-on-error",
                   "-no-shell-escape",
                   std::string("-jobname=") + FormatName,
                   "&latex",
                   std::string(FormatName) + ".ini"};
    a.umgebung = umgebung;
    a.verzeichnis = job.verzeichnis();
    a.ausgabe = AusgabeArt::Verwerfen;
    // A failure or a cancel up to this point leaves an existing format and its stamp untouched.
    if (!FuehreAus(a, abbrechen).Erfolg()) return std::nullopt;
    ProzessAuftrag v = a;
    // The version line is kept for information; FormatAktuell does not compare it but relies on
    // the identity of the program file.
    v.argumente = {"--version"};
    v.ausgabe = AusgabeArt::Getrennt;
    v.grenze = 1 << 16;
    const ProzessErgebnis version = FuehreAus(v, abbrechen);
    if (!version.Erfolg()) return std::nullopt;
    const std::optional<std::string> fls = LiesHoechstens(job.datei(".fls"), StempelGrenze);
    if (!fls) return std::nullopt;

    std::string stempel = std::string(Kopf) + "\nlatex " + Kennung(latex) + " " + latex +
                          "\nversion " + version.ausgabe.substr(0, version.ausgabe.find('\n')) +
                          "\numgebung " + UmgebungsKennung(umgebung) + "\n";
    for (const std::string& datei : GeleseneDateien(*fls, job.verzeichnis())) {
        const std::string k = Kennung(datei);
        // A file that is gone after the run gets no line, as there is nothing to compare it with
        // later.
        if (k.empty()) continue;
        stempel += "datei " + k + " " + datei + "\n";
        // The program's own package is also compared by content, so a change that keeps its size
        // and time is noticed.
        if (IstPaket(datei)) {
            const std::optional<std::string> inhalt = LiesHoechstens(datei, StempelGrenze);
            if (!inhalt) return std::nullopt;
            stempel += "inhalt " + Streuwert(*inhalt) + " " + datei + "\n";
        }
    }
    // Without a stamp a format is never used: it goes first and comes back last.
    ::unlink(f.stempel.c_str());
    if (!BringeAnSeinenPlatz(job.datei(".fmt"), f.datei)) return std::nullopt;
    // The identity is taken from the format in its final place, as that is the file FormatAktuell
    // looks at.
    stempel += "format " + Kennung(f.datei) + "\n";
    if (!SchreibeSicher(f.stempel, stempel)) return std::nullopt;
    // Runs after the new stamp is written, so that the new format counts among those kept.
    RaeumeAlteFormateAuf(verzeichnis);
    return f;
}

} // namespace

std::string FormatVerzeichnis(const VERZEICHNISSE& v) {
    return v.tempDir() + "/latexformat";
}

// An empty result means that no format can be used for this text.
std::string FormatPraeambel(const std::string& tex) {
    const std::size_t ende = tex.find("\\begin{document}");
    if (ende == std::string::npos || ende > PraeambelGrenze) return {};
    const std::string p = tex.substr(0, ende);
    // rfind with position 0 tests the beginning only: nothing, not even a comment, may stand
    // before \documentclass.
    if (p.rfind("\\documentclass", 0) != 0 || p.find("\\usepackage{kv_musix}") == std::string::npos)
        return {};
    // What would run differently in the format than in the document, or hide a \begin
    // from the pass over the preamble.
    for (const char* fremd : {"\\begin", "^^", "\\dump", "\\jobname", "\\openout", "\\everyjob"})
        if (p.find(fremd) != std::string::npos) return {};
    if (p.find('\0') != std::string::npos) return {};
    return p;
}

std::string FormatPraeambelVon(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string anfang;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The extra 32 bytes leave room for the 16 of "\begin{document}" after a preamble of
        // exactly the limit; the rest of the file is not needed.
        anfang.resize(PraeambelGrenze + 32);
        std::size_t gelesen = 0;
        while (gelesen < anfang.size()) {
            const ssize_t n = ::read(fd, anfang.data() + gelesen, anfang.size() - gelesen);
            if (n < 0 && errno == EINTR) continue;
            // A read error ends the loop like the end of the file; if the marker is then missing,
            // FormatPraeambel returns nothing.
            if (n <= 0) break;
            gelesen += static_cast<std::size_t>(n);
        }
        anfang.resize(gelesen);
    }
    ::close(fd);
    return FormatPraeambel(anfang);
}

bool FormatAktuell(const LatexFormat& f, const std::vector<std::string>& umgebung) {
    const std::optional<std::string> text = LiesHoechstens(f.stempel, StempelGrenze);
    if (!text) return false;
    std::istringstream in(*text);
    std::string zeile;
    if (!std::getline(in, zeile) || zeile != Kopf) return false;
    bool latex = false, format = false;
    while (std::getline(in, zeile)) {
        const std::size_t leer = zeile.find(' ');
        if (leer == std::string::npos) return false;
        const std::string art = zeile.substr(0, leer), rest = zeile.substr(leer + 1);
        const std::size_t zweit = rest.find(' ');
        // The value stands before the path because a path may contain blanks: "datei 1:2:3:4.5 /a
        // b/c.sty" gives the value 1:2:3:4.5 and the path /a b/c.sty.
        const std::string wert = rest.substr(0, zweit);
        const std::string pfad = zweit == std::string::npos ? "" : rest.substr(zweit + 1);
        if (art == "latex") {
            // The search must still lead to the same program, and that file must be unchanged;
            // another latex earlier in the path makes the format stale.
            latex = ProgrammDatei("latex", umgebung) == pfad && Kennung(pfad) == wert;
            if (!latex) return false;
        } else if (art == "umgebung") {
            if (wert != UmgebungsKennung(umgebung)) return false;
        } else if (art == "datei") {
            if (Kennung(pfad) != wert) return false;
        } else if (art == "inhalt") {
            const std::optional<std::string> inhalt = LiesHoechstens(pfad, StempelGrenze);
            if (!inhalt || Streuwert(*inhalt) != wert) return false;
        } else if (art == "format") {
            format = Kennung(f.datei) == wert;
            if (!format) return false;
        } else if (art != "version") {
            return false;
        }
    }
    // The format line is written last, so requiring it also refuses a stamp that was cut short.
    return latex && format;
}

std::optional<LatexFormat> AktuellesFormat(const std::string& verzeichnis,
                                           const std::string& praeambel,
                                           const std::vector<std::string>& umgebung,
                                           const std::function<bool()>& abbrechen) {
    // The name depends on the preamble alone, so each layout has its own pair, while other changes
    // replace the pair under the same name.
    const std::string basis = verzeichnis + "/kv" + Streuwert(praeambel);
    const LatexFormat f{basis + ".fmt", basis + ".stempel"};
    if (FormatAktuell(f, umgebung)) return f;
    std::error_code fehler;
    fs::create_directories(verzeichnis, fehler);
    // Asks for the directory itself, because create_directories also returns false when it already
    // exists.
    if (!fs::is_directory(verzeichnis, fehler)) return std::nullopt;
    return MacheFormat(verzeichnis, f, praeambel, umgebung, abbrechen);
}

// The stamp goes first, as in MacheFormat, so that an interruption leaves at worst a format that
// FormatAktuell refuses. Files that are already gone do no harm.
void VerwirfFormat(const LatexFormat& f) {
    ::unlink(f.stempel.c_str());
    ::unlink(f.datei.c_str());
}

} // namespace klav
