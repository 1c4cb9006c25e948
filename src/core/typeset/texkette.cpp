#include "typeset/texkette.h"

#include "common/pfad.h"
#include "common/verzeichnisse.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace klav {

namespace {

struct Lauf {
    int status = -1; // exit status, -1 when the program could not run
    std::string ausgabe;
};

// Starts the program with an argument vector (never a shell) in dir and collects what
// it prints.
Lauf Starte(const std::vector<std::string>& argv, const std::string& dir,
            const std::vector<std::string>& umgebung) {
    Lauf lauf;
    int rohr[2];
    if (::pipe(rohr) != 0) return lauf;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(rohr[0]);
        ::close(rohr[1]);
        return lauf;
    }
    if (pid == 0) {
        ::close(rohr[0]);
        ::dup2(rohr[1], 1);
        ::dup2(rohr[1], 2);
        ::close(rohr[1]);
        int leer = ::open("/dev/null", O_RDONLY);
        if (leer >= 0) ::dup2(leer, 0);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        for (const std::string& e : umgebung) {
            auto gleich = e.find('=');
            ::setenv(e.substr(0, gleich).c_str(), e.substr(gleich + 1).c_str(), 1);
        }
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(rohr[1]);
    char puffer[4096];
    for (;;) {
        ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n > 0) {
            if (lauf.ausgabe.size() < (1u << 20))
                lauf.ausgabe.append(puffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(rohr[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lauf;
}

std::string LiesDatei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Kurz(const std::string& text) {
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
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
        e.push_back("LD_LIBRARY_PATH=" + v.libPath() + (bib && *bib ? std::string(":") + bib : ""));
    }
    return e;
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
                                const VERZEICHNISSE& v) {
    TexKettenErgebnis e;
    std::string dir = basis, name;
    Trenne_Pfad(dir, &name);
    if (dir.empty()) dir = ".";
    const auto umgebung = TexUmgebung(v);
    const std::vector<std::string> latex{"latex", "-interaction=nonstopmode", "-halt-on-error",
                                         "-no-shell-escape", name + ".tex"};
    ::unlink((basis + ".mx1").c_str());
    ::unlink((basis + ".mx2").c_str());
    for (int schritt = 0; schritt < 3; ++schritt) {
        const bool flx = schritt == 1;
        Lauf l = Starte(flx ? std::vector<std::string>{"musixflx", name} : latex, dir, umgebung);
        if (!flx) {
            std::string fehler = ErsterTexFehler(LiesDatei(basis + ".log"), name + ".tex");
            if (!fehler.empty() || l.status != 0) {
                e.fehler = !fehler.empty() ? fehler : "latex: " + Kurz(l.ausgabe);
                return e;
            }
        } else if (l.status != 0) {
            e.fehler = "musixflx: " + Kurz(l.ausgabe);
            return e;
        }
    }
    std::vector<std::string> dvipdf{"dvipdfmx", "-q"};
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
    Lauf l = Starte(dvipdf, dir, umgebung);
    if (l.status != 0) {
        e.fehler = "dvipdfmx: " + Kurz(l.ausgabe);
        return e;
    }
    e.erfolg = true;
    return e;
}

} // namespace klav
