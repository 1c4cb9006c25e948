// STIMME (voice, 415 bytes) with its owned entry array.
#pragma once

#include "common/bytes.h"
#include "score/klangeinstellungen.h"
#include "score/note.h"

#include <string>
#include <vector>

namespace klav {

class STIMME : public ByteBild<415> {
  public:
    static constexpr std::size_t DynamikVersatz = 397;
    static constexpr std::size_t AnzahlVersatz = 407;

    std::string name() const { return text(0, 128); }
    int8_t transpose() const { return i8(128); }
    uint8_t midiChannel() const { return u8(129); }
    std::string waveInstrument() const { return text(130, 260); }
    uint8_t system() const { return u8(390); }
    uint8_t subSystem() const { return u8(391); }
    uint8_t stemDirection() const { return u8(392); }
    int32_t useMovementDynamics() const { return i32(393); }
    DYNAMIK dynamics() const;
    // The count stored in the image; in memory the array's size is what counts.
    uint32_t gespeicherteAnzahl() const { return u32(AnzahlVersatz); }

    void setName(const std::string& v) { setText(0, 128, v); }
    void setTranspose(int8_t v) { setI8(128, v); }
    void setMidiChannel(uint8_t v) { setU8(129, v); }
    void setWaveInstrument(const std::string& v) { setText(130, 260, v); }
    void setSystem(uint8_t v) { setU8(390, v); }
    void setSubSystem(uint8_t v) { setU8(391, v); }
    void setStemDirection(uint8_t v) { setU8(392, v); }
    void setUseMovementDynamics(int32_t v) { setI32(393, v); }
    void setDynamics(const DYNAMIK& d);
    // Writes the image as the file holds it: the entry count, no pointer.
    void fuerDatei();

    std::vector<NOTE> noten;
};

} // namespace klav
