// Draws the graphical editor's symbol files (*.grp), its mouse pointers and its icon
// from the Emmentaler music font, so that the pictures look engraved and can be made
// again byte for byte.
//
//   klav_symbolgenerator FONT.otf GRP_DIR PNG_DIR
//
// What each cell of the symbol files shows is symbolplan's, which the editor's painter
// draws from as well; here it is rasterised to one bit per pixel.
#include "symbolplan.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace klav::symbolplan;

Musikschrift musikschrift;

// A picture with y counted upwards from its bottom row, as the files store it.
struct Bild {
    int w, h;
    std::vector<uint8_t> px;
    Bild(int breite, int hoehe)
        : w(breite), h(hoehe), px(static_cast<std::size_t>(breite * hoehe)) {}
    // Points outside the picture are dropped without notice, so callers may let glyphs, lines and
    // boxes hang over the edge.
    void setze(int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<std::size_t>(y * w + x)] = 1;
    }
    bool an(int x, int y) const {
        return x >= 0 && x < w && y >= 0 && y < h && px[static_cast<std::size_t>(y * w + x)];
    }
};

// Where drawing goes: a picture and the left edge of the current cell.
struct Zelle {
    // Refers to the picture without owning it, so the picture must outlive the cell. Clipping x to
    // 0..63 keeps a wide glyph from running into the neighbouring symbol; y is left to Bild, and
    // so is the right edge of the 32-pixel pictures.
    Bild& bild;
    int x0;
    void setze(int x, int y) {
        if (x >= 0 && x < 64) bild.setze(x0 + x, y);
    }
};

// Set when a glyph name is not in the font. Drawing goes on, so one run names all missing glyphs
// it meets, and main turns the flag into exit status 1 at the end.
bool fehler = false;

// The glyph's origin at (ox, oy) in cell pixels; groesse scales the font's staff space.
// schmal < 1 narrows the glyph horizontally.
void glyphe(Zelle z, const char* name, double ox, double oy, double groesse = 1.0,
            double schmal = 1.0) {
    if (!musikschrift.Lade(name, groesse, schmal)) {
        std::fprintf(stderr, "glyph %s missing\n", name);
        fehler = true;
        return;
    }
    auto* g = static_cast<FT_GlyphSlot>(musikschrift.glyphe());
    double gx = std::floor(ox), gy = std::floor(oy);
    FT_Outline_Translate(&g->outline, static_cast<FT_Pos>(std::lround((ox - gx) * 64)),
                         static_cast<FT_Pos>(std::lround((oy - gy) * 64)));
    FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& b = g->bitmap;
    for (unsigned r = 0; r < b.rows; ++r)
        for (unsigned c = 0; c < b.width; ++c)
            if (b.buffer[r * static_cast<unsigned>(b.pitch) + c] >= 128)
                z.setze(static_cast<int>(gx) + g->bitmap_left + static_cast<int>(c),
                        static_cast<int>(gy) + g->bitmap_top - 1 - static_cast<int>(r));
}

double vorschub(const char* name, double groesse) {
    return musikschrift.Vorschub(name, groesse);
}

// Filled box x0 <= x < x1, y0 <= y < y1 (cell pixels, rounded).
void kasten(Zelle z, double x0, double y0, double x1, double y1) {
    // Both edges are rounded, not the width: x from 19 to 21.6 fills columns 19, 20 and 21. Boxes
    // that share an edge therefore neither overlap nor leave a gap, but a box whose edges round to
    // the same number draws nothing.
    for (int y = static_cast<int>(std::lround(y0)); y < std::lround(y1); ++y)
        for (int x = static_cast<int>(std::lround(x0)); x < std::lround(x1); ++x)
            z.setze(x, y);
}

// A line of the given thickness with round ends.
void linie(Zelle z, double xa, double ya, double xb, double yb, double dicke) {
    // The search area is the line's bounding box widened by half the thickness, so the round ends
    // are covered as well.
    double r = dicke / 2;
    int x0 = static_cast<int>(std::floor(std::min(xa, xb) - r)),
        x1 = static_cast<int>(std::ceil(std::max(xa, xb) + r));
    int y0 = static_cast<int>(std::floor(std::min(ya, yb) - r)),
        y1 = static_cast<int>(std::ceil(std::max(ya, yb) + r));
    double dx = xb - xa, dy = yb - ya, l2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // t is the pixel centre's projection onto the line, 0 at the first end and 1 at the
            // second. Clamping it measures pixels beyond an end from that end, which rounds it
            // off. A line of length zero would divide by zero; t = 0 then yields a disc, which
            // punkt depends on.
            double t = l2 > 0 ? ((px - xa) * dx + (py - ya) * dy) / l2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            double ex = xa + t * dx - px, ey = ya + t * dy - py;
            if (ex * ex + ey * ey <= r * r) z.setze(x, y);
        }
}

// The cells of a sheet, drawn from the plan.
class Raster : public Zeichner {
  public:
    explicit Raster(Zelle z) : Zeichner(musikschrift), z_(z) {}
    void glyphe(const char* name, double ox, double oy, double groesse, double schmal) override {
        ::glyphe(z_, name, ox, oy, groesse, schmal);
    }
    void kasten(double x0, double y0, double x1, double y1) override {
        ::kasten(z_, x0, y0, x1, y1);
    }
    void linie(double xa, double ya, double xb, double yb, double dicke) override {
        ::linie(z_, xa, ya, xb, yb, dicke);
    }

  private:
    Zelle z_;
};

void blatt(Bild& b, int slot) {
    for (int k = 0; k < b.w / 64; ++k) {
        Raster r(Zelle{b, 64 * k});
        ZeichneZelle(r, slot, k);
    }
}

// ---- Files -----------------------------------------------------------------

// One bit per pixel, bottom row first, most significant bit leftmost, 1 = ink.
bool schreibeGrp(const std::string& pfad, const Bild& b) {
    // A row takes w / 8 bytes without padding, so the width must be a multiple of 8; all sheets
    // are whole cells of 64 pixels.
    std::vector<uint8_t> daten(static_cast<std::size_t>(b.w / 8 * b.h));
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
            if (b.an(x, y))
                daten[static_cast<std::size_t>(y * (b.w / 8) + x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
    FILE* f = std::fopen(pfad.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(daten.data(), 1, daten.size(), f) == daten.size();
    // The file is closed first, even after a short write, and a failure to close counts too, since
    // buffered data may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

// PNG with stored (uncompressed) deflate blocks: small pictures, no library needed.
uint32_t crc(const uint8_t* p, std::size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
}

void be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<uint8_t>(x >> s));
}

void abschnitt(std::vector<uint8_t>& png, const char* typ, const std::vector<uint8_t>& inhalt) {
    // The length counts the content alone, but the checksum covers the type as well, which is why
    // the two are joined in t first.
    be32(png, static_cast<uint32_t>(inhalt.size()));
    std::vector<uint8_t> t(typ, typ + 4);
    t.insert(t.end(), inhalt.begin(), inhalt.end());
    png.insert(png.end(), t.begin(), t.end());
    be32(png, crc(t.data(), t.size()) ^ 0xFFFFFFFFu);
}

// RGBA rows, top row first.
bool schreibePng(const std::string& pfad, int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> roh;
    for (int y = 0; y < h; ++y) {
        // Each PNG row starts with its filter type; 0 means the bytes are stored as they are.
        roh.push_back(0);
        roh.insert(roh.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 over the uncompressed data, filter bytes included, as the zlib format demands at
    // its end. a starts at 1, and both sums are kept below 65521 at each step, so they cannot
    // overflow.
    uint32_t a = 1, b = 0;
    for (uint8_t c : roh) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t i = 0; i < roh.size(); i += 65535) {
        // A stored block holds at most 65535 bytes. Its header is a byte that is 1 for the last
        // block, then the length and its complement, low byte first. A picture of 32 x 32 needs 32
        // * 129 = 4128 bytes and fits into one.
        std::size_t n = std::min<std::size_t>(65535, roh.size() - i);
        z.push_back(i + n == roh.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), roh.begin() + static_cast<long>(i),
                 roh.begin() + static_cast<long>(i + n));
    }
    be32(z, (b << 16) | a);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> kopf;
    be32(kopf, static_cast<uint32_t>(w));
    be32(kopf, static_cast<uint32_t>(h));
    // Eight bits per channel, colour type 6 (RGBA), then the standard compression and filter
    // methods and no interlacing.
    kopf.insert(kopf.end(), {8, 6, 0, 0, 0});
    abschnitt(png, "IHDR", kopf);
    abschnitt(png, "IDAT", z);
    abschnitt(png, "IEND", {});
    FILE* f = std::fopen(pfad.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

// Black ink with a white rim (visible on the staff and on white), the rest clear.
bool schreibeZeiger(const std::string& pfad, const Bild& b) {
    // Starts as zeros, which is fully clear. Ink therefore only needs its alpha set to come out
    // black.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(b.w * b.h * 4));
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            // Bild counts rows from the bottom and PNG from the top, so y = 0 goes to the last
            // row.
            uint8_t* p = &rgba[static_cast<std::size_t>(((b.h - 1 - y) * b.w + x) * 4)];
            bool rand = false;
            // A pixel belongs to the rim when one of its eight neighbours is ink. an() answers
            // false outside the picture, so the border needs no special case.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    rand = rand || b.an(x + dx, y + dy);
            if (b.an(x, y)) {
                p[3] = 255;
            } else if (rand) {
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    return schreibePng(pfad, b.w, b.h, rgba);
}

// The pointers: 3100 a cross, 3101..3107 the notes, 3108..3114 the rests, each with
// the cross's centre (the hot spot, 10 right and 22 down) where the note head goes.
void zeiger(const std::string& dir, bool& ok) {
    for (int id = 3100; id <= 3114; ++id) {
        Bild b(32, 32);
        Zelle z{b, 0};
        const double hx = 10, hy = 32 - 22 - 1;
        // The cross leaves the middle free for the symbol.
        const double innen = id == 3100 ? 0 : 4;
        linie(z, hx - 9, hy, hx - innen, hy, 1);
        linie(z, hx + innen, hy, hx + 9, hy, 1);
        linie(z, hx, hy - 9, hx, hy - innen, 1);
        if (id == 3100) linie(z, hx, hy, hx, hy + 9, 1);
        if (id >= 3101 && id <= 3107) {
            int k = id - 3101;
            const double s = 0.38;
            const char* kn = Kopf(k);
            double l = vorschub(kn, s);
            glyphe(z, kn, hx - l / 2, hy, s);
            if (k >= 1) {
                double r = hx + l / 2, lang = std::min(20.0, HalsLaenge[k] * Raum * s);
                kasten(z, r - 1.2, hy + 1, r, hy + lang);
                if (k >= 3)
                    glyphe(z, ("flags.u" + std::to_string(k)).c_str(), r - 1.2, hy + lang, s);
            }
        } else if (id >= 3108) {
            int k = id - 3108;
            glyphe(z, ("rests." + std::to_string(k)).c_str(), hx + 5, hy + 8, 0.4);
        }
        ok = schreibeZeiger(dir + "/" + std::to_string(id) + ".png", b) && ok;
    }
}

// A tool bar picture of 32 x 32: the ink of a cell of a symbol sheet, fitted into it.
Bild ausZelle(const Bild& blatt, int zelle) {
    // The box starts inside out, so the first ink pixel sets all four sides, and x1 stays -1 when
    // the cell is empty. The result is then a blank picture.
    int x0 = 64, y0 = blatt.h, x1 = -1, y1 = -1;
    for (int y = 0; y < blatt.h; ++y)
        for (int x = 0; x < 64; ++x)
            if (blatt.an(64 * zelle + x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    Bild b(32, 32);
    if (x1 < 0) return b;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Shrinks so that the longer side is at most 28 pixels, but never enlarges. Ink of 30 x 56
    // gives f = 0.5, so 15 x 28 pixels placed at (8, 2).
    const double f = std::min(1.0, 28.0 / std::max(w, h));
    const int bw = static_cast<int>(w * f), bh = static_cast<int>(h * f);
    const int ox = (32 - bw) / 2, oy = (32 - bh) / 2;
    // Goes over the source pixels, not the target's: several may fall on one target pixel, and a
    // single inked one sets it, so thin lines survive the reduction.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (blatt.an(64 * zelle + x0 + x, y0 + y))
                b.setze(ox + static_cast<int>(x * f), oy + static_cast<int>(y * f));
    return b;
}

// The small staff of the key, place and alignment pictures.
void kleineLinien(Zelle z, double unten) {
    for (int i = 0; i < 5; ++i)
        kasten(z, 1, unten + 3 * i, 31, unten + 3 * i + 1);
}

// The tool bar's pictures 11000..11232, from the symbol sheets and a few drawings.
void werkzeugBilder(const std::string& dir, const std::map<std::string, Bild>& blaetter, bool& ok) {
    auto schreibe = [&](int id, const Bild& b) {
        ok = schreibeZeiger(dir + "/" + std::to_string(id) + ".png", b) && ok;
    };
    // at() throws for a sheet that is not in the map, so main must have drawn all sheets before
    // this function runs.
    auto zelle = [&](int id, const char* blatt, int k) {
        schreibe(id, ausZelle(blaetter.at(blatt), k));
    };
    auto gezeichnet = [&](int id, const std::function<void(Zelle)>& f) {
        Bild b(32, 32);
        f(Zelle{b, 0});
        schreibe(id, b);
    };
    zelle(11000, "hnoten.grp", 2);
    zelle(11001, "schluess.grp", 0);
    zelle(11003, "vorzeich.grp", 0);
    zelle(11004, "taktart.grp", 1);
    zelle(11005, "taktstr.grp", 1);
    gezeichnet(11006, [](Zelle z) { // a quarter = (the tempo)
        glyphe(z, "noteheads.s2", 3, 6, 0.3);
        kasten(z, 9.5, 7, 10.5, 24);
        kasten(z, 16, 12, 28, 13.5);
        kasten(z, 16, 17, 28, 18.5);
    });
    gezeichnet(11007, [](Zelle z) { // lines of text
        for (int i = 0; i < 3; ++i)
            kasten(z, 3, 8 + 7 * i, i == 0 ? 20 : 29, 10 + 7 * i);
    });
    // The note pictures leave out 11011, hence the table; the rests follow without a gap from
    // 11018 to 11024.
    const int notenZellen[] = {11010, 11012, 11013, 11014, 11015, 11016, 11017};
    for (int k = 0; k < 7; ++k) {
        zelle(notenZellen[k], "hnoten.grp", k);
        zelle(11018 + k, "pausen.grp", k);
    }
    // The tool bar's order differs from the sheet's: double flat, flat, natural, sharp, double
    // sharp.
    const int vorzeichenZelle[] = {4, 1, 2, 0, 3};
    for (int k = 0; k < 5; ++k)
        zelle(11030 + k, "vorzeich.grp", vorzeichenZelle[k]);
    gezeichnet(11040, [](Zelle z) { // none: a cross
        linie(z, 8, 8, 24, 24, 2);
        linie(z, 8, 24, 24, 8, 2);
    });
    gezeichnet(11041, [](Zelle z) { glyphe(z, "three", 9, 8, 0.8); });
    zelle(11042, "hnotenp.grp", 2);
    zelle(11043, "hnotenpp.grp", 2);
    zelle(11050, "bindung.grp", 0);
    zelle(11051, "bindung.grp", 2);
    for (int k = 0; k < 5; ++k)
        zelle(11060 + k, "dynamik.grp", k);
    for (int k = 0; k < 5; ++k)
        zelle(11065 + k, "dynamik.grp", 5 + k);
    for (int k = 0; k < 35; ++k)
        zelle(11080 + k, "ornament.grp", k);
    // Seven clefs share three shapes: 11151 to 11154 all show the C clef, and 11155 and 11156 the
    // F clef.
    const int schluesselZelle[] = {0, 1, 1, 1, 1, 2, 2};
    for (int k = 0; k < 7; ++k)
        zelle(11150 + k, "schluess.grp", schluesselZelle[k]);
    // Keys: 7 flats .. 1 flat (11160..11164 and 11166, 11167), none, 1 .. 7 sharps.
    for (int v = 0; v < 15; ++v) {
        // k is the number of accidentals, negative for flats. v = 4 gives three flats and 11164, v
        // = 5 two flats and 11166, and v = 7 none and 11168, where only the staff is drawn.
        const int k = v - 7, id = v < 5 ? 11160 + v : 11161 + v;
        gezeichnet(id, [k](Zelle z) {
            kleineLinien(z, 9);
            const char* name = k < 0 ? "accidentals.flat" : "accidentals.sharp";
            for (int i = 0; i < std::abs(k); ++i)
                glyphe(z, name, 1 + 4 * i, 14 + (i % 2 ? -2.5 : 2.5), 0.22);
        });
    }
    zelle(11180, "taktart.grp", 0);
    zelle(11181, "taktart.grp", 1);
    for (int k = 0; k < 10; ++k)
        zelle(11190 + k, "taktstr.grp", k);
    auto kopfMitText = [](Zelle z, double xText, double yText, double breite) {
        glyphe(z, "noteheads.s2", 11, 18, 0.3);
        kasten(z, xText, yText, xText + breite, yText + 2);
    };
    gezeichnet(11210, [&](Zelle z) { kopfMitText(z, 8, 8, 16); });
    gezeichnet(11211, [](Zelle z) { // at the beat: the beat's tick
        for (int i = 0; i < 3; ++i)
            kasten(z, 5 + 10 * i, 18, 6 + 10 * i, 26);
        kasten(z, 3, 8, 29, 10);
    });
    gezeichnet(11212, [&](Zelle z) { // automatic: at the note or at the beat
        kopfMitText(z, 3, 8, 26);
        kasten(z, 24, 18, 25, 26);
        kasten(z, 29, 18, 30, 26);
    });
    // Heights of the text bar against the small staff, which covers rows 10 to 22: the first lies
    // below it, the other two at different distances above.
    const double hoehen[] = {2, 26, 29};
    for (int k = 0; k < 3; ++k)
        gezeichnet(11220 + k, [&, k](Zelle z) {
            kleineLinien(z, 10);
            kasten(z, 6, hoehen[k], 26, hoehen[k] + 2);
        });
    const double links[] = {1, 8, 15};
    for (int k = 0; k < 3; ++k)
        gezeichnet(11230 + k, [&, k](Zelle z) { kopfMitText(z, links[k], 8, 16); });
}

// The window icon: a treble clef on a short staff.
bool symbol(const std::string& pfad) {
    Bild b(32, 32);
    Zelle z{b, 0};
    for (int i = 0; i < 5; ++i)
        kasten(z, 1, 7 + 4 * i, 31, 8 + 4 * i);
    glyphe(z, "clefs.G", 4, 11.5, 0.2);
    glyphe(z, "noteheads.s2", 19, 15.5, 0.2);
    kasten(z, 22.2, 16, 23, 28);
    // Unlike the pointers, the icon is opaque: every pixel without ink becomes white, and ink is a
    // dark blue.
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &rgba[static_cast<std::size_t>(((31 - y) * 32 + x) * 4)];
            if (b.an(x, y)) {
                p[2] = 96;
                p[3] = 255;
            } else {
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    return schreibePng(pfad, 32, 32, rgba);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT.otf GRP_DIR PNG_DIR\n", argv[0]);
        return 2;
    }
    std::ifstream ein(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(ein)),
                               std::istreambuf_iterator<char>());
    if (!ein.good() && !ein.eof()) bytes.clear();
    if (!musikschrift.Oeffne(std::move(bytes))) {
        std::fprintf(stderr, "%s: cannot read the font %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::string dir = argv[2];
    bool ok = true;
    std::map<std::string, Bild> blaetter;
    for (int slot = 0; slot < BlattAnzahl; ++slot) {
        const Blatt& d = Blaetter[slot];
        Bild b(d.breite, d.hoehe);
        blatt(b, slot);
        ok = schreibeGrp(dir + "/" + d.name, b) && ok;
        blaetter.emplace(d.name, std::move(b));
    }
    zeiger(argv[3], ok);
    werkzeugBilder(argv[3], blaetter, ok);
    ok = symbol(std::string(argv[3]) + "/3000.png") && ok;
    if (!ok || fehler) {
        std::fprintf(stderr, "%s: writing failed\n", argv[0]);
        return 1;
    }
    return 0;
}
