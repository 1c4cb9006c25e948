// PROG_PAR (one external program, 528 bytes) and MUSICTEX (the tool chain, 3960 bytes).
#pragma once

#include "common/bytes.h"

#include <string>

namespace klav {

class PROG_PAR : public ByteBild<528> {
  public:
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

    // The external sequencer's default record.
    static PROG_PAR StandardRTMidi();
};

class MUSICTEX : public ByteBild<3960> {
  public:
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

} // namespace klav
