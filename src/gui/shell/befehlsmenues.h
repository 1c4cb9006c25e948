// The menus of the main window built from the routing table: every item is a
// QAction carrying its command id; conditional cascades send their default item
// when their header itself is chosen.
#pragma once

#include "shell/befehle.h"

#include <QMenu>

#include <map>
#include <vector>

class QMenuBar;

namespace klav {

// A menu whose cascade headers can be chosen: the header sends the submenu's default.
class KaskadenMenu : public QMenu {
    Q_OBJECT
  public:
    using QMenu::QMenu;
    // Chooses a header as a click on it does; false when it is no cascade.
    bool WaehleKopf(QAction* kopf);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool gedrueckt_ = false;
};

class Befehlsmenues : public QObject {
    Q_OBJECT
  public:
    // Where an action stands: 0 the menu bar, 1000 and 1001 the pop-up menus,
    // -1 the accelerator table.
    static constexpr int Menueleiste = 0;
    static constexpr int Tasten = -1;

    explicit Befehlsmenues(QWidget* fenster);
    void BaueMenueleiste(QMenuBar* leiste);
    QMenu* BauePopup(int menuId);
    // The accelerator table: one window action per key of the routing table.
    void BaueTasten(QWidget* fenster);

    // The action of id in a place, or null.
    QAction* Aktion(int id, int ort = Menueleiste) const;
    std::vector<QAction*> AlleAktionen(int ort) const;
    QMenu* Untermenu(int id, int ort = Menueleiste) const;

    // The recent-file items 124.. at the end of "~Datei".
    void SetzeRecallEintraege(const std::vector<std::string>& pfade);
    // The internal-player cascades: one item per device, or disabled without one.
    void SetzeSpieler(const std::vector<std::string>& geraete, int standard);

  signals:
    void Befehl(int id);

  private:
    void fuelle(QMenu* menu, const std::vector<MenuPunkt>& punkte, int ort);
    QAction* neueAktion(int id, const QString& text, QObject* eltern, int ort);

    QWidget* fenster_;
    std::map<std::pair<int, int>, QAction*> aktionen_;
    std::map<std::pair<int, int>, QMenu*> menues_;
};

} // namespace klav
