// MUSICTEX (the tool chain, 3960 bytes): the environment file and seven PROG_PAR records.
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"
#include "common/programmsatz.h"

#include <string>

namespace klav {

class MUSICTEX : public ByteBild<3960> {
  public:
    static constexpr const char* Schluessel = "MUSICTEX 2.5";
    enum Programm { LaTeX = 0, MusiXflx, Ansehen, Drucker1, Drucker2, Graphik, Editor, Anzahl };

    int32_t customEnvOn() const { return i32(0); }
    std::string envFilePath() const { return text(4, 260); }
    void setCustomEnvOn(int32_t v) { setI32(0, v); }
    void setEnvFilePath(const std::string& v) { setText(4, 260, v); }

    PROG_PAR programm(int i) const {
        PROG_PAR p;
        p.uebernimm(bild_.data() + versatz(i), PROG_PAR::Groesse);
        return p;
    }
    void setProgramm(int i, const PROG_PAR& p) {
        std::memcpy(bild_.data() + versatz(i), p.daten(), PROG_PAR::Groesse);
    }

    // The built-in image with the TeX Live programs; texFilesDir names the
    // directory of the environment file.
    static MUSICTEX Standard(const std::string& texFilesDir);

  private:
    static std::size_t versatz(int i) { return 264 + static_cast<std::size_t>(i) * 528; }
};

// The default image names the TeX files directory of the built-in directories.
int HoleIniMusicTeX(Oberflaeche* ui, MUSICTEX& r, IniDatei* p = nullptr);
inline int SchreibeIniMusicTeX(Oberflaeche* ui, const MUSICTEX& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
