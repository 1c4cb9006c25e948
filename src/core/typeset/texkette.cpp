#include "typeset/texkette.h"

#include "common/argumente.h"
#include "common/pfad.h"
#include "common/prozess.h"
#include "common/system.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "typeset/programme.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace klav {

namespace {

std::string LiesDatei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Kurz(const std::string& text) {
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

std::string Dateiname(std::string pfad) {
    std::string name;
    Trenne_Pfad(pfad, &name);
    return name;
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
        a.programm = Dateiname(texLive.programPath());
        if (satz.presetIndex() != texLive.presetIndex()) parameter = texLive.programParameters();
    }
    a.argumente = ProgrammArgumente(parameter, datei, v.texSystemDir());
    return a;
}

bool BeginntMit(const std::vector<std::string>& argumente, const std::string& option) {
    return std::any_of(argumente.begin(), argumente.end(), [&](const std::string& a) {
        return a.rfind(option, 0) == 0 || a.rfind("-" + option, 0) == 0;
    });
}

// The chain reads TeX's log, so LaTeX never stops for input; it never gets shell escape.
void SichereLatexArgumente(std::vector<std::string>& argumente) {
    const char* erlauben[] = {"-shell-escape",    "--shell-escape",    "-enable-write18",
                              "--enable-write18", "-shell-restricted", "--shell-restricted"};
    argumente.erase(std::remove_if(argumente.begin(), argumente.end(),
                                   [&](const std::string& a) {
                                       return std::find(std::begin(erlauben), std::end(erlauben),
                                                        a) != std::end(erlauben);
                                   }),
                    argumente.end());
    std::vector<std::string> vorn;
    if (!BeginntMit(argumente, "-interaction")) vorn.push_back("-interaction=nonstopmode");
    if (!BeginntMit(argumente, "-halt-on-error")) vorn.push_back("-halt-on-error");
    if (!BeginntMit(argumente, "-no-shell-escape")) vorn.push_back("-no-shell-escape");
    argumente.insert(argumente.begin(), vorn.begin(), vorn.end());
}

struct Schritt {
    bool gestartet = false;
    std::string fehler; // "" when the program ended with status 0
};

Schritt Lauf(const TexAufruf& aufruf, const std::string& dir,
             const std::vector<std::string>& umgebung, const std::atomic<bool>* abbrechen,
             TexKettenErgebnis& e) {
    ProzessAuftrag a;
    a.programm = aufruf.programm;
    a.argumente = aufruf.argumente;
    a.umgebung = umgebung;
    a.verzeichnis = dir;
    a.ausgabe = AusgabeArt::Zusammen;
    a.grenze = std::size_t(1) << 20;
    const ProzessErgebnis l = FuehreAus(a, abbrechen);
    e.abgebrochen = l.abgebrochen || (abbrechen && abbrechen->load());
    Schritt s;
    s.gestartet = l.art != ProzessErgebnis::NichtGestartet;
    if (l.Erfolg()) return s;
    s.fehler = Dateiname(aufruf.programm) + ": " +
               (s.gestartet ? Kurz(l.ausgabe) : Text(txt::ProgrammNichtStartbar));
    return s;
}

} // namespace

std::vector<std::string> TexUmgebung(const VERZEICHNISSE& v) {
    const char* pfad = std::getenv("PATH");
    const char* shell = std::getenv("SHELL");
    std::vector<std::string> e{"PATH=" + v.texSystemDir() + "/bin:" + (pfad ? pfad : ""),
                               "TEXINPUTS=.:" + v.texFilesDir() + "//:" + v.programDir() + "//:",
                               std::string("SHELL=") + (shell && *shell ? shell : "/bin/sh")};
    if (!v.libPath().empty()) {
        const char* bib = std::getenv("LD_LIBRARY_PATH");
        e.push_back("LD_LIBRARY_PATH=" + MitDllVerzeichnis(bib ? bib : "", v.libPath()));
    }
    return e;
}

std::vector<std::string> TexProgrammUmgebung(const VERZEICHNISSE& v) {
    std::vector<std::string> darueber = TexUmgebung(v);
    for (const char* e : {"openin_any=p", "openout_any=p", "shell_escape=f"})
        darueber.push_back(e);
    return ProgrammUmgebung(darueber);
}

TexAufruf LatexAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, const std::string& texDatei) {
    TexAufruf a = Aufruf(m, MUSICTEX::LaTeX, v, texDatei);
    SichereLatexArgumente(a.argumente);
    return a;
}

TexAufruf MusixflxAufruf(const MUSICTEX& m, const VERZEICHNISSE& v, const std::string& name) {
    return Aufruf(m, MUSICTEX::MusiXflx, v, name);
}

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

TexKettenErgebnis SetzeTexDatei(const std::string& basis, const std::string& pdf,
                                const VERZEICHNISSE& v, const MUSICTEX& m,
                                const std::atomic<bool>* abbrechen) {
    TexKettenErgebnis e;
    std::string dir = basis, name;
    Trenne_Pfad(dir, &name);
    if (dir.empty()) dir = ".";
    const auto umgebung = TexProgrammUmgebung(v);
    const TexAufruf latex = LatexAufruf(m, v, name + ".tex");
    ::unlink((basis + ".mx1").c_str());
    ::unlink((basis + ".mx2").c_str());
    for (int schritt = 0; schritt < 3; ++schritt) {
        const bool flx = schritt == 1;
        Schritt s = Lauf(flx ? MusixflxAufruf(m, v, name) : latex, dir, umgebung, abbrechen, e);
        if (e.abgebrochen) return e;
        if (!flx && s.gestartet) {
            const std::string texFehler = ErsterTexFehler(LiesDatei(basis + ".log"), name + ".tex");
            if (!texFehler.empty()) s.fehler = texFehler;
        }
        if (!s.fehler.empty()) {
            e.fehler = s.fehler;
            return e;
        }
    }
    std::vector<std::string> dvipdf{"-q"};
    if (!pdf.empty()) {
        // dvipdfmx runs in the TeX directory: a relative target is taken from here.
        std::string ziel = pdf;
        if (ziel[0] != '/') {
            char hier[4096];
            if (::getcwd(hier, sizeof hier)) ziel = std::string(hier) + "/" + ziel;
        }
        dvipdf.push_back("-o");
        dvipdf.push_back(ziel);
    }
    dvipdf.push_back(name + ".dvi");
    e.fehler = Lauf({"dvipdfmx", dvipdf}, dir, umgebung, abbrechen, e).fehler;
    e.erfolg = e.fehler.empty() && !e.abgebrochen;
    return e;
}

} // namespace klav
