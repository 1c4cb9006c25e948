/*
 * Replaces what XML 1.0 cannot hold in a text with U+FFFD and remembers it for a message. Text
 * does both, Dazu merges the finds of another collector, and Namen lists them, so it belongs after
 * the texts and merges it should cover.
 */
#include "musicxml/xmltext.h"

#include "common/utf8.h"

#include <cstdio>

namespace klav {

namespace {

constexpr char Ersatz[] = "\xEF\xBF\xBD"; // U+FFFD
// Enough to recognise the text; the rest are counted as "...".
constexpr std::size_t GenannteHoechstens = 12;

} // namespace

// Control characters other than tab, LF and CR fail, as do surrogates, U+FFFE and U+FFFF.
bool IstXmlZeichen(uint32_t z) {
    return z == 0x9 || z == 0xA || z == 0xD || (z >= 0x20 && z <= 0xD7FF) ||
           (z >= 0xE000 && z <= 0xFFFD) || (z >= 0x10000 && z <= 0x10FFFF);
}

bool IstXmlText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Wert z = Utf8Zeichen(text, i);
        if (z.laenge == 0 || !IstXmlZeichen(z.wert)) return false;
        i += z.laenge;
    }
    return true;
}

std::string XmlTexte::Text(const std::string& text) {
    if (IstXmlText(text)) return text;
    std::string aus;
    aus.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Wert z = Utf8Zeichen(text, i);
        // Length 0 marks a byte that decodes to no character; stepping on by one byte keeps the
        // loop from standing still.
        if (z.laenge == 0) {
            bytes_.insert(static_cast<uint8_t>(z.wert));
            aus += Ersatz;
            ++i;
            continue;
        }
        if (IstXmlZeichen(z.wert)) {
            aus.append(text, i, z.laenge);
        } else {
            zeichen_.insert(z.wert);
            aus += Ersatz;
        }
        i += z.laenge;
    }
    return aus;
}

std::string XmlTexte::Namen() const {
    std::string namen;
    std::size_t genannt = 0;
    auto nenne = [&](const char* format, unsigned wert) {
        // The 13th find adds the dots once; later ones only raise the count. Characters come
        // first, so many of them can crowd out the bytes.
        if (genannt++ == GenannteHoechstens) namen += ", ...";
        if (genannt > GenannteHoechstens) return;
        char t[16];
        std::snprintf(t, sizeof t, format, wert);
        if (!namen.empty()) namen += ", ";
        namen += t;
    };
    for (uint32_t z : zeichen_)
        nenne("U+%04X", z);
    for (uint8_t b : bytes_)
        nenne("Byte 0x%02X", b);
    return namen;
}

void XmlTexte::Dazu(const XmlTexte& andere) {
    zeichen_.insert(andere.zeichen_.begin(), andere.zeichen_.end());
    bytes_.insert(andere.bytes_.begin(), andere.bytes_.end());
}

} // namespace klav
