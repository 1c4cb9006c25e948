// KANAL_EINST (channel settings, 2096 bytes) and DYNAMIK (dynamics, 10 bytes).
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

// The record is one flat image: 16 channel blocks of 97 bytes (1552), 16 controller names of 32
// bytes up to 2064, then 16 pairs of controller numbers up to 2096. A block holds the program
// byte, 16 four-byte flags and 16 pairs of coarse and fine values: 1 + 64 + 32 = 97. The accessors
// compute offsets without checking c or k, so both must lie in 0 to 15.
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
    // The flags begin at the odd offset 1 within the block: for c = 2, k = 3 the offset is 194 + 1
    // + 12 = 207.
    int32_t enabled(int c, int k) const { return i32(block(c) + 1 + 4 * k); }
    // Coarse and fine bytes alternate: for c = 1, k = 2 they lie at 97 + 65 + 4 = 166 and at 167.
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

// Eight level bytes, indexed 0 to 7, are followed by two signed steps at offsets 8 and 9. An index
// of 8 or 9 passed to setLevel would overwrite a step.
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

// KANAL_EINST is built in the caller's record first (its default image is large).
inline int HoleIniKanaele(Oberflaeche* ui, KANAL_EINST& r, IniDatei* p = nullptr) {
    r.SetzeStandard();
    // A variable of its own, because HoleIni takes the size by address.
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
} // namespace klav
