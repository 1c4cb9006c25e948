/*
 * Turns typed text into an int32_t or a double and a double back into text, independent of the
 * locale. Both readers let ohneVorzeichen take off blanks and the sign first, then read the bare
 * number and apply the sign at the end.
 */
#include "common/zahltext.h"

#include <charconv>
#include <limits>

namespace klav {

namespace {

// The text after leading blanks and one sign; negativ tells the sign.
std::string_view ohneVorzeichen(std::string_view t, bool& negativ) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    negativ = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    return t;
}

} // namespace

int32_t DezimalWert(std::string_view text) {
    bool negativ = false;
    std::string_view t = ohneVorzeichen(text, negativ);
    int64_t wert = 0;
    // 2147483648, the magnitude of the smallest int32_t. Capping at each digit keeps wert from
    // overflowing; "-2147483648" fits exactly, while the positive side ends one lower.
    const int64_t grenze = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        wert = wert * 10 + (c - '0');
        if (wert > grenze) wert = grenze;
    }
    if (negativ) return static_cast<int32_t>(-wert);
    return static_cast<int32_t>(wert >= grenze ? grenze - 1 : wert);
}

double BruchWert(std::string_view text) {
    bool negativ = false;
    std::string_view t = ohneVorzeichen(text, negativ);
    double wert = 0.0;
    auto [ende, fehler] =
        std::from_chars(t.data(), t.data() + t.size(), wert, std::chars_format::fixed);
    // Covers a number out of range for double as well as text without one.
    if (fehler != std::errc()) return 0.0;
    (void)ende;
    return negativ ? -wert : wert;
}

std::string EineStelle(double wert) {
    char puffer[64];
    auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 1);
    // Reached when the digits do not fit into puffer, as with 1e100.
    if (fehler != std::errc()) return "0.0";
    return std::string(puffer, ende);
}

} // namespace klav
