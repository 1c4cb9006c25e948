// Small settings records of the shell: save options, recent files, window
// positions.
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

// SICHERN (13 bytes): save options.
class SICHERN : public ByteBild<13> {
  public:
    static constexpr const char* Schluessel = "SICHERN 2.02";
    int32_t makeBackup() const { return i32(0); }
    int32_t autoSave() const { return i32(4); }
    uint8_t autoSaveMinutes() const { return u8(8); }
    int32_t confirmAutoSave() const { return i32(9); }
    void setMakeBackup(int32_t v) { setI32(0, v); }
    void setAutoSave(int32_t v) { setI32(4, v); }
    void setAutoSaveMinutes(uint8_t v) { setU8(8, v); }
    void setConfirmAutoSave(int32_t v) { setI32(9, v); }
    // The timer period: the configured minutes, held within 1..240.
    unsigned long autoSaveMillisekunden() const;
    static SICHERN Standard();
};

// RECALL (1302 bytes): the five most recently closed documents.
class RECALL : public ByteBild<1302> {
  public:
    static constexpr const char* Schluessel = "RECALL 2.5";
    static RECALL Standard() { return RECALL{}; }
    static constexpr int MaxEintraege = 5;
    static constexpr std::size_t PfadLaenge = 260;
    uint16_t count() const { return u16(0); }
    void setCount(uint16_t v) { setU16(0, v); }
    std::string eintrag(int k) const { return text(2 + k * PfadLaenge, PfadLaenge); }
    void setEintrag(int k, const std::string& p) { setText(2 + k * PfadLaenge, PfadLaenge, p); }
    // The number of entries that may be used, whatever a damaged record says.
    int gueltigeAnzahl() const { return count() > MaxEintraege ? MaxEintraege : count(); }
};

// Records a path as the most recent entry (the default document name never enters).
void SetzeRecallName(RECALL& liste, const std::string& pfad);

// Window position (36 bytes): flags, cy, cx, y, x and four unused values.
class FENSTERPOS : public ByteBild<36> {
  public:
    static constexpr uint32_t Maximiert = 0x800;
    static constexpr uint32_t Minimiert = 0x400;
    uint32_t flags() const { return u32(0); }
    int32_t cy() const { return i32(4); }
    int32_t cx() const { return i32(8); }
    int32_t y() const { return i32(12); }
    int32_t x() const { return i32(16); }
    void setFlags(uint32_t v) { setU32(0, v); }
    void setCy(int32_t v) { setI32(4, v); }
    void setCx(int32_t v) { setI32(8, v); }
    void setY(int32_t v) { setI32(12, v); }
    void setX(int32_t v) { setI32(16, v); }
};

inline int HoleIniSichern(Oberflaeche* ui, SICHERN& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
// Whether a save keeps the old file as ".BAK": makeBackup as the profile has it now.
bool HoleSicherungsKopie(Oberflaeche* ui);
inline int SchreibeIniSichern(Oberflaeche* ui, const SICHERN& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniRecall(Oberflaeche* ui, RECALL& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniRecall(Oberflaeche* ui, const RECALL& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
