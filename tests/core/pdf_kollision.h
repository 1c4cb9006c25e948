// What touches what on a typeset page, read from the PDF with poppler's tools.
//
// Method. Three views of each page are laid over each other:
//  - `pdftocairo -svg` draws every glyph as the outline the PDF's font gives it, placed at
//    its origin: the outline's box (of its points, control points included) is the glyph's
//    ink. The outlines of one glyph of one font at one size form one symbol.
//  - `pdftohtml -xml -fontfullname` names the font of every run of text; a run begins at
//    the origin of its first glyph, and its band holds the glyph's baseline. So every
//    symbol that begins a run somewhere on the page gets its font and its character; a
//    symbol that never does takes the font its font group (cairo's "glyphF-") has most.
//  - `pdftotext -bbox` gives the words of text, split where the glyphs leave a gap or go
//    back; a word's font is the font of the glyph at its start, its box the outlines of
//    its glyphs (cairo and poppler's text place a glyph up to 0.4 pt apart, so boxes are
//    compared in cairo's places only).
// The glyph classes come from the fonts, since pdftotext cannot tell a note head from a
// letter: MusiXTeX's glyph fonts (musix16 ... musix29) hold the note heads, rests, clefs
// and accidentals, the accidentals being its characters 40–44 and 50–54 ("(" … "," and
// "2" … "6" as poppler reads them); the dynamics and "tr" are set in cmbxti (`\ppff`); every
// other font is text. Slur, tie and beam fonts (xsl*, musixsps, musixbm, ...) take no part.
// A word is a text word with a letter in it (so no bar number, meter digit or the 8 of a
// clef). Reported: a word over a note-font glyph, an accidental, a dynamic or another word;
// two accidentals over each other. Boxes overlap when they share more than 0.1 pt each way.
#pragma once

#include "tex_kette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace klav::test {

struct PdfBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool leer() const { return x1 < x0; }
    bool ueberlappt(const PdfBox& b, double rand = 0.1) const {
        return std::min(x1, b.x1) - std::max(x0, b.x0) > rand &&
               std::min(y1, b.y1) - std::max(y0, b.y0) > rand;
    }
};

enum class PdfKlasse { Text, Wort, Dynamik, Notenglyphe, Vorzeichen, Anderes };

struct PdfGlyph {
    std::string symbol;
    double x = 0, y = 0; // origin, y downwards
    PdfBox tinte;
};

struct PdfWort {
    std::string text;
    PdfBox box;
    PdfKlasse klasse = PdfKlasse::Text;
};

struct PdfSeite {
    std::vector<PdfGlyph> glyphen;
    std::map<std::string, std::string> schrift; // symbol -> font family
    std::map<std::string, std::string> zeichen; // symbol -> character
    std::vector<PdfWort> woerter;

    PdfKlasse KlasseVon(const std::string& symbol) const;
    std::string Kollisionen() const;
};

namespace pdfk {

inline std::string Attribut(const std::string& zeile, const char* name) {
    const std::string m = std::string(" ") + name + "=\"";
    const auto p = zeile.find(m);
    if (p == std::string::npos) return "";
    const auto a = p + m.size();
    return zeile.substr(a, zeile.find('"', a) - a);
}

inline std::string OhneTags(const std::string& s) {
    std::string t;
    bool tag = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<')
            tag = true;
        else if (s[i] == '>')
            tag = false;
        else if (!tag)
            t += s[i];
    }
    static const char* const ents[][2] = {{"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
                                          {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& e : ents)
        for (auto f = t.find(e[0]); f != std::string::npos; f = t.find(e[0], f + 1))
            t.replace(f, std::string(e[0]).size(), e[1]);
    return t;
}

// The first UTF-8 character of s.
inline std::string ErstesZeichen(const std::string& s) {
    if (s.empty()) return "";
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        ++n;
    return s.substr(0, n);
}

inline std::string FontGruppe(const std::string& symbol) {
    return symbol.substr(0, symbol.find('-'));
}

// The family without the subset tag ("ABCDEF+musix20" -> "musix20").
inline std::string Familie(const std::string& f) {
    const auto p = f.find('+');
    return p == std::string::npos ? f : f.substr(p + 1);
}

inline bool Beginnt(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

} // namespace pdfk

inline PdfKlasse PdfSeite::KlasseVon(const std::string& symbol) const {
    const auto s = schrift.find(symbol);
    if (s == schrift.end()) return PdfKlasse::Anderes;
    std::string f = pdfk::Familie(s->second);
    std::transform(f.begin(), f.end(), f.begin(), [](char c) { return std::tolower(c); });
    if (pdfk::Beginnt(f, "musix") && f.size() > 5 &&
        f.find_first_not_of("0123456789", 5) == std::string::npos) {
        const auto z = zeichen.find(symbol);
        if (z != zeichen.end() && z->second.size() == 1 &&
            ((z->second[0] >= '(' && z->second[0] <= ',') ||
             (z->second[0] >= '2' && z->second[0] <= '6')))
            return PdfKlasse::Vorzeichen;
        return PdfKlasse::Notenglyphe;
    }
    if (pdfk::Beginnt(f, "musix") || pdfk::Beginnt(f, "xsl") || pdfk::Beginnt(f, "xtie") ||
        pdfk::Beginnt(f, "mx"))
        return PdfKlasse::Anderes;
    if (pdfk::Beginnt(f, "cmbxti")) return PdfKlasse::Dynamik;
    return PdfKlasse::Text;
}

inline std::string PdfSeite::Kollisionen() const {
    std::vector<const PdfWort*> woerterUndDynamik;
    for (const PdfWort& w : woerter)
        if (w.klasse == PdfKlasse::Wort || w.klasse == PdfKlasse::Dynamik)
            woerterUndDynamik.push_back(&w);
    std::vector<std::pair<const PdfGlyph*, PdfKlasse>> musik;
    for (const PdfGlyph& g : glyphen) {
        const PdfKlasse k = KlasseVon(g.symbol);
        if ((k == PdfKlasse::Notenglyphe || k == PdfKlasse::Vorzeichen) && !g.tinte.leer())
            musik.push_back({&g, k});
    }
    auto ort = [](const PdfBox& b) {
        char t[80];
        std::snprintf(t, sizeof t, " (%.1f,%.1f)", b.x0, b.y0);
        return std::string(t);
    };
    std::string funde;
    for (std::size_t i = 0; i < woerterUndDynamik.size(); ++i) {
        const PdfWort& w = *woerterUndDynamik[i];
        if (w.klasse == PdfKlasse::Wort) {
            for (const auto& [g, k] : musik)
                if (w.box.ueberlappt(g->tinte))
                    funde += "\"" + w.text + "\"" + ort(w.box) +
                             (k == PdfKlasse::Vorzeichen ? " / Vorzeichen" : " / Notenglyphe") +
                             (zeichen.count(g->symbol) ? " " + zeichen.at(g->symbol) : "") +
                             ort(g->tinte) + "\n";
        }
        for (std::size_t j = i + 1; j < woerterUndDynamik.size(); ++j) {
            const PdfWort& v = *woerterUndDynamik[j];
            if (w.klasse == PdfKlasse::Dynamik && v.klasse == PdfKlasse::Dynamik) continue;
            if (w.box.ueberlappt(v.box))
                funde +=
                    "\"" + w.text + "\"" + ort(w.box) + " / \"" + v.text + "\"" + ort(v.box) + "\n";
        }
    }
    for (std::size_t i = 0; i < musik.size(); ++i)
        for (std::size_t j = i + 1; j < musik.size(); ++j)
            if (musik[i].second == PdfKlasse::Vorzeichen &&
                musik[j].second == PdfKlasse::Vorzeichen &&
                musik[i].first->tinte.ueberlappt(musik[j].first->tinte))
                funde += "Vorzeichen" + ort(musik[i].first->tinte) + " / Vorzeichen" +
                         ort(musik[j].first->tinte) + "\n";
    return funde;
}

// Page seite (1-based) of dir/name.pdf in the three views.
inline PdfSeite LiesPdfSeite(const std::string& dir, const std::string& name, int seite) {
    PdfSeite s;
    const std::string n = std::to_string(seite);
    const std::string pdf = name + ".pdf";
    const std::string stamm = name + "-kollision-" + n;
    for (const std::vector<std::string>& aufruf :
         {std::vector<std::string>{"pdftocairo", "-svg", "-f", n, "-l", n, pdf, stamm + ".svg"},
          std::vector<std::string>{"pdftohtml", "-xml", "-i", "-q", "-fontfullname", "-zoom", "10",
                                   "-f", n, "-l", n, "-stdout", pdf},
          std::vector<std::string>{"pdftotext", "-bbox", "-enc", "UTF-8", "-f", n, "-l", n, pdf,
                                   stamm + ".html"}}) {
        ProzessErgebnis l = Starte(aufruf, dir);
        if (!l.Erfolg()) {
            ADD_FAILURE() << aufruf[0] << ": " << l.ausgabe;
            return s;
        }
        if (aufruf[0] == "pdftohtml") {
            std::ofstream(dir + "/" + stamm + ".xml") << l.ausgabe;
        }
    }

    // The glyphs: symbols with their outlines, then their uses.
    std::map<std::string, PdfBox> umriss;
    double svgHoehe = 0;
    {
        std::istringstream in(LiesLog(dir + "/" + stamm + ".svg"));
        std::string zeile, symbol;
        while (std::getline(in, zeile)) {
            if (zeile.rfind("<svg ", 0) == 0) {
                svgHoehe = std::atof(pdfk::Attribut(zeile, "height").c_str());
            } else if (zeile.find("<symbol") != std::string::npos) {
                symbol = pdfk::Attribut(zeile, "id");
                umriss[symbol] = PdfBox{1, 1, 0, 0};
            } else if (!symbol.empty() && zeile.find("<path") != std::string::npos) {
                std::istringstream d(pdfk::Attribut(zeile, "d"));
                std::string wort;
                std::vector<double> zahlen;
                PdfBox& b = umriss[symbol];
                auto punkt = [&b](double x, double y) {
                    if (b.leer()) b = PdfBox{x, y, x, y};
                    b.x0 = std::min(b.x0, x);
                    b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y);
                    b.y1 = std::max(b.y1, y);
                };
                while (d >> wort) {
                    if (std::isalpha(static_cast<unsigned char>(wort[0]))) {
                        zahlen.clear();
                        continue;
                    }
                    zahlen.push_back(std::atof(wort.c_str()));
                    if (zahlen.size() == 2) {
                        punkt(zahlen[0], zahlen[1]);
                        zahlen.clear();
                    }
                }
            } else if (zeile.find("</symbol>") != std::string::npos) {
                symbol.clear();
            } else if (zeile.find("<use") != std::string::npos) {
                std::string ref = pdfk::Attribut(zeile, "xlink:href");
                if (ref.empty() || ref[0] != '#') continue;
                PdfGlyph g;
                g.symbol = ref.substr(1);
                g.x = std::atof(pdfk::Attribut(zeile, "x").c_str());
                g.y = std::atof(pdfk::Attribut(zeile, "y").c_str());
                const PdfBox& u = umriss[g.symbol];
                g.tinte = u.leer() ? u : PdfBox{g.x + u.x0, g.y + u.y0, g.x + u.x1, g.y + u.y1};
                s.glyphen.push_back(g);
            }
        }
    }
    // cairo's places differ from poppler's text by up to 0.4 pt: a glyph is found within
    // that play, and every box compared comes from cairo's outlines.
    constexpr double Spiel = 0.6;
    // The fonts and characters of the runs. A run whose start holds glyphs of several
    // fonts (a word on a note head) is taken once the fonts of the unambiguous runs are
    // known: its glyph is the one of a font group that family has.
    {
        struct Lauf {
            double top, left, hoehe, breite;
            std::string text, familie;
        };
        std::vector<Lauf> laeufe;
        std::map<std::string, std::string> familien;
        std::istringstream in(LiesLog(dir + "/" + stamm + ".xml"));
        std::string zeile;
        double mass = 1; // pdftohtml's units per point
        while (std::getline(in, zeile)) {
            if (zeile.find("<page ") != std::string::npos && svgHoehe > 0) {
                mass = std::atof(pdfk::Attribut(zeile, "height").c_str()) / svgHoehe;
                continue;
            }
            if (zeile.find("<fontspec") != std::string::npos) {
                familien[pdfk::Attribut(zeile, "id")] = pdfk::Attribut(zeile, "family");
                continue;
            }
            if (zeile.find("<text ") == std::string::npos) continue;
            const auto a = zeile.find('>');
            const auto e = zeile.rfind("</text>");
            if (a == std::string::npos || e == std::string::npos || e < a) continue;
            laeufe.push_back({std::atof(pdfk::Attribut(zeile, "top").c_str()) / mass,
                              std::atof(pdfk::Attribut(zeile, "left").c_str()) / mass,
                              std::atof(pdfk::Attribut(zeile, "height").c_str()) / mass,
                              std::atof(pdfk::Attribut(zeile, "width").c_str()) / mass,
                              pdfk::OhneTags(zeile.substr(a + 1, e - a - 1)),
                              familien[pdfk::Attribut(zeile, "font")]});
        }
        std::map<std::string, std::map<std::string, int>> gruppenStimmen;
        auto nimm = [&s, &gruppenStimmen](const PdfGlyph& g, const Lauf& l) {
            s.schrift[g.symbol] = l.familie;
            if (!l.text.empty() && l.text[0] != ' ')
                s.zeichen[g.symbol] = pdfk::ErstesZeichen(l.text);
            ++gruppenStimmen[pdfk::FontGruppe(g.symbol)][l.familie];
        };
        std::vector<std::pair<const Lauf*, std::vector<const PdfGlyph*>>> offen;
        for (const Lauf& l : laeufe) {
            std::vector<const PdfGlyph*> kandidaten;
            for (const PdfGlyph& g : s.glyphen)
                if (std::fabs(g.x - l.left) < Spiel && g.y >= l.top - Spiel &&
                    g.y <= l.top + l.hoehe + Spiel)
                    kandidaten.push_back(&g);
            std::vector<std::string> gruppen;
            for (const PdfGlyph* g : kandidaten)
                gruppen.push_back(pdfk::FontGruppe(g->symbol));
            std::sort(gruppen.begin(), gruppen.end());
            gruppen.erase(std::unique(gruppen.begin(), gruppen.end()), gruppen.end());
            if (gruppen.size() == 1) {
                // Two signs at one place begin two runs: each run takes a glyph of its own.
                const PdfGlyph* best = nullptr;
                for (const PdfGlyph* g : kandidaten)
                    if (!best || (s.zeichen.count(best->symbol) && !s.zeichen.count(g->symbol)) ||
                        (s.zeichen.count(best->symbol) == s.zeichen.count(g->symbol) &&
                         std::fabs(g->x - l.left) < std::fabs(best->x - l.left)))
                        best = g;
                nimm(*best, l);
            } else if (gruppen.size() > 1) {
                offen.push_back({&l, kandidaten});
            }
        }
        auto familieDerGruppe = [&gruppenStimmen](const std::string& gruppe) {
            std::string familie;
            int meiste = 0;
            for (const auto& [f, zahl] : gruppenStimmen[gruppe])
                if (zahl > meiste) {
                    meiste = zahl;
                    familie = f;
                }
            return familie;
        };
        for (int runde = 0; runde < 2; ++runde)
            for (const auto& [l, kandidaten] : offen)
                for (const PdfGlyph* g : kandidaten) {
                    const std::string f = familieDerGruppe(pdfk::FontGruppe(g->symbol));
                    if (s.zeichen.count(g->symbol) || (runde == 0 ? f != l->familie : !f.empty()))
                        continue;
                    nimm(*g, *l);
                    break;
                }
        // The characters after the first: a run or word holds as many glyphs of one font
        // group as it has characters, in the order of their places.
        auto ordne = [&s](const std::string& text, double x0, double x1, double oben,
                          double unten) {
            std::vector<std::string> zeichen;
            for (std::size_t i = 0; i < text.size();) {
                const std::string z = pdfk::ErstesZeichen(text.substr(i));
                if (z != " ") zeichen.push_back(z);
                i += z.size();
            }
            std::map<std::string, std::vector<const PdfGlyph*>> gruppen;
            for (const PdfGlyph& g : s.glyphen)
                if (g.x > x0 - Spiel && g.x < x1 + Spiel && g.y >= oben - Spiel &&
                    g.y <= unten + Spiel)
                    gruppen[pdfk::FontGruppe(g.symbol)].push_back(&g);
            for (auto& [gruppe, glyphen] : gruppen) {
                if (glyphen.size() != zeichen.size()) continue;
                std::stable_sort(glyphen.begin(), glyphen.end(),
                                 [](const PdfGlyph* a, const PdfGlyph* b) { return a->x < b->x; });
                bool widerspruch = false;
                for (std::size_t i = 0; i < glyphen.size(); ++i) {
                    const auto z = s.zeichen.find(glyphen[i]->symbol);
                    widerspruch = widerspruch || (z != s.zeichen.end() && z->second != zeichen[i]);
                }
                if (widerspruch) continue;
                for (std::size_t i = 0; i < glyphen.size(); ++i)
                    s.zeichen.emplace(glyphen[i]->symbol, zeichen[i]);
            }
        };
        for (const Lauf& l : laeufe)
            ordne(l.text, l.left, l.left + l.breite, l.top, l.top + l.hoehe);
        {
            std::istringstream wt(LiesLog(dir + "/" + stamm + ".html"));
            while (std::getline(wt, zeile)) {
                if (zeile.find("<word ") == std::string::npos) continue;
                const auto a = zeile.find('>');
                const auto e = zeile.rfind("</word>");
                if (a == std::string::npos || e == std::string::npos || e < a) continue;
                ordne(pdfk::OhneTags(zeile.substr(a + 1, e - a - 1)),
                      std::atof(pdfk::Attribut(zeile, "xMin").c_str()),
                      std::atof(pdfk::Attribut(zeile, "xMax").c_str()),
                      std::atof(pdfk::Attribut(zeile, "yMin").c_str()),
                      std::atof(pdfk::Attribut(zeile, "yMax").c_str()));
            }
        }
        for (const PdfGlyph& g : s.glyphen)
            if (!s.schrift.count(g.symbol)) {
                const std::string f = familieDerGruppe(pdfk::FontGruppe(g.symbol));
                if (!f.empty()) s.schrift[g.symbol] = f;
            }
    }

    // The words.
    {
        std::istringstream in(LiesLog(dir + "/" + stamm + ".html"));
        std::string zeile;
        while (std::getline(in, zeile)) {
            if (zeile.find("<word ") == std::string::npos) continue;
            PdfWort w;
            w.box = PdfBox{std::atof(pdfk::Attribut(zeile, "xMin").c_str()),
                           std::atof(pdfk::Attribut(zeile, "yMin").c_str()),
                           std::atof(pdfk::Attribut(zeile, "xMax").c_str()),
                           std::atof(pdfk::Attribut(zeile, "yMax").c_str())};
            const auto a = zeile.find('>');
            const auto e = zeile.rfind("</word>");
            if (a == std::string::npos || e == std::string::npos || e < a) continue;
            w.text = pdfk::OhneTags(zeile.substr(a + 1, e - a - 1));
            // The word's first glyph: the one of its first character where several stand there.
            const PdfGlyph* g = nullptr;
            for (const PdfGlyph& t : s.glyphen) {
                if (std::fabs(t.x - w.box.x0) >= Spiel || t.y < w.box.y0 - Spiel ||
                    t.y > w.box.y1 + Spiel)
                    continue;
                auto passt = [&](const PdfGlyph& x) {
                    const auto z = s.zeichen.find(x.symbol);
                    return z != s.zeichen.end() && z->second == pdfk::ErstesZeichen(w.text);
                };
                if (!g || (passt(t) && !passt(*g))) g = &t;
            }
            w.klasse = g ? s.KlasseVon(g->symbol) : PdfKlasse::Anderes;
            if (w.klasse == PdfKlasse::Text) {
                bool buchstabe = false;
                for (unsigned char c : w.text)
                    buchstabe = buchstabe || std::isalpha(c) || c >= 0x80;
                w.klasse = buchstabe ? PdfKlasse::Wort : PdfKlasse::Text;
            }
            s.woerter.push_back(w);
        }
        // A word's ink: the outlines of its text glyphs. A glyph at the start of the next
        // word on the line belongs to that one: poppler counts an accent or stroke TeX
        // lays over a letter (the ł of OT1) to the word before.
        std::vector<PdfBox> tinten;
        for (const PdfWort& w : s.woerter) {
            PdfBox tinte{1, 1, 0, 0};
            for (const PdfGlyph& t : s.glyphen) {
                if (t.tinte.leer() || t.x < w.box.x0 - Spiel || t.x > w.box.x1 ||
                    t.y < w.box.y0 - Spiel || t.y > w.box.y1 + Spiel)
                    continue;
                const PdfKlasse k = s.KlasseVon(t.symbol);
                if (k != PdfKlasse::Text && k != PdfKlasse::Dynamik) continue;
                bool naechstes = false;
                for (const PdfWort& v : s.woerter)
                    naechstes = naechstes ||
                                (v.box.x0 > w.box.x0 + Spiel && std::fabs(v.box.x0 - t.x) < Spiel &&
                                 std::fabs(v.box.y1 - w.box.y1) < Spiel);
                if (naechstes) continue;
                tinte =
                    tinte.leer()
                        ? t.tinte
                        : PdfBox{std::min(tinte.x0, t.tinte.x0), std::min(tinte.y0, t.tinte.y0),
                                 std::max(tinte.x1, t.tinte.x1), std::max(tinte.y1, t.tinte.y1)};
            }
            tinten.push_back(tinte);
        }
        for (std::size_t i = 0; i < s.woerter.size(); ++i)
            if (!tinten[i].leer()) s.woerter[i].box = tinten[i];
    }
    return s;
}

// Every collision on every page of dir/name.pdf, one per line with its page; empty when
// nothing touches.
inline std::string PdfKollisionen(const std::string& dir, const std::string& name) {
    ProzessErgebnis l = Starte({"pdfinfo", name + ".pdf"}, dir);
    int seiten = 0;
    std::istringstream info(l.ausgabe);
    std::string zeile;
    while (std::getline(info, zeile))
        if (zeile.rfind("Pages:", 0) == 0) seiten = std::atoi(zeile.c_str() + 6);
    if (seiten == 0) ADD_FAILURE() << "pdfinfo: " << l.ausgabe;
    std::string funde;
    for (int p = 1; p <= seiten; ++p) {
        const std::string f = LiesPdfSeite(dir, name, p).Kollisionen();
        std::istringstream in(f);
        while (std::getline(in, zeile))
            funde += "S. " + std::to_string(p) + ": " + zeile + "\n";
    }
    return funde;
}

} // namespace klav::test
