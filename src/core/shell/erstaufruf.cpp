/*
 * Tells a first start by looking for two records in the profile; either one missing is enough for
 * Ja.
 */
#include "shell/erstaufruf.h"

#include "common/inifile.h"
#include "typeset/programme.h"

namespace klav {

Erstaufruf PruefeErstaufruf(Oberflaeche* ui) {
    auto profil = OeffneIni(ui);
    if (!profil) return Erstaufruf::KeinProfil;
    bool fehlt = !profil->Lies(IniApp, MUSICTEX::Schluessel) ||
                 !profil->Lies(IniApp, PROG_PAR::RTMidiSchluessel);
    return fehlt ? Erstaufruf::Ja : Erstaufruf::Nein;
}

} // namespace klav
