/*
 * Converts stored layout values to dialog options or text and back. Unknown values fall to a
 * default option, so a trip through the dialog can change what was stored.
 */
#include "typeset/layoutwerte.h"

#include "common/zahltext.h"

namespace klav {

int SeitenstilVon(const std::string& pageStyle) {
    if (pageStyle == "empty") return StilKeine;
    if (pageStyle == "plain") return StilFusszeile;
    // A style such as "myheadings" therefore comes back from SeitenstilText as "headings".
    return StilKopfzeile;
}

const char* SeitenstilText(int option) {
    if (option == StilKeine) return "empty";
    if (option == StilFusszeile) return "plain";
    return "headings";
}

// The second decimal is lost: 1234 is shown as 12.3 mm, and reading that text back does not
// restore 1234.
std::string NotenabstandText(int32_t hundertstel) {
    return EineStelle(hundertstel / 100.0);
}

int32_t NotenabstandWert(const std::string& text) {
    const double wert = BruchWert(text) * 100.0;
    // Limited before the cast, because converting a double outside the int32_t range is undefined.
    if (wert >= 2147483647.0) return 2147483647;
    if (wert <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(wert);
}

int GroesseVon(uint8_t musicSize) {
    switch (musicSize) {
    case 16:
        return Groesse16;
    case 24:
        return Groesse24;
    case 28:
        return Groesse28;
    default:
        return Groesse20;
    }
}

uint8_t MusicSizeVon(int option) {
    switch (option) {
    case Groesse16:
        return 16;
    case Groesse24:
        return 24;
    case Groesse28:
        return 28;
    default:
        return 20;
    }
}

int KleinsteSystemgroesse(int option) {
    return option == Groesse16 ? 75 : 60;
}

} // namespace klav
