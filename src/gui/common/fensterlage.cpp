#include "common/fensterlage.h"

#include "common/einstellungen.h"
#include "common/inifile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
