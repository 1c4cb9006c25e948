/*
 * Plans what each cell of the symbol sheets shows and supplies the glyphs, metrics and outlines
 * for it from the music font. ZeichneZelle turns a sheet's slot into a call of one drawing helper,
 * which only issues glyph, box, line, curve and dot calls to a Zeichner and so knows nothing of
 * the output. The helpers read advances and ink boxes from the Zeichner's font to place stems,
 * dots and text. Metrics and outlines come through Musikschrift::Lade, which resizes the one
 * shared face and refills its one glyph slot, so a result must be read before the next load.
 * Oeffne has to succeed before anything can be loaded.
 */
#include "symbolplan.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string>

namespace klav::symbolplan {

// Stem lengths in staff spaces, indexed by note cell; note() multiplies them by Raum. Cell 0 has
// no stem, and the stems grow from cell 4 on, where the flags take more room.
const double HalsLaenge[7] = {0, 3.5, 3.5, 3.5, 3.75, 4.25, 5.0};

const char* Kopf(int zelle) {
    return zelle == 0 ? "noteheads.s0" : zelle == 1 ? "noteheads.s1" : "noteheads.s2";
}

// The position in this table is the slot number that ZeichneZelle dispatches on, so an entry can't
// be moved without changing the ranges there. Cells are 64 pixels wide, so the width fixes their
// number: 2240 / 64 = 35 ornaments.
const Blatt Blaetter[BlattAnzahl] = {
    {"schluess.grp", 192, 160}, {"vorzeich.grp", 320, 128},  {"hnoten.grp", 448, 128},
    {"hnotenp.grp", 448, 128},  {"hnotenpp.grp", 448, 128},  {"hnotent.grp", 448, 128},
    {"rnoten.grp", 448, 128},   {"rnotenp.grp", 448, 128},   {"rnotenpp.grp", 448, 128},
    {"rnotent.grp", 448, 128},  {"pausen.grp", 448, 128},    {"pausenp.grp", 448, 128},
    {"pausenpp.grp", 448, 128}, {"pausent.grp", 448, 128},   {"bindung.grp", 192, 128},
    {"dynamik.grp", 640, 128},  {"ornament.grp", 2240, 128}, {"taktart.grp", 128, 128},
    {"taktstr.grp", 640, 128},
};

// ---- The font -----------------------------------------------------------------

struct Musikschrift::Daten {
    // FreeType doesn't copy a memory font, so this buffer has to stay alive and unchanged for as
    // long as the face is open.
    std::vector<uint8_t> bytes;
    FT_Library bibliothek = nullptr;
    FT_Face schrift = nullptr;
};

Musikschrift::Musikschrift() : d_(std::make_unique<Daten>()) {}

// The face goes before its library, since FT_Done_FreeType would destroy it too and leave the
// pointer dangling. The font bytes outlive both, as d_ is released only after this body.
Musikschrift::~Musikschrift() {
    if (d_->schrift) FT_Done_Face(d_->schrift);
    if (d_->bibliothek) FT_Done_FreeType(d_->bibliothek);
}

// Opens the font once: with a face already open the call returns false and leaves that face in
// use.
bool Musikschrift::Oeffne(std::vector<uint8_t> bytes) {
    if (d_->schrift || bytes.empty()) return false;
    d_->bytes = std::move(bytes);
    if (FT_Init_FreeType(&d_->bibliothek)) return false;
    if (FT_New_Memory_Face(d_->bibliothek, d_->bytes.data(), static_cast<FT_Long>(d_->bytes.size()),
                           0, &d_->schrift)) {
        // A null face is what offen(), GlyphNummer and the destructor take as "not open", so each
        // failing path has to restore it.
        d_->schrift = nullptr;
        return false;
    }
    // Lade sets arbitrary sizes and looks glyphs up by name, so a bitmap-only font or one without
    // glyph names is refused here rather than failing glyph by glyph.
    if (!FT_IS_SCALABLE(d_->schrift) || !FT_HAS_GLYPH_NAMES(d_->schrift)) {
        FT_Done_Face(d_->schrift);
        d_->schrift = nullptr;
        return false;
    }
    return true;
}

bool Musikschrift::offen() const {
    return d_->schrift != nullptr;
}

// Returns 0 for an unknown name and also when no font is open. Index 0 is the font's "missing
// glyph" entry, so callers can treat it as not found.
unsigned Musikschrift::GlyphNummer(const char* name) const {
    if (!d_->schrift) return 0;
    return FT_Get_Name_Index(d_->schrift, const_cast<char*>(name));
}

// Loads a glyph into the face's only slot and overwrites what was there. It is const only in form:
// the size and slot of the shared face change, so two loads can't be used side by side.
bool Musikschrift::Lade(const char* name, double groesse, double schmal) const {
    const FT_UInt i = GlyphNummer(name);
    if (i == 0) return false;
    // Staff space 250 units of 1000 per em.
    FT_F26Dot6 em = static_cast<FT_F26Dot6>(std::lround(Raum * groesse * 4.0 * 64.0));
    // At 72 dpi a point is a pixel, so em is the pixel size in 1/64 units. Only the width takes
    // schmal: with 0.75 the em is 3 staff spaces wide but still 4 high.
    FT_Set_Char_Size(d_->schrift, static_cast<FT_F26Dot6>(std::lround(em * schmal)), em, 72, 72);
    // Hinting would snap the shapes and advances to the pixel grid and spoil their proportions
    // across sizes. Embedded bitmaps are ruled out because the callers move or decompose an
    // outline.
    return FT_Load_Glyph(d_->schrift, i, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
           d_->schrift->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

// Gives the advance in pixels from FreeType's 1/64 units. A glyph that can't be loaded yields 0,
// so callers that divide by a sum of advances must check it.
double Musikschrift::Vorschub(const char* name, double groesse) const {
    if (!Lade(name, groesse)) return 0;
    return d_->schrift->glyph->advance.x / 64.0;
}

Masse Musikschrift::Abmessung(const char* name, double groesse) const {
    Masse m;
    if (!Lade(name, groesse)) return m;
    const FT_Glyph_Metrics& g = d_->schrift->glyph->metrics;
    m.links = g.horiBearingX / 64.0;
    m.breite = g.width / 64.0;
    // The bearing is the ink's top above the baseline, so taking off the height gives its bottom,
    // negative below the baseline: (320 - 448) / 64 = -2 pixels.
    m.unten = (g.horiBearingY - g.height) / 64.0;
    return m;
}

// The slot belongs to the face and holds whatever Lade loaded last. The generator shifts and
// renders it in place, so it has to be loaded afresh for each drawing.
void* Musikschrift::glyphe() const {
    return d_->schrift ? d_->schrift->glyph : nullptr;
}

namespace {
// Takes one to three points, control points first and the end point last, and converts them from
// 1/64 units to pixels. Coordinates the step doesn't use stay 0.
void schritt(Umriss& u, Umriss::Art art, std::initializer_list<const FT_Vector*> punkte) {
    Umriss::Schritt s{art, {0, 0, 0}, {0, 0, 0}};
    int k = 0;
    for (const FT_Vector* p : punkte) {
        s.x[k] = p->x / 64.0;
        s.y[k] = p->y / 64.0;
        ++k;
    }
    u.schritte.push_back(s);
}
// This and the next three are FreeType's outline callbacks; u is the Umriss given to
// FT_Outline_Decompose. A result other than 0 would stop the decomposition.
int anfang(const FT_Vector* p, void* u) {
    schritt(*static_cast<Umriss*>(u), Umriss::Art::Anfang, {p});
    return 0;
}
int gerade(const FT_Vector* p, void* u) {
    schritt(*static_cast<Umriss*>(u), Umriss::Art::Linie, {p});
    return 0;
}
int quadratisch(const FT_Vector* k, const FT_Vector* p, void* u) {
    schritt(*static_cast<Umriss*>(u), Umriss::Art::Quadratisch, {k, p});
    return 0;
}
int kubisch(const FT_Vector* k1, const FT_Vector* k2, const FT_Vector* p, void* u) {
    schritt(*static_cast<Umriss*>(u), Umriss::Art::Kubisch, {k1, k2, p});
    return 0;
}
} // namespace

// The target is emptied first, so a glyph that can't be loaded leaves no steps of an earlier one
// behind.
bool Musikschrift::Umrissvon(const char* name, double groesse, double schmal, Umriss& aus) const {
    aus.schritte.clear();
    if (!Lade(name, groesse, schmal)) return false;
    // Zero initialisation also sets shift and delta to 0, which keeps the coordinates in the plain
    // 1/64 units that schritt divides by.
    FT_Outline_Funcs f{};
    f.move_to = anfang;
    f.line_to = gerade;
    f.conic_to = quadratisch;
    f.cubic_to = kubisch;
    return FT_Outline_Decompose(&d_->schrift->glyph->outline, &f, &aus) == 0;
}

// Draws a quadratic Bézier curve as 24 chords, each starting where the last one ended. The middle
// point only pulls the curve: from (32, 34) by way of (40, 16) to (64, 14), the halfway point is
// (44, 20).
void Zeichner::bogen(double xa, double ya, double xm, double ym, double xb, double yb,
                     double dicke) {
    double lx = xa, ly = ya;
    for (int i = 1; i <= 24; ++i) {
        double t = i / 24.0, u = 1 - t;
        double x = u * u * xa + 2 * u * t * xm + t * t * xb,
               y = u * u * ya + 2 * u * t * ym + t * t * yb;
        linie(lx, ly, x, y, dicke);
        lx = x;
        ly = y;
    }
}

// ---- Notes -----------------------------------------------------------------

namespace {

constexpr double KopfMitteOben = Pos;       // stem-up cells: head on the line 1 position up
constexpr double KopfMitteUnten = 11 * Pos; // stem-down cells are drawn 10 positions lower
constexpr double Hals = 3.0;

// The order is fixed by ZeichneZelle, which casts a slot's offset within its group of four sheets
// straight to this type.
enum Variante { Einfach, Punktiert, Doppelt, Triole };

void note(Zeichner& z, int zelle, Variante v, bool aufwaerts) {
    if (zelle < 0 || zelle > 6 || (v == Triole && zelle == 0)) return; // no triplet whole note
    double my = aufwaerts ? KopfMitteOben : KopfMitteUnten;
    z.glyphe(Kopf(zelle), KopfLinks, my);
    // The right edge comes from the head's own advance, so an upward stem ends flush with
    // whichever head the cell uses; dots and the downward triplet figure are placed from it too.
    double rechts = KopfLinks + z.schrift.Vorschub(Kopf(zelle), 1.0);
    double halsEnde = my;
    if (zelle >= 1) {
        double l = HalsLaenge[zelle] * Raum;
        if (aufwaerts) {
            halsEnde = my + l;
            // Upward stems stand inside the head's right edge, downward ones inside its left. Both
            // start 2 pixels from the head's middle, so that they run into the ink without a gap.
            // A flag's origin is the stem's left edge at its far end.
            z.kasten(rechts - Hals, my + 2, rechts, halsEnde);
            if (zelle >= 3) {
                std::string f = "flags.u" + std::to_string(zelle);
                z.glyphe(f.c_str(), rechts - Hals, halsEnde);
            }
        } else {
            halsEnde = my - l;
            z.kasten(KopfLinks, halsEnde, KopfLinks + Hals, my - 2);
            if (zelle >= 3) {
                std::string f = "flags.d" + std::to_string(zelle);
                z.glyphe(f.c_str(), KopfLinks, halsEnde);
            }
        }
    }
    int punkte = v == Punktiert ? 1 : v == Doppelt ? 2 : 0;
    for (int i = 0; i < punkte; ++i)
        z.punkt(rechts + 6 + 9 * i, my + Pos / 2, 3.6);
    if (v == Triole) {
        // A small "3" beside the stem's end, away from the flags.
        double x = aufwaerts ? KopfLinks - 2 : rechts + 6;
        double y = aufwaerts ? halsEnde - 22 : halsEnde + 2;
        // Cell 0 has already returned for triplets, so this catches cell 1 alone, whose "3" is
        // placed from the head instead of the stem's end.
        if (zelle <= 1) y = aufwaerts ? my + 16 : my - 36;
        z.glyphe("three", x, y, 0.55);
    }
}

// ---- Rests -----------------------------------------------------------------

constexpr double Mittellinie = 4.5 * Pos; // rests are drawn at position 10.5

void pause(Zeichner& z, int zelle, Variante v) {
    if (zelle < 0 || zelle > 6 || (v == Triole && zelle == 0)) return;
    std::string name = "rests." + std::to_string(zelle);
    // Cell 0 and the cells from 5 on sit two positions higher than the others. The dots below are
    // measured from Mittellinie and not from y, so they keep one height in all cells.
    double y = zelle == 0   ? Mittellinie + 2 * Pos
               : zelle >= 5 ? Mittellinie + 2 * Pos
                            : Mittellinie;
    double x = 14;
    z.glyphe(name.c_str(), x, y);
    double rechts = x + z.schrift.Vorschub(name.c_str(), 1.0);
    int punkte = v == Punktiert ? 1 : v == Doppelt ? 2 : 0;
    for (int i = 0; i < punkte; ++i)
        z.punkt(rechts + 5 + 9 * i, Mittellinie + Pos, 3.6);
    if (v == Triole) z.glyphe("three", x + 2, Mittellinie + (zelle >= 5 ? 6.4 : 4.5) * Pos, 0.55);
}

// ---- Clefs, accidentals, marks -----------------------------------------------

void schluessel(Zeichner& z, int zelle) {
    if (zelle == 0) z.glyphe("clefs.G", 8, 5 * Pos);
    if (zelle == 1) z.glyphe("clefs.C", 6, 4 * Pos);
    if (zelle == 2) z.glyphe("clefs.F", 8, 4.4 * Pos);
}

void vorzeichen(Zeichner& z, int zelle) {
    // Sharp and natural are drawn two positions lower than the note, the others on it;
    // each ends a little left of the middle, where the note head's box begins.
    // Narrowed so that a key signature's accidentals, half a width apart, stay clear.
    const double s = 0.85, n = 0.75;
    switch (zelle) {
    case 0:
        return z.glyphe("accidentals.sharp", 12, 3 * Pos, s, n);
    case 1:
        return z.glyphe("accidentals.flat", 15, Pos, s, n);
    case 2:
        return z.glyphe("accidentals.natural", 16, 3 * Pos, s, n);
    case 3:
        return z.glyphe("accidentals.doublesharp", 12, Pos, s, n);
    case 4:
        return z.glyphe("accidentals.flatflat", 6, Pos, s, n);
    default:
        return;
    }
}

void bindung(Zeichner& z, int zelle) {
    // Under the note head, which lies 35 pixels into a box drawn a fifth column earlier.
    if (zelle == 0) z.bogen(32, 34, 40, 16, 64, 14, 3);
    // The three pieces have to meet at height 14 with the same thickness: the first ends there at
    // its right edge, this one runs straight across, and the last starts there at its left edge.
    if (zelle == 1) z.linie(0, 14, 63, 14, 3);
    if (zelle == 2) z.bogen(0, 14, 22, 16, 32, 34, 3);
}

void dynamik(Zeichner& z, int k) {
    static const char* const texte[10] = {"ppp", "pp", "p", "mp", ">", "<", "mf", "f", "ff", "fff"};
    if (k < 0 || k > 9) return;
    std::string t = texte[k];
    if (t == "<" || t == ">") {
        // The two legs leave one point at height 24 and end at 32 and 16, so the hairpin opens 16
        // pixels. Swapping which side is narrow turns "<" into ">".
        double weit = t == "<" ? 62 : 8, eng = t == "<" ? 10 : 60;
        z.linie(eng, 24, weit, 32, 2.2);
        z.linie(eng, 24, weit, 16, 2.2);
        return;
    }
    // As large as the cell allows: an "f" about two and a half staff spaces high, the
    // widest ("ppp", "fff") narrowed to the cell, each centred under the note head.
    double breite1 = 0;
    for (char c : t)
        breite1 += z.schrift.Vorschub(std::string(1, c).c_str(), 1.0);
    // A text 100 pixels wide at full size gets the scale 0.6, becomes 60 wide and starts at 33 -
    // 30 = 3. One of 60 stays at 0.75, becomes 45 wide and starts at 10.5. The test avoids
    // dividing by zero when no letter has an advance.
    const double s = breite1 > 0 ? std::min(0.75, 60.0 / breite1) : 0.75;
    double x = std::max(1.0, 33 - breite1 * s / 2);
    for (char c : t) {
        std::string n(1, c);
        z.glyphe(n.c_str(), x, 2 * Pos, s);
        x += z.schrift.Vorschub(n.c_str(), s);
    }
}

// Ornaments sit on the bottom of their box; their middle is 22 pixels in, over the
// note head.
void verzierung(Zeichner& z, int code) {
    constexpr double m = 22;
    // Here y is where the ink's bottom goes, not the glyph's origin, so the bearings are taken
    // off. With links 2 and breite 20 the origin is 22 - 2 - 10 = 10 and the ink runs from 12 to
    // 32, centred on 22.
    auto mitte = [&](const char* name, double y = 4, double s = 0.8) {
        Masse g = z.schrift.Abmessung(name, s);
        z.glyphe(name, m - g.links - g.breite / 2, y - g.unten, s);
    };
    auto wellen = [&](double x, int n) {
        for (int i = 0; i < n; ++i)
            z.glyphe("scripts.trill_element", x + i * Raum * 0.6, 8, 0.6);
    };
    switch (code) {
    case 1:
        mitte("scripts.trill");
        break;
    case 2:
        mitte("scripts.mordent");
        break;
    case 3:
        mitte("scripts.prall");
        break;
    case 4:
        mitte("scripts.prallprall");
        break;
    case 5:
        mitte("scripts.turn");
        break;
    case 6:
        mitte("scripts.reverseturn");
        break;
    case 7:
        mitte("scripts.stopped");
        break;
    case 8:
        mitte("scripts.sforzato");
        break;
    case 9:
        mitte("scripts.staccato", 4);
        mitte("scripts.tenuto", 14);
        break;
    case 10:
        mitte("scripts.snappizzicato");
        break;
    case 11:
        mitte("scripts.ufermata");
        break;
    case 12:
        mitte("pedal.*", 4, 0.9);
        break;
    case 13:
        mitte("pedal.Ped", 4, 0.7);
        break;
    case 14:
    case 15:
    case 16:
        z.glyphe("scripts.trill", 2, 4, 0.6);
        // Codes 14 to 16 put one to three wave elements after the trill sign.
        wellen(20, code - 13);
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        // Codes 17 to 20 give one to four elements, the start moving 6 pixels left for each: code
        // 18 draws two from x = 10.
        wellen(m - (code - 16) * 6, code - 16);
        break;
    case 21:
        mitte("scripts.downprall");
        break;
    case 22:
        mitte("scripts.upprall");
        break;
    case 23:
        mitte("scripts.prallup");
        break;
    case 24:
        mitte("scripts.pralldown");
        break;
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30: {
        // Drawn (code - 25) positions lower for each step: the wavy line reaches from
        // the box bottom to the note's head, left of it.
        int k = code - 25;
        double oben = (k + 2.5) * Pos;
        double x = 1;
        // Each round draws one zigzag 8 pixels high. Only its start is tested against oben, so the
        // last one may rise past it by less than 8 pixels.
        for (double y = 0; y < oben; y += 8) {
            z.linie(x, y, x + 4, y + 4, 2.4);
            z.linie(x + 4, y + 4, x, y + 8, 2.4);
        }
        break;
    }
    case 31:
        mitte("scripts.prallmordent");
        break;
    case 32:
        mitte("scripts.staccato", 4);
        mitte("scripts.tenuto", 14);
        z.kasten(m - 1, 8, m + 1, 12);
        break;
    case 33:
        mitte("scripts.flageolet");
        break;
    case 34:
        mitte("scripts.upbow");
        break;
    case 35:
        mitte("scripts.downbow");
        break;
    default:
        break;
    }
}

void taktart(Zeichner& z, int zelle) {
    if (zelle == 0) z.glyphe("timesig.C22", 16, 2 * Pos, 0.75);
    if (zelle == 1) z.glyphe("timesig.C44", 16, 2 * Pos);
}

// Bar lines drawn at position 11: the staff runs from 0 to 8 positions up.
void taktstrich(Zeichner& z, int zelle) {
    // Bars reach one pixel beyond the outer staff positions at both ends, so that they cover the
    // outer lines.
    const double oben = 8 * Pos + 1, dick = 7, duenn = 2.6;
    auto strich = [&](double x, double w) { z.kasten(x, -1, x + w, oben); };
    auto punkte = [&](double x) {
        // The repeat dots go at positions 3 and 5, on either side of the middle line at 4.
        z.punkt(x, 3 * Pos, 3.4);
        z.punkt(x, 5 * Pos, 3.4);
    };
    switch (zelle) {
    case 0:
        // Dashes 8 pixels long start every 14; the last is cut at oben so that it doesn't stick
        // out of the staff.
        for (double y = -1; y < oben; y += 14)
            z.kasten(22, y, 25, std::min(y + 8, oben));
        break;
    case 1:
        strich(22, 3);
        break;
    case 2:
        strich(19, duenn);
        strich(26, duenn);
        break;
    case 3:
        strich(16, duenn);
        strich(22, dick);
        break;
    case 4:
        strich(14, dick);
        strich(25, duenn);
        punkte(34);
        break;
    case 5:
        punkte(11);
        strich(18, duenn);
        strich(25, dick);
        break;
    case 6:
        // The parts lie nearly mirrored about x = 23.5, the middle of the plain bar at 22 to 25:
        // dots at 7 and 40, the thick bar from 20 to 27.
        punkte(7);
        strich(13, duenn);
        strich(20, dick);
        strich(31, duenn);
        punkte(40);
        break;
    case 7:
    case 8:
        // Ending brackets, drawn at position 25 above the staff.
        z.kasten(22, 40, 64, 43);
        // The hook hangs down from the left end of the bracket, whose horizontal line runs to the
        // cell's right edge at 64.
        z.kasten(22, 10, 25, 43);
        z.glyphe(zelle == 7 ? "one" : "two", 32, 14, 0.5);
        break;
    case 9:
        for (double y = 1; y < oben; y += 8)
            z.punkt(23.5, y, 1.8);
        break;
    default:
        break;
    }
}

} // namespace

// Draws one cell; a slot or cell outside the plan draws nothing.
void ZeichneZelle(Zeichner& z, int slot, int zelle) {
    if (slot == 0) return schluessel(z, zelle);
    if (slot == 1) return vorzeichen(z, zelle);
    // Eight note sheets: four variants with stems up, then the same four with stems down. Slot 7
    // gives (7 - 2) % 4 = 1, Punktiert, and 7 < 6 is false, so its stems point down.
    if (slot >= 2 && slot <= 9)
        return note(z, zelle, static_cast<Variante>((slot - 2) % 4), slot < 6);
    if (slot >= 10 && slot <= 13) return pause(z, zelle, static_cast<Variante>(slot - 10));
    if (slot == 14) return bindung(z, zelle);
    if (slot == 15) return dynamik(z, zelle);
    // Ornament codes count from 1 and cells from 0, so cells 0 to 34 become codes 1 to 35.
    if (slot == 16) return verzierung(z, zelle + 1);
    if (slot == 17) return taktart(z, zelle);
    if (slot == 18) return taktstrich(z, zelle);
}

} // namespace klav::symbolplan
