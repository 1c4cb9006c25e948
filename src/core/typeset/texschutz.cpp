#include "typeset/texschutz.h"

#include <atomic>

namespace klav {

namespace {
std::atomic<bool> marken{false};
} // namespace

void SetzeTexSchutzMarken(bool an) {
    marken.store(an, std::memory_order_relaxed);
}

std::string TexSchutz(const std::string& text) {
    std::string t;
    t.reserve(text.size() + 2);
    const bool markiert = marken.load(std::memory_order_relaxed);
    if (markiert) t += '\x01';
    for (char c : text) {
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
            t += "{\\ttfamily\\char" + std::to_string(static_cast<unsigned char>(c)) + "}";
            break;
        default:
            t += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
            break;
        }
    }
    if (markiert) t += '\x02';
    return t;
}

} // namespace klav
