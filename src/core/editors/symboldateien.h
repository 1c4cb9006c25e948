// The nineteen symbol files of the graphical editor: raw one-bit pictures, rows from
// the bottom up, most significant bit leftmost, 1 = ink, cells 64 pixels wide.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

constexpr int SymbolDateiAnzahl = 19;
constexpr int SymbolZellenBreite = 64;

struct SymbolDatei {
    const char* name; // with the leading "/" that joins it to the program directory
    int breite;
    int hoehe;
    long bytes() const { return static_cast<long>(breite) * hoehe / 8; }
};

// In slot order.
extern const std::array<SymbolDatei, SymbolDateiAnzahl> SymbolDateien;

// The picture buffers of an editor, in slot order; each exactly its file's size.
using SymbolPuffer = std::array<std::vector<uint8_t>, SymbolDateiAnzahl>;

// Reads the program directory from the profile, then every file in slot order, each
// as one block of its size (further bytes are ignored). The first file that is missing
// or short stops the load: 0, with the buffers read so far kept for their owner.
int LadeSymbolDateien(Oberflaeche* ui, SymbolPuffer& puffer);
// The program directory the symbol files (and the music font) are read from.
std::string SymbolVerzeichnis(Oberflaeche* ui);
int LadeSymbolDateien(const std::string& verzeichnis, SymbolPuffer& puffer);

// The drawing sheets 1..16: the picture's slot (for the note sheets 3..6 the stem-up
// one) and its dimensions.
int BlattSlot(int blatt);
int BlattBreite(int blatt);
int BlattHoehe(int blatt);

// Whether pixel (x, y) of a picture is ink, y counted from the bottom row.
inline bool SymbolPixel(const std::vector<uint8_t>& bild, int breite, int x, int y) {
    std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(breite / 8) +
                    static_cast<std::size_t>(x / 8);
    return i < bild.size() && (bild[i] & (0x80 >> (x % 8)));
}

} // namespace klav
