/*
 * Translates between the score's numeric codes and MusicXML names by linear search in constant
 * tables, so one table serves both directions. Export passes a code and gets a name or an entry,
 * import passes the name and gets the code. Where 0 is itself a code, a failed search gives -1;
 * where no entry uses 0, it gives 0. Nothing here changes after start, so the functions may be
 * called in any order.
 */
#include "musicxml/mxlzeichen.h"

#include <cstring>

namespace klav {

namespace {

struct Wert {
    unsigned code;
    const char* name;
};

// The code is the fraction of a whole note, so 4 is a quarter. No code here is divisible by three,
// which is what lets NotenTyp tell triplets apart.
const Wert Typen[] = {{1, "whole"}, {2, "half"},  {4, "quarter"}, {8, "eighth"},
                      {16, "16th"}, {32, "32nd"}, {64, "64th"}};

const char* const Modi[] = {"major",    "minor",  "ionian",     "dorian",
                            "phrygian", "lydian", "mixolydian", "aeolian"};

// Codes 4 and 6 are left out because they are the hairpins, which have no dynamic name; looking
// them up gives null.
const Wert Dynamiken[] = {{0, "ppp"}, {1, "pp"}, {2, "p"},  {3, "mp"},
                          {7, "mf"},  {8, "f"},  {9, "ff"}, {10, "fff"}};

// The position in this table is the clef type itself, so reordering the rows would change the
// meaning of every stored type.
const Schluesselzeichen Schluessel[] = {{"G", 2}, {"C", 1}, {"C", 2}, {"C", 3},
                                        {"C", 4}, {"F", 3}, {"F", 4}};

// Each combination of place, element, number, long and trill occurs once. VerzierungsCode returns
// the first match, so a second row with the same five values could never be found by it.
const Verzierung Verzierungen[] = {
    {1, Zeichenort::Verzierung, "trill-mark", 0, false, false},
    {2, Zeichenort::Verzierung, "mordent", 0, false, false},
    {3, Zeichenort::Verzierung, "inverted-mordent", 0, false, false},
    {4, Zeichenort::Verzierung, "inverted-mordent", 0, true, false},
    {5, Zeichenort::Verzierung, "turn", 0, false, false},
    {6, Zeichenort::Verzierung, "inverted-turn", 0, false, false},
    {7, Zeichenort::Artikulation, "staccato", 0, false, false},
    {8, Zeichenort::Artikulation, "accent", 0, false, false},
    {9, Zeichenort::Artikulation, "tenuto", 0, false, false},
    {10, Zeichenort::Artikulation, "staccatissimo", 0, false, false},
    {11, Zeichenort::Fermate, "fermata", 0, false, false},
    {12, Zeichenort::Pedal, "stop", 0, false, false},
    {13, Zeichenort::Pedal, "start", 0, false, false},
    {14, Zeichenort::Verzierung, "wavy-line", 1, false, true},
    {15, Zeichenort::Verzierung, "wavy-line", 2, false, true},
    {16, Zeichenort::Verzierung, "wavy-line", 3, false, true},
    {17, Zeichenort::Verzierung, "wavy-line", 1, false, false},
    {18, Zeichenort::Verzierung, "wavy-line", 2, false, false},
    {19, Zeichenort::Verzierung, "wavy-line", 3, false, false},
    {20, Zeichenort::Verzierung, "wavy-line", 4, false, false},
    {25, Zeichenort::Arpeggio, "arpeggiate", 1, false, false},
    {26, Zeichenort::Arpeggio, "arpeggiate", 2, false, false},
    {27, Zeichenort::Arpeggio, "arpeggiate", 3, false, false},
    {28, Zeichenort::Arpeggio, "arpeggiate", 4, false, false},
    {29, Zeichenort::Arpeggio, "arpeggiate", 5, false, false},
    {30, Zeichenort::Arpeggio, "arpeggiate", 6, false, false},
    {31, Zeichenort::Verzierung, "mordent", 0, true, false},
    {32, Zeichenort::Artikulation, "detached-legato", 0, false, false},
    {33, Zeichenort::Technik, "harmonic", 0, false, false},
    {34, Zeichenort::Technik, "up-bow", 0, false, false},
    {35, Zeichenort::Technik, "down-bow", 0, false, false},
};

template <std::size_t N> const char* nameVon(const Wert (&tafel)[N], unsigned code) {
    for (const Wert& w : tafel)
        if (w.code == code) return w.name;
    return nullptr;
}

// -1 stands for an unknown name because 0 is a real code in Dynamiken.
template <std::size_t N> int codeVon(const Wert (&tafel)[N], const std::string& name) {
    for (const Wert& w : tafel)
        if (name == w.name) return static_cast<int>(w.code);
    return -1;
}

} // namespace

const char* NotenTyp(unsigned duration) {
    // A triplet duration is looked up as the plain value it is written with: 6 becomes 6 * 2 / 3 =
    // 4, a quarter. A 9 becomes 6, which is not in the table, and gives null.
    return nameVon(Typen, IstTriolenDauer(duration) ? duration * 2 / 3 : duration);
}

unsigned DauerAusTyp(const std::string& typ) {
    // The -1 of a failed search must be caught before the cast, which would turn it into a huge
    // duration.
    const int d = codeVon(Typen, typ);
    return d < 0 ? 0 : static_cast<unsigned>(d);
}

Schluesselzeichen SchluesselZeichen(unsigned clefType) {
    return clefType < 7 ? Schluessel[clefType] : Schluessel[0];
}

int SchluesselAusZeichen(const std::string& zeichen, int linie) {
    for (int t = 0; t < 7; ++t)
        if (zeichen == Schluessel[t].zeichen && linie == Schluessel[t].linie) return t;
    return -1;
}

const char* ModusName(unsigned keyMode) {
    return keyMode < 8 ? Modi[keyMode] : nullptr;
}

int ModusAusName(const std::string& name) {
    for (int m = 0; m < 8; ++m)
        if (name == Modi[m]) return m;
    return -1;
}

const char* DynamikName(unsigned code) {
    return nameVon(Dynamiken, code);
}

// 0 is a valid result here ("ppp"), so a caller has to test for a negative value.
int DynamikAusName(const std::string& name) {
    return codeVon(Dynamiken, name);
}

const char* TempoEinheit(unsigned unit) {
    // No triplet reduction here: 6 gives null, whereas NotenTyp(6) gives "quarter".
    return nameVon(Typen, unit);
}

unsigned TempoEinheitAusName(const std::string& name) {
    return DauerAusTyp(name);
}

Verzierung VerzierungVon(unsigned code) {
    for (const Verzierung& v : Verzierungen)
        if (v.code == code) return v;
    // The unknown code is kept in the result, but element is null, so ort must be checked before
    // element is used.
    return {code, Zeichenort::Keiner, nullptr, 0, false, false};
}

unsigned VerzierungsCode(Zeichenort ort, const std::string& element, int nummer, bool lang,
                         bool triller) {
    // All five values must agree: "wavy-line" number 2 is 15 with a trill mark and 18 without.
    for (const Verzierung& v : Verzierungen)
        if (v.ort == ort && element == v.element && v.nummer == nummer && v.lang == lang &&
            v.triller == triller)
            return v.code;
    return 0;
}

} // namespace klav
