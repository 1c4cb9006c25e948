// The real TeX Live chain for the tests: latex, musixflx, latex, dvipdfmx in the file's
// directory, each started through the process layer with the package directory on
// TEXINPUTS.
#pragma once

#include "common/prozess.h"
#include "common/verzeichnisse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace klav::test {

// Runs the program in dir with kv_musix.sty on TEXINPUTS; its exit status (-1 when it did
// not end by itself) and what it printed.
inline ProzessErgebnis Starte(const std::vector<std::string>& argv, const std::string& dir) {
    ProzessAuftrag a;
    a.programm = argv[0];
    a.argumente.assign(argv.begin() + 1, argv.end());
    SetzeVariable(a.umgebung, "TEXINPUTS=.:" + VERZEICHNISSE::Standard().programDir() + "//:");
    a.verzeichnis = dir;
    a.ausgabe = AusgabeArt::Zusammen;
    return FuehreAus(a);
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
    for (int schritt = 0; schritt < 3; ++schritt) {
        ProzessErgebnis l = schritt == 1 ? Starte({"musixflx", name}, dir) : Starte(latex, dir);
        if (!l.Erfolg()) {
            ADD_FAILURE() << "step " << schritt << " ended with " << l.status << "\n"
                          << TeXFehler(LiesLog(dir + "/" + name + ".log"))
                          << l.ausgabe.substr(0, 4000);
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
    ProzessErgebnis l = Starte({"dvipdfmx", "-q", name + ".dvi"}, dir);
    if (!l.Erfolg()) {
        ADD_FAILURE() << "dvipdfmx: " << l.ausgabe;
        return 0;
    }
    l = Starte({"pdfinfo", name + ".pdf"}, dir);
    if (!l.Erfolg()) {
        ADD_FAILURE() << "pdfinfo: " << l.ausgabe;
        return 0;
    }
    std::istringstream info(l.ausgabe);
    std::string zeile;
    while (std::getline(info, zeile))
        if (zeile.rfind("Pages:", 0) == 0) return std::stoi(zeile.substr(6));
    return 0;
}

// The text of the PDF as pdftotext extracts it (raw order, no layout).
inline std::string PdfText(const std::string& dir, const std::string& name) {
    const std::string aus = dir + "/" + name + ".txt";
    ProzessErgebnis l = Starte({"pdftotext", "-raw", "-enc", "UTF-8", name + ".pdf", aus}, dir);
    if (!l.Erfolg()) ADD_FAILURE() << "pdftotext: " << l.ausgabe;
    // The text fonts build umlauts from a letter and an accent: composed again here; their
    // ligatures of f come out as one character each: taken apart again.
    std::string t = LiesLog(aus);
    static const char* const paare[][2] = {
        {"a\xCC\x88", "ä"},      {"o\xCC\x88", "ö"},     {"u\xCC\x88", "ü"},
        {"A\xCC\x88", "Ä"},      {"O\xCC\x88", "Ö"},     {"U\xCC\x88", "Ü"},
        {"\xEF\xAC\x80", "ff"},  {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
        {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
    for (const auto& p : paare)
        for (auto f = t.find(p[0]); f != std::string::npos; f = t.find(p[0], f))
            t.replace(f, 3, p[1]);
    return t;
}

// Bar numbers (words of digits only) of the PDF whose box comes closer than abstand points
// to a word of text above or below it, with both words; empty when none does. Words of
// text have a small letter: the music fonts' glyphs come out as capitals and digits.
inline std::string BalkenzahlenAnText(const std::string& dir, const std::string& name,
                                      double abstand = 1.0) {
    ProzessErgebnis l = Starte({"pdftotext", "-bbox", name + ".pdf", name + ".html"}, dir);
    if (!l.Erfolg()) ADD_FAILURE() << "pdftotext: " << l.ausgabe;
    struct Wort {
        double x0, y0, x1, y1;
        std::string text;
    };
    std::vector<Wort> woerter;
    std::istringstream in(LiesLog(dir + "/" + name + ".html"));
    std::string zeile;
    while (std::getline(in, zeile)) {
        Wort w{};
        char text[256] = {};
        if (std::sscanf(zeile.c_str(),
                        " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                        &w.x0, &w.y0, &w.x1, &w.y1, text) == 5) {
            w.text = text;
            woerter.push_back(w);
        }
    }
    auto nurZiffern = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    auto mitBuchstabe = [](const std::string& t) {
        for (char c : t)
            if (std::islower(static_cast<unsigned char>(c))) return true;
        return false;
    };
    std::string funde;
    for (const Wort& z : woerter) {
        if (!nurZiffern(z.text)) continue;
        for (const Wort& w : woerter) {
            if (!mitBuchstabe(w.text) || w.x1 <= z.x0 || w.x0 >= z.x1) continue;
            const double luecke = std::max(w.y0 - z.y1, z.y0 - w.y1);
            if (luecke < abstand) funde += z.text + " / " + w.text + "\n";
        }
    }
    return funde;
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
