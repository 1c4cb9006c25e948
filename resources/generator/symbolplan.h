// What every cell of the graphical editor's symbol files shows, as drawing steps in
// cell pixels: glyphs of the Emmentaler music font, boxes and lines with round ends,
// each placed on the grid of the editor's staff positions. The generator rasterises
// the steps into the one-bit files; the editor's painter fills the same outlines,
// smoothed, at the size in use. Without Qt and without the rest of Klavaro, so that
// both can use it.
//
// A cell is 64 pixels wide; 128 pixels of height are 12 staff positions, so one
// position is 32/3 pixels. The editor draws the line of position p at p + 1 positions
// above the bottom of a box drawn at p. Coordinates count from the bottom row upwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace klav::symbolplan {

constexpr double Pos = 32.0 / 3.0; // pixels per staff position
constexpr double Raum = 20.0;      // the font's staff space in pixels (a little under 2 positions)
constexpr double KopfLinks = 2;    // the left edge of a note head in its cell
extern const double HalsLaenge[7]; // stem lengths in staff spaces, by note cell

// The glyph of a note head for note cells 0..6.
const char* Kopf(int zelle);

// An outline in pixels, y upwards, as FreeType gives it.
struct Umriss {
    enum class Art : uint8_t { Anfang, Linie, Quadratisch, Kubisch };
    struct Schritt {
        Art art;
        double x[3], y[3]; // control points, the end point last
    };
    std::vector<Schritt> schritte;
};

// The extent of a glyph: left bearing, width and bottom, in pixels.
struct Masse {
    double links = 0, breite = 0, unten = 0;
};

// The music font, opened from its bytes (kept for the font's lifetime).
class Musikschrift {
  public:
    Musikschrift();
    ~Musikschrift();
    Musikschrift(const Musikschrift&) = delete;
    Musikschrift& operator=(const Musikschrift&) = delete;

    // False when the bytes are no font FreeType can read.
    bool Oeffne(std::vector<uint8_t> bytes);
    bool offen() const;
    // 0 when the font has no glyph of that name.
    unsigned GlyphNummer(const char* name) const;
    // The glyph at groesse times the staff space Raum, narrowed by schmal: the
    // outline relative to its origin; false for a missing glyph.
    bool Lade(const char* name, double groesse, double schmal = 1.0) const;
    double Vorschub(const char* name, double groesse) const;
    Masse Abmessung(const char* name, double groesse) const;
    bool Umrissvon(const char* name, double groesse, double schmal, Umriss& aus) const;
    // The loaded glyph (Lade) for the generator's own rasteriser: an FT_GlyphSlot.
    void* glyphe() const;

  private:
    struct Daten;
    std::unique_ptr<Daten> d_;
};

// The receiver of a cell's drawing steps, in cell pixels.
class Zeichner {
  public:
    explicit Zeichner(const Musikschrift& s) : schrift(s) {}
    virtual ~Zeichner() = default;
    // The glyph's origin at (ox, oy); groesse scales the font's staff space, schmal < 1
    // narrows the glyph horizontally.
    virtual void glyphe(const char* name, double ox, double oy, double groesse = 1.0,
                        double schmal = 1.0) = 0;
    // Filled box x0 <= x < x1, y0 <= y < y1, the ends rounded to whole pixels.
    virtual void kasten(double x0, double y0, double x1, double y1) = 0;
    // A line of the given thickness with round ends.
    virtual void linie(double xa, double ya, double xb, double yb, double dicke) = 0;

    void punkt(double x, double y, double r) { linie(x, y, x, y, 2 * r); }
    // A curve through three points (quadratic), as short lines.
    void bogen(double xa, double ya, double xm, double ym, double xb, double yb, double dicke);

    const Musikschrift& schrift;
};

// The picture slots of the editor (0 clefs .. 18 bar lines), their file names, sizes
// and cell counts, in slot order.
struct Blatt {
    const char* name;
    int breite, hoehe;
};
constexpr int BlattAnzahl = 19;
extern const Blatt Blaetter[BlattAnzahl];

// Draws cell zelle of slot slot; cells a slot leaves empty draw nothing.
void ZeichneZelle(Zeichner& z, int slot, int zelle);

} // namespace klav::symbolplan
