/*
 * Converts between strings and fixed-size byte fields padded with NUL: reading accepts a field
 * without any NUL, while writing leaves at least one unless the capacity is 0.
 */
#include "common/bytes.h"

#include "common/utf8.h"

namespace klav {

std::string leseText(const uint8_t* p, std::size_t kapazitaet) {
    std::size_t n = 0;
    while (n < kapazitaet && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

void schreibeText(uint8_t* p, std::size_t kapazitaet, const std::string& text) {
    if (kapazitaet == 0) return;
    std::size_t n = Utf8Grenze(text, kapazitaet - 1);
    std::memcpy(p, text.data(), n);
    std::memset(p + n, 0, kapazitaet - n);
}

} // namespace klav
