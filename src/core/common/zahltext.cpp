/*
 * Reads and writes numbers independently of the locale. GanzeZahl and Dezimalzahl trim with feld,
 * demand that the whole text is a number and leave wert unchanged on failure. DezimalWert and
 * BruchWert skip blanks and a sign with ohneVorzeichen, take the number at the start and yield 0
 * when there is none.
 */
#include "common/zahltext.h"

#include <charconv>
#include <cmath>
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

// The text without the white space of a file's field around it, and without a "+".
std::string_view feld(std::string_view t) {
    constexpr std::string_view Leer = " \t\r\n";
    const std::size_t a = t.find_first_not_of(Leer);
    if (a == std::string_view::npos) return {};
    t = t.substr(a, t.find_last_not_of(Leer) - a + 1);
    // from_chars accepts no "+", so it is removed here. In "+-5" it stays, so that two signs are
    // refused, and a lone "+" stays and fails too.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
    return t;
}

} // namespace

bool GanzeZahl(std::string_view text, int64_t& wert) {
    const std::string_view t = feld(text);
    int64_t w = 0;
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), w);
    if (t.empty() || fehler != std::errc() || ende != t.data() + t.size()) return false;
    wert = w;
    return true;
}

bool Dezimalzahl(std::string_view text, double& wert) {
    const std::string_view t = feld(text);
    double w = 0;
    const auto [ende, fehler] =
        std::from_chars(t.data(), t.data() + t.size(), w, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan"; isfinite turns them away.
    if (t.empty() || fehler != std::errc() || ende != t.data() + t.size() || !std::isfinite(w))
        return false;
    wert = w;
    return true;
}

int32_t DezimalWert(std::string_view text) {
    bool negativ = false;
    std::string_view t = ohneVorzeichen(text, negativ);
    int64_t wert = 0;
    // One more than the largest int32_t, so that "-2147483648" keeps its value while "2147483648"
    // becomes 2147483647. Clamping after each digit also keeps the 64-bit value from overflowing
    // on long input.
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
    // Text after the number is ignored: "12,5" gives 12, since only a point separates the
    // decimals.
    if (fehler != std::errc()) return 0.0;
    (void)ende;
    return negativ ? -wert : wert;
}

std::string EineStelle(double wert) {
    char puffer[64];
    auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 1);
    // A value whose digits do not fit into the buffer, such as 1e100, gives "0.0".
    if (fehler != std::errc()) return "0.0";
    return std::string(puffer, ende);
}

} // namespace klav
