/*
 * Builds the menu bar, the pop-up menus and the shortcuts from the command tables and turns each
 * chosen item into one Befehl(id) signal. The same command can exist in several places, so actions
 * and submenus are filed under the pair of id and place; the place is the menu bar, the shortcuts
 * or the id of a pop-up. KaskadenMenu lets the head of a submenu run that submenu's default item.
 * The recall and player entries are set later, in menus that must already have been built.
 */
#include "shell/befehlsmenues.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

namespace klav {

namespace {
constexpr int SpielerItems[] = {cmd::InternSpieler, cmd::InternSpielerAuswahl};
}

// Returns false without touching anything when the head has no usable default item; the event
// handlers then leave the event to QMenu, which opens the submenu as usual.
bool KaskadenMenu::WaehleKopf(QAction* kopf) {
    if (!kopf || !kopf->isEnabled() || !kopf->menu() || !kopf->menu()->defaultAction())
        return false;
    QAction* standard = kopf->menu()->defaultAction();
    if (!standard->isEnabled()) return false;
    // The submenu is closed separately because the loop starts at this menu and only climbs to its
    // parents. It relies on fuelle creating each submenu with its enclosing menu as parent.
    kopf->menu()->hide();
    // Close the whole chain of menus before the command runs, as a chosen item does.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* m = qobject_cast<QMenu*>(w))
            m->hide();
        else
            break;
    }
    standard->trigger();
    return true;
}

void KaskadenMenu::mousePressEvent(QMouseEvent* e) {
    gedrueckt_ = rect().contains(e->position().toPoint());
    QMenu::mousePressEvent(e);
}

void KaskadenMenu::mouseReleaseEvent(QMouseEvent* e) {
    // Only a click inside the menu chooses: the release of the button that opened a
    // pop-up menu lands on its first item and must not send anything.
    bool klick = gedrueckt_;
    gedrueckt_ = false;
    if (klick && WaehleKopf(actionAt(e->position().toPoint()))) return;
    QMenu::mouseReleaseEvent(e);
}

void KaskadenMenu::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && WaehleKopf(activeAction()))
        return;
    QMenu::keyPressEvent(e);
}

Befehlsmenues::Befehlsmenues(QWidget* fenster) : QObject(fenster), fenster_(fenster) {}

// A second action with the same id and place replaces the first in the lookup, though both would
// still send the command.
QAction* Befehlsmenues::neueAktion(int id, const QString& text, QObject* eltern, int ort) {
    auto* a = new QAction(text, eltern);
    a->setData(id);
    SetzeId(a, id);
    connect(a, &QAction::triggered, this, [this, id] { emit Befehl(id); });
    aktionen_[{id, ort}] = a;
    return a;
}

void Befehlsmenues::fuelle(QMenu* menu, const std::vector<MenuPunkt>& punkte, int ort) {
    for (const MenuPunkt& p : punkte) {
        if (p.trenner()) {
            menu->addSeparator();
        } else if (!p.unter.empty() || p.standard) {
            auto* unter = new KaskadenMenu(QText(p.textId()), menu);
            SetzeId(unter, p.id);
            unter->menuAction()->setData(p.id);
            SetzeId(unter->menuAction(), p.id);
            // Filled before the default is looked up, because the default is usually one of these
            // children and is found only once it has been filed.
            fuelle(unter, p.unter, ort);
            menu->addMenu(unter);
            aktionen_[{p.id, ort}] = unter->menuAction();
            menues_[{p.id, ort}] = unter;
            if (p.standard) {
                auto it = aktionen_.find({p.standard, ort});
                if (it != aktionen_.end()) unter->setDefaultAction(it->second);
            }
        } else {
            menu->addAction(neueAktion(p.id, QText(p.textId()), menu, ort));
        }
    }
}

void Befehlsmenues::BaueMenueleiste(QMenuBar* leiste) {
    for (const MenuPunkt& p : klav::Menueleiste()) {
        auto* menu = new KaskadenMenu(QText(p.textId()), leiste);
        SetzeId(menu, p.id);
        menu->menuAction()->setData(p.id);
        fuelle(menu, p.unter, Menueleiste);
        leiste->addMenu(menu);
        aktionen_[{p.id, Menueleiste}] = menu->menuAction();
        menues_[{p.id, Menueleiste}] = menu;
    }
}

// The menu id serves as its own place, so Untermenu(menuId, menuId) finds the pop-up and its items
// stay apart from those of the menu bar.
QMenu* Befehlsmenues::BauePopup(int menuId) {
    auto* menu = new KaskadenMenu(fenster_);
    SetzeId(menu, menuId);
    fuelle(menu, PopupMenu(menuId), menuId);
    menues_[{menuId, menuId}] = menu;
    return menu;
}

void Befehlsmenues::BaueTasten(QWidget* fenster) {
    for (const klav::Befehl& b : Befehlstabelle()) {
        if (!*b.taste) continue;
        // A shortcut gets its own action without text, separate from the menu item of the same
        // command. Disabling one leaves the other enabled, so both have to be switched.
        QAction* a = neueAktion(b.id, QString(), fenster, Tasten);
        a->setShortcut(QKeySequence(QString::fromLatin1(b.taste)));
        a->setShortcutContext(Qt::WindowShortcut);
        fenster->addAction(a);
    }
}

QAction* Befehlsmenues::Aktion(int id, int ort) const {
    auto it = aktionen_.find({id, ort});
    return it == aktionen_.end() ? nullptr : it->second;
}

std::vector<QAction*> Befehlsmenues::AlleAktionen(int ort) const {
    std::vector<QAction*> r;
    for (const auto& [schluessel, a] : aktionen_)
        if (schluessel.second == ort) r.push_back(a);
    return r;
}

QMenu* Befehlsmenues::Untermenu(int id, int ort) const {
    auto it = menues_.find({id, ort});
    return it == menues_.end() ? nullptr : it->second;
}

void Befehlsmenues::SetzeRecallEintraege(const std::vector<std::string>& pfade) {
    QMenu* datei = Untermenu(cmd::Datei);
    if (!datei) return;
    for (std::size_t k = 0; k < pfade.size(); ++k) {
        // Path 0 gets Recall1, path 1 the id after it, and so on. An entry that exists is only
        // renamed; a new one is appended at the end of the file menu.
        int id = cmd::Recall1 + static_cast<int>(k);
        QString text = QtMnemonik(RecallMenuText(static_cast<int>(k), pfade[k]), true);
        if (QAction* a = Aktion(id))
            a->setText(text);
        else
            datei->addAction(neueAktion(id, text, datei, Menueleiste));
    }
}

void Befehlsmenues::SetzeSpieler(const std::vector<std::string>& geraete, int standard) {
    for (int basis : SpielerItems) {
        for (int ort : {Menueleiste, cmd::PopupStueck, cmd::PopupEintrag}) {
            QMenu* menu = Untermenu(basis, ort);
            if (!menu) continue;
            menu->clear();
            // Device 0 gets basis + 1, and the cap of 255 keeps the ids within basis + 1 to basis
            // + 255. The standard device is counted from 1: a value of 2 makes the second device
            // the default item, and 0 selects none.
            for (std::size_t i = 0; i < geraete.size() && i < 255; ++i) {
                int id = basis + 1 + static_cast<int>(i);
                QAction* a = neueAktion(id, QtWoertlich(geraete[i]), menu, ort);
                menu->addAction(a);
                if (static_cast<int>(i) + 1 == standard) menu->setDefaultAction(a);
            }
            menu->menuAction()->setEnabled(!geraete.empty());
        }
    }
    // The shortcut action is not part of any menu, so the loop above does not reach it.
    if (QAction* f5 = Aktion(cmd::InternSpieler, Tasten)) f5->setEnabled(!geraete.empty());
}

} // namespace klav
