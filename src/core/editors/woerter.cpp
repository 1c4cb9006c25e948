/*
 * Splits lyrics text into words at white space, with a brace group kept inside one word.
 * ZaehleWoerter and NaechstesWort both step with ueberWort, so WortListe can draw exactly the
 * counted number of words through its cursor. GedruckteSilbe works on one finished word and takes
 * the grouping off again.
 */
#include "editors/woerter.h"

namespace klav {

namespace {

bool istLeer(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// Scans one word from p (not white space); beginn is where the counting test treats a
// brace as unescaped whatever precedes it. Returns the character after the word.
const char* ueberWort(const char* p, const char* beginn) {
    int tiefe = 0;
    while (*p) {
        bool frei = p == beginn || p[-1] != '\\';
        if (*p == '{' && frei) ++tiefe;
        // A closing brace outside a group is an ordinary character; a group left open runs to the
        // end of the text as one word.
        if (tiefe > 0 && *p == '}' && frei) --tiefe;
        ++p;
        // Tested after the step, so at least one character is taken: "{a b} c" gives "{a b}" and
        // "c".
        if (*p == 0 || (tiefe == 0 && istLeer(*p))) break;
    }
    return p;
}

} // namespace

int ZaehleWoerter(const char* text) {
    if (!text) return 0;
    const char* p = text;
    int anzahl = 0;
    while (istLeer(*p))
        ++p;
    while (*p) {
        ++anzahl;
        p = ueberWort(p, text);
        while (istLeer(*p))
            ++p;
    }
    return anzahl;
}

std::optional<std::string> NaechstesWort(const char** cursor) {
    if (!cursor || !*cursor) return std::nullopt;
    const char* p = *cursor;
    while (istLeer(*p))
        ++p;
    const char* start = p;
    if (*p) p = ueberWort(p, start);
    *cursor = p;
    return std::string(start, p);
}

std::string GedruckteSilbe(const std::string& wort) {
    std::string t;
    int tiefe = 0;
    for (std::size_t i = 0; i < wort.size(); ++i) {
        const char c = wort[i];
        const bool frei = i == 0 || wort[i - 1] != '\\';
        if (c == '{' && frei) {
            ++tiefe;
            continue;
        }
        if (c == '}' && frei && tiefe > 0) {
            --tiefe;
            continue;
        }
        // Only the backslash goes; its brace then fails frei and is kept, so "\{a" prints "{a".
        if (c == '\\' && i + 1 < wort.size() && (wort[i + 1] == '{' || wort[i + 1] == '}'))
            continue;
        t += c;
    }
    return t;
}

std::vector<std::string> WortListe(const std::optional<std::string>& noteText) {
    std::vector<std::string> liste{" "};
    if (!noteText) return liste;
    int n = ZaehleWoerter(noteText->c_str());
    const char* cursor = noteText->c_str();
    for (int i = 0; i < n; ++i)
        liste.push_back(*NaechstesWort(&cursor));
    return liste;
}

} // namespace klav
