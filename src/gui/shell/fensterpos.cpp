#include "shell/fensterpos.h"

#include "common/einstellungen.h"
#include "common/inifile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace klav {

namespace {

// A stored rectangle that no screen shows any more (a monitor was removed) is
// not applied: the window keeps the place the window system gives it.
bool sichtbar(const QRect& r) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r)) return true;
    return false;
}

int hole(QWidget* w, const std::string& key, Oberflaeche* ui) {
    FENSTERPOS pos;
    if (!w || !HoleIniPosition(ui, key, pos)) return 0;
    if (pos.flags() & FENSTERPOS::Maximiert) {
        w->showMaximized();
    } else if (pos.flags() & FENSTERPOS::Minimiert) {
        w->showMinimized();
    } else {
        QRect r(pos.x(), pos.y(), pos.cx(), pos.cy());
        if (r.width() > 0 && r.height() > 0 && sichtbar(r)) w->setGeometry(r);
        w->show();
    }
    return 1;
}

int schreibe(QWidget* w, const std::string& key, Oberflaeche* ui) {
    if (!w) return 0;
    FENSTERPOS pos;
    uint32_t flags = 0;
    if (w->isMaximized()) flags |= FENSTERPOS::Maximiert;
    if (w->isMinimized()) flags |= FENSTERPOS::Minimiert;
    QRect r = (flags && w->normalGeometry().isValid()) ? w->normalGeometry() : w->geometry();
    pos.setFlags(flags);
    pos.setX(r.x());
    pos.setY(r.y());
    pos.setCx(r.width());
    pos.setCy(r.height());
    return SchreibeIniPosition(ui, key, pos);
}

} // namespace

int HoleIniFenster(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return hole(w ? w->window() : nullptr, key, ui);
}

int SchreibeIniFenster(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return schreibe(w ? w->window() : nullptr, key, ui);
}

int HoleIniDlg(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return hole(w, key, ui);
}

int SchreibeIniDlg(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return schreibe(w, key, ui);
}

} // namespace klav
