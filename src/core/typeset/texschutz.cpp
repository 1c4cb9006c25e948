/*
 * Turns text into LaTeX input and works out which font encodings that input needs. One table
 * assigns each code point to a source of glyphs. The escaping pass and the collecting class both
 * read text through the same decoding step, so a character that the output puts under an encoding
 * is also one the collector records. The collector has to have seen the texts before its questions
 * mean anything. Its preamble line can be parsed back into encodings, and these decide which
 * characters are reported as replaced. The only shared state is the atomic switch for the marks.
 */
#include "typeset/texschutz.h"

#include "common/utf8.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>

namespace klav {

namespace {
// Relaxed order is enough for this flag: it publishes no other data, so a thread only needs to see
// either the old or the new value.
std::atomic<bool> marken{false};

// Both ends are inclusive. The table of these must stay sorted by von and free of overlaps,
// because the lookup is a binary search that examines a single candidate range.
struct Bereich {
    uint32_t von, bis;
    TexSchrift schrift;
};

// Above ASCII, what LaTeX sets without an error or a missing glyph with the fonts of the
// dependency list (cm-super, cbfonts): in the default encoding OT1, else in T1, LGR or
// T2A, in that order of preference. Anything else has no glyph.
const Bereich bereiche[] = {
    {0x00A0, 0x00AA, TexSchrift::Grund}, {0x00AB, 0x00AB, TexSchrift::T1},
    {0x00AC, 0x00BA, TexSchrift::Grund}, {0x00BB, 0x00BB, TexSchrift::T1},
    {0x00BC, 0x00CF, TexSchrift::Grund}, {0x00D0, 0x00D0, TexSchrift::T1},
    {0x00D1, 0x00DD, TexSchrift::Grund}, {0x00DE, 0x00DE, TexSchrift::T1},
    {0x00DF, 0x00EF, TexSchrift::Grund}, {0x00F0, 0x00F0, TexSchrift::T1},
    {0x00F1, 0x00FD, TexSchrift::Grund}, {0x00FE, 0x00FE, TexSchrift::T1},
    {0x00FF, 0x0103, TexSchrift::Grund}, {0x0104, 0x0105, TexSchrift::T1},
    {0x0106, 0x010F, TexSchrift::Grund}, {0x0110, 0x0111, TexSchrift::T1},
    {0x0112, 0x0117, TexSchrift::Grund}, {0x0118, 0x0119, TexSchrift::T1},
    {0x011A, 0x0125, TexSchrift::Grund}, {0x0128, 0x012D, TexSchrift::Grund},
    {0x012E, 0x012F, TexSchrift::T1},    {0x0130, 0x0137, TexSchrift::Grund},
    {0x0139, 0x013E, TexSchrift::Grund}, {0x0141, 0x0148, TexSchrift::Grund},
    {0x014A, 0x014B, TexSchrift::T1},    {0x014C, 0x0165, TexSchrift::Grund},
    {0x0168, 0x0171, TexSchrift::Grund}, {0x0172, 0x0173, TexSchrift::T1},
    {0x0174, 0x017E, TexSchrift::Grund}, {0x0192, 0x0192, TexSchrift::Grund},
    {0x01C4, 0x01D4, TexSchrift::Grund}, {0x01E2, 0x01E3, TexSchrift::Grund},
    {0x01E6, 0x01E9, TexSchrift::Grund}, {0x01EA, 0x01EB, TexSchrift::T1},
    {0x01F0, 0x01F0, TexSchrift::Grund}, {0x01F4, 0x01F5, TexSchrift::Grund},
    {0x0218, 0x021B, TexSchrift::Grund}, {0x0232, 0x0233, TexSchrift::Grund},
    {0x0237, 0x0237, TexSchrift::Grund}, {0x0259, 0x0259, TexSchrift::LGR},
    {0x02C6, 0x02C7, TexSchrift::Grund}, {0x02D8, 0x02D9, TexSchrift::Grund},
    {0x02DB, 0x02DB, TexSchrift::T1},    {0x02DC, 0x02DD, TexSchrift::Grund},
    {0x0374, 0x0375, TexSchrift::LGR},   {0x037A, 0x037A, TexSchrift::LGR},
    {0x037E, 0x037E, TexSchrift::LGR},   {0x0384, 0x038A, TexSchrift::LGR},
    {0x038C, 0x038C, TexSchrift::LGR},   {0x038E, 0x03A1, TexSchrift::LGR},
    {0x03A3, 0x03CE, TexSchrift::LGR},   {0x03D8, 0x03DD, TexSchrift::LGR},
    {0x03DF, 0x03E1, TexSchrift::LGR},   {0x0400, 0x045F, TexSchrift::T2A},
    {0x0490, 0x0493, TexSchrift::T2A},   {0x0496, 0x049D, TexSchrift::T2A},
    {0x04A0, 0x04A5, TexSchrift::T2A},   {0x04AA, 0x04AB, TexSchrift::T2A},
    {0x04AE, 0x04B3, TexSchrift::T2A},   {0x04B6, 0x04BB, TexSchrift::T2A},
    {0x04C0, 0x04C2, TexSchrift::T2A},   {0x04D0, 0x04DF, TexSchrift::T2A},
    {0x04E2, 0x04E9, TexSchrift::T2A},   {0x04EC, 0x04F5, TexSchrift::T2A},
    {0x04F8, 0x04F9, TexSchrift::T2A},   {0x1E02, 0x1E03, TexSchrift::Grund},
    {0x1E0D, 0x1E0D, TexSchrift::Grund}, {0x1E1E, 0x1E21, TexSchrift::Grund},
    {0x1E25, 0x1E25, TexSchrift::Grund}, {0x1E30, 0x1E31, TexSchrift::Grund},
    {0x1E37, 0x1E37, TexSchrift::Grund}, {0x1E43, 0x1E43, TexSchrift::Grund},
    {0x1E45, 0x1E45, TexSchrift::Grund}, {0x1E47, 0x1E47, TexSchrift::Grund},
    {0x1E5B, 0x1E5B, TexSchrift::Grund}, {0x1E63, 0x1E63, TexSchrift::Grund},
    {0x1E6D, 0x1E6D, TexSchrift::Grund}, {0x1E8E, 0x1E91, TexSchrift::Grund},
    {0x1E9E, 0x1E9E, TexSchrift::Grund}, {0x1EF2, 0x1EF3, TexSchrift::Grund},
    {0x1F00, 0x1F15, TexSchrift::LGR},   {0x1F18, 0x1F1D, TexSchrift::LGR},
    {0x1F20, 0x1F45, TexSchrift::LGR},   {0x1F48, 0x1F4D, TexSchrift::LGR},
    {0x1F50, 0x1F57, TexSchrift::LGR},   {0x1F59, 0x1F59, TexSchrift::LGR},
    {0x1F5B, 0x1F5B, TexSchrift::LGR},   {0x1F5D, 0x1F5D, TexSchrift::LGR},
    {0x1F5F, 0x1F7D, TexSchrift::LGR},   {0x1F80, 0x1FB4, TexSchrift::LGR},
    {0x1FB6, 0x1FC4, TexSchrift::LGR},   {0x1FC6, 0x1FD3, TexSchrift::LGR},
    {0x1FD6, 0x1FDB, TexSchrift::LGR},   {0x1FDD, 0x1FEF, TexSchrift::LGR},
    {0x1FF2, 0x1FF4, TexSchrift::LGR},   {0x1FF6, 0x1FFE, TexSchrift::LGR},
    {0x200C, 0x200C, TexSchrift::Grund}, {0x2010, 0x2016, TexSchrift::Grund},
    {0x2018, 0x2019, TexSchrift::Grund}, {0x201A, 0x201A, TexSchrift::T1},
    {0x201C, 0x201D, TexSchrift::Grund}, {0x201E, 0x201E, TexSchrift::T1},
    {0x2020, 0x2022, TexSchrift::Grund}, {0x2026, 0x2026, TexSchrift::Grund},
    {0x2030, 0x2031, TexSchrift::Grund}, {0x2039, 0x203A, TexSchrift::T1},
    {0x203B, 0x203B, TexSchrift::Grund}, {0x203D, 0x203D, TexSchrift::Grund},
    {0x2044, 0x2044, TexSchrift::Grund}, {0x204E, 0x204E, TexSchrift::Grund},
    {0x2052, 0x2052, TexSchrift::Grund}, {0x20A1, 0x20A1, TexSchrift::Grund},
    {0x20A4, 0x20A4, TexSchrift::Grund}, {0x20A6, 0x20A6, TexSchrift::Grund},
    {0x20A9, 0x20A9, TexSchrift::Grund}, {0x20AB, 0x20AC, TexSchrift::Grund},
    {0x20B1, 0x20B1, TexSchrift::Grund}, {0x2103, 0x2103, TexSchrift::Grund},
    {0x2116, 0x2117, TexSchrift::Grund}, {0x211E, 0x211E, TexSchrift::Grund},
    {0x2120, 0x2120, TexSchrift::Grund}, {0x2122, 0x2122, TexSchrift::Grund},
    {0x2126, 0x2127, TexSchrift::Grund}, {0x212E, 0x212E, TexSchrift::Grund},
    {0x2190, 0x2193, TexSchrift::Grund}, {0x25E6, 0x25E6, TexSchrift::Grund},
    {0x25EF, 0x25EF, TexSchrift::Grund}, {0x266A, 0x266A, TexSchrift::Grund},
    {0x266D, 0x266F, TexSchrift::Musik}, {0xFB00, 0xFB06, TexSchrift::Grund},
};

// The names are spelled as fontenc options, and the same spelling goes into the preamble line,
// into \kvschrift and into the search that reads the line back.
const char* Kodierung(TexSchrift s) {
    switch (s) {
    case TexSchrift::T1:
        return "T1";
    case TexSchrift::LGR:
        return "LGR";
    case TexSchrift::T2A:
        return "T2A";
    default:
        // Grund, Musik and Keine name no encoding to switch to. The callers here pass only T1, LGR
        // or T2A.
        return "";
    }
}

// This order fixes the order of the options in the preamble line and of the lists returned,
// whatever order the characters were met in. A new encoding needs an entry here, in Kodierung, in
// EigeneKodierung and in the switch of TexSchutz.
constexpr TexSchrift kodierungen[] = {TexSchrift::T1, TexSchrift::LGR, TexSchrift::T2A};

bool EigeneKodierung(TexSchrift s) {
    return s == TexSchrift::T1 || s == TexSchrift::LGR || s == TexSchrift::T2A;
}

// The character at i (its bytes in roh) and its source; a malformed byte is one character.
TexSchrift NaechstesZeichen(const std::string& text, std::size_t& i, std::string& roh) {
    uint32_t z = 0;
    std::size_t n = Utf8Zeichen(text, i, z);
    const bool gut = n > 0;
    // A length of 0 means malformed. Taking one byte anyway makes i advance, without which the
    // callers' loops would never end. z is not looked at in that case.
    if (!gut) n = 1;
    roh.assign(text, i, n);
    i += n;
    return gut ? SchriftFuer(z) : TexSchrift::Keine;
}

} // namespace

void SetzeTexSchutzMarken(bool an) {
    marken.store(an, std::memory_order_relaxed);
}

// Finds the first range that starts after the character and steps back one, to the last range
// starting at or before it. For U+0126 the search stops at 0x0128, the step back gives 0x011A to
// 0x0125, and as 0x0126 lies past that end the answer is Keine.
TexSchrift SchriftFuer(uint32_t zeichen) {
    if (zeichen < 0x80) return TexSchrift::Grund;
    const Bereich* b = std::upper_bound(std::begin(bereiche), std::end(bereiche), zeichen,
                                        [](uint32_t z, const Bereich& r) { return z < r.von; });
    // Characters from U+0080 to U+009F lie before the first range; stepping back from there would
    // leave the array.
    if (b == std::begin(bereiche)) return TexSchrift::Keine;
    --b;
    return zeichen <= b->bis ? b->schrift : TexSchrift::Keine;
}

// Walks the text once. Testing single bytes against 0x80 is enough to split it, since every byte
// of a multi-byte UTF-8 sequence is at or above that value. An empty text gives an empty result,
// or just the two marks when they are on.
std::string TexSchutz(const std::string& text) {
    std::string t;
    t.reserve(text.size() + 2);
    // Read once, so that a switch during the call cannot leave a text with only one of its two
    // marks.
    const bool markiert = marken.load(std::memory_order_relaxed);
    if (markiert) t += '\x01';
    // Grund here means that no group is open. Musik and Keine are never stored, so either of them
    // closes an open group.
    TexSchrift offen = TexSchrift::Grund; // the encoding of the open \kvschrift group
    const auto schliesse = [&] {
        if (offen != TexSchrift::Grund) t += '}';
        offen = TexSchrift::Grund;
    };
    std::string roh;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const TexSchrift s = NaechstesZeichen(text, i, roh);
            if (s != offen) schliesse();
            switch (s) {
            case TexSchrift::Grund:
                t += roh;
                break;
            case TexSchrift::T1:
            case TexSchrift::LGR:
            case TexSchrift::T2A:
                // Neighbours of one encoding share a group: "αβ" becomes \kvschrift{LGR}{αβ},
                // while "αб" becomes \kvschrift{LGR}{α}\kvschrift{T2A}{б}.
                if (offen != s) t += std::string("\\kvschrift{") + Kodierung(s) + "}{";
                offen = s;
                t += roh;
                break;
            case TexSchrift::Musik:
                // The table gives Musik only to U+266D to U+266F, so what is neither the flat nor
                // the sharp must be the natural. The braces keep TeX from swallowing a blank after
                // the command name.
                t += roh == "\u266D"   ? "{\\kvbe}"
                     : roh == "\u266F" ? "{\\kvkreuz}"
                                       : "{\\kvaufloesung}";
                break;
            case TexSchrift::Keine:
                t += "{\\kversatz}";
                break;
            }
            continue;
        }
        // ASCII always leaves the group, blanks included, so "α β" makes two groups. Inside LGR,
        // Latin letters would print as Greek ones.
        schliesse();
        ++i;
        switch (c) {
        case '&':
        case '#':
        case '%':
        case '$':
        case '{':
        case '}':
            t += '\\';
            t += c;
            break;
        // The roman text fonts have no glyph for these; the typewriter font has them
        // at their ASCII places, so they print (and copy out of the PDF) as typed.
        case '\\':
        case '~':
        case '^':
        case '_':
        case '<':
        case '>':
        case '|':
            // The closing brace ends both the font change and the number: "_1" becomes
            // {\ttfamily\char95}1, where without it TeX would read \char951.
            t += "{\\ttfamily\\char" + std::to_string(static_cast<unsigned char>(c)) + "}";
            break;
        default:
            t += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
            break;
        }
    }
    // A text may end inside a group. Its brace has to come before the end mark, or the marked
    // stretch would be unbalanced.
    schliesse();
    if (markiert) t += '\x02';
    return t;
}

// Adds to what earlier calls found, so one object can gather several texts. Characters are
// compared by their bytes, with a linear search through the distinct ones met so far.
void TexSchriftbedarf::Erfasse(const std::string& text) {
    std::string roh;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const TexSchrift s = NaechstesZeichen(text, i, roh);
        // Neither kind needs a fontenc encoding or prints as the substitute. Keine is kept,
        // because Ersetzte has to report it.
        if (s == TexSchrift::Grund || s == TexSchrift::Musik) continue;
        const auto gleich = [&](const std::pair<std::string, TexSchrift>& z) {
            return z.first == roh;
        };
        if (std::none_of(zeichen_.begin(), zeichen_.end(), gleich)) zeichen_.emplace_back(roh, s);
    }
}

// Grund and Musik always give false, as Erfasse never stores them; Keine asks whether some
// character has no glyph at all.
bool TexSchriftbedarf::Braucht(TexSchrift s) const {
    return std::any_of(zeichen_.begin(), zeichen_.end(),
                       [s](const std::pair<std::string, TexSchrift>& z) { return z.second == s; });
}

std::vector<TexSchrift> TexSchriftbedarf::Schriften() const {
    std::vector<TexSchrift> s;
    for (TexSchrift k : kodierungen)
        if (Braucht(k)) s.push_back(k);
    return s;
}

std::string TexSchriftbedarf::FontencZeile() const {
    std::string optionen;
    for (TexSchrift k : Schriften())
        optionen += std::string(Kodierung(k)) + ",";
    // The default encoding last, so that every other text is set as without the line.
    return optionen.empty() ? "" : "\\usepackage[" + optionen + "OT1]{fontenc}\n";
}

std::string TexSchriftbedarf::Ersetzte(const std::vector<TexSchrift>& geladen) const {
    std::string liste;
    for (const auto& [roh, s] : zeichen_) {
        // A character is left out only if its encoding is among those loaded. Keine is therefore
        // listed whatever geladen holds, and an empty geladen lists everything collected.
        if (EigeneKodierung(s) && std::find(geladen.begin(), geladen.end(), s) != geladen.end())
            continue;
        char name[32];
        uint32_t z = 0;
        if (!liste.empty()) liste += ", ";
        // Erfasse stored either one whole character or one malformed byte. For the latter the
        // decoder returns 0, which differs from the size 1, so the byte is shown in hexadecimal.
        if (Utf8Zeichen(roh, 0, z) == roh.size()) {
            std::snprintf(name, sizeof name, " (U+%04X)", static_cast<unsigned>(z));
            liste += "\u201E" + roh + "\u201C" + name;
        } else {
            std::snprintf(name, sizeof name, "Byte 0x%02X", static_cast<unsigned char>(roh[0]));
            liste += name;
        }
    }
    return liste;
}

// Gives the encodings in the order of kodierungen, not of the line, and leaves OT1 out, so a line
// that loads only OT1 gives an empty list.
std::vector<TexSchrift> FontencSchriften(const std::string& zeile) {
    std::vector<TexSchrift> s;
    const std::string anfang = "\\usepackage[", ende = "]{fontenc}";
    if (zeile.rfind(anfang, 0) != 0 || zeile.find(ende) == std::string::npos) return s;
    // Commas on both sides make the search match whole options only: in ",LGR,OT1," the string
    // ",T1," is not found, though "T1," would be. The length cannot go negative, as the opening
    // part contains no "]" and the end is thus found behind it.
    const std::string optionen =
        "," + zeile.substr(anfang.size(), zeile.find(ende) - anfang.size()) + ",";
    for (TexSchrift k : kodierungen)
        if (optionen.find(std::string(",") + Kodierung(k) + ",") != std::string::npos)
            s.push_back(k);
    return s;
}

} // namespace klav
