// The settings store: KLAV.INI in the profile directory, whose location is kept
// under "INI DATEI 2.02" in the system profile. Every access without an opened
// profile opens and closes the file around itself.
#pragma once

#include "common/profildatei.h"

#include <memory>
#include <string>

namespace klav {

class Oberflaeche;
class FENSTERPOS;

using IniDatei = ProfilDatei;

constexpr const char* IniApp = "KLAVARO";
constexpr const char* IniDateiName = "KLAV.INI";
constexpr const char* IniOrtSchluessel = "INI DATEI 2.02";

namespace ini {
constexpr const char* Container = "MINI CONTAINER 2.0";

constexpr const char* PosHauptfenster = "POSITION HAUPTFENSTER 2.0";
constexpr const char* PosNotebook = "POSITION NOTEBOOK 2.0";
constexpr const char* PosTextEdit = "POSITION TEXTEDIT NOTEBOOK 2.0";
constexpr const char* PosGraphikEdit = "POSITION GRAPHIKEDIT FENSTER 2.0";
constexpr const char* PosToolbar = "POSITION TOOLBAR 2.0";
constexpr const char* PosMmpmPlay = "POSITION MMPM PLAY 2.1";
constexpr const char* PosMidiImport = "POSITION MIDI IMPORT NOTEBOOK 2.02";
constexpr const char* PosLiedtext = "POSITION LIEDTEXTEDIT NOTEBOOK 2.0";
constexpr const char* PosNotenbild = "POSITION NOTENBILD FENSTER 2.6";
} // namespace ini

// "POSITION MMPM PLAY 2.1 DEVICE %d": the player window of a device.
std::string PlayerPositionSchluessel(int geraet);

// The system profile: $XDG_CONFIG_HOME/klavaro/system.ini.
std::string SystemProfilPfad();
// The stored profile directory, or "" when none is recorded (or it cannot be read).
std::string HoleIniOrt();

// Records the profile directory under "INI DATEI 2.02" (260 bytes); message 4400 and 0
// when the system profile cannot be written.
int SchreibeIniOrt(Oberflaeche* ui, const std::string& pfad);

// Asks for the profile directory until an existing one is given (message 4401
// otherwise), stores it under "INI DATEI 2.02" and copies it to out. 0 when the
// user gave none or it could not be stored.
int IniPfadDlg(Oberflaeche* ui, std::string* out);

// Opens KLAV.INI (asking for the directory first when none is recorded); message
// 4400 and null when it cannot be opened. A damaged file is named in a question: on
// yes it is kept as KLAV.INI.defekt (or the first free KLAV.INI.defekt.N) and a new
// profile begins, on no the result is null.
std::unique_ptr<IniDatei> OeffneIni(Oberflaeche* ui);
void SchliesseIni(std::unique_ptr<IniDatei> profil);

// Reads up to *size bytes of key into buffer (a missing key leaves it unchanged);
// *size becomes the number of bytes read. 1 whenever the profile was available.
int HoleIni(Oberflaeche* ui, const std::string& key, void* buffer, unsigned long* size,
            IniDatei* profil);
// Writes size bytes under key (0 deletes it); 1 when written.
int SchreibeIni(Oberflaeche* ui, const std::string& key, const void* buffer, unsigned long size,
                IniDatei* profil);

// Any settings record R, which names its key (R::Schluessel), size (R::Groesse) and
// default image (R::Standard()): the default image first, then the stored record
// over it; the caller's record changes only when the result is 1. Without an opened
// profile each access opens and closes the file around itself.
template <class R>
int HoleIniRecord(Oberflaeche* ui, const std::string& key, R& r, R bild, IniDatei* p = nullptr) {
    unsigned long groesse = R::Groesse;
    if (!HoleIni(ui, key, bild.daten(), &groesse, p)) return 0;
    r = bild;
    return 1;
}
template <class R> int HoleIniRecord(Oberflaeche* ui, R& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, R::Schluessel, r, R::Standard(), p);
}
template <class R>
int SchreibeIniRecord(Oberflaeche* ui, const std::string& key, const R& r, IniDatei* p = nullptr) {
    return SchreibeIni(ui, key, r.daten(), R::Groesse, p);
}
template <class R> int SchreibeIniRecord(Oberflaeche* ui, const R& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, R::Schluessel, r, p);
}

// The small-icons flag of the workspace list; no default image: the caller
// initialises the value (to 0) first.
int HoleIniContainer(Oberflaeche* ui, uint32_t& kleineIcons, IniDatei* p = nullptr);
int SchreibeIniContainer(Oberflaeche* ui, uint32_t kleineIcons, IniDatei* p = nullptr);

// Window positions (the 36-byte record); 0 when the key is absent or the profile
// cannot be opened. The window part applies the record.
int HoleIniPosition(Oberflaeche* ui, const std::string& key, FENSTERPOS& pos);
int SchreibeIniPosition(Oberflaeche* ui, const std::string& key, const FENSTERPOS& pos);
// Deletes every window position key through one opened profile.
int LoescheIniPositionen(Oberflaeche* ui);

} // namespace klav
