/*
 * Works with two profile files: the system profile yields the directory, and the settings file in
 * that directory holds the records. Reads and writes go through mitProfil, which uses the caller's
 * opened profile or gets one from OeffneIni for a single access. OeffneIni takes the recorded
 * directory, asks for one when there is none, and hands a damaged file to a question followed by a
 * rename. No state is kept in memory between calls, so a caller with several accesses can open one
 * profile and pass it along.
 */
#include "common/inifile.h"

#include "common/einstellungen.h"
#include "common/oberflaeche.h"
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "common/utf8.h"
#include "common/verzeichnisse.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace klav {

namespace {

constexpr std::size_t PfadLaenge = 260;

// The directory comes first because SQLite creates a missing file but not its directory. The path
// ends in "/klavaro/system.ini", so rfind finds a slash.
std::unique_ptr<ProfilDatei> oeffneSystemProfil() {
    std::string pfad = SystemProfilPfad();
    auto schnitt = pfad.rfind('/');
    ErzeugeVerzeichnis(pfad.substr(0, schnitt));
    return ProfilDatei::Oeffne(pfad);
}

// Runs one access on the given profile, or on one opened just for it.
template <class F> int mitProfil(Oberflaeche* ui, IniDatei* profil, F&& zugriff) {
    // A profile handed in stays open for the caller; one opened here closes when eigenes goes out
    // of scope. OeffneIni has already dealt with the user when it returns null, so 0 is enough.
    if (profil) return zugriff(*profil);
    auto eigenes = OeffneIni(ui);
    if (!eigenes) return 0;
    return zugriff(*eigenes);
}

std::string mitGeraet(const char* vorlage, int geraet) {
    char buf[96];
    std::snprintf(buf, sizeof buf, vorlage, geraet);
    return buf;
}

// The first of NAME.defekt, NAME.defekt.2, ... that does not exist.
std::string freierDefektName(const std::string& datei) {
    // lstat does not follow links, so a dangling link also counts as taken. With .defekt and
    // .defekt.2 present the result is .defekt.3. The answer holds only for the moment of the
    // check.
    const std::string basis = datei + ".defekt";
    std::string name = basis;
    struct stat st {};
    for (int n = 2; n < 10000 && ::lstat(name.c_str(), &st) == 0; ++n)
        name = basis + "." + std::to_string(n);
    return name;
}

// Asks whether to begin with a new profile; on yes the damaged file keeps its bytes
// under a free name beside it, and a new profile takes its place.
std::unique_ptr<IniDatei> neuesProfilStattDefektem(Oberflaeche* ui, const std::string& datei) {
    std::string text = Text(txt::IniDefekt);
    const std::string ablage = freierDefektName(datei);
    // The text must hold two "%s"; replace throws when find yields npos. The second search starts
    // behind the inserted path, so a "%s" within the path is not taken for the placeholder.
    const auto erste = text.find("%s");
    text.replace(erste, 2, datei);
    text.replace(text.find("%s", erste + datei.size()), 2, ablage.substr(ablage.rfind('/') + 1));
    if (MeldeText(ui, txt::IniDefekt, text, Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja)
        return nullptr;
    // Normally two rounds: the first finds the file still damaged and moves it away, the second
    // finds no file and creates the new profile. The limit ends a race with another program that
    // keeps putting damaged files there.
    for (int versuch = 0; versuch < 100; ++versuch) {
        // Another program may have put a sound profile in its place meanwhile.
        ProfilFehler fehler = ProfilFehler::Keiner;
        auto profil = ProfilDatei::Oeffne(datei, &fehler);
        if (fehler != ProfilFehler::Defekt) {
            if (!profil) Melde(ui, txt::IniOeffnen, Symbol::Warnung, Knoepfe::Abbruch);
            return profil;
        }
        // Looked up afresh, since the name shown in the question may have been taken while the
        // user was deciding.
        const std::string frei = freierDefektName(datei);
        const Abschluss a = UmbenenneOhneErsetzen(datei, frei);
        // ENOENT means the file has vanished meanwhile, which suits us: the next round creates a
        // new one. Other errors would only repeat themselves.
        if (a == Abschluss::Fehler && errno != ENOENT) break;
        // A journal SQLite left beside the damaged file belongs to it, not to the new one.
        if (a == Abschluss::Ok) UmbenenneOhneErsetzen(datei + "-journal", frei + "-journal");
    }
    Melde(ui, txt::IniDefektUmbenennen, Symbol::Warnung, Knoepfe::Abbruch, datei);
    return nullptr;
}

} // namespace

// The key constant becomes part of a format string, so it must not contain a percent sign. Device
// 3 gives "POSITION MMPM PLAY 2.1 DEVICE 3".
std::string PlayerPositionSchluessel(int geraet) {
    return mitGeraet((std::string(ini::PosMmpmPlay) + " DEVICE %d").c_str(), geraet);
}

std::string SystemProfilPfad() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset.
    std::string basis = (xdg && *xdg) ? xdg : HeimVerzeichnis() + "/.config";
    return basis + "/klavaro/system.ini";
}

std::string HoleIniOrt() {
    auto sys = oeffneSystemProfil();
    if (!sys) return "";
    auto daten = sys->Lies(IniApp, IniOrtSchluessel);
    // An unopenable system profile and a missing record both give "", which makes OeffneIni ask
    // for the directory.
    if (!daten) return "";
    return leseText(daten->data(), daten->size() < PfadLaenge ? daten->size() : PfadLaenge);
}

int IniPfadDlg(Oberflaeche* ui, std::string* out) {
    std::string vorgabe = HoleIniOrt();
    if (vorgabe.empty()) vorgabe = StandardProfilVerzeichnis();
    for (;;) {
        // Without an interface there is no answer, so the loop ends here instead of asking
        // forever.
        std::optional<std::string> antwort = ui ? ui->FrageIniPfad(vorgabe) : std::nullopt;
        if (!antwort) return 0;
        std::string pfad = *antwort;
        // "/home/x//" becomes "/home/x", while the root "/" stays. Without this the comparison
        // with the default directory below could miss.
        while (pfad.size() > 1 && pfad.back() == '/')
            pfad.pop_back();
        // Cut before the directory is checked, so the path that is tested is also the one that
        // gets stored in the 260-byte record.
        pfad.resize(Utf8Grenze(pfad, PfadLaenge - 1));
        // The default directory may be new on a fresh account; a typed one is never created.
        if (pfad == StandardProfilVerzeichnis()) ErzeugeVerzeichnis(pfad);
        if (!IstVerzeichnis(pfad)) {
            Melde(ui, txt::VerzeichnisFehlt, Symbol::Warnung, Knoepfe::Abbruch);
            vorgabe = pfad;
            continue;
        }
        if (!SchreibeIniOrt(ui, pfad)) return 0;
        if (out) *out = pfad;
        return 1;
    }
}

int SchreibeIniOrt(Oberflaeche* ui, const std::string& pfad) {
    uint8_t satz[PfadLaenge];
    // The record has a fixed size: 260 bytes are stored however short the path is.
    schreibeText(satz, PfadLaenge, pfad);
    auto sys = oeffneSystemProfil();
    if (!sys || !sys->Schreibe(IniApp, IniOrtSchluessel, satz, PfadLaenge)) {
        Melde(ui, txt::IniOeffnen, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    return 1;
}

std::unique_ptr<IniDatei> OeffneIni(Oberflaeche* ui) {
    std::string ort = HoleIniOrt();
    // IniPfadDlg fills ort only on success. An empty ort skips the opening and ends in the message
    // below.
    if (ort.empty() && !IniPfadDlg(ui, &ort)) ort.clear();
    std::unique_ptr<IniDatei> profil;
    if (!ort.empty()) {
        const std::string datei = ort + "/" + IniDateiName;
        ProfilFehler fehler = ProfilFehler::Keiner;
        profil = ProfilDatei::Oeffne(datei, &fehler);
        // Returned directly, even when null, because the helper has already asked or informed the
        // user.
        if (fehler == ProfilFehler::Defekt) return neuesProfilStattDefektem(ui, datei);
    }
    if (!profil) Melde(ui, txt::IniOeffnen, Symbol::Warnung, Knoepfe::Abbruch);
    return profil;
}

void SchliesseIni(std::unique_ptr<IniDatei> profil) {
    profil.reset();
}

int HoleIni(Oberflaeche* ui, const std::string& key, void* buffer, unsigned long* size,
            IniDatei* profil) {
    return mitProfil(ui, profil, [&](IniDatei& p) {
        bool fehler = false;
        auto daten = p.Lies(IniApp, key, &fehler);
        if (fehler) {
            Melde(ui, txt::IniOeffnen, Symbol::Warnung, Knoepfe::Abbruch);
            return 0;
        }
        unsigned long n = 0;
        if (daten) {
            // With room for 36 bytes, a stored record of 40 is cut to 36, and one of 30 leaves the
            // last 6 bytes of the buffer as the caller set them. That is how default images fill
            // up short records.
            n = daten->size() < *size ? daten->size() : *size;
            std::memcpy(buffer, daten->data(), n);
        }
        *size = n;
        return 1;
    });
}

int SchreibeIni(Oberflaeche* ui, const std::string& key, const void* buffer, unsigned long size,
                IniDatei* profil) {
    return mitProfil(ui, profil, [&](IniDatei& p) {
        if (p.Schreibe(IniApp, key, static_cast<const uint8_t*>(buffer), size)) return 1;
        Melde(ui, txt::IniOeffnen, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    });
}

int HoleIniContainer(Oberflaeche* ui, uint32_t& kleineIcons, IniDatei* p) {
    uint8_t bild[4];
    // Preloaded with the caller's value, so a missing key hands the same value back with result 1.
    schreibeU32(bild, kleineIcons);
    unsigned long groesse = sizeof bild;
    if (!HoleIni(ui, ini::Container, bild, &groesse, p)) return 0;
    kleineIcons = leseU32(bild);
    return 1;
}
int SchreibeIniContainer(Oberflaeche* ui, uint32_t kleineIcons, IniDatei* p) {
    uint8_t bild[4];
    schreibeU32(bild, kleineIcons);
    return SchreibeIni(ui, ini::Container, bild, sizeof bild, p);
}
int HoleIniPosition(Oberflaeche* ui, const std::string& key, FENSTERPOS& pos) {
    FENSTERPOS bild;
    unsigned long groesse = FENSTERPOS::Groesse;
    // A missing key reads 0 bytes and counts as failure here, unlike in HoleIni, so pos keeps its
    // value.
    if (!HoleIni(ui, key, bild.daten(), &groesse, nullptr) || groesse == 0) return 0;
    pos = bild;
    return 1;
}

int SchreibeIniPosition(Oberflaeche* ui, const std::string& key, const FENSTERPOS& pos) {
    return SchreibeIniRecord(ui, key, pos);
}

int LoescheIniPositionen(Oberflaeche* ui) {
    auto profil = OeffneIni(ui);
    if (!profil) return 0;
    std::string schluessel[] = {ini::PosNotebook, ini::PosTextEdit, ini::PosGraphikEdit,
                                ini::PosHauptfenster, ini::PosToolbar};
    bool ok = true;
    // Loesche stands left of && so that an earlier failure does not skip the later deletions.
    // Deleting an absent key counts as success.
    for (const auto& k : schluessel)
        ok = profil->Loesche(IniApp, k) && ok;
    for (int g = 0; g <= 4; ++g)
        ok = profil->Loesche(IniApp, PlayerPositionSchluessel(g)) && ok;
    ok = profil->Loesche(IniApp, ini::PosMidiImport) && ok;
    ok = profil->Loesche(IniApp, ini::PosLiedtext) && ok;
    ok = profil->Loesche(IniApp, ini::PosNotenbild) && ok;
    return ok ? 1 : 0;
}

} // namespace klav
