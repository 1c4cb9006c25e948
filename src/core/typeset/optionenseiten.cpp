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

#include <cstdio>
#include <memory>

namespace klav {

std::string UmgebungsDateiName(const VERZEICHNISSE& v) {
    return v.texFilesDir() + "/TEXENV.DAT";
}

std::string ErzeugeUmgebung(MUSICTEX& m, const VERZEICHNISSE& v) {
    m.setEnvFilePath(UmgebungsDateiName(v));
    return TexUmgebungsText(v);
}

bool UmgebungPasst(const std::string& text) {
    return UmgebungsEintraege(text).has_value();
}

UmgebungGelesen LeseUmgebungsText(Oberflaeche* ui, const std::string& pfad, std::string& text) {
    text.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(pfad.c_str(), "rb"), &std::fclose);
    if (!f) return UmgebungGelesen::Fehlt;
    std::string inhalt;
    char puffer[4096];
    std::size_t n;
    // Far beyond what fits is not read further: it is refused either way.
    while ((n = std::fread(puffer, 1, sizeof puffer, f.get())) > 0 &&
           inhalt.size() <= 16 * UmgebungsBlockGroesse)
        inhalt.append(puffer, n);
    if (std::ferror(f.get())) return UmgebungGelesen::Fehlt;
    if (inhalt.size() > 16 * UmgebungsBlockGroesse || !UmgebungPasst(inhalt)) {
        Melde(ui, txt::UmgebungZuLang, Symbol::Warnung, Knoepfe::Abbruch);
        return UmgebungGelesen::ZuLang;
    }
    text = std::move(inhalt);
    return UmgebungGelesen::Ja;
}

int SchreibeUmgebungsText(Oberflaeche* ui, const std::string& pfad, const std::string& text) {
    if (!UmgebungPasst(text)) {
        Melde(ui, txt::UmgebungZuLang, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    SichereDatei datei(EchteZieldatei(pfad));
    if (!datei.Oeffne() || !datei.Schreibe(text.data(), text.size())) return 0;
    return datei.Abschliessen() == Abschluss::Ok ? 1 : 0;
}

uint16_t PresetVonAuswahl(int32_t programType, int auswahl) {
    if (auswahl < 0 || auswahl >= AnzahlSaetze(programType)) return PROG_PAR::Benutzerdefiniert;
    return static_cast<uint16_t>(auswahl);
}

bool ProgrammFelderFrei(const PROG_PAR& p) {
    return p.presetIndex() == PROG_PAR::Benutzerdefiniert;
}

bool AnschlussFrei(const PROG_PAR& p) {
    return !ProgrammFelderFrei(p);
}

void StandardProgramm(PROG_PAR& p, int i, const VERZEICHNISSE& v) {
    const PROG_PAR bild = MUSICTEX::Standard(v.texFilesDir()).programm(i);
    p.setPresetIndex(bild.presetIndex());
    const bool drucker = i == MUSICTEX::Drucker1 || i == MUSICTEX::Drucker2;
    // The first printer on the first port, the second on the second.
    if (drucker) p.setPrinterPort(i == MUSICTEX::Drucker1 ? 0 : 1);
    SetzeTeXProgramme(p, v);
}

std::string DruckerName(const std::string& name) {
    return name.substr(0, Utf8Grenze(name, DruckerNameLaenge));
}

} // namespace klav
