#include "typeset/texschutz.h"

namespace klav {

std::string TexSchutz(const std::string& text) {
    std::string t;
    t.reserve(text.size());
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
            t += static_cast<unsigned char>(c) < 32 ? ' ' : c;
            break;
        }
    }
    return t;
}

} // namespace klav
