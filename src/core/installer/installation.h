// The installation: the job filled from dialog 30000, the worker that unpacks the
// archives under progress dialog 30020, the first settings and the order of the steps.
#pragma once

#include "common/bearbeit.h"
#include "common/verzeichnisse.h"
#include "installer/entpacken.h"

#include <cstdint>
#include <functional>
#include <string>

namespace klav {

// Control ids of dialog 30000 and its progress dialog 30020.
namespace installdlg {
constexpr int Dialog = 30000;
constexpr int Quelle = 30002;
constexpr int Ziel = 30004;
constexpr int TexZiel = 30006;
constexpr int Programm = 30007;
constexpr int Konfigurieren = 30008;
constexpr int Objekte = 30009;
constexpr int TexInstallieren = 30010;
constexpr int TexVorhanden = 30011;
constexpr int AnderesTex = 30012;
constexpr int TexDoku = 30013;
constexpr int MusixTex = 30014;
constexpr int Installieren = 1;
constexpr int Fortschritt = 30020;
constexpr int Meldungen = 30021;
} // namespace installdlg

// The archives of a distribution.
namespace archiv {
constexpr const char* Programm = "klav26.zip";
constexpr const char* TexDoku = "kv_tdoc.zip";
constexpr const char* Tex = "kv_tex.zip";
constexpr const char* Metafont = "kv_mf.zip";
constexpr const char* MusixTex = "kv_musix.zip";
} // namespace archiv

// The installer's own program file, copied beside the installed editor.
constexpr const char* InstallProgrammName = "install";

struct INSTALLJOB {
    int32_t installProgram = 1;
    uint16_t texChoice = installdlg::TexVorhanden;
    int32_t installTexDocs = 0;
    int32_t installMusixTeX = 0;
    std::string sourceDir;
    std::string editorTarget; // the installed tree: bin/ and share/klavaro
    std::string texTarget;
};

// What dialog 30000 shows when it opens.
struct InstallVorgabe {
    std::string quelle;
    std::string ziel;
    std::string texZiel;
};

// The source is the installer's directory; the targets come from the directories of
// an earlier installation (its KLAV.INI, found through the system profile) over the
// defaults; without one the editor goes to the default profile directory.
InstallVorgabe HoleInstallVorgabe(const std::string& installerVerzeichnis);
// The directory of a program file.
std::string VerzeichnisVon(const std::string& datei);

// One trailing "/" removed (a source "/" becomes "", so the archive path is "/name").
std::string OhneSchraegstrich(const std::string& feld);
std::string ArchivPfad(const std::string& quelle, const char* name);
// Whether the source holds a TeX system of its own ("TeX Live installieren" allowed).
bool TexArchivDa(const std::string& quelle);
// Whether 30013 and 30014 may be chosen with this TeX choice.
inline bool TexZusaetzeMoeglich(uint16_t texChoice) {
    return texChoice != installdlg::AnderesTex;
}

// The program data of an installed tree and the tree of a program data directory.
std::string ProgrammDatenIn(const std::string& baum);
std::string BaumVonProgrammDaten(const std::string& programDir);

// The unpacker as the worker calls it; tests put another in its place.
using Entpacker = std::function<int(const std::string& archiv, const std::string& ziel,
                                    const EntpackMeldung& meldung)>;

// The installation worker: unpacks what the job names, in order, with a cancel seen
// before each archive; a failing archive fails the worker.
bool InstallationsWorker(Bearbeiten& lauf, const INSTALLJOB& job, const Entpacker& entpacke);

// The directories of an installation: the program data in the tree, the documents,
// exchange, temporary and TeX files beside it, the TeX system, no library path.
VERZEICHNISSE InstallVerzeichnisse(const INSTALLJOB& job);

// The settings of a new installation: the directories, the profile location, the TeX
// tool chain. 1 when all were written.
int SchreibeInstallEinstellungen(Oberflaeche* ui, const INSTALLJOB& job);

struct InstallAuswahl {
    INSTALLJOB job;
    bool konfigurieren = true;
    bool objekte = true;
};

// What the desktop entries are made with (LegeDesktopEintraegeAn in the program,
// a recorder in tests).
using ObjektAnleger = std::function<void(const INSTALLJOB& job)>;
// The desktop entries of the job's installed tree for the user.
void LegeInstallObjekteAn(const INSTALLJOB& job);

// "~Installieren" after the fields were trimmed: the worker under its progress dialog
// when anything is to be unpacked, then the settings, the desktop entries and the
// success message. False when the run was cancelled and the dialog stays open.
bool Installiere(Oberflaeche* ui, const InstallAuswahl& auswahl, const Entpacker& entpacke,
                 const ObjektAnleger& objekte);

} // namespace klav
