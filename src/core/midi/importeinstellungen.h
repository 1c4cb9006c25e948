// The settings of the MIDI import, whose layout the rests tool shares.
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

namespace klav {

// MIDIIMPORT (29 bytes): settings of the MIDI import and of the rests tool.
class MIDIIMPORT : public ByteBild<29> {
  public:
    // HoleIniPausen and SchreibeIniPausen name PausenSchluessel explicitly, so the settings of the
    // rests tool stay apart from those of the import.
    static constexpr const char* Schluessel = "MIDI IMPORT 2.02";
    // The rests tool keeps its allowed values in a record of the same layout.
    static constexpr const char* PausenSchluessel = "PAUSEN 2.5";
    // The getters read fixed byte offsets of a packed record: four-byte values at 0, 4, 10 and 16,
    // a two-byte value at 21 and single bytes between and after them, up to byte 28. There are no
    // gaps, so a wider field would shift what follows and change the stored layout.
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

    // A setter must use the offset and width of its getter. Values are passed on as they come,
    // with no range check here.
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

    // HoleIniPausen passes this record along as the default for the rests tool.
    static MIDIIMPORT Standard();
};

inline int HoleIniMIDIImport(Oberflaeche* ui, MIDIIMPORT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniMIDIImport(Oberflaeche* ui, const MIDIIMPORT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniPausen(Oberflaeche* ui, MIDIIMPORT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, MIDIIMPORT::PausenSchluessel, r, MIDIIMPORT::Standard(), p);
}
// The key must be the one HoleIniPausen reads, or saved values would not be found again.
inline int SchreibeIniPausen(Oberflaeche* ui, const MIDIIMPORT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, MIDIIMPORT::PausenSchluessel, r, p);
}

} // namespace klav
