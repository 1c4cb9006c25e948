#include "editors/symbolmaler.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace klav {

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
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    for (int y = 0; y < b.height(); y += StreifenZeilen)
        p.drawImage(QPoint(x0, hoehe - y1 + y), b,
                    QRect(0, y, b.width(), std::min(StreifenZeilen, b.height() - y)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
} // namespace

void ZeichneBitmap(QPainter& p, int hoehe, const std::vector<uint8_t>& bild, int x0, int y0, int x1,
                   int y1, int zelle, int blatt, const QColor& farbe) {
    if (x1 <= x0 || y1 <= y0) return;
    undVerknuepft(p, hoehe, x0, y1,
                  SymbolBild(bild, BlattBreite(blatt), BlattHoehe(blatt), zelle, x1 - x0, y1 - y0,
                             farbe.rgb()));
}

const QImage& SymbolMaler::bild(int slot, int zelle, int breite, int hoehe, QRgb farbe) {
    // Rows repeat the same pictures at the same sizes: each is stretched once.
    QString schluessel =
        QStringLiteral("%1/%2/%3/%4/%5").arg(slot).arg(zelle).arg(breite).arg(hoehe).arg(farbe);
    auto it = bilder_.find(schluessel);
    if (it != bilder_.end()) return *it;
    if (bilder_.size() > 4096) bilder_.clear();
    const SymbolDatei& d = SymbolDateien[static_cast<std::size_t>(slot)];
    return *bilder_.insert(schluessel, SymbolBild(puffer_[static_cast<std::size_t>(slot)], d.breite,
                                                  d.hoehe, zelle, breite, hoehe, farbe));
}

void SymbolMaler::Male(QPainter& p, int hoehe, const Zeichnungen& liste) {
    p.setRenderHint(QPainter::Antialiasing, false);
    QFontMetrics metrik(p.font());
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
            if (z.slot < 0 || z.x1 <= z.x0 || z.y1 <= z.y0) break;
            undVerknuepft(p, hoehe, z.x0, z.y1,
                          bild(z.slot, z.zelle, z.x1 - z.x0, z.y1 - z.y0, farbe.rgb()));
            break;
        }
        case Zeichnung::Art::Text: {
            const QString text = QString::fromStdString(z.text);
            int x = z.x0;
            if (text.size() > 1) {
                // The extent from the start of the second character to the end.
                int ab = metrik.horizontalAdvance(text) - metrik.horizontalAdvance(text.left(1));
                x -= LiedtextVerschiebung(z.lyricPlace, z.lyricAlign, ab);
            }
            p.setPen(farbe);
            p.drawText(x, hoehe - z.y0, text);
            break;
        }
        }
    }
}

} // namespace klav
