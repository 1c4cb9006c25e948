// The settings store: KLAV.INI in the profile directory, whose location is kept
// under "INI DATEI 2.02" in the system profile. Every access without an opened
// profile opens and closes the file around itself.
#pragma once

#include "common/profildatei.h"

#include <memory>
#include <string>

namespace klav {

class Oberflaeche;
class VERZEICHNISSE;
class LAYOUT;
class SYSTEME;
class MUSICTEX;
class KANAL_EINST;
class DYNAMIK;
class GRAPHIKEDIT;
class PLAYINI;
class MIDIIMPORT;
class PAUSEABSPIELEN;
class SICHERN;
class RECALL;
class PROG_PAR;
class NOTENABSTAND;
class FENSTERPOS;

using IniDatei = ProfilDatei;

constexpr const char* IniApp = "KLAVARO";
constexpr const char* IniDateiName = "KLAV.INI";
constexpr const char* IniOrtSchluessel = "INI DATEI 2.02";

namespace ini {
constexpr const char* Verzeichnisse = "VERZEICHNISSE 2.0";
constexpr const char* Layout = "LAYOUT 2.5";
constexpr const char* Systeme = "SYSTEME 2.0";
constexpr const char* MusicTeX = "MUSICTEX 2.5";
constexpr const char* Kanaele = "KANAL EINSTELLUNGEN 2.0";
constexpr const char* Dynamik = "DYNAMIK 2.0";
constexpr const char* GraphikEdit = "GRAPHIKEDIT EINSTELLUNGEN 2.6";
constexpr const char* PlayIni = "MMPM PLAY 2.5 DEVICE %d";
constexpr const char* MidiImport = "MIDI IMPORT 2.02";
constexpr const char* Pausen = "PAUSEN 2.5";
constexpr const char* PauseAbspielen = "PAUSE ABSPIELEN 2.5";
constexpr const char* Sichern = "SICHERN 2.02";
constexpr const char* Container = "MINI CONTAINER 2.0";
constexpr const char* Recall = "RECALL 2.5";
constexpr const char* RTMidi = "RTMIDI 2.5";
constexpr const char* NotenAbstand = "NOTENABSTAND 2.5";

constexpr const char* PosHauptfenster = "POSITION HAUPTFENSTER 2.0";
constexpr const char* PosNotebook = "POSITION NOTEBOOK 2.0";
constexpr const char* PosTextEdit = "POSITION TEXTEDIT NOTEBOOK 2.0";
constexpr const char* PosGraphikEdit = "POSITION GRAPHIKEDIT FENSTER 2.0";
constexpr const char* PosToolbar = "POSITION TOOLBAR 2.0";
constexpr const char* PosMmpmPlay = "POSITION MMPM PLAY 2.1";
constexpr const char* PosMidiImport = "POSITION MIDI IMPORT NOTEBOOK 2.02";
constexpr const char* PosLiedtext = "POSITION LIEDTEXTEDIT NOTEBOOK 2.0";
} // namespace ini

// "%s DEVICE %d" keys of the player.
std::string PlayIniSchluessel(int geraet);
std::string PlayerPositionSchluessel(int geraet);

// The system profile: $XDG_CONFIG_HOME/klavaro/system.ini.
std::string SystemProfilPfad();
// The stored profile directory, or "" when none is recorded (or it cannot be read).
std::string HoleIniOrt();

// Asks for the profile directory until an existing one is given (message 4401
// otherwise), stores it under "INI DATEI 2.02" and copies it to out. 0 when the
// user gave none or it could not be stored.
int IniPfadDlg(Oberflaeche* ui, std::string* out);

// Opens KLAV.INI (asking for the directory first when none is recorded); message
// 4400 and null when it cannot be opened.
std::unique_ptr<IniDatei> OeffneIni(Oberflaeche* ui);
void SchliesseIni(std::unique_ptr<IniDatei> profil);

// Reads up to *size bytes of key into buffer (a missing key leaves it unchanged);
// *size becomes the number of bytes read. 1 whenever the profile was available.
int HoleIni(Oberflaeche* ui, const std::string& key, void* buffer, unsigned long* size,
            IniDatei* profil);
// Writes size bytes under key (0 deletes it); 1 when written.
int SchreibeIni(Oberflaeche* ui, const std::string& key, const void* buffer, unsigned long size,
                IniDatei* profil);

// Record readers: default image first, then the stored record over it; the
// caller's record changes only when the result is 1 (KANAL_EINST is built in the
// caller's buffer first).
int HoleIniVerzeichnisse(Oberflaeche* ui, VERZEICHNISSE& r, IniDatei* p = nullptr);
int SchreibeIniVerzeichnisse(Oberflaeche* ui, const VERZEICHNISSE& r, IniDatei* p = nullptr);
int HoleIniLayout(Oberflaeche* ui, LAYOUT& r, IniDatei* p = nullptr);
int SchreibeIniLayout(Oberflaeche* ui, const LAYOUT& r, IniDatei* p = nullptr);
int HoleIniSysteme(Oberflaeche* ui, SYSTEME& r, IniDatei* p = nullptr);
int SchreibeIniSysteme(Oberflaeche* ui, const SYSTEME& r, IniDatei* p = nullptr);
int HoleIniMusicTeX(Oberflaeche* ui, MUSICTEX& r, IniDatei* p = nullptr);
int SchreibeIniMusicTeX(Oberflaeche* ui, const MUSICTEX& r, IniDatei* p = nullptr);
int HoleIniKanaele(Oberflaeche* ui, KANAL_EINST& r, IniDatei* p = nullptr);
int SchreibeIniKanaele(Oberflaeche* ui, const KANAL_EINST& r, IniDatei* p = nullptr);
int HoleIniDynamik(Oberflaeche* ui, DYNAMIK& r, IniDatei* p = nullptr);
int SchreibeIniDynamik(Oberflaeche* ui, const DYNAMIK& r, IniDatei* p = nullptr);
int HoleIniGraphikEdit(Oberflaeche* ui, GRAPHIKEDIT& r, IniDatei* p = nullptr);
int SchreibeIniGraphikEdit(Oberflaeche* ui, const GRAPHIKEDIT& r, IniDatei* p = nullptr);
int HoleIniPlayINI(Oberflaeche* ui, PLAYINI& r, int geraet, IniDatei* p = nullptr);
int SchreibeIniPlayINI(Oberflaeche* ui, const PLAYINI& r, int geraet, IniDatei* p = nullptr);
int HoleIniMIDIImport(Oberflaeche* ui, MIDIIMPORT& r, IniDatei* p = nullptr);
int SchreibeIniMIDIImport(Oberflaeche* ui, const MIDIIMPORT& r, IniDatei* p = nullptr);
int HoleIniPausen(Oberflaeche* ui, MIDIIMPORT& r, IniDatei* p = nullptr);
int SchreibeIniPausen(Oberflaeche* ui, const MIDIIMPORT& r, IniDatei* p = nullptr);
int HoleIniPauseAbspielen(Oberflaeche* ui, PAUSEABSPIELEN& r, IniDatei* p = nullptr);
int SchreibeIniPauseAbspielen(Oberflaeche* ui, const PAUSEABSPIELEN& r, IniDatei* p = nullptr);
int HoleIniSichern(Oberflaeche* ui, SICHERN& r, IniDatei* p = nullptr);
int SchreibeIniSichern(Oberflaeche* ui, const SICHERN& r, IniDatei* p = nullptr);
// No default image: the caller initialises the value (to 0) first.
int HoleIniContainer(Oberflaeche* ui, uint32_t& kleineIcons, IniDatei* p = nullptr);
int SchreibeIniContainer(Oberflaeche* ui, uint32_t kleineIcons, IniDatei* p = nullptr);
int HoleIniRecall(Oberflaeche* ui, RECALL& r, IniDatei* p = nullptr);
int SchreibeIniRecall(Oberflaeche* ui, const RECALL& r, IniDatei* p = nullptr);
int HoleIniRTMidi(Oberflaeche* ui, PROG_PAR& r, IniDatei* p = nullptr);
int SchreibeIniRTMidi(Oberflaeche* ui, const PROG_PAR& r, IniDatei* p = nullptr);
int HoleIniNotenAbstand(Oberflaeche* ui, NOTENABSTAND& r, IniDatei* p = nullptr);
int SchreibeIniNotenAbstand(Oberflaeche* ui, const NOTENABSTAND& r, IniDatei* p = nullptr);

// Window positions (the 36-byte record); 0 when the key is absent or the profile
// cannot be opened. The window part applies the record.
int HoleIniPosition(Oberflaeche* ui, const std::string& key, FENSTERPOS& pos);
int SchreibeIniPosition(Oberflaeche* ui, const std::string& key, const FENSTERPOS& pos);
// Deletes every window position key through one opened profile.
int LoescheIniPositionen(Oberflaeche* ui);

} // namespace klav
