/*
 * Turns the numeric codes of score entries into display texts and, for dynamics and slurs, typed
 * text back into codes. Short marks come from tables here; most names are looked up by adding the
 * code to the id of the first text in its group, while ornaments go through a list of ids. A code
 * out of range gives an empty text, except for ornaments, where it gives a question mark. Bar
 * lines can also be drawn as a row of repeated characters.
 */
#include "editors/notation.h"

#include "common/texte.h"

#include <cctype>

namespace klav {

namespace {

// The place in the table is the code, and 5 stands for no dynamic. DynamikAnzahl has to match the
// number of texts.
const char* const dynamikWoerter[] = {"ppp",  "pp", "p", "mp", "Dec", "",
                                      "Cres", "mf", "f", "ff", "fff"};
constexpr unsigned DynamikAnzahl = 11;

// Place i belongs to ornament code i + 1, since code 0 means none; a changed order would give
// existing codes other names.
const int verzierungIds[] = {
    txt::VerzierungTriller,         txt::VerzierungMordent,        txt::VerzierungPince,
    txt::VerzierungLongPince,       txt::VerzierungTurn,           txt::VerzierungBackturn,
    txt::VerzierungPizzicato,       txt::VerzierungSforzando,      txt::VerzierungPortato,
    txt::VerzierungStrongPizzicato, txt::VerzierungFermate,        txt::VerzierungDep,
    txt::VerzierungPedal,           txt::VerzierungTrillerTr1,     txt::VerzierungTrillerTr2,
    txt::VerzierungTrillerTr3,      txt::VerzierungTrillerWelle1,  txt::VerzierungTrillerWelle2,
    txt::VerzierungTrillerWelle3,   txt::VerzierungTrillerWelle4,  txt::VerzierungPinceL,
    txt::VerzierungPinceSw,         txt::VerzierungPinceNe,        txt::VerzierungPinceNw,
    txt::VerzierungArpeggio1,       txt::VerzierungArpeggio2,      txt::VerzierungArpeggio3,
    txt::VerzierungArpeggio4,       txt::VerzierungArpeggio5,      txt::VerzierungArpeggio6,
    txt::VerzierungLongMordent,     txt::VerzierungTenutoStaccato, txt::VerzierungFlagolett,
    txt::VerzierungAufstrich,       txt::VerzierungAbstrich};
constexpr unsigned VerzierungAnzahl = sizeof(verzierungIds) / sizeof(verzierungIds[0]);

std::string klein(const std::string& s) {
    // The cast in the loop is needed because tolower is undefined for negative values other than
    // EOF, and a char above 127 can be negative.
    std::string k = s;
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

std::string ausTabelle(int erste, unsigned anzahl, unsigned wert) {
    // Works only while the ids of a group are consecutive from erste, in the order of the codes.
    return wert < anzahl ? Text(erste + static_cast<int>(wert)) : "";
}

// A drawing of count characters: start, then the group repeated.
std::string zeichnung(const std::string& start, const char* const* gruppe, int gruppenLaenge,
                      int anzahl) {
    std::string text = start;
    // The length is counted in table entries and not in bytes, as a line-drawing character can
    // take several bytes. A start of one blank and a count of 39 leave 38 entries: four rounds of
    // a group of 8 and its first 6.
    int zeichen = static_cast<int>(start.size()); // the start texts are ASCII
    for (int i = 0; zeichen < anzahl; ++i, ++zeichen)
        text += gruppe[i % gruppenLaenge];
    return text;
}

} // namespace

std::string DynamikText(unsigned wert) {
    return wert < DynamikAnzahl ? dynamikWoerter[wert] : "";
}

unsigned DynamikWert(const std::string& text) {
    // Both sides are lowered, so "PP" gives 1 and "cres" gives 6. Empty or unknown text gives 5.
    std::string k = klein(text);
    for (unsigned i = 0; i < DynamikAnzahl; ++i)
        if (i != 5 && k == klein(dynamikWoerter[i])) return i;
    return 5;
}

std::string BogenText(unsigned wert) {
    if (wert == 0) return "a";
    if (wert == 2) return "e";
    return "";
}

// Only the first character counts: "ende" gives 2. Empty or other text gives 1, which BogenText
// shows as an empty text.
unsigned BogenWert(const std::string& text) {
    if (text.empty()) return 1;
    if (text[0] == 'a' || text[0] == 'A') return 0;
    if (text[0] == 'e' || text[0] == 'E') return 2;
    return 1;
}

std::string VerzierungName(unsigned wert) {
    if (wert == 0) return "";
    // Codes 1 to 35 lead to places 0 to 34 of the list, so 36 is the first unknown one.
    if (wert > VerzierungAnzahl) return "?";
    return Text(verzierungIds[wert - 1]);
}

std::string SchluesselName(unsigned clefType) {
    // Codes 0 to 6 have a name and 7 gives an empty text; the other lookups through ausTabelle
    // follow the same rule with their own counts.
    return ausTabelle(txt::Violinschluessel, 7, clefType);
}

std::string TaktstrichName(unsigned barType) {
    return ausTabelle(txt::TaktstrichGestrichelt, 10, barType);
}

std::string ModusName(unsigned keyMode) {
    return ausTabelle(txt::ModusDur, 8, keyMode);
}

std::string TonartText(int keyAccidentals) {
    // -3 gives "3b", 0 gives "0#" and 8 gives an empty text.
    if (keyAccidentals < -7 || keyAccidentals > 7) return "";
    if (keyAccidentals < 0) return std::to_string(-keyAccidentals) + "b";
    return std::to_string(keyAccidentals) + "#";
}

std::string EintragTypName(int entryType) {
    return entryType < 0
               ? ""
               : ausTabelle(txt::EintragNote, EintragTypAnzahl, static_cast<unsigned>(entryType));
}

std::string LiedAnkerName(unsigned lyricAnchor) {
    // The lyrics distribution tests the same codes: 0 resets its tone counter, 1 its beat counter,
    // and 2 marks automatic entries.
    return ausTabelle(txt::AufNoteFixiert, 3, lyricAnchor);
}

std::string LiedPlatzName(unsigned lyricPlace) {
    return ausTabelle(txt::LageUnten, 3, lyricPlace);
}

std::string LiedAusrichtungName(unsigned lyricAlign) {
    return ausTabelle(txt::AusrichtungLinks, 3, lyricAlign);
}

std::string TaktstrichText(unsigned barType) {
    // The group lengths are passed to zeichnung as plain numbers and have to equal the array
    // sizes; a larger one would read past the end, a smaller one would leave out the last texts.
    static const char* const strich[] = {"-"};
    static const char* const linie[] = {"\u2500"};
    static const char* const doppelt[] = {"\u2550"};
    static const char* const schluss[] = {"\u2502", "\u258C", " ", " ", " ", " ", " ", " "};
    static const char* const anfang[] = {"\u2590", "\u2502", ":", " ", " ", " ", " ", " "};
    static const char* const ende[] = {":", "\u2502", "\u258C", " ", " ", " ", " ", " "};
    static const char* const endeAnfang[] = {":", "\u258C", "\u2590", ":", " ", " ", " ", " "};
    static const char* const erste[] = {"\u250C", "\u2500", "1", " ", " ", " ", " ", " "};
    static const char* const zweite[] = {"\u250C", "\u2500", "2", " ", " ", " ", " ", " "};
    static const char* const punkte[] = {" ", "\u00B7"};
    switch (barType) {
    case 0:
        return zeichnung("", strich, 1, 39);
    case 1:
        return zeichnung("", linie, 1, 39);
    case 2:
        return zeichnung("", doppelt, 1, 39);
    case 3:
        return zeichnung(" ", schluss, 8, 39);
    case 4:
        return zeichnung("  ", anfang, 8, 39);
    case 5:
        return zeichnung("", ende, 8, 39);
    case 6:
        return zeichnung("", endeAnfang, 8, 39);
    case 7:
        return zeichnung(" ", erste, 8, 39);
    case 8:
        return zeichnung(" ", zweite, 8, 39);
    case 9:
        // Blank and dot alternate over 62 characters, 31 of each, where the other types fill 39.
        return zeichnung("", punkte, 2, 62);
    default:
        return "";
    }
}

} // namespace klav
