// UTF-8 handling of stored texts: cutting at character boundaries and showing
// texts of older files (code page 850) as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace klav {

struct Utf8Wert {
    uint32_t wert;      // the character; the byte itself when laenge is 0
    std::size_t laenge; // bytes of the sequence, 0 when it is not well-formed
};
// The character that starts at byte i (i < text.size()).
Utf8Wert Utf8Zeichen(const std::string& text, std::size_t i);

bool IstUtf8(const std::string& text);
// The character at byte i into zeichen; its length in bytes, 0 when the bytes there are
// no well-formed UTF-8 (or i is at the end).
std::size_t Utf8Zeichen(const std::string& text, std::size_t i, uint32_t& zeichen);
// Length of the longest prefix of at most maxBytes bytes that does not split a character.
std::size_t Utf8Grenze(const std::string& text, std::size_t maxBytes);
// A text that is not valid UTF-8 is taken as code page 850 and converted.
std::string AlsUtf8(const std::string& text);

} // namespace klav
