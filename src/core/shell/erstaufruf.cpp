#include "shell/erstaufruf.h"

#include "common/inifile.h"

namespace klav {

Erstaufruf PruefeErstaufruf(Oberflaeche* ui) {
    auto profil = OeffneIni(ui);
    if (!profil) return Erstaufruf::KeinProfil;
    bool fehlt = !profil->Lies(IniApp, ini::MusicTeX) || !profil->Lies(IniApp, ini::RTMidi);
    return fehlt ? Erstaufruf::Ja : Erstaufruf::Nein;
}

} // namespace klav
