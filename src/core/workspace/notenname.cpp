/*
 * Converts between a pitch and its German name, using the same tables in both directions. The
 * irregular names are tried first, then a letter with a regular ending. The octave lies in the
 * case of the first letter together with the number after the name.
 */
#include "workspace/notenname.h"

#include <cctype>

namespace klav {

namespace {

struct Sondername {
    const char* name;
    uint8_t step;
    int8_t accidental;
};

// First match wins, so "ases" is accepted but never produced.
constexpr Sondername Sondernamen[] = {
    {"asas", 5, -2}, {"ases", 5, -2}, {"eses", 2, -2}, {"bes", 6, -2},
    {"as", 5, -1},   {"es", 2, -1},   {"b", 6, -1},
};

constexpr char Buchstaben[] = "cdefgah";
const char* const Endungen[] = {"eses", "es", "", "is", "isis"};

bool istZiffer(char c) {
    return c >= '0' && c <= '9';
}
bool istGross(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::string NotenName(uint8_t step, int8_t accidental, uint8_t octave) {
    if (step == 7) return "p";
    std::string name;
    for (const Sondername& s : Sondernamen)
        if (s.step == step && s.accidental == accidental) {
            name = s.name;
            break;
        }
    if (name.empty()) {
        name = std::string(1, step < 7 ? Buchstaben[step] : '?');
        if (accidental >= -2 && accidental <= 2) name += Endungen[accidental + 2];
    }
    // Octave 5 is a capital and 6 a small letter, both without a number. Below and above, the
    // number counts away from them: octave 4 gives "C1", octave 7 gives "c1".
    if (octave <= 5) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (octave <= 4)
        name += std::to_string(5 - octave);
    else if (octave >= 7)
        name += std::to_string(octave - 6);
    return name;
}

int NotenNote(uint8_t& step, int8_t& accidental, uint8_t& octave, const std::string& text) {
    std::string puffer;
    std::size_t i = 0;
    for (; i < text.size() && !istZiffer(text[i]); ++i)
        puffer += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    long n = 0;
    // Stopping once n exceeds 99 keeps it at three digits, so a long number cannot overflow.
    // Whatever follows is ignored.
    for (; i < text.size() && istZiffer(text[i]) && n <= 99; ++i)
        n = n * 10 + (text[i] - '0');

    // Numbers beyond the range are clamped: "C7" gives octave 0 and "c12" gives 15.
    if (!text.empty() && istGross(text[0]))
        octave = static_cast<uint8_t>(n > 4 ? 0 : 5 - n);
    else
        octave = static_cast<uint8_t>(n > 8 ? 15 : n + 6);

    // Has to precede the letter search, which knows no "b" and would refuse "es" and "as", since
    // "s" is no ending.
    for (const Sondername& s : Sondernamen)
        if (puffer == s.name) {
            step = s.step;
            accidental = s.accidental;
            return 1;
        }

    // From here on a failure leaves step and accidental at 0, but octave has already been
    // overwritten.
    step = 0;
    accidental = 0;
    if (puffer.empty()) return 0;
    // Any text beginning with p is a rest, whatever follows.
    if (puffer[0] == 'p') {
        step = 7;
        octave = 0;
        return 1;
    }
    for (uint8_t k = 0; k < 7; ++k) {
        if (puffer[0] != Buchstaben[k]) continue;
        const std::string rest = puffer.substr(1);
        for (int a = 0; a < 5; ++a)
            if (rest == Endungen[a]) {
                step = k;
                // The index in Endungen is the accidental plus 2, so "is" at index 3 gives +1.
                accidental = static_cast<int8_t>(a - 2);
                return 1;
            }
        return 0;
    }
    return 0;
}

} // namespace klav
