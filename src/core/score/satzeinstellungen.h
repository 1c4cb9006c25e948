// Typesetting settings records: page layout, staff systems, note spacing.
// Their fields are read by the typesetter; the document embeds LAYOUT and SYSTEME.
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

#include <string>

namespace klav {

// LAYOUT (132 bytes): LaTeX class, page style and the MusiXTeX distances.
class LAYOUT : public ByteBild<132> {
  public:
    // Each record type here has a constant of this name, so a template can reach it as
    // R::Schluessel.
    static constexpr const char* Schluessel = "LAYOUT 2.5";
    // The nine page dimensions in the order of their dimensionFlags bits.
    enum Mass {
        // The values are indexes into stored data, so a new order would give existing records
        // another meaning.
        OddSideMargin = 0,
        EvenSideMargin,
        TextWidth,
        TopMargin,
        HeadHeight,
        HeadSep,
        TopSkip,
        TextHeight,
        FootSkip,
        // Has to stay last: its value is then the number of dimensions, 9, and it is no valid
        // argument for dimension().
        MassAnzahl
    };

    std::string paperOptions() const { return text(0, 50); }
    std::string documentClass() const { return text(50, 9); }
    std::string pageStyle() const { return text(59, 14); }
    int8_t fontSizeIndex() const { return i8(73); }
    // Offset 74 is no multiple of four. The fields follow each other without padding, so a plain
    // struct with int32_t members would not match the image.
    int32_t barNumberInterval() const { return i32(74); }
    int8_t staffTopMarginOn() const { return i8(78); }
    int32_t staffTopMargin() const { return i32(79); }
    int8_t interInstrumentOn() const { return i8(83); }
    int32_t interInstrument() const { return i32(84); }
    int8_t newPagePerMovement() const { return i8(88); }
    int8_t printTempo() const { return i8(89); }
    // Takes a Mass value from 0 to 8. TextHeight is 7, so it is read at 90 + 28 = 118; FootSkip,
    // the last, ends at byte 125.
    int32_t dimension(int m) const { return i32(90 + 4 * static_cast<std::size_t>(m)); }
    // Starts at 130, not directly behind the dimensions; bytes 126 to 129 have no accessor in this
    // class.
    uint16_t dimensionFlags() const { return u16(130); }

    void setPaperOptions(const std::string& v) { setText(0, 50, v); }
    void setDocumentClass(const std::string& v) { setText(50, 9, v); }
    void setPageStyle(const std::string& v) { setText(59, 14, v); }
    void setFontSizeIndex(int8_t v) { setI8(73, v); }
    void setBarNumberInterval(int32_t v) { setI32(74, v); }
    void setStaffTopMarginOn(int8_t v) { setI8(78, v); }
    void setStaffTopMargin(int32_t v) { setI32(79, v); }
    void setInterInstrumentOn(int8_t v) { setI8(83, v); }
    void setInterInstrument(int32_t v) { setI32(84, v); }
    void setNewPagePerMovement(int8_t v) { setI8(88, v); }
    void setPrintTempo(int8_t v) { setI8(89, v); }
    // Leaves dimensionFlags as it is, so a caller who also wants the flag changed must set it
    // separately.
    void setDimension(int m, int32_t v) { setI32(90 + 4 * static_cast<std::size_t>(m), v); }
    void setDimensionFlags(uint16_t v) { setU16(130, v); }

    static LAYOUT Standard();
};

// SYSTEME (44 bytes): names, indentation, music size and the six systems.
class SYSTEME : public ByteBild<44> {
  public:
    // Part of the record type, like the key of LAYOUT, but with its own version number.
    static constexpr const char* Schluessel = "SYSTEME 2.0";
    int32_t printNames() const { return i32(0); }
    uint16_t indent() const { return u16(4); }
    uint8_t systemCount() const { return u8(6); }
    uint8_t musicSize() const { return u8(7); }
    // Takes a system from 0 to 5, bytes 8 to 13. An index of 6 would land on byte 14, the size of
    // system 0.
    uint8_t staffCount(int system) const { return u8(8 + static_cast<std::size_t>(system)); }
    // Bytes 14 to 19, one for each system; the rest of the 44 bytes up to 43 has no accessor here.
    uint8_t sizePercent(int system) const { return u8(14 + static_cast<std::size_t>(system)); }

    void setPrintNames(int32_t v) { setI32(0, v); }
    void setIndent(uint16_t v) { setU16(4, v); }
    void setSystemCount(uint8_t v) { setU8(6, v); }
    void setMusicSize(uint8_t v) { setU8(7, v); }
    void setStaffCount(int system, uint8_t v) { setU8(8 + static_cast<std::size_t>(system), v); }
    void setSizePercent(int system, uint8_t v) { setU8(14 + static_cast<std::size_t>(system), v); }

    static SYSTEME Standard();
};

// NOTENABSTAND (5 bytes): fixed note spacing flag and spacing in 1/100 mm.
class NOTENABSTAND : public ByteBild<5> {
  public:
    static constexpr const char* Schluessel = "NOTENABSTAND 2.5";
    // The default is the record as its constructor leaves it, with no field set afterwards.
    static NOTENABSTAND Standard() { return NOTENABSTAND{}; }
    uint8_t fixed() const { return u8(0); }
    // Follows the one-byte flag directly, at offset 1. A spacing of 1000 stands for 10 mm.
    int32_t spacing() const { return i32(1); }
    void setFixed(uint8_t v) { setU8(0, v); }
    void setSpacing(int32_t v) { setI32(1, v); }
};

// This wrapper and the five below tie the record templates to one type each and pass the int
// result on unchanged.
inline int HoleIniLayout(Oberflaeche* ui, LAYOUT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniLayout(Oberflaeche* ui, const LAYOUT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniSysteme(Oberflaeche* ui, SYSTEME& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniSysteme(Oberflaeche* ui, const SYSTEME& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}
inline int HoleIniNotenAbstand(Oberflaeche* ui, NOTENABSTAND& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniNotenAbstand(Oberflaeche* ui, const NOTENABSTAND& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
