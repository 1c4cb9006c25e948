// GRAPHIKEDIT (settings of the graphical editor, 64 bytes).
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

namespace klav {

class GRAPHIKEDIT : public ByteBild<64> {
  public:
    static constexpr const char* Schluessel = "GRAPHIKEDIT EINSTELLUNGEN 2.6";
    static GRAPHIKEDIT Standard();

    uint16_t raster() const { return u16(0); }
    int32_t triplets() const { return i32(2); }
    int16_t visibleVoices() const { return static_cast<int16_t>(u16(6)); }
    int16_t columns() const { return static_cast<int16_t>(u16(8)); }
    int32_t helperLines() const { return i32(10); }
    // The seven display fields showNotes .. showLyrics, i = 0..6.
    int32_t show(int i) const { return i32(14 + 4 * static_cast<std::size_t>(i)); }
    int32_t showNotes() const { return show(0); }
    int32_t showClefs() const { return show(1); }
    int32_t showKeys() const { return show(2); }
    int32_t showMeters() const { return show(3); }
    int32_t showBars() const { return show(4); }
    int32_t showTempos() const { return show(5); }
    int32_t showLyrics() const { return show(6); }
    int32_t changePointer() const { return i32(42); }
    int32_t autoSpacing() const { return i32(46); }
    int32_t autoBarLines() const { return i32(50); }
    int32_t lyricsEveryNote() const { return i32(54); }
    int32_t lyricsBeat() const { return i32(58); }
    int16_t lyricsBeatStep() const { return static_cast<int16_t>(u16(62)); }

    void setRaster(uint16_t v) { setU16(0, v); }
    void setTriplets(int32_t v) { setI32(2, v); }
    void setVisibleVoices(int16_t v) { setU16(6, static_cast<uint16_t>(v)); }
    void setColumns(int16_t v) { setU16(8, static_cast<uint16_t>(v)); }
    void setHelperLines(int32_t v) { setI32(10, v); }
    void setShow(int i, int32_t v) { setI32(14 + 4 * static_cast<std::size_t>(i), v); }
    void setChangePointer(int32_t v) { setI32(42, v); }
    void setAutoSpacing(int32_t v) { setI32(46, v); }
    void setAutoBarLines(int32_t v) { setI32(50, v); }
    void setLyricsEveryNote(int32_t v) { setI32(54, v); }
    void setLyricsBeat(int32_t v) { setI32(58, v); }
    void setLyricsBeatStep(int16_t v) { setU16(62, static_cast<uint16_t>(v)); }
};

// How the editor draws its symbols: from the music font's outlines, smoothed at the
// size in use (0), or from the one-bit symbol files (1). Beside GRAPHIKEDIT, whose
// 64 bytes are all taken.
class GRAPHIKSYMBOLE : public ByteBild<4> {
  public:
    static constexpr const char* Schluessel = "GRAPHIKEDIT SYMBOLE 2.6";
    static GRAPHIKSYMBOLE Standard() { return {}; }
    int32_t ausDateien() const { return i32(0); }
    void setAusDateien(int32_t v) { setI32(0, v); }
};

// The grid steps of the raster menu, finest last.
constexpr uint16_t RasterWerte[] = {2, 4, 8, 16, 32, 64, 128};

// A stored record as the editor can use it: a raster outside its list becomes the
// nearest listed one, fewer than 1 row or 3 columns become 1 and 3; raster 128 has
// no triplets.
GRAPHIKEDIT Bereinigt(GRAPHIKEDIT g);

inline int HoleIniGraphikEdit(Oberflaeche* ui, GRAPHIKEDIT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniGraphikEdit(Oberflaeche* ui, const GRAPHIKEDIT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
