// PLAYINI (per device, 6 bytes) and PAUSEABSPIELEN (10 bytes) of the internal player.
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

// The two fields fill the six bytes without a gap: volume in bytes 0 and 1, the sound switch in
// bytes 2 to 5. A getter and its setter must keep the same offset.
class PLAYINI : public ByteBild<6> {
  public:
    // A format, not a finished key: PlayIniSchluessel puts the device number in place of %d.
    static constexpr const char* Schluessel = "MMPM PLAY 2.5 DEVICE %d";
    uint16_t volume() const { return u16(0); }
    int32_t soundOn() const { return i32(2); }
    void setVolume(uint16_t v) { setU16(0, v); }
    void setSoundOn(int32_t v) { setI32(2, v); }
    static PLAYINI Standard();
};

// Two pairs of a 32-bit field and a single byte, 4 + 1 + 4 + 1 = 10 bytes. The second pair starts
// at the odd offset 5, where an ordinary struct would normally insert padding.
class PAUSEABSPIELEN : public ByteBild<10> {
  public:
    static constexpr const char* Schluessel = "PAUSE ABSPIELEN 2.5";
    int32_t pauseBeforeStart() const { return i32(0); }
    uint8_t secondsBeforeStart() const { return u8(4); }
    int32_t pauseBetween() const { return i32(5); }
    uint8_t secondsBetween() const { return u8(9); }
    void setPauseBeforeStart(int32_t v) { setI32(0, v); }
    void setSecondsBeforeStart(uint8_t v) { setU8(4, v); }
    void setPauseBetween(int32_t v) { setI32(5, v); }
    void setSecondsBetween(uint8_t v) { setU8(9, v); }
    static PAUSEABSPIELEN Standard();
};

// Where device 1 sounds: an empty path for the audio output, else the WAV file it
// renders into (a machine without sound, the tests).
class KLANGDATEI : public ByteBild<260> {
  public:
    static constexpr const char* Schluessel = "KLANGDATEI 2.6";
    // The path has the whole record to itself, so the length here must equal the size given to
    // ByteBild.
    std::string pfad() const { return text(0, 260); }
    void setPfad(const std::string& p) { setText(0, 260, p); }
    static KLANGDATEI Standard() { return {}; }
};

// "MMPM PLAY 2.5 DEVICE %d": the player settings of one device.
std::string PlayIniSchluessel(int geraet);
// Key and default are passed explicitly because the key depends on the device.
inline int HoleIniPlayINI(Oberflaeche* ui, PLAYINI& r, int geraet, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, PlayIniSchluessel(geraet), r, PLAYINI::Standard(), p);
}
// Builds its key the same way as HoleIniPlayINI, so a device finds its own settings again.
inline int SchreibeIniPlayINI(Oberflaeche* ui, const PLAYINI& r, int geraet,
                              IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, PlayIniSchluessel(geraet), r, p);
}
// The key of this record is fixed, so unlike the player settings it needs no device number.
inline int HoleIniPauseAbspielen(Oberflaeche* ui, PAUSEABSPIELEN& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int HoleIniKlangdatei(Oberflaeche* ui, KLANGDATEI& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniKlangdatei(Oberflaeche* ui, const KLANGDATEI& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int SchreibeIniPauseAbspielen(Oberflaeche* ui, const PAUSEABSPIELEN& r,
                                     IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
