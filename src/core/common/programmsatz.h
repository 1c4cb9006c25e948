// PROG_PAR: one external program (528 bytes), as the tool chain and the external
// sequencer keep it in the profile.
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <array>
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

// The external sequencer's record in the profile ("RTMIDI 2.5"), its default when missing.
inline int HoleIniRTMidi(Oberflaeche* ui, PROG_PAR& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, PROG_PAR::RTMidiSchluessel, r, PROG_PAR::StandardRTMidi(), p);
}
inline int SchreibeIniRTMidi(Oberflaeche* ui, const PROG_PAR& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, PROG_PAR::RTMidiSchluessel, r, p);
}

// The five session options in their order (the stored value is the option's id) and the
// label of each as Linux starts the program: 323 a graphical program on its own, the
// others a text program whose output Klavaro's output window shows.
constexpr std::array<int32_t, 5> SitzungsArten{321, 322, 323, 324, 327};
int SitzungsText(int32_t sitzung);

// The program types of the tool chain.
namespace programm {
constexpr int32_t LaTeX = 151, Ansehen = 152, Drucker1 = 153, Drucker2 = 154, Graphik = 155,
                  Editor = 156, MusiXflx = 157;
} // namespace programm

} // namespace klav
