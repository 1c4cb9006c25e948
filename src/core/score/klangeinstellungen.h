// KANAL_EINST (channel settings, 2096 bytes) and DYNAMIK (dynamics, 10 bytes).
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

class KANAL_EINST : public ByteBild<2096> {
  public:
    static constexpr const char* Schluessel = "KANAL EINSTELLUNGEN 2.0";
    static KANAL_EINST Standard() {
        KANAL_EINST k;
        k.SetzeStandard();
        return k;
    }
    static constexpr int Kanaele = 16;
    static constexpr int Regler = 16;
    static constexpr std::size_t BlockLaenge = 97;
    static constexpr std::size_t NamenVersatz = 1552;
    static constexpr std::size_t NummernVersatz = 2064;

    uint8_t program(int c) const { return u8(block(c)); }
    int32_t enabled(int c, int k) const { return i32(block(c) + 1 + 4 * k); }
    uint8_t coarseValue(int c, int k) const { return u8(block(c) + 65 + 2 * k); }
    uint8_t fineValue(int c, int k) const { return u8(block(c) + 66 + 2 * k); }
    std::string controllerName(int k) const { return text(NamenVersatz + 32 * k, 32); }
    uint8_t coarseController(int k) const { return u8(NummernVersatz + 2 * k); }
    uint8_t fineController(int k) const { return u8(NummernVersatz + 2 * k + 1); }

    void setProgram(int c, uint8_t v) { setU8(block(c), v); }
    void setEnabled(int c, int k, int32_t v) { setI32(block(c) + 1 + 4 * k, v); }
    void setCoarseValue(int c, int k, uint8_t v) { setU8(block(c) + 65 + 2 * k, v); }
    void setFineValue(int c, int k, uint8_t v) { setU8(block(c) + 66 + 2 * k, v); }
    void setControllerName(int k, const std::string& v) { setText(NamenVersatz + 32 * k, 32, v); }
    void setCoarseController(int k, uint8_t v) { setU8(NummernVersatz + 2 * k, v); }
    void setFineController(int k, uint8_t v) { setU8(NummernVersatz + 2 * k + 1, v); }

    // Builds the default over this record; the name of slot 0 stays as it was.
    void SetzeStandard();

  private:
    static std::size_t block(int c) { return BlockLaenge * static_cast<std::size_t>(c); }
};

class DYNAMIK : public ByteBild<10> {
  public:
    static constexpr const char* Schluessel = "DYNAMIK 2.0";
    // Velocities of fff, ff, f, mf, mp, p, pp, ppp in this order.
    uint8_t level(int i) const { return u8(i); }
    int8_t crescendoStep() const { return i8(8); }
    int8_t decrescendoStep() const { return i8(9); }
    void setLevel(int i, uint8_t v) { setU8(i, v); }
    void setCrescendoStep(int8_t v) { setI8(8, v); }
    void setDecrescendoStep(int8_t v) { setI8(9, v); }
    static DYNAMIK Standard();
};

// MIDIIMPORT (29 bytes): settings of the MIDI import and of the rests tool.
class MIDIIMPORT : public ByteBild<29> {
  public:
    static constexpr const char* Schluessel = "MIDI IMPORT 2.02";
    // The rests tool keeps its allowed values in a record of the same layout.
    static constexpr const char* PausenSchluessel = "PAUSEN 2.5";
    int32_t takeDynamics() const { return i32(0); }
    int32_t takeKey() const { return i32(4); }
    int8_t keyAccidentalsDefault() const { return i8(8); }
    uint8_t keyModeDefault() const { return u8(9); }
    int32_t takeMeter() const { return i32(10); }
    uint8_t meterNumDefault() const { return u8(14); }
    uint8_t meterDenDefault() const { return u8(15); }
    int32_t takeTempo() const { return i32(16); }
    uint8_t tempoUnitDefault() const { return u8(20); }
    uint16_t tempoBpmDefault() const { return u16(21); }
    uint8_t allowedPlain() const { return u8(23); }
    uint8_t allowedTriplets() const { return u8(24); }
    uint8_t allowedDotted() const { return u8(25); }
    uint8_t allowedDoubleDotted() const { return u8(26); }
    uint8_t positionGrid() const { return u8(27); }
    uint8_t tripletGrid() const { return u8(28); }

    void setTakeDynamics(int32_t v) { setI32(0, v); }
    void setTakeKey(int32_t v) { setI32(4, v); }
    void setKeyAccidentalsDefault(int8_t v) { setI8(8, v); }
    void setKeyModeDefault(uint8_t v) { setU8(9, v); }
    void setTakeMeter(int32_t v) { setI32(10, v); }
    void setMeterNumDefault(uint8_t v) { setU8(14, v); }
    void setMeterDenDefault(uint8_t v) { setU8(15, v); }
    void setTakeTempo(int32_t v) { setI32(16, v); }
    void setTempoUnitDefault(uint8_t v) { setU8(20, v); }
    void setTempoBpmDefault(uint16_t v) { setU16(21, v); }
    void setAllowedPlain(uint8_t v) { setU8(23, v); }
    void setAllowedTriplets(uint8_t v) { setU8(24, v); }
    void setAllowedDotted(uint8_t v) { setU8(25, v); }
    void setAllowedDoubleDotted(uint8_t v) { setU8(26, v); }
    void setPositionGrid(uint8_t v) { setU8(27, v); }
    void setTripletGrid(uint8_t v) { setU8(28, v); }

    static MIDIIMPORT Standard();
};

// KANAL_EINST is built in the caller's record first (its default image is large).
inline int HoleIniKanaele(Oberflaeche* ui, KANAL_EINST& r, IniDatei* p = nullptr) {
    r.SetzeStandard();
    unsigned long groesse = KANAL_EINST::Groesse;
    return HoleIni(ui, KANAL_EINST::Schluessel, r.daten(), &groesse, p);
}
inline int SchreibeIniKanaele(Oberflaeche* ui, const KANAL_EINST& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniDynamik(Oberflaeche* ui, DYNAMIK& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniDynamik(Oberflaeche* ui, const DYNAMIK& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniMIDIImport(Oberflaeche* ui, MIDIIMPORT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniMIDIImport(Oberflaeche* ui, const MIDIIMPORT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniPausen(Oberflaeche* ui, MIDIIMPORT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, MIDIIMPORT::PausenSchluessel, r, MIDIIMPORT::Standard(), p);
}
inline int SchreibeIniPausen(Oberflaeche* ui, const MIDIIMPORT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, MIDIIMPORT::PausenSchluessel, r, p);
}

} // namespace klav
