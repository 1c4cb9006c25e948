// The grid of allowed note values (page "~Noten" of the MIDI import, and the
// rests tool): plain values, triplets, single and double dots, and "~Alle zulassen".
#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;

namespace klav {

class NotenwerteRaster : public QWidget {
    Q_OBJECT
  public:
    explicit NotenwerteRaster(QWidget* parent = nullptr);

    // Bit i of each mask as in MIDIIMPORT: plain 1/2^i (0..6, the whole note always
    // set), triplets of the row 1/2^i (1..6), dotted (0..6), double-dotted (0..5).
    void setzeWerte(uint8_t plain, uint8_t triplets, uint8_t dotted, uint8_t doubleDotted);
    uint8_t plain() const;
    uint8_t triplets() const;
    uint8_t dotted() const;
    uint8_t doubleDotted() const;

    // The check box of column spalte (0 plain, 1 triplets, 2 dotted, 3 double) and
    // row i (1/2^i), or null where the grid has none.
    QCheckBox* box(int spalte, int zeile) const { return boxen_[spalte][zeile]; }

  public slots:
    void alleZulassen();

  private:
    uint8_t maske(int spalte) const;
    QCheckBox* boxen_[4][7] = {};
};

} // namespace klav
