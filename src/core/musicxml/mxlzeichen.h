// The MusicXML names of the score's codes, one table per kind, read both ways by
// the export and the import.
#pragma once

#include <string>

namespace klav {

// The printed value of a duration ("quarter" for 4 and for the triplet 6), null
// for a duration with none.
const char* NotenTyp(unsigned duration);
// The plain duration of a value name (4 for "quarter"), 0 for none the score holds.
unsigned DauerAusTyp(const std::string& typ);
inline bool IstTriolenDauer(unsigned duration) {
    return duration != 0 && duration % 3 == 0;
}

struct Schluesselzeichen {
    const char* zeichen; // "G", "C", "F"
    int linie;
};
Schluesselzeichen SchluesselZeichen(unsigned clefType);
// The clef type of sign and line, -1 when the score has no such clef.
int SchluesselAusZeichen(const std::string& zeichen, int linie);

// "major", "minor", ... for keyMode 0..7; null beyond.
const char* ModusName(unsigned keyMode);
int ModusAusName(const std::string& name);

// "pp", "f", ... for the dynamic codes of a mark; null for none and the hairpins.
const char* DynamikName(unsigned code);
int DynamikAusName(const std::string& name);
constexpr unsigned CodeDecrescendo = 4, CodeCrescendo = 6;

// "whole" ... "64th" for a tempo unit of 1..64, null otherwise; and back (0: none).
const char* TempoEinheit(unsigned unit);
unsigned TempoEinheitAusName(const std::string& name);

// Where an ornament code goes in MusicXML.
enum class Zeichenort { Keiner, Verzierung, Artikulation, Technik, Fermate, Arpeggio, Pedal };
struct Verzierung {
    unsigned code;
    Zeichenort ort;
    const char* element;
    int nummer;   // wavy-line and arpeggiate number, 0 for none
    bool lang;    // long="yes"
    bool triller; // a trill mark before the wavy line
};
// The entry of code; ort Keiner for a code without one.
Verzierung VerzierungVon(unsigned code);
// The code of a MusicXML mark, 0 for none.
unsigned VerzierungsCode(Zeichenort ort, const std::string& element, int nummer, bool lang,
                         bool triller);

} // namespace klav
