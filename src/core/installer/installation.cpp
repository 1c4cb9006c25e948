/*
 * Turns an INSTALLJOB into an installed tree. HoleInstallVorgabe supplies the starting paths,
 * taken from an earlier profile where one can be read. Installiere drives the run:
 * InstallationsWorker unpacks the chosen archives under a progress dialog, and the settings and
 * desktop entries follow only after that has succeeded. The worker sends its archives through
 * entpackeArchiv, which prompts until the file can be opened. InstallVerzeichnisse fixes the
 * layout of the tree, so the profile and the desktop entries agree on the same directories.
 */
#include "installer/installation.h"

#include "common/inifile.h"
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "installer/desktop.h"
#include "typeset/programme.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

namespace {

constexpr const char* DatenUnterordner = "/share/klavaro";

bool lesbar(const std::string& pfad) {
    int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Copies the installer beside the installed programs; a failure is of no consequence
// (the program archive brings it too), and a file is never copied onto itself.
void kopiereInstaller(const INSTALLJOB& job) {
    std::string quelle = ArchivPfad(job.sourceDir, InstallProgrammName);
    std::string ordner = job.editorTarget + "/bin";
    std::string ziel = ordner + "/" + InstallProgrammName;
    struct stat a {
    }, b{};
    if (::stat(quelle.c_str(), &a) != 0 || !S_ISREG(a.st_mode)) return;
    // Same device and inode means both paths name one file, as when the installer is started from
    // the installed bin directory.
    if (::stat(ziel.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return;
    std::ifstream ein(quelle, std::ios::binary);
    std::string inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    // A source that could not be opened leaves here, before the directory or the target is
    // touched.
    if (!ein.good() && !ein.eof()) return;
    if (!ErzeugeVerzeichnis(ordner)) return;
    SichereDatei aus(ziel);
    if (!aus.Oeffne()) return;
    // The mask keeps the read, write and execute bits, so the copy stays executable, and drops
    // setuid, setgid and sticky.
    aus.SetzeRechte(a.st_mode & 0777);
    aus.Schreibe(inhalt.data(), inhalt.size());
    aus.Abschliessen();
}

// One archive: the prompt until it can be read, the unpacker, its result told.
bool entpackeArchiv(Bearbeiten& lauf, const INSTALLJOB& job, int diskette, const char* name,
                    const std::string& ziel, const Entpacker& entpacke,
                    const EntpackMeldung& msgfn) {
    std::string pfad = ArchivPfad(job.sourceDir, name);
    // Ok tries the same path again, so the user can change the medium as often as needed; any
    // other answer gives up and fails the worker.
    while (!lesbar(pfad)) {
        Antwort a = lauf.MeldeText(nullptr, txt::ArchivEinlegen,
                                   TextMitZahl(txt::ArchivEinlegen, diskette, pfad),
                                   Symbol::Warnung, Knoepfe::OkAbbruch);
        if (a != Antwort::Ok) return false;
    }
    int rc = entpacke(pfad, ziel, msgfn);
    // Warnung counts as success: the archive was unpacked and only entries of other kinds were
    // skipped.
    if (rc == entpackrc::Ok || rc == entpackrc::Warnung) return true;
    if (rc == entpackrc::Voll)
        lauf.Melde(nullptr, txt::ZielVoll, Symbol::Warnung, Knoepfe::Ok);
    else
        lauf.MeldeText(nullptr, txt::AuspackFehler, TextMitZahl(txt::AuspackFehler, rc),
                       Symbol::Warnung, Knoepfe::Ok);
    return false;
}

} // namespace

std::string VerzeichnisVon(const std::string& datei) {
    // "/opt/install" gives "/opt", "/install" gives "/" rather than an empty string, and a bare
    // "install" gives ".".
    auto schnitt = datei.rfind('/');
    if (schnitt == std::string::npos) return ".";
    return schnitt == 0 ? "/" : datei.substr(0, schnitt);
}

std::string OhneSchraegstrich(const std::string& feld) {
    // Only one slash goes: "/media//" becomes "/media/".
    if (!feld.empty() && feld.back() == '/') return feld.substr(0, feld.size() - 1);
    return feld;
}

std::string ArchivPfad(const std::string& quelle, const char* name) {
    return quelle + "/" + name;
}

bool TexArchivDa(const std::string& quelle) {
    return lesbar(ArchivPfad(OhneSchraegstrich(quelle), archiv::Tex));
}

std::string ProgrammDatenIn(const std::string& baum) {
    return baum + DatenUnterordner;
}

std::string BaumVonProgrammDaten(const std::string& programDir) {
    std::string rest = DatenUnterordner;
    // The size must be strictly greater, so a bare "/share/klavaro" is returned unchanged instead
    // of as an empty tree. "/opt/k/share/klavaro" gives "/opt/k", the reverse of ProgrammDatenIn;
    // a path without that ending also comes back as it is.
    if (programDir.size() > rest.size() &&
        programDir.compare(programDir.size() - rest.size(), rest.size(), rest) == 0)
        return programDir.substr(0, programDir.size() - rest.size());
    return programDir;
}

InstallVorgabe HoleInstallVorgabe(const std::string& installerVerzeichnis) {
    // Starts from the defaults, so without a usable profile entry texZiel still has the standard
    // TeX directory.
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    bool frueher = false;
    std::string ort = HoleIniOrt();
    std::string datei = ort + "/" + IniDateiName;
    struct stat st {};
    // The earlier installation's profile is read as it is, never created.
    if (!ort.empty() && ::stat(datei.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (auto profil = ProfilDatei::Oeffne(datei)) {
            if (auto bild = profil->Lies(IniApp, VERZEICHNISSE::Schluessel)) {
                v.uebernimm(bild->data(), bild->size());
                // Set only once the directories were really read; a profile without that entry
                // counts as no earlier installation.
                frueher = true;
            }
        }
    }
    InstallVorgabe vorgabe;
    vorgabe.quelle = installerVerzeichnis;
    // The profile stores the program data directory, while the dialog wants the tree above it.
    vorgabe.ziel = frueher ? BaumVonProgrammDaten(v.programDir()) : StandardProfilVerzeichnis();
    vorgabe.texZiel = v.texSystemDir();
    return vorgabe;
}

bool InstallationsWorker(Bearbeiten& lauf, const INSTALLJOB& job, const Entpacker& entpacke) {
    // The unpacker's messages go to the dialog the run was started with.
    BearbeitenDialog* dialog = lauf.dialogWindow;
    EntpackMeldung msgfn = [dialog](const std::string& text) {
        if (dialog) dialog->Meldungstext(text);
    };
    // The lambda does not hide the namespace of the same name: before "::" only namespaces, types
    // and templates of types are looked up, so archiv::Programm still names the constant.
    auto archiv = [&](int diskette, const char* name, const std::string& ziel) {
        return entpackeArchiv(lauf, job, diskette, name, ziel, entpacke, msgfn);
    };
    // A cancel skips the block but does not make the result false; false stands for a declined
    // prompt or a failed archive.
    if (job.installProgram && !lauf.abgebrochen()) {
        ErzeugeVerzeichnis(job.editorTarget);
        kopiereInstaller(job);
        if (!archiv(1, archiv::Programm, job.editorTarget)) return false;
    }
    // With another TeX system the documentation and MusixTeX archives are passed over even if
    // their flags are set, the same rule as TexZusaetzeMoeglich.
    if (job.texChoice == installdlg::AnderesTex) return true;
    if (job.installTexDocs && !lauf.abgebrochen() && !archiv(1, archiv::TexDoku, job.texTarget))
        return false;
    if (job.texChoice == installdlg::TexInstallieren && !lauf.abgebrochen()) {
        // The first number is the disk named in the prompt. If the TeX archive fails, the Metafont
        // archive is not asked for.
        if (!archiv(2, archiv::Tex, job.texTarget) || !archiv(3, archiv::Metafont, job.texTarget))
            return false;
    }
    if (job.installMusixTeX && !lauf.abgebrochen() && !archiv(3, archiv::MusixTex, job.texTarget))
        return false;
    return true;
}

VERZEICHNISSE InstallVerzeichnisse(const INSTALLJOB& job) {
    const std::string& p = job.editorTarget;
    VERZEICHNISSE v;
    // HoleInstallVorgabe strips this suffix again on a later run, so both must keep using
    // DatenUnterordner.
    v.setPfad(VERZEICHNISSE::Programm, ProgrammDatenIn(p));
    v.setPfad(VERZEICHNISSE::Dokumente, p + "/KVD2");
    v.setPfad(VERZEICHNISSE::Austausch, p + "/IMPEXP");
    v.setPfad(VERZEICHNISSE::Temp, p + "/TEMP");
    v.setPfad(VERZEICHNISSE::TexDateien, p + "/TEX");
    v.setPfad(VERZEICHNISSE::TexSystem, job.texTarget);
    // TeX Live needs no library path of its own.
    v.setPfad(VERZEICHNISSE::Bibliothek, "");
    return v;
}

void LegeInstallObjekteAn(const INSTALLJOB& job) {
    LegeDesktopEintraegeAn(job.editorTarget, InstallVerzeichnisse(job).documentDir());
}

int SchreibeInstallEinstellungen(Oberflaeche* ui, const INSTALLJOB& job) {
    const std::string& p = job.editorTarget;
    // The loop below relies on Dokumente to TexDateien being consecutive indices; a directory
    // inserted between them would be created as well.
    VERZEICHNISSE v = InstallVerzeichnisse(job);
    // The user chose these directories for the installation: they are made now.
    for (int i = VERZEICHNISSE::Dokumente; i <= VERZEICHNISSE::TexDateien; ++i)
        ErzeugeVerzeichnis(v.pfad(i));
    ErzeugeVerzeichnis(p);

    // A step that fails returns 0 at once, and what earlier steps wrote stays in place.
    if (!SchreibeIniOrt(ui, p)) return 0;
    auto profil = OeffneIni(ui);
    if (!profil || !SchreibeIniVerzeichnisse(ui, v, profil.get())) return 0;
    MUSICTEX m;
    // The stored tool settings are read first, so that whatever is not replaced below is written
    // back unchanged.
    if (!HoleIniMusicTeX(ui, m, profil.get())) return 0;
    m.setEnvFilePath(v.texFilesDir() + "/TEXENV.DAT");
    if (job.texChoice != installdlg::AnderesTex) {
        // The TeX Live sets of the built-in image. Their programs stay where TeX Live
        // puts them: the TeX target may be a TEXMF tree of the user (for kv_musix.zip).
        MUSICTEX texLive = MUSICTEX::Standard(v.texFilesDir());
        // Replaces the programs from LaTeX up to, but not including, Editor; the entries from
        // Editor on keep the values just read.
        for (int i = MUSICTEX::LaTeX; i < MUSICTEX::Editor; ++i)
            m.setProgramm(i, texLive.programm(i));
    }
    return SchreibeIniMusicTeX(ui, m, profil.get());
}

bool Installiere(Oberflaeche* ui, const InstallAuswahl& auswahl, const Entpacker& entpacke,
                 const ObjektAnleger& objekte) {
    const INSTALLJOB& job = auswahl.job;
    // With nothing to unpack the progress dialog is left out, and a run that only writes settings
    // or desktop entries goes straight on.
    if (job.installProgram || job.installTexDocs || job.installMusixTeX ||
        job.texChoice == installdlg::TexInstallieren) {
        Bearbeiten lauf;
        lauf.dialogId = installdlg::Fortschritt;
        lauf.iconId = installdlg::Dialog;
        lauf.barWidth = 23;
        lauf.abbruchText = txt::InstallationAbgebrochen;
        // Job and unpacker are captured by value, so the worker holds its own copies and does not
        // depend on the caller's references.
        lauf.worker = [job, entpacke](Bearbeiten& l) {
            return InstallationsWorker(l, job, entpacke);
        };
        if (!lauf.bearbeite(ui)) return false;
    }
    if (auswahl.konfigurieren) SchreibeInstallEinstellungen(ui, job);
    // An empty ObjektAnleger is allowed and skips the step; calling it would throw
    // std::bad_function_call.
    if (auswahl.objekte && objekte) objekte(job);
    Melde(ui, txt::InstallationErfolgreich, Symbol::Information, Knoepfe::Ok);
    return true;
}

} // namespace klav
