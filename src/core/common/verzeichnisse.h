// VERZEICHNISSE: the seven directories of the program (1820 bytes).
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

class VERZEICHNISSE : public ByteBild<1820> {
  public:
    static constexpr const char* Schluessel = "VERZEICHNISSE 2.0";
    static constexpr std::size_t PfadLaenge = 260;
    enum Index {
        Programm = 0,
        Dokumente,
        Austausch,
        Temp,
        TexDateien,
        TexSystem,
        Bibliothek,
        Anzahl
    };

    std::string pfad(int i) const { return text(i * PfadLaenge, PfadLaenge); }
    void setPfad(int i, const std::string& p) { setText(i * PfadLaenge, PfadLaenge, p); }

    std::string programDir() const { return pfad(Programm); }
    std::string documentDir() const { return pfad(Dokumente); }
    std::string exchangeDir() const { return pfad(Austausch); }
    std::string tempDir() const { return pfad(Temp); }
    std::string texFilesDir() const { return pfad(TexDateien); }
    std::string texSystemDir() const { return pfad(TexSystem); }
    std::string libPath() const { return pfad(Bibliothek); }

    // The built-in image: the user's Klavaro directories below the home directory.
    static VERZEICHNISSE Standard();
};

// The user's home directory ($HOME, else the password database).
std::string HeimVerzeichnis();
// The directory of the running executable ("" when it cannot be told).
std::string EigenesProgrammVerzeichnis();
// The program's own data: share/klavaro beside the executable's bin, or the
// source tree's resources when run from the build tree.
std::string ProgrammDatenVerzeichnis();
// The default profile directory: home + "/Klavaro".
std::string StandardProfilVerzeichnis();
// Creates a default directory (and its parents) when it does not exist yet.
bool ErzeugeVerzeichnis(const std::string& pfad);
bool IstVerzeichnis(const std::string& pfad);
// Whether the directory part of a file name (or of a directory and a filter) exists:
// a remembered path whose directory is gone is no place to start a dialog.
bool VerzeichnisDesPfadsDa(const std::string& pfad);

// Creates the named default directory of the record when it is the built-in
// default and missing; a directory the user typed is never created.
void ErzeugeStandardVerzeichnis(const VERZEICHNISSE& v, int index);

inline int HoleIniVerzeichnisse(Oberflaeche* ui, VERZEICHNISSE& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniVerzeichnisse(Oberflaeche* ui, const VERZEICHNISSE& r,
                                    IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
