/*
 * Computes where things lie in the note editor: times become fractions of the window width, staff
 * positions become pixel rows, and clefs, keys, durations and lyrics become picture cells,
 * positions and text. The functions keep no state; they work from the settings record, or from the
 * Flaeche that FlaecheVon builds from it and the Zeile that ZeilenLage cuts out of that.
 * SymbolLage joins both directions into the pixel box of one picture. Raster, columns and rows are
 * divisors here, so they must be nonzero beforehand.
 */
#include "editors/graphikgeometrie.h"

#include "editors/symboldateien.h"

#include <array>
#include <cstdlib>

namespace klav {

Zeitpunkt AusTicks(long gesamt) {
    // C++ division rounds toward zero, so a negative total would leave negative ticks. A total of
    // 400 gives 1 whole and 16 ticks.
    if (gesamt < 0) return {};
    return {gesamt / TicksProGanze, gesamt % TicksProGanze};
}

double RasterSchritt(const GRAPHIKEDIT& g) {
    double s = static_cast<double>(TicksProGanze) / g.raster();
    return g.triplets() ? s / 3 : s;
}

long ZeilenSchritt(const GRAPHIKEDIT& g) {
    return TicksProGanze / g.raster();
}

long SeitenSchritt(const GRAPHIKEDIT& g) {
    // This is (columns - 2) * 384 / raster, multiplied out before dividing. 15 columns at raster
    // 16 give 39 * 128 / 16 = 312 ticks, 13 steps of 24; triplets make it 104.
    long t = (3L * g.columns() - 6) * 128 / g.raster();
    return g.triplets() ? t / 3 : t;
}

Flaeche FlaecheVon(const GRAPHIKEDIT& g, int breite, int hoehe) {
    return {breite, hoehe, g.columns(), g.visibleVoices()};
}

Zeile ZeilenLage(const Flaeche& f, int k) {
    double h = f.zeilenHoehe();
    // Only the bottom edge is truncated; the height stays fractional, so rounding does not add up
    // over the rows. 100 pixels in 3 rows put the bottoms at 66, 33 and 0.
    return {static_cast<int>(h * (f.zeilen - 1 - k)), h};
}

int GitterX(const Flaeche& f, int i) {
    return static_cast<int>(static_cast<long>(i) * f.breite / f.spalten);
}

bool GitterDunkel(const GRAPHIKEDIT& g, int i) {
    return g.triplets() && (i - 2) % 3 != 0;
}

double EintragX(const GRAPHIKEDIT& g, long einsatz, long links) {
    double d = static_cast<double>(einsatz - links);
    return (d / RasterSchritt(g) + 2) / g.columns();
}

int PositionY(const Zeile& z, double p) {
    return z.unten + static_cast<int>(z.hoehe * p / 30);
}

Streifen Notenlinie(const Zeile& z, double y150) {
    // A row is 150 units high, five to a staff position. In a row of 300 pixels, 54.5 gives pixel
    // rows 109 to 111; below 150 pixels the thickness truncates to 0 and one row remains.
    int u = z.unten + static_cast<int>(z.hoehe * y150 / 150);
    return {u, u + static_cast<int>(z.hoehe / 150)};
}

Streifen Hilfslinie(const Zeile& z, int q) {
    return {z.unten + static_cast<int>((5 * q + 4.5) * z.hoehe / 150),
            z.unten + static_cast<int>((5 * q + 5.5) * z.hoehe / 150)};
}

namespace {
// Indexed by clef type: Basis is the pitch value at position 0, Zelle the picture cell, Lage the
// position the picture is drawn at.
constexpr int Basis[7] = {41, 39, 37, 35, 33, 31, 29};
constexpr int Zelle[7] = {0, 1, 1, 1, 1, 2, 2};
constexpr double Lage[7] = {8, 7, 9, 11, 13, 10, 12};
// The number of sharps, or negative flats, from which each step c..h is altered: with k = 2 only f
// (1) and c (2) are raised.
constexpr int KreuzAb[7] = {2, 4, 6, 1, 3, 5, 7};
constexpr int BeAb[7] = {-6, -4, -2, -7, -5, -3, -1};
// Positions by clef and order of the signs. The sharps are stored two higher than drawn;
// TonartPositionen takes the two off.
constexpr int Kreuze[7][7] = {{18, 15, 19, 16, 13, 17, 14}, {13, 10, 14, 11, 15, 12, 9},
                              {15, 12, 16, 13, 10, 14, 11}, {17, 14, 18, 15, 12, 16, 13},
                              {19, 16, 13, 17, 14, 18, 15}, {14, 18, 15, 19, 16, 13, 17},
                              {16, 13, 17, 14, 11, 15, 12}};
constexpr int Bes[7][7] = {{14, 17, 13, 16, 12, 15, 11}, {9, 12, 15, 11, 14, 10, 13},
                           {11, 14, 10, 13, 9, 12, 15},  {13, 16, 12, 15, 11, 14, 10},
                           {15, 18, 14, 17, 13, 16, 12}, {17, 13, 16, 19, 15, 18, 14},
                           {12, 15, 11, 14, 10, 13, 9}};

// Clef types beyond the table (damaged entries) are drawn as the treble clef.
unsigned schluessel(unsigned clefType) {
    return clefType < 7 ? clefType : 0;
}
} // namespace

int TonPosition(unsigned clefType, unsigned step, unsigned octave) {
    return 7 * static_cast<int>(octave) + static_cast<int>(step) - Basis[schluessel(clefType)];
}

int TonWert(unsigned clefType, int p) {
    return p + Basis[schluessel(clefType)];
}

int SchluesselZelle(unsigned clefType) {
    return Zelle[schluessel(clefType)];
}

double SchluesselPosition(unsigned clefType) {
    return Lage[schluessel(clefType)];
}

std::array<int, 7> TonartTabelle(int k) {
    std::array<int, 7> t{};
    for (int s = 0; s < 7; ++s)
        t[static_cast<std::size_t>(s)] = k >= KreuzAb[s] ? 1 : k <= BeAb[s] ? -1 : 0;
    return t;
}

int VorzeichenZelle(int accidental) {
    switch (accidental) {
    case -2:
        return 4;
    case -1:
        return 1;
    case 0:
        return 2;
    case 1:
        return 0;
    case 2:
        return 3;
    default:
        return -1;
    }
}

double VorzeichenPosition(int zelle, double p) {
    return zelle == 0 || zelle == 2 ? p - 2 : p;
}

std::vector<int> Hilfslinien(int p) {
    std::vector<int> q;
    // Odd positions start at the next even one above: p = 5 gives 6 and 8, p = 9 to 19 give none.
    if (p <= 8)
        for (int i = p + (p % 2 != 0 ? 1 : 0); i <= 8; i += 2)
            q.push_back(i);
    if (p >= 20)
        for (int i = 20; i <= p; i += 2)
            q.push_back(i);
    return q;
}

NotenBild NotenZelle(unsigned duration, unsigned dots) {
    switch (duration) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64: {
        int zelle = 0;
        // Ends because the cases above admit only powers of two; 16 gives cell 4.
        while ((1u << zelle) != duration)
            ++zelle;
        return {zelle, static_cast<int>(dots > 3 ? 3 : dots)};
    }
    // Three times a power of two is a triplet value: 3 uses the picture of 2, since two thirds of
    // a half note are a third of a whole.
    case 3:
        return {1, 3};
    case 6:
        return {2, 3};
    case 12:
        return {3, 3};
    case 24:
        return {4, 3};
    case 48:
        return {5, 3};
    case 96:
        return {6, 3};
    default:
        return {};
    }
}

SymbolKasten SymbolLage(const Flaeche& f, const Zeile& z, int blatt, int zelle, double x, double p,
                        double breite) {
    SymbolKasten k;
    k.slot = BlattSlot(blatt);
    k.zelle = zelle;
    double hoehe = blatt == 1 ? 15.0 / 30 : blatt == 16 ? 5.0 / 30 : 12.0 / 30;
    bool unten = false;
    switch (blatt) {
    case 1:
        if (zelle == 2) p += 0.6;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // The box is 12 positions high. Lowering it by 10 keeps the head at p to p + 2, now at the
        // top of the picture.
        if (p > 13) {
            k.slot += 4; // the stem-down picture
            p -= 10;
        }
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        p = 10.5;
        break;
    case 13: {
        int c = zelle; // ornament code - 1
        if (c == 11 || c == 12)
            unten = true;
        else if (c >= 24 && c <= 29) {
            // These cells hang 0 to 5 positions below the note: cell 27 at p = 10 goes to 7. Where
            // that would not stay above 0, the row's bottom is used.
            if (p > c - 24)
                p += 24 - c;
            else
                unten = true;
        } else if (c == 33 || c == 34)
            p = 24;
        else if (p > 13)
            p += 3;
        else if (p > 3)
            p -= 3;
        else
            unten = true;
        break;
    }
    default:
        break;
    }
    // The right and upper edges are counted from the truncated corner, so a picture keeps its size
    // wherever it stands.
    k.x0 = static_cast<int>(x * f.breite);
    k.x1 = static_cast<int>(k.x0 + breite);
    k.y0 = unten ? z.unten : PositionY(z, p);
    k.y1 = static_cast<int>(k.y0 + hoehe * z.hoehe);
    return k;
}

std::vector<int> TonartPositionen(int k, unsigned clefType) {
    std::vector<int> p;
    const unsigned s = schluessel(clefType);
    for (int i = 0; i < std::abs(k) && i < 7; ++i)
        p.push_back(k > 0 ? Kreuze[s][i] - 2 : Bes[s][i]);
    return p;
}

double TonartAbstand(int k, double c) {
    int n = std::abs(k);
    // The integer division is intended: 4 signs keep c / 2, 5 and 6 get c / 3, 7 get c / 4.
    return n <= 3 ? c / 2 : c / ((n + 1) / 2);
}

int TaktZaehlerY(const Zeile& z) {
    return z.unten + static_cast<int>(16 * z.hoehe / 30);
}

int TaktNennerY(const Zeile& z) {
    return z.unten + static_cast<int>(12 * z.hoehe / 30);
}

int TempoY(const Zeile& z) {
    return z.unten + static_cast<int>(25 * z.hoehe / 30);
}

int LiedtextY(const Zeile& z, unsigned lyricPlace) {
    if (lyricPlace == 1) return z.unten + static_cast<int>(22 * z.hoehe / 30);
    if (lyricPlace == 2) return z.unten + static_cast<int>(28 * z.hoehe / 30);
    return z.unten;
}

int LiedtextVerschiebung(unsigned lyricPlace, unsigned lyricAlign, int ausdehnung) {
    if (lyricPlace == 1 || lyricPlace == 2) return 0;
    if (lyricAlign == 0) return ausdehnung;
    if (lyricAlign == 1) return ausdehnung / 2;
    return 0;
}

std::string LiedtextText(const NOTE& n, const std::vector<std::string>& woerter) {
    const long anzahl = static_cast<long>(woerter.size());
    long erstes = n.firstWord();
    long letztes = erstes + static_cast<long>(n.wordCount()) - 1;
    // A first word outside the list falls back to word 0 alone. If only the last lies outside, it
    // becomes 0 and the loop below stops after the first word: 5 words, first 3, count 4 yield
    // word 3.
    if (erstes >= anzahl) erstes = letztes = 0;
    if (letztes >= anzahl) letztes = 0;
    if (anzahl == 0) return {};
    std::string text;
    long i = erstes;
    // The test comes last, so a word count of 0 still yields one word.
    do {
        text += woerter[static_cast<std::size_t>(i)] + " ";
    } while (++i <= letztes);
    return text;
}

} // namespace klav
