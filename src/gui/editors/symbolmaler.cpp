/*
 * Carries out a drawing list, whose heights count from the bottom of the window, as QPainter
 * calls. SymbolMaler::Male walks the list in order, so later entries paint over earlier ones, and
 * asks bild for the symbol pictures. These come from one of two sources: SymbolUmrisse fills glyph
 * outlines that Sammler gathered from the symbol plan, or SymbolBild samples a cell of the symbol
 * files. Stretched pictures, font outlines, digits and text fonts are cached on first use. Lade
 * has to succeed before the outlines serve as a source.
 */
#include "editors/symbolmaler.h"

#include "common/importdatei.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace klav {

// The switch has no default branch, so a compiler can warn when a new Farbe has no case here. A
// value outside the enumeration falls through to black.
QColor FarbeVon(Farbe f) {
    switch (f) {
    case Farbe::Schwarz:
        return Qt::black;
    case Farbe::Weiss:
        return Qt::white;
    case Farbe::Blau:
        return Qt::blue;
    case Farbe::Pink:
        return Qt::magenta;
    case Farbe::Gruen:
        return Qt::green;
    case Farbe::Cyan:
        return Qt::cyan;
    case Farbe::Dunkelblau:
        return Qt::darkBlue;
    case Farbe::Dunkelpink:
        return Qt::darkMagenta;
    case Farbe::Dunkelgruen:
        return Qt::darkGreen;
    case Farbe::Dunkelcyan:
        return Qt::darkCyan;
    case Farbe::Braun:
        return QColor(128, 64, 0);
    case Farbe::Hellgrau:
        return QColor(204, 204, 204);
    }
    return Qt::black;
}

// Nearest-neighbour sampling: each target pixel reads one source pixel and nothing is averaged, so
// the result holds just farbe and white. With 60 source rows on 40 target rows, ty = 0, 1, 2, 3
// read rows 0, 1, 3, 4, and row 2 is dropped. breite and hoehe must be above zero, since both are
// divisors.
QImage SymbolBild(const std::vector<uint8_t>& bild, int bildBreite, int bildHoehe, int zelle,
                  int breite, int hoehe, QRgb farbe) {
    QImage b(breite, hoehe, QImage::Format_RGB32);
    b.fill(Qt::white);
    const int sx0 = SymbolZellenBreite * zelle;
    for (int ty = 0; ty < hoehe; ++ty) {
        // Rows counted from the bottom, as the picture stores them.
        const int sy = static_cast<int>(static_cast<long>(ty) * bildHoehe / hoehe);
        auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(hoehe - 1 - ty));
        for (int tx = 0; tx < breite; ++tx) {
            const int sx =
                sx0 + static_cast<int>(static_cast<long>(tx) * SymbolZellenBreite / breite);
            // Columns past the sheet's right edge stay white, so a cell number too large for the
            // sheet gives a blank picture instead of a read outside the row.
            if (sx < bildBreite && SymbolPixel(bild, bildBreite, sx, sy)) zeile[tx] = farbe;
        }
    }
    return b;
}

namespace {
// Qt's raster engine hands a blend of more than about 96 rows to its GUI thread pool
// and waits for the pool; under load a repaint then waits for other threads to be
// scheduled. Strips of this many rows stay on the painting thread.
constexpr int StreifenZeilen = 64;

// The logical AND of picture and screen, with the box's top left corner at (x0, y1).
void undVerknuepft(QPainter& p, int hoehe, int x0, int y1, const QImage& b) {
    // White has all colour bits set, so ANDing it leaves the screen as it was, while ink on a
    // white ground gives the ink's colour. The mode is set back afterwards because the caller goes
    // on using the same painter.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // A picture 150 rows high goes out as strips of 64, 64 and 22 rows. y1 is excluded from the
    // box, so with hoehe 400 and y1 100 the top row is window row 300, which is height 99 from the
    // bottom.
    for (int y = 0; y < b.height(); y += StreifenZeilen)
        p.drawImage(QPoint(x0, hoehe - y1 + y), b,
                    QRect(0, y, b.width(), std::min(StreifenZeilen, b.height() - y)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
} // namespace

void ZeichneBitmap(QPainter& p, int hoehe, const std::vector<uint8_t>& bild, int x0, int y0, int x1,
                   int y1, int zelle, int blatt, const QColor& farbe) {
    // An empty or reversed box ends here, before SymbolBild would divide by its width or height.
    if (x1 <= x0 || y1 <= y0) return;
    undVerknuepft(p, hoehe, x0, y1,
                  SymbolBild(bild, BlattBreite(blatt), BlattHoehe(blatt), zelle, x1 - x0, y1 - y0,
                             farbe.rgb()));
}

// ---- Outlines ------------------------------------------------------------------

namespace {

// 8 * 2^20 = 8388608 bytes, given to EingabeDatei as the limit for a font file.
constexpr std::uint64_t NotenschriftGrenze = std::uint64_t{8} << 20;

// Appends one outline shifted by (ox, oy), without scaling. Every Anfang step opens a new subpath,
// so a glyph of several contours stays one path and its holes survive the filling. A contour left
// open is closed by Qt when it is filled.
void fuege(QPainterPath& pfad, const symbolplan::Umriss& u, double ox, double oy) {
    for (const symbolplan::Umriss::Schritt& s : u.schritte) {
        switch (s.art) {
        case symbolplan::Umriss::Art::Anfang:
            pfad.moveTo(ox + s.x[0], oy + s.y[0]);
            break;
        case symbolplan::Umriss::Art::Linie:
            pfad.lineTo(ox + s.x[0], oy + s.y[0]);
            break;
        case symbolplan::Umriss::Art::Quadratisch:
            pfad.quadTo(ox + s.x[0], oy + s.y[0], ox + s.x[1], oy + s.y[1]);
            break;
        case symbolplan::Umriss::Art::Kubisch:
            pfad.cubicTo(ox + s.x[0], oy + s.y[0], ox + s.x[1], oy + s.y[1], ox + s.x[2],
                         oy + s.y[2]);
            break;
        }
    }
}

// The plan's steps of one cell, collected as outlines.
class Sammler : public symbolplan::Zeichner {
  public:
    // teile and kaesten are references into the cell being built, so the collector must not
    // outlive that cell.
    Sammler(const symbolplan::Musikschrift& s, std::vector<QPainterPath>& teile,
            std::vector<QRectF>& kaesten)
        : Zeichner(s), teile_(teile), kaesten_(kaesten) {}
    void glyphe(const char* name, double ox, double oy, double groesse, double schmal) override {
        symbolplan::Umriss u;
        // A glyph the font does not have is left out; the rest of the cell is still collected.
        if (!schrift.Umrissvon(name, groesse, schmal, u)) return;
        QPainterPath pfad;
        // With the winding rule, contours of one glyph that overlap in the same direction stay
        // filled; the default odd-even rule would punch holes there.
        pfad.setFillRule(Qt::WindingFill);
        fuege(pfad, u, ox, oy);
        teile_.push_back(pfad);
    }
    void kasten(double x0, double y0, double x1, double y1) override {
        // Rounded as the files round them.
        const double a = std::lround(x0), b = std::lround(x1), c = std::lround(y0),
                     d = std::lround(y1);
        // A box that rounds to no width or height is dropped: x from 2.2 to 2.4 gives 2 and 2. As
        // y runs upwards here, c is the lower edge although QRectF calls it the top; Bild turns it
        // over.
        if (b > a && d > c) kaesten_.push_back(QRectF(a, c, b - a, d - c));
    }
    void linie(double xa, double ya, double xb, double yb, double dicke) override {
        QPainterPath pfad;
        // A line whose ends coincide becomes a disc as wide as the line, the shape its two round
        // caps would form together.
        if (xa == xb && ya == yb) {
            pfad.addEllipse(QPointF(xa, ya), dicke / 2, dicke / 2);
        } else {
            QPainterPath strecke;
            strecke.moveTo(xa, ya);
            strecke.lineTo(xb, yb);
            QPainterPathStroker stift;
            stift.setWidth(dicke);
            stift.setCapStyle(Qt::RoundCap);
            pfad = stift.createStroke(strecke);
        }
        pfad.setFillRule(Qt::WindingFill);
        teile_.push_back(pfad);
    }

  private:
    std::vector<QPainterPath>& teile_;
    std::vector<QRectF>& kaesten_;
};

} // namespace

// A second call with the font open returns at once and leaves pfad untouched. Otherwise pfad
// receives the first candidate even when the second one is loaded.
bool SymbolUmrisse::Lade(const std::string& programmVerzeichnis, std::string* pfad) {
    if (offen()) return true;
    const std::string erster = programmVerzeichnis + NotenschriftDatei;
    if (pfad) *pfad = erster;
    for (const std::string& name : {erster, std::string(KLAV_MUSIKSCHRIFT)}) {
        EingabeDatei f(name, NotenschriftGrenze);
        std::vector<uint8_t> bytes;
        // The conditions run from left to right: the bytes must be read before they are moved into
        // the font. A file that opens as a font but lacks the glyph noteheads.s2 is passed over,
        // and the loop goes on to the next name.
        if (f.offen() && f.LiesGanz(bytes) && schrift_.Oeffne(std::move(bytes)) &&
            schrift_.GlyphNummer("noteheads.s2") != 0)
            return true;
    }
    return false;
}

const SymbolUmrisse::Zelle& SymbolUmrisse::zelle(int slot, int k) {
    // Slot and cell share one key, slot 2 and cell 5 giving 133. Keys stay distinct as long as k
    // lies between 0 and 63.
    const int schluessel = slot * 64 + k;
    auto it = zellen_.find(schluessel);
    if (it != zellen_.end()) return it->second;
    // The entry is created first and filled in place through the collector's references.
    // References into a std::map survive later insertions, so the result stays usable while other
    // cells are added.
    Zelle& z = zellen_[schluessel];
    Sammler sammler(schrift_, z.teile, z.kaesten);
    symbolplan::ZeichneZelle(sammler, slot, k);
    return z;
}

QImage SymbolUmrisse::Bild(int slot, int k, int breite, int hoehe, QRgb farbe) {
    QImage b(breite, hoehe, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    // Without a font, or with a slot outside the plan, the caller gets a transparent picture that
    // blends to nothing.
    if (!offen() || slot < 0 || slot >= symbolplan::BlattAnzahl || breite <= 0 || hoehe <= 0)
        return b;
    const Zelle& z = zelle(slot, k);
    // The transform scales y by a negative factor and then adds hoehe. For a sheet 80 high and a
    // box of 40, cell height 0 lands on row 40, the bottom edge, and height 80 on row 0.
    const double blattHoehe = symbolplan::Blaetter[slot].hoehe;
    // Cell pixels (y upwards) into the box, stretched both ways as the files are.
    const QTransform t(breite / double(SymbolZellenBreite), 0, 0, -hoehe / blattHoehe, 0, hoehe);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(farbe));
    for (const QRectF& r : z.kaesten) {
        // Boxes are mapped by hand while the painter still has no transform, so the one-pixel
        // minimum below is measured in target pixels. mapRect returns a rectangle of positive size
        // despite the flipped y axis.
        QRectF k = t.mapRect(r);
        // Thinner than a pixel it would fade to grey or vanish.
        if (k.width() < 1) k.adjust((k.width() - 1) / 2, 0, (1 - k.width()) / 2, 0);
        // A height of 0.4 moves both edges outwards by 0.3, which gives exactly one pixel about
        // the same centre.
        if (k.height() < 1) k.adjust(0, (k.height() - 1) / 2, 0, (1 - k.height()) / 2);
        p.drawRect(k);
    }
    // Set after the boxes, which are already in target pixels and would otherwise be transformed
    // twice.
    p.setTransform(t);
    for (const QPainterPath& teil : z.teile)
        p.drawPath(teil);
    return b;
}

QPainterPath SymbolUmrisse::Zahl(const std::string& ziffern, double hoehe) {
    static const char* const namen[10] = {"zero", "one", "two",   "three", "four",
                                          "five", "six", "seven", "eight", "nine"};
    QPainterPath aus;
    if (!offen()) return aus;
    // The ten digits are fetched once at size 1 and scaled on each call. A digit without a glyph
    // still gets an entry, with an empty outline.
    if (ziffern_.empty()) {
        for (int i = 0; i < 10; ++i) {
            symbolplan::Umriss u;
            QPainterPath pfad;
            pfad.setFillRule(Qt::WindingFill);
            if (schrift_.Umrissvon(namen[i], 1.0, 1.0, u)) fuege(pfad, u, 0, 0);
            ziffern_[static_cast<char>('0' + i)] = {pfad, schrift_.Vorschub(namen[i], 1.0)};
        }
        // The outlines still have y upwards, so top() is the smallest y and top plus height the
        // largest: the zero's height above the baseline, which stands for all digits.
        ziffernHoehe_ =
            ziffern_['0'].first.boundingRect().top() + ziffern_['0'].first.boundingRect().height();
    }
    // Without an outline for the zero there is no height to divide by, and the result stays empty.
    if (ziffernHoehe_ <= 0) return aus;
    const double f = hoehe / ziffernHoehe_;
    double x = 0;
    for (char c : ziffern) {
        auto it = ziffern_.find(c);
        // A character other than a digit is skipped and takes up no width.
        if (it == ziffern_.end()) continue;
        aus.addPath(QTransform(f, 0, 0, -f, x, 0).map(it->second.first));
        x += it->second.second * f;
    }
    aus.setFillRule(Qt::WindingFill);
    return aus;
}

// ---- The painter ---------------------------------------------------------------

void SymbolMaler::SetzeUmrisse(SymbolUmrisse* umrisse) {
    if (umrisse == umrisse_) return;
    umrisse_ = umrisse;
    // The cache key does not say which source a picture came from, so pictures of the old source
    // would still be found after the change.
    bilder_.clear();
}

// The cache is keyed by size alone: the standard font of the first call for a size also serves
// later calls with that size.
const QFont& SymbolMaler::schrift(const QFont& standard, int groesse) {
    auto it = schriften_.find(groesse);
    if (it != schriften_.end()) return it->second;
    // The pixel size whose capitals are groesse pixels high.
    QFont f = standard;
    // Capitals are measured at 100 pixels and scaled from there. If they are 70 high and groesse
    // is 14, the pixel size becomes 14 * 100 / 70 = 20. The lower bounds of 1 prevent a division
    // by zero and a font size Qt rejects.
    f.setPixelSize(100);
    const double versal = QFontMetricsF(f).capHeight();
    f.setPixelSize(
        std::max(1, static_cast<int>(std::lround(groesse * 100 / std::max(versal, 1.0)))));
    return schriften_.emplace(groesse, f).first->second;
}

void SymbolMaler::text(QPainter& p, int hoehe, const Zeichnung& z, const QColor& farbe) {
    const QString text = QString::fromStdString(z.text);
    if (z.ziffern && mitUmrissen()) {
        QPainterPath zahl = umrisse_->Zahl(z.text, z.groesse);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.translate(z.x0, hoehe - z.y0);
        p.drawPath(zahl);
        p.restore();
        return;
    }
    // The old font is put back at the end because the next text derives its size from the
    // painter's font.
    const QFont alt = p.font();
    if (z.groesse > 0) p.setFont(schrift(alt, z.groesse));
    const QFontMetrics metrik(p.font());
    int x = z.x0;
    if (text.size() > 1) {
        // The extent from the start of the second character to the end.
        int ab = metrik.horizontalAdvance(text) - metrik.horizontalAdvance(text.left(1));
        x -= LiedtextVerschiebung(z.lyricPlace, z.lyricAlign, ab);
    }
    // With aufUnterkante, y0 is the bottom of the text and not its baseline, so the baseline is
    // raised by the font's descent.
    const int unterlaenge = z.aufUnterkante ? metrik.descent() : 0;
    p.setPen(farbe);
    p.drawText(x, hoehe - z.y0 - unterlaenge, text);
    p.setFont(alt);
}

const QImage& SymbolMaler::bild(int slot, int zelle, int breite, int hoehe, QRgb farbe) {
    // Rows repeat the same pictures at the same sizes: each is stretched once.
    QString schluessel =
        QStringLiteral("%1/%2/%3/%4/%5").arg(slot).arg(zelle).arg(breite).arg(hoehe).arg(farbe);
    auto it = bilder_.find(schluessel);
    if (it != bilder_.end()) return *it;
    // Past 4096 pictures the whole cache is dropped, so a returned reference is good only until
    // the next call. Male draws the picture before asking for another.
    if (bilder_.size() > 4096) bilder_.clear();
    if (mitUmrissen())
        return *bilder_.insert(schluessel, umrisse_->Bild(slot, zelle, breite, hoehe, farbe));
    const SymbolDatei& d = SymbolDateien[static_cast<std::size_t>(slot)];
    return *bilder_.insert(schluessel, SymbolBild(puffer_[static_cast<std::size_t>(slot)], d.breite,
                                                  d.hoehe, zelle, breite, hoehe, farbe));
}

void SymbolMaler::Male(QPainter& p, int hoehe, const Zeichnungen& liste) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool glatt = mitUmrissen();
    for (const Zeichnung& z : liste) {
        const QColor farbe = FarbeVon(z.farbe);
        switch (z.art) {
        case Zeichnung::Art::Flaeche:
            p.fillRect(QRect(z.x0, hoehe - 1 - z.y1, z.x1 - z.x0 + 1, z.y1 - z.y0 + 1), farbe);
            break;
        case Zeichnung::Art::Linie:
        case Zeichnung::Art::Punktiert:
            p.setPen(
                QPen(farbe, 0, z.art == Zeichnung::Art::Punktiert ? Qt::DotLine : Qt::SolidLine));
            p.drawLine(z.x0, hoehe - 1 - z.y0, z.x1, hoehe - 1 - z.y1);
            break;
        case Zeichnung::Art::Symbol: {
            // The slot is tested here because bild uses it as an index without a check of its own.
            if (z.slot < 0 || z.x1 <= z.x0 || z.y1 <= z.y0) break;
            const QImage& b = bild(z.slot, z.zelle, z.x1 - z.x0, z.y1 - z.y0, farbe.rgb());
            // Outline pictures carry alpha and need ordinary blending; ANDing is for the opaque
            // white ground of the file pictures.
            if (glatt) {
                for (int y = 0; y < b.height(); y += StreifenZeilen)
                    p.drawImage(QPoint(z.x0, hoehe - z.y1 + y), b,
                                QRect(0, y, b.width(), std::min(StreifenZeilen, b.height() - y)));
            } else {
                undVerknuepft(p, hoehe, z.x0, z.y1, b);
            }
            break;
        }
        case Zeichnung::Art::Bogen: {
            // A crescent, thicker in its middle, as an engraved slur.
            const double xa = z.x0, xb = z.x1, ya = hoehe - z.y0, yb = hoehe - z.y1;
            const double dicke = std::clamp(z.bauch / 5.0, 1.0, 3.0);
            // A quadratic curve passes halfway to its control point. With bauch 10 the first curve
            // runs 10 pixels below the middle of the chord; dicke is then 2, so the second control
            // point is 4 higher and the way back runs at 8, leaving 2 pixels of ink.
            const QPointF mitte((xa + xb) / 2, (ya + yb) / 2 + 2.0 * z.bauch);
            QPainterPath pfad(QPointF(xa, ya));
            pfad.quadTo(mitte, QPointF(xb, yb));
            pfad.quadTo(mitte - QPointF(0, 2 * dicke), QPointF(xa, ya));
            p.save();
            p.setRenderHint(QPainter::Antialiasing, glatt);
            p.setPen(QPen(farbe, glatt ? 0.6 : 1));
            p.setBrush(farbe);
            p.drawPath(pfad);
            p.restore();
            break;
        }
        case Zeichnung::Art::Text:
            text(p, hoehe, z, farbe);
            break;
        }
    }
}

} // namespace klav
