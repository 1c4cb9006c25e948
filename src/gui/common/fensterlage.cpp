#include "common/fensterlage.h"

#include "common/einstellungen.h"
#include "common/inifile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace klav {

namespace {

bool sichtbar(const QRect& r) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r)) return true;
    return false;
}

QList<QRect> flaechen() {
    QList<QRect> f;
    // The primary screen goes first because AufDieFlaeche falls back to the first entry.
    if (QScreen* p = QGuiApplication::primaryScreen()) f.append(p->availableGeometry());
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) f.append(s->availableGeometry());
    return f;
}

// The width of the frame on each side: a client area starting at x = 108 in a frame starting at
// 100 gives a left margin of 8. All four are 0 while no frame is known.
QMargins rahmenMass(const QWidget* w) {
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// Before the window manager has framed a window, Qt knows no frame: that of a window
// already shown stands in for it; a window shown as the first gets a title bar and a
// rim as the style draws them.
QMargins rahmenVon(const QWidget* fenster) {
    QMargins m = rahmenMass(fenster);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (m.isNull() && w != fenster && w->isVisible()) m = rahmenMass(w);
    // A window that is visible without margins keeps none; the style's measures serve only one not
    // shown yet.
    if (!m.isNull() || !fenster->isVisible()) return m;
    const QStyle* stil = fenster->style();
    const int rand = stil->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {rand, stil->pixelMetric(QStyle::PM_TitleBarHeight), rand, rand};
}

// A window not sized yet gets the size showing would give it, so that it is placed
// as large as it will be.
void richteGroesseEin(QWidget* fenster) {
    // WA_Resized marks a size set explicitly, which adjustSize would overwrite.
    if (!fenster->isVisible() && !fenster->testAttribute(Qt::WA_Resized)) fenster->adjustSize();
}

} // namespace

QRect AufDieFlaeche(const QRect& rahmen, const QList<QRect>& flaechen) {
    if (flaechen.isEmpty()) return rahmen;
    QRect ziel = flaechen.front();
    qint64 groesste = 0;
    for (const QRect& a : flaechen) {
        const QRect s = a.intersected(rahmen);
        const qint64 inhalt = s.isEmpty() ? 0 : qint64(s.width()) * s.height();
        // Strictly greater, so with equal shares the earlier area wins, and an area that is not
        // touched never replaces the first.
        if (inhalt > groesste) {
            groesste = inhalt;
            ziel = a;
        }
    }
    QRect r(rahmen.topLeft(), rahmen.size().boundedTo(ziel.size()));
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a frame 800
    // wide at x = 1500 may start at 1120 at most and moves there. The size was bounded above so
    // that the lower limit never exceeds the upper, as std::clamp requires.
    r.moveLeft(std::clamp(r.left(), ziel.left(), ziel.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), ziel.top(), ziel.bottom() + 1 - r.height()));
    return r;
}

QRect Rahmen(const QWidget* fenster) {
    return fenster ? fenster->geometry().marginsAdded(rahmenVon(fenster)) : QRect();
}

QSize RahmenGroesse(QWidget* fenster) {
    if (!fenster) return {};
    richteGroesseEin(fenster);
    return Rahmen(fenster).size();
}

void LegeAufDenBildschirm(QWidget* fenster, const QRect& rahmen) {
    if (!fenster) return;
    // The client rectangle: where the frame goes does not depend on when the window
    // manager tells its size.
    const QRect innen = AufDieFlaeche(rahmen, flaechen()).marginsRemoved(rahmenVon(fenster));
    if (innen != fenster->geometry()) fenster->setGeometry(innen);
}

void HalteAufDemBildschirm(QWidget* fenster) {
    if (!fenster) return;
    richteGroesseEin(fenster);
    LegeAufDenBildschirm(fenster, Rahmen(fenster));
}

bool StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key) {
    FENSTERPOS pos;
    if (!fenster || !HoleIniPosition(ui, key, pos)) return false;
    const QRect r(pos.x(), pos.y(), pos.cx(), pos.cy());
    if (r.width() > 0 && r.height() > 0 && sichtbar(r)) {
        LegeAufDenBildschirm(fenster, r.marginsAdded(rahmenVon(fenster)));
    }
    // Set after the geometry, so that this is the rectangle the window returns to from either
    // state. Maximised wins if both flags are stored. The state is applied, and true returned,
    // even when the rectangle was left out.
    if (pos.flags() & FENSTERPOS::Maximiert)
        fenster->setWindowState(Qt::WindowMaximized);
    else if (pos.flags() & FENSTERPOS::Minimiert)
        fenster->setWindowState(Qt::WindowMinimized);
    return true;
}

void ZentriereAuf(QWidget* fenster, const QWidget* eigner) {
    // An owner not shown yet (the main window during the first start) stands nowhere.
    if (eigner && !eigner->isVisible()) eigner = nullptr;
    if (!eigner) eigner = QApplication::activeWindow();
    if (eigner && (!eigner->isVisible() || eigner == fenster)) eigner = nullptr;
    if (!fenster) return;
    const QScreen* schirm = eigner ? eigner->screen() : QGuiApplication::primaryScreen();
    if (!schirm) return;
    richteGroesseEin(fenster);
    QRect r = Rahmen(fenster);
    r.moveCenter(eigner ? Rahmen(eigner).center() : schirm->availableGeometry().center());
    LegeAufDenBildschirm(fenster, r);
}

namespace {

constexpr const char* Platziert = "klavPlatziert";

// Places every window as it first shows, when its layout has given it its final size:
// one without a place of its own centred on its owner, and each fully on the screen.
class Platzierer : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || e->spontaneous() || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType art = w->windowType();
        if (!w->isWindow() || (art != Qt::Window && art != Qt::Dialog && art != Qt::Tool) ||
            w->property(Platziert).toBool())
            return false;
        w->setProperty(Platziert, true);
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return false;
        if (!w->testAttribute(Qt::WA_Moved))
            ZentriereAuf(w, w->parentWidget() ? w->parentWidget()->window() : nullptr);
        else
            HalteAufDemBildschirm(w);
        return false;
    }
};

} // namespace

void PlatziereFensterBeimZeigen() {
    static QPointer<Platzierer> platzierer;
    QCoreApplication* app = QCoreApplication::instance();
    if (platzierer || !app) return;
    platzierer = new Platzierer(app);
    app->installEventFilter(platzierer);
}

int SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key) {
    if (!fenster) return 0;
    uint32_t flags = 0;
    if (fenster->isMaximized()) flags |= FENSTERPOS::Maximiert;
    if (fenster->isMinimized()) flags |= FENSTERPOS::Minimiert;
    // While maximised, geometry() is the enlarged rectangle, and storing it would lose the size to
    // return to. Without a valid normal geometry the current one is stored after all.
    const QRect r = flags && fenster->normalGeometry().isValid() ? fenster->normalGeometry()
                                                                 : fenster->geometry();
    FENSTERPOS pos;
    pos.setFlags(flags);
    pos.setX(r.x());
    pos.setY(r.y());
    pos.setCx(r.width());
    pos.setCy(r.height());
    return SchreibeIniPosition(ui, key, pos);
}

} // namespace klav
