/*
 * Draws the small clef and bar-line pictures at run time instead of loading them. Both public
 * functions go the same way: leer fills a pixmap white, opens the painter on it and draws five
 * staff lines, then a switch on the type adds the symbol. The symbols take their height from
 * linie, so they keep to the staff when Oben or Abstand change.
 */
#include "editors/notenbilder.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace klav {

namespace {

constexpr int Breite = 36;
constexpr int Hoehe = 44;
constexpr int Oben = 10;   // y of the top staff line
constexpr int Abstand = 6; // between staff lines

// Pixel y grows downwards, so the bottom line has the largest value: linie(1) = 10 + 4 * 6 = 34
// and linie(5) = 10.
int linie(int n) { // n = 1 bottom .. 5 top
    return Oben + (5 - n) * Abstand;
}

// Leaves the painter active on the pixmap. The caller draws on and must call end before it returns
// the picture.
void leer(QPainter& p, QPixmap& bild) {
    bild.fill(Qt::white);
    p.begin(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    for (int n = 1; n <= 5; ++n)
        p.drawLine(2, linie(n), Breite - 2, linie(n));
}

// A C clef centred on staff line n: two bars and two arcs.
void cSchluessel(QPainter& p, int n) {
    int y = linie(n);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(10, y - 12, 10, y + 12);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(14, y - 12, 14, y + 12);
    QPainterPath bogen;
    bogen.moveTo(14, y);
    bogen.cubicTo(22, y - 2, 26, y - 14, 18, y - 12);
    bogen.moveTo(14, y);
    bogen.cubicTo(22, y + 2, 26, y + 14, 18, y + 12);
    p.drawPath(bogen);
}

// An F clef on staff line n: a curl with its two dots.
void fSchluessel(QPainter& p, int n) {
    int y = linie(n);
    p.setPen(QPen(Qt::black, 2));
    QPainterPath kurve;
    kurve.moveTo(9, y + 1);
    kurve.cubicTo(8, y - 8, 22, y - 8, 21, y + 2);
    kurve.cubicTo(20, y + 10, 14, y + 15, 8, y + 17);
    p.drawPath(kurve);
    // Set after the curve is drawn, because a black brush would fill the path as well as the dots.
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(9, y), 2, 2);
    p.drawEllipse(QPointF(26, y - 3), 1.5, 1.5);
    p.drawEllipse(QPointF(26, y + 3), 1.5, 1.5);
}

void gSchluessel(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.8));
    QPainterPath s;
    // The curl winds round the second line from below, here y = 10 + 3 * 6 = 28.
    int g = linie(2);
    s.moveTo(18, Hoehe - 4);
    s.lineTo(17, 4);
    s.cubicTo(24, 8, 22, 16, 12, g - 4);
    s.cubicTo(4, g + 6, 14, g + 12, 20, g + 6);
    s.cubicTo(24, g, 16, g - 6, 13, g);
    p.drawPath(s);
}

} // namespace

QPixmap SchluesselBild(int clefType) {
    QPixmap bild(Breite, Hoehe);
    QPainter p;
    leer(p, bild);
    switch (clefType) {
    case 0:
        gSchluessel(p);
        break;
    case 1:
        cSchluessel(p, 1); // soprano: C on the bottom line
        break;
    case 2:
        cSchluessel(p, 2);
        break;
    case 3:
        cSchluessel(p, 3); // alto
        break;
    case 4:
        cSchluessel(p, 4); // tenor
        break;
    case 5:
        fSchluessel(p, 3);
        break;
    // Type 6 and unknown values end here, so there is a clef for any argument.
    default:
        fSchluessel(p, 4); // bass
        break;
    }
    p.end();
    return bild;
}

QPixmap TaktstrichBild(int barType) {
    QPixmap bild(Breite, Hoehe);
    QPainter p;
    leer(p, bild);
    // Top 10, bottom 34 and middle column 18 of the picture.
    const int o = linie(5), u = linie(1), m = Breite / 2;
    auto strich = [&](int x, double dicke) {
        p.setPen(QPen(Qt::black, dicke));
        p.drawLine(x, o, x, u);
    };
    // The dots sit in the spaces on both sides of the middle line: 22 - 3 = 19 and 22 + 3 = 25.
    // The pen stays off afterwards, which is harmless to strich since it sets its own.
    auto punkte = [&](int x) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(x, linie(3) - Abstand / 2.0), 1.8, 1.8);
        p.drawEllipse(QPointF(x, linie(3) + Abstand / 2.0), 1.8, 1.8);
    };
    switch (barType) {
    case 0: // dashed
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.drawLine(m, o, m, u);
        break;
    case 1:
        strich(m, 1.5);
        break;
    case 2:
        strich(m - 2, 1.5);
        strich(m + 2, 1.5);
        break;
    case 3: // final
        // The thin line is at x = 15; the thick one is centred on 20 and covers about 18 to 22,
        // which leaves a gap between them.
        strich(m - 3, 1.5);
        strich(m + 2, 4);
        break;
    case 4: // repeat start
        strich(m - 4, 4);
        strich(m, 1.5);
        punkte(m + 5);
        break;
    case 5: // repeat end
        punkte(m - 5);
        strich(m, 1.5);
        strich(m + 4, 4);
        break;
    case 6: // repeat end and start
        punkte(m - 8);
        strich(m - 3, 1.5);
        strich(m + 3, 1.5);
        punkte(m + 8);
        break;
    case 7:
    // The bracket runs at y = 3, above the staff, and its hook comes down to the top line at 10.
    // The two types differ in the digit alone.
    case 8: { // volta brackets
        strich(m - 10, 1.5);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(m - 10, 3, Breite - 2, 3);
        p.drawLine(m - 10, 3, m - 10, o);
        QFont f = p.font();
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(QRect(m - 8, 3, 12, 10), Qt::AlignCenter, barType == 7 ? "1" : "2");
        break;
    }
    // Type 9 and any unknown value.
    default: // dotted auxiliary line
        p.setPen(QPen(Qt::black, 1.5, Qt::DotLine));
        p.drawLine(m, o, m, u);
        break;
    }
    p.end();
    return bild;
}

} // namespace klav
