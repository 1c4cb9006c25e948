/*
 * Reads the help library into a map of panels keyed by number and serves single panels and the
 * title index from it. Lies fetches the bytes and hands them to Zerlege, which walks the text line
 * by line, with the current panel as its only state besides the header check. Parsing is all or
 * nothing: a malformed line discards the whole library instead of yielding part of it.
 */
#include "shell/hilfedatei.h"

#include "common/importdatei.h"
#include "common/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace klav {

namespace {

// A decimal number of 1..5 digits standing alone, or -1.
int zahl(const std::string& wort) {
    // Five digits keep n at 99999 at most, so the sum cannot overflow; callers still compare the
    // result with MaxNummer.
    if (wort.empty() || wort.size() > 5) return -1;
    int n = 0;
    for (char c : wort) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::vector<std::string> woerter(const std::string& zeile) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < zeile.size()) {
        while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t'))
            ++i;
        std::size_t a = i;
        while (i < zeile.size() && zeile[i] != ' ' && zeile[i] != '\t')
            ++i;
        if (i > a) r.push_back(zeile.substr(a, i - a));
    }
    return r;
}

std::string ohneRand(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(a, e - a + 1);
}

void schliesse(HilfePanel& p) {
    while (!p.text.empty() && (p.text.back() == '\n'))
        p.text.pop_back();
}

} // namespace

std::optional<HilfeDatei> HilfeDatei::Lies(const std::string& pfad) {
    EingabeDatei datei(pfad, MaxGroesse);
    std::vector<uint8_t> daten;
    if (!datei.offen() || !datei.LiesGanz(daten)) return std::nullopt;
    return Zerlege(reinterpret_cast<const char*>(daten.data()), daten.size());
}

std::optional<HilfeDatei> HilfeDatei::Zerlege(const char* daten, std::size_t laenge) {
    if (laenge > MaxGroesse) return std::nullopt;
    std::string text = AlsUtf8(std::string(daten, laenge));
    HilfeDatei datei;
    // Points into the map. Adding panels does not move existing std::map nodes, so it stays valid
    // until the next panel replaces it.
    HilfePanel* aktuell = nullptr;
    bool kopf = true;
    std::size_t pos = 0;
    // The <= gives empty input one empty line, which then fails the header check. After the last
    // line pos is size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t ende = text.find('\n', pos);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(pos, ende - pos);
        pos = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (kopf) {
            if (zeile != Kennung) return std::nullopt;
            kopf = false;
            continue;
        }
        if (!zeile.empty() && zeile[0] == '#') continue;
        if (zeile.rfind(".panel", 0) == 0) {
            auto w = woerter(zeile);
            // A title is required, and comparing the whole first word rejects lines such as
            // ".panels 3 x".
            if (w.size() < 3 || w[0] != ".panel") return std::nullopt;
            int nr = zahl(w[1]);
            if (nr < 0 || nr > MaxNummer || datei.panels_.count(nr)) return std::nullopt;
            if (datei.panels_.size() >= MaxPanels) return std::nullopt;
            if (aktuell) schliesse(*aktuell);
            // The first word holds no digits, so find meets the number itself: ".panel 12 Satz 12"
            // gives the title "Satz 12".
            std::size_t titelAnfang = zeile.find(w[1]) + w[1].size();
            aktuell = &datei.panels_[nr];
            aktuell->nummer = nr;
            aktuell->titel = ohneRand(zeile.substr(titelAnfang));
            continue;
        }
        if (!aktuell) {
            if (ohneRand(zeile).empty()) continue;
            return std::nullopt; // text before the first panel
        }
        if (zeile.rfind(".siehe", 0) == 0) {
            auto w = woerter(zeile);
            if (w[0] != ".siehe") return std::nullopt;
            for (std::size_t i = 1; i < w.size(); ++i) {
                int nr = zahl(w[i]);
                if (nr < 0 || nr > MaxNummer) return std::nullopt;
                // Numbers beyond the 64th are dropped, though still checked. Whether a named panel
                // exists is not tested, so Panel() may return null for it.
                if (aktuell->siehe.size() < 64) aktuell->siehe.push_back(nr);
            }
            continue;
        }
        // Empty lines are skipped only before a panel's first text; later ones separate
        // paragraphs.
        if (aktuell->text.empty() && ohneRand(zeile).empty()) continue;
        aktuell->text += zeile;
        aktuell->text += '\n';
    }
    if (kopf || datei.panels_.empty()) return std::nullopt;
    if (aktuell) schliesse(*aktuell);
    return datei;
}

const HilfePanel* HilfeDatei::Panel(int nummer) const {
    auto it = panels_.find(nummer);
    return it == panels_.end() ? nullptr : &it->second;
}

// The pointers refer to this object's panels and must not outlive it. Titles compare by bytes, so
// a capital umlaut sorts after "Z"; equal titles keep the order of their numbers.
std::vector<const HilfePanel*> HilfeDatei::Index() const {
    std::vector<const HilfePanel*> r;
    for (const auto& [nr, p] : panels_)
        if (nr != HilfeZurHilfe) r.push_back(&p);
    std::stable_sort(r.begin(), r.end(),
                     [](const HilfePanel* a, const HilfePanel* b) { return a->titel < b->titel; });
    return r;
}

} // namespace klav
