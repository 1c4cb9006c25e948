// The geometry of the graphical editor: where time, rows, staff positions and every
// picture lie in a client area of W x H pixels. Coordinates count from the bottom
// left corner upwards, as the editor's drawing rules are written; x values given as
// "fractions" are parts of the width W.
#pragma once

#include "editors/graphikeinstellungen.h"
#include "score/note.h"

#include <string>
#include <vector>

namespace klav {

// A time as whole notes and ticks 0..383.
struct Zeitpunkt {
    long ganze = 0;
    long ticks = 0;
    long gesamt() const { return ganze * TicksProGanze + ticks; }
    bool operator==(const Zeitpunkt& o) const { return ganze == o.ganze && ticks == o.ticks; }
};

// Normalised to ticks 0..383; a negative time becomes 0, 0.
Zeitpunkt AusTicks(long gesamt);

// One grid step in ticks (real): 384 / raster, a third of it with triplets.
double RasterSchritt(const GRAPHIKEDIT& g);
// One step of the plain grid in whole ticks (the line scroll).
long ZeilenSchritt(const GRAPHIKEDIT& g);
// The page scroll in ticks: columns - 2 steps of the current grid.
long SeitenSchritt(const GRAPHIKEDIT& g);

// The client area and the display settings the geometry depends on.
struct Flaeche {
    int breite = 0; // W
    int hoehe = 0;  // H
    int spalten = 15;
    int zeilen = 1;
    double spaltenBreite() const { return static_cast<double>(breite) / spalten; }
    double zeilenHoehe() const { return static_cast<double>(hoehe) / zeilen; }
};
Flaeche FlaecheVon(const GRAPHIKEDIT& g, int breite, int hoehe);

// A row: the bottom edge yB and its height h (fractional).
struct Zeile {
    int unten = 0;
    double hoehe = 0;
    int oben() const { return static_cast<int>(unten + hoehe); }
};
// Row k counted from the top.
Zeile ZeilenLage(const Flaeche& f, int k);
// The x pixel of grid line i (2 .. columns - 1).
int GitterX(const Flaeche& f, int i);
// Whether grid line i is one of the dark lines inside a triplet group.
bool GitterDunkel(const GRAPHIKEDIT& g, int i);

// The x of an entry with onset einsatz, as a fraction of W, for the time at the
// left end of the grid; above 1 the entry lies beyond the right edge.
double EintragX(const GRAPHIKEDIT& g, long einsatz, long links);

// Staff positions: the height of position p above the row bottom, the pixel rows of
// the staff line (or ledger line) of position p, and a pitch's position.
int PositionY(const Zeile& z, double p);
struct Streifen {
    int unten, oben; // both rows included
};
Streifen Notenlinie(const Zeile& z, double y150); // staff lines: y150 = 54.5 .. 94.5
Streifen Hilfslinie(const Zeile& z, int q);       // ledger line of the even position q
int TonPosition(unsigned clefType, unsigned step, unsigned octave);
// The pitch value 7 * octave + step of staff position p under a clef.
int TonWert(unsigned clefType, int p);
// Clef picture cell and the position it is drawn at.
int SchluesselZelle(unsigned clefType);
double SchluesselPosition(unsigned clefType);

// The key table: the accidental each step c..h expects under k sharps (k < 0 flats).
std::array<int, 7> TonartTabelle(int k);
// The accidental cell for -2..+2 (-1 when there is none), and the lowering of sharps
// and naturals by two positions.
int VorzeichenZelle(int accidental);
double VorzeichenPosition(int zelle, double p);

// The ledger lines of a note at position p: every even q from p to 8, or 20 to p.
std::vector<int> Hilfslinien(int p);

// The cell and the note sheet (3..6, rests 7..10) of a duration and its dots; -1 for
// a duration that draws nothing.
struct NotenBild {
    int zelle = -1;
    int variante = 0; // 0 plain, 1 dotted, 2 double dotted, 3 triplet
};
NotenBild NotenZelle(unsigned duration, unsigned dots);

// The box of a picture of sheet 1..16 drawn at x (fraction of W) with the width in
// pixels at position p. For ornaments (sheet 13) p is the note's position and the
// cell chooses the placement; the picture's slot is filled in (stem-down pictures
// for notes above position 13).
struct SymbolKasten {
    int slot = -1;
    int zelle = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1 and y1 excluded
};
SymbolKasten SymbolLage(const Flaeche& f, const Zeile& z, int blatt, int zelle, double x, double p,
                        double breite);

// The positions of the k accidentals of a key signature under a clef, sharps already
// lowered by two; and their x offset (pixels) and width.
std::vector<int> TonartPositionen(int k, unsigned clefType);
double TonartAbstand(int k, double spaltenBreite);

// Text placement: the baseline heights of a meter's numbers and of the tempo text,
// the lyrics' height by place, and the lyrics' shift to the left for the text's extent
// measured from the start of its second character.
int TaktZaehlerY(const Zeile& z);
int TaktNennerY(const Zeile& z);
int TempoY(const Zeile& z);
int LiedtextY(const Zeile& z, unsigned lyricPlace);
int LiedtextVerschiebung(unsigned lyricPlace, unsigned lyricAlign, int ausdehnungAbZweitem);

// The text of a lyrics entry from the word list: words firstWord .. firstWord +
// wordCount - 1, each followed by a blank, by the rules for a range outside the list.
std::string LiedtextText(const NOTE& n, const std::vector<std::string>& woerter);

} // namespace klav
