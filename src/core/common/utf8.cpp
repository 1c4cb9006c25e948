/*
 * Decodes UTF-8 one sequence at a time and turns texts that fail the check into UTF-8 from code
 * page 850. Everything rests on the decoder Utf8Zeichen: IstUtf8 walks a text with it, and AlsUtf8
 * asks IstUtf8 before it converts. A length of 0 marks bytes that are not well-formed, so a loop
 * that advances by the length has to stop there.
 */
#include "common/utf8.h"

#include <cstdint>

namespace klav {

namespace {

// Code page 850, bytes 0x80..0xFF.
const char16_t cp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Writes at most three bytes, which is enough because the largest value in cp850 is 0x25A0; a
// character above 0xFFFF would need a fourth. Example: 0x00FC becomes 0xC3 0xBC.
void haengeAn(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

Utf8Wert Utf8Zeichen(const std::string& s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    std::size_t n;
    uint32_t wert;
    if (c < 0x80) return {c, 1};
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        wert = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        wert = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        wert = c & 0x07;
    } else {
        return {c, 0};
    }
    // A sequence cut off by the end of the text counts as malformed. The test must stay before the
    // loop, which reads up to byte i + n - 1.
    if (i + n > s.size()) return {c, 0};
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {c, 0};
        wert = (wert << 6) | (b(i + k) & 0x3F);
    }
    // The smallest value each length may encode, indexed by n. It rejects overlong forms: 0xC0
    // 0x80 decodes to 0, which is below 0x80. Surrogates and values above 0x10FFFF are refused as
    // well.
    static const uint32_t kleinster[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (wert < kleinster[n] || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return {c, 0};
    return {wert, n};
}

bool IstUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = Utf8Zeichen(text, i).laenge;
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t Utf8Zeichen(const std::string& text, std::size_t i, uint32_t& zeichen) {
    if (i >= text.size()) return 0;
    const Utf8Wert w = Utf8Zeichen(text, i);
    zeichen = w.wert;
    return w.laenge;
}

// Example: the bytes 61 C3 A4 62 with maxBytes 2. Byte 2 is a continuation byte, so i steps back
// to 1 and the two-byte character is left out whole.
std::size_t Utf8Grenze(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    std::size_t i = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (i > 0 && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

// The choice is made for the whole text: one malformed sequence makes every byte count as code
// page 850, including those that would form valid UTF-8.
std::string AlsUtf8(const std::string& text) {
    if (IstUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        uint8_t c = static_cast<uint8_t>(ch);
        haengeAn(out, c < 0x80 ? c : cp850[c - 0x80]);
    }
    return out;
}

} // namespace klav
