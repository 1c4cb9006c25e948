// The real TeX Live chain for the tests: latex, musixflx, latex, dvipdfmx in the file's
// directory, each started with an argument vector and the package directory on TEXINPUTS.
#pragma once

#include "common/verzeichnisse.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace klav::test {

// Runs the program in dir with its output in log; the exit status (-1 when it could not run).
inline int Starte(const std::vector<std::string>& argv, const std::string& dir,
                  const std::string& log) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        int leer = ::open("/dev/null", O_RDONLY);
        if (leer >= 0) ::dup2(leer, 0);
        std::string texinputs = ".:" + VERZEICHNISSE::Standard().programDir() + "//:";
        ::setenv("TEXINPUTS", texinputs.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string LiesLog(const std::string& pfad) {
    std::ifstream f(pfad);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// TeX's error lines ("! ..." and the "l.<n>" line after them).
inline std::string TeXFehler(const std::string& log) {
    std::string fehler;
    std::istringstream in(log);
    std::string zeile;
    bool danach = false;
    while (std::getline(in, zeile)) {
        if (!zeile.empty() && zeile[0] == '!') {
            fehler += zeile + "\n";
            danach = true;
        } else if (danach && zeile.rfind("l.", 0) == 0) {
            fehler += zeile + "\n";
            danach = false;
        }
    }
    return fehler;
}

// Typesets dir/name.tex into dir/name.pdf; the number of pages, 0 on failure (with the
// reason as a test failure).
inline int SetzePdf(const std::string& dir, const std::string& name) {
    const std::vector<std::string> latex{"latex", "-interaction=nonstopmode", "-halt-on-error",
                                         "-no-shell-escape", name + ".tex"};
    const std::string log = dir + "/kette.log";
    for (int schritt = 0; schritt < 3; ++schritt) {
        int rc = schritt == 1 ? Starte({"musixflx", name}, dir, log) : Starte(latex, dir, log);
        if (rc != 0) {
            ADD_FAILURE() << "step " << schritt << " ended with " << rc << "\n"
                          << TeXFehler(LiesLog(dir + "/" + name + ".log"))
                          << LiesLog(log).substr(0, 4000);
            return 0;
        }
        if (schritt != 1) {
            std::string fehler = TeXFehler(LiesLog(dir + "/" + name + ".log"));
            if (!fehler.empty()) {
                ADD_FAILURE() << fehler;
                return 0;
            }
        }
    }
    if (Starte({"dvipdfmx", "-q", name + ".dvi"}, dir, log) != 0) {
        ADD_FAILURE() << "dvipdfmx: " << LiesLog(log);
        return 0;
    }
    if (Starte({"pdfinfo", name + ".pdf"}, dir, log) != 0) {
        ADD_FAILURE() << "pdfinfo: " << LiesLog(log);
        return 0;
    }
    std::istringstream info(LiesLog(log));
    std::string zeile;
    while (std::getline(info, zeile))
        if (zeile.rfind("Pages:", 0) == 0) return std::stoi(zeile.substr(6));
    return 0;
}

// The text of the PDF as pdftotext extracts it (raw order, no layout).
inline std::string PdfText(const std::string& dir, const std::string& name) {
    const std::string aus = dir + "/" + name + ".txt";
    if (Starte({"pdftotext", "-raw", "-enc", "UTF-8", name + ".pdf", aus}, dir,
               dir + "/kette.log") != 0)
        ADD_FAILURE() << "pdftotext: " << LiesLog(dir + "/kette.log");
    // The text fonts build umlauts from a letter and an accent: composed again here.
    std::string t = LiesLog(aus);
    static const char* const paare[][2] = {{"a\xCC\x88", "ä"}, {"o\xCC\x88", "ö"},
                                           {"u\xCC\x88", "ü"}, {"A\xCC\x88", "Ä"},
                                           {"O\xCC\x88", "Ö"}, {"U\xCC\x88", "Ü"}};
    for (const auto& p : paare)
        for (auto f = t.find(p[0]); f != std::string::npos; f = t.find(p[0], f))
            t.replace(f, 3, p[1]);
    return t;
}

// The "Overfull \hbox (...pt too wide)" lines of a TeX log with more than grenze points.
inline std::string Ueberfuellt(const std::string& log, double grenze = 1.0) {
    std::string zeilen;
    const std::string marke = "Overfull \\hbox (";
    for (auto p = log.find(marke); p != std::string::npos; p = log.find(marke, p + 1)) {
        const double pt = std::atof(log.c_str() + p + marke.size());
        if (pt > grenze) zeilen += log.substr(p, log.find('\n', p) - p) + "\n";
    }
    return zeilen;
}

} // namespace klav::test
