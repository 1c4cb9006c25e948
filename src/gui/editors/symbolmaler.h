// Carries out the graphical editor's drawing lists on a QPainter: boxes, lines, texts
// and the cells of the symbol files (ZeichneBitmap).
#pragma once

#include "editors/graphikzeichnung.h"
#include "editors/symboldateien.h"

#include <QColor>
#include <QHash>
#include <QImage>

class QPainter;

namespace klav {

QColor FarbeVon(Farbe f);

// ZeichneBitmap: cell zelle of a picture of sheet blatt stretched into the target box
// x0..x1, y0..y1 (window coordinates from the bottom, ends excluded) of a client area
// hoehe pixels high. Surplus rows and columns are dropped (or repeated); the result is
// ANDed with what is there, so ink takes the colour and white is transparent.
void ZeichneBitmap(QPainter& p, int hoehe, const std::vector<uint8_t>& bild, int x0, int y0, int x1,
                   int y1, int zelle, int blatt, const QColor& farbe);

class SymbolMaler {
  public:
    explicit SymbolMaler(const SymbolPuffer& puffer) : puffer_(puffer) {}
    // The list, on a painter over a client area hoehe pixels high.
    void Male(QPainter& p, int hoehe, const Zeichnungen& liste);
    // The pictures were loaded anew.
    void Vergiss() { bilder_.clear(); }

  private:
    const QImage& bild(int slot, int zelle, int breite, int hoehe, QRgb farbe);

    const SymbolPuffer& puffer_;
    QHash<QString, QImage> bilder_;
};

// The cell of a picture stretched to breite x hoehe: ink in the colour, the rest white.
QImage SymbolBild(const std::vector<uint8_t>& bild, int bildBreite, int bildHoehe, int zelle,
                  int breite, int hoehe, QRgb farbe);

} // namespace klav
