// Carries out the graphical editor's drawing lists on a QPainter: boxes, lines, texts,
// slurs and the symbols, either filled from the music font's outlines at the size in
// use (SymbolUmrisse) or stretched from the cells of the symbol files (ZeichneBitmap).
#pragma once

#include "editors/graphikzeichnung.h"
#include "editors/symboldateien.h"

#include "symbolplan.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>

#include <map>
#include <memory>
#include <unordered_map>

class QPainter;

namespace klav {

QColor FarbeVon(Farbe f);

// ZeichneBitmap: cell zelle of a picture of sheet blatt stretched into the target box
// x0..x1, y0..y1 (window coordinates from the bottom, ends excluded) of a client area
// hoehe pixels high. Surplus rows and columns are dropped (or repeated); the result is
// ANDed with what is there, so ink takes the colour and white is transparent.
void ZeichneBitmap(QPainter& p, int hoehe, const std::vector<uint8_t>& bild, int x0, int y0, int x1,
                   int y1, int zelle, int blatt, const QColor& farbe);

// The music font the symbol files were drawn from.
inline constexpr const char* NotenschriftDatei = "/emmentaler-20.otf";

// The symbols as the symbol plan draws them from the music font: glyph outlines, boxes
// and round-ended lines in cell pixels, filled with antialiasing into the box in use,
// stretched as the cells of the files are.
class SymbolUmrisse {
  public:
    // The font from the program directory, else where the build found it (at most
    // 8 MB). False when neither can be read; pfad then names the first one tried.
    bool Lade(const std::string& programmVerzeichnis, std::string* pfad = nullptr);
    bool offen() const { return schrift_.offen(); }

    // Cell zelle of slot in a box breite x hoehe: the colour with the ink's coverage
    // as its alpha. Boxes (stems, bar lines) stay at least a pixel wide.
    QImage Bild(int slot, int zelle, int breite, int hoehe, QRgb farbe);
    // A meter number in the music font's digits, its digits hoehe pixels high, with
    // its baseline's left end at (0, 0) (y downwards); empty without the font.
    QPainterPath Zahl(const std::string& ziffern, double hoehe);

  private:
    struct Zelle {
        std::vector<QPainterPath> teile; // in cell pixels, y upwards
        std::vector<QRectF> kaesten;
    };
    const Zelle& zelle(int slot, int zelle);

    symbolplan::Musikschrift schrift_;
    std::map<int, Zelle> zellen_;
    std::map<char, std::pair<QPainterPath, double>> ziffern_; // outline, advance
    double ziffernHoehe_ = 0;
};

class SymbolMaler {
  public:
    // With outlines that are open, the symbols come from them, else from the files.
    explicit SymbolMaler(const SymbolPuffer& puffer, SymbolUmrisse* umrisse = nullptr)
        : puffer_(puffer), umrisse_(umrisse) {}
    // The list, on a painter over a client area hoehe pixels high.
    void Male(QPainter& p, int hoehe, const Zeichnungen& liste);
    // The pictures were loaded anew.
    void Vergiss() { bilder_.clear(); }
    // Outlines (open) or the symbol files (null).
    void SetzeUmrisse(SymbolUmrisse* umrisse);
    bool mitUmrissen() const { return umrisse_ && umrisse_->offen(); }

  private:
    const QImage& bild(int slot, int zelle, int breite, int hoehe, QRgb farbe);
    const QFont& schrift(const QFont& standard, int groesse);
    void text(QPainter& p, int hoehe, const Zeichnung& z, const QColor& farbe);

    const SymbolPuffer& puffer_;
    SymbolUmrisse* umrisse_;
    QHash<QString, QImage> bilder_;
    std::map<int, QFont> schriften_;
};

// The cell of a picture stretched to breite x hoehe: ink in the colour, the rest white.
QImage SymbolBild(const std::vector<uint8_t>& bild, int bildBreite, int bildHoehe, int zelle,
                  int breite, int hoehe, QRgb farbe);

} // namespace klav
