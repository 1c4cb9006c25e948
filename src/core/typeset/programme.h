// PROG_PAR (one external program, 528 bytes) and MUSICTEX (the tool chain, 3960 bytes).
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

class PROG_PAR : public ByteBild<528> {
  public:
    // presetIndex of a record the user filled in himself.
    static constexpr uint16_t Benutzerdefiniert = 255;

    int32_t programType() const { return i32(0); }
    uint16_t presetIndex() const { return u16(4); }
    uint16_t printerPort() const { return u16(6); }
    // The external sequencer keeps its format-2 flag where printers keep the port.
    uint16_t supportsType2() const { return u16(6); }
    std::string programName() const { return text(8, 128); }
    std::string programPath() const { return text(136, 260); }
    std::string programParameters() const { return text(396, 128); }
    int32_t sessionType() const { return i32(524); }

    void setProgramType(int32_t v) { setI32(0, v); }
    void setPresetIndex(uint16_t v) { setU16(4, v); }
    void setPrinterPort(uint16_t v) { setU16(6, v); }
    void setSupportsType2(uint16_t v) { setU16(6, v); }
    void setProgramName(const std::string& v) { setText(8, 128, v); }
    void setProgramPath(const std::string& v) { setText(136, 260, v); }
    void setProgramParameters(const std::string& v) { setText(396, 128, v); }
    void setSessionType(int32_t v) { setI32(524, v); }

    // The external sequencer's record, its key and default.
    static constexpr const char* RTMidiSchluessel = "RTMIDI 2.5";
    static PROG_PAR StandardRTMidi();
};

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
inline int HoleIniRTMidi(Oberflaeche* ui, PROG_PAR& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, PROG_PAR::RTMidiSchluessel, r, PROG_PAR::StandardRTMidi(), p);
}
inline int SchreibeIniRTMidi(Oberflaeche* ui, const PROG_PAR& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, PROG_PAR::RTMidiSchluessel, r, p);
}

} // namespace klav
