/*
 * Moves a window's position, size and maximized state between the widget and the profile entry
 * under key.
 */
#include "editors/fensterlage.h"

#include "common/einstellungen.h"
#include "common/inifile.h"

#include <QWidget>

namespace klav {

void StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key) {
    FENSTERPOS pos;
    // A missing entry or an empty size leaves the window where it is.
    if (!HoleIniPosition(ui, key, pos) || pos.cx() <= 0 || pos.cy() <= 0) return;
    fenster->setGeometry(pos.x(), pos.y(), pos.cx(), pos.cy());
    if (pos.flags() & FENSTERPOS::Maximiert) fenster->setWindowState(Qt::WindowMaximized);
}

void SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key) {
    FENSTERPOS pos;
    // A maximized window stores its normal geometry, so leaving the maximized state after a
    // restore gives the former size and not the full screen.
    QRect r = fenster->isMaximized() ? fenster->normalGeometry() : fenster->geometry();
    pos.setX(r.x());
    pos.setY(r.y());
    pos.setCx(r.width());
    pos.setCy(r.height());
    uint32_t flags = 0;
    if (fenster->isMaximized()) flags |= FENSTERPOS::Maximiert;
    if (fenster->isMinimized()) flags |= FENSTERPOS::Minimiert;
    pos.setFlags(flags);
    SchreibeIniPosition(ui, key, pos);
}

} // namespace klav
