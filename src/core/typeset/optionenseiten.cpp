/*
 * Holds the rules behind the option pages for the TeX environment text, the program presets and
 * the printer name. The environment text is checked for fit before it is written, and problems are
 * reported through ui. A program entry is either user-defined, with its own fields free, or tied
 * to a preset, with only the port free.
 */
#include "typeset/optionenseiten.h"

#include "common/oberflaeche.h"
#include "common/sicheresschreiben.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"
#include "common/utf8.h"
#include "common/verzeichnisse.h"
#include "typeset/programme.h"
#include "typeset/programmsaetze.h"
#include "typeset/texkette.h"

namespace klav {

std::string UmgebungsDateiName(const VERZEICHNISSE& v) {
    return v.texFilesDir() + "/TEXENV.DAT";
}

// Only sets the path in m and returns the text; writing it is a separate step through
// SchreibeUmgebungsText.
std::string ErzeugeUmgebung(MUSICTEX& m, const VERZEICHNISSE& v) {
    m.setEnvFilePath(UmgebungsDateiName(v));
    return TexUmgebungsText(v);
}

bool UmgebungPasst(const std::string& text) {
    return UmgebungsEintraege(text).has_value();
}

// Only the too-long case is reported here; the caller must handle the other results itself.
UmgebungGelesen LeseUmgebungsText(Oberflaeche* ui, const std::string& pfad, std::string& text) {
    const UmgebungGelesen g = LeseUmgebungsBytes(pfad, text);
    if (g == UmgebungGelesen::ZuLang)
        Melde(ui, txt::UmgebungZuLang, Symbol::Warnung, Knoepfe::Abbruch);
    return g;
}

int SchreibeUmgebungsText(Oberflaeche* ui, const std::string& pfad, const std::string& text) {
    // Tested before the file is opened, so a text that does not fit leaves the old file alone.
    if (!UmgebungPasst(text)) {
        Melde(ui, txt::UmgebungZuLang, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    SichereDatei datei(EchteZieldatei(pfad));
    if (datei.Oeffne() && datei.Schreibe(text.data(), text.size()) &&
        datei.Abschliessen() == Abschluss::Ok)
        return 1;
    Melde(ui, txt::UmgebungSchreibFehler, Symbol::Fehler, Knoepfe::Ok, pfad);
    return 0;
}

uint16_t PresetVonAuswahl(int32_t programType, int auswahl) {
    // With three presets, 0 to 2 are kept, while -1 (no selection) and 3 give the user-defined
    // entry.
    if (auswahl < 0 || auswahl >= AnzahlSaetze(programType)) return PROG_PAR::Benutzerdefiniert;
    return static_cast<uint16_t>(auswahl);
}

bool ProgrammFelderFrei(const PROG_PAR& p) {
    return p.presetIndex() == PROG_PAR::Benutzerdefiniert;
}

bool AnschlussFrei(const PROG_PAR& p) {
    return !ProgrammFelderFrei(p);
}

// Only the preset index is taken from the standard entry; the port of a program that is not a
// printer stays as it was.
void StandardProgramm(PROG_PAR& p, int i, const VERZEICHNISSE& v) {
    const PROG_PAR bild = MUSICTEX::Standard(v.texFilesDir()).programm(i);
    p.setPresetIndex(bild.presetIndex());
    const bool drucker = i == MUSICTEX::Drucker1 || i == MUSICTEX::Drucker2;
    // The first printer on the first port, the second on the second.
    if (drucker) p.setPrinterPort(i == MUSICTEX::Drucker1 ? 0 : 1);
    SetzeTeXProgramme(p, v);
}

std::string DruckerName(const std::string& name) {
    // substr counts bytes, so the cut position comes from Utf8Grenze instead of the bare length
    // limit.
    return name.substr(0, Utf8Grenze(name, DruckerNameLaenge));
}

} // namespace klav
