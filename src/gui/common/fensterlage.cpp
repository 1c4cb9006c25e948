#include "common/fensterlage.h"

#include "common/einstellungen.h"
#include "common/inifile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace klav {

namespace {
bool sichtbar(const QRect& r) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r)) return true;
    return false;
}
} // namespace

bool StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key) {
    FENSTERPOS pos;
    if (!fenster || !HoleIniPosition(ui, key, pos)) return false;
    const QRect r(pos.x(), pos.y(), pos.cx(), pos.cy());
    if (r.width() > 0 && r.height() > 0 && sichtbar(r)) fenster->setGeometry(r);
    if (pos.flags() & FENSTERPOS::Maximiert)
        fenster->setWindowState(Qt::WindowMaximized);
    else if (pos.flags() & FENSTERPOS::Minimiert)
        fenster->setWindowState(Qt::WindowMinimized);
    return true;
}

void ZentriereAuf(QWidget* fenster, const QWidget* eigner) {
    if (!eigner) eigner = QApplication::activeWindow();
    if (!fenster || !eigner || eigner == fenster) return;
    QRect r(QPoint(), fenster->size().expandedTo(fenster->minimumSizeHint()));
    r.moveCenter(eigner->frameGeometry().center());
    if (const QScreen* s = eigner->screen()) {
        const QRect a = s->availableGeometry();
        r.moveLeft(std::clamp(r.left(), a.left(), std::max(a.left(), a.right() - r.width())));
        r.moveTop(std::clamp(r.top(), a.top(), std::max(a.top(), a.bottom() - r.height())));
    }
    fenster->move(r.topLeft());
}

int SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key) {
    if (!fenster) return 0;
    uint32_t flags = 0;
    if (fenster->isMaximized()) flags |= FENSTERPOS::Maximiert;
    if (fenster->isMinimized()) flags |= FENSTERPOS::Minimiert;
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
