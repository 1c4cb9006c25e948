/*
 * Builds a window's undo and redo menu items and their shortcut keys, and keeps text fields from
 * taking those keys. BaueVerlauf makes one item and one separate key action per direction, both
 * ending in the same ausfuehren callback. Item text and state are refreshed through ZeigeVerlauf
 * each time the menu opens, from the document that dok returns then.
 */
#include "common/verlaufsaktionen.h"

#include "common/befehlsids.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "score/verlauf.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace klav {

namespace {

const QList<QKeySequence>& tasten(bool rueckgaengig) {
    static const QList<QKeySequence> zurueck{QKeySequence(QStringLiteral("Ctrl+Z"))};
    static const QList<QKeySequence> vor{QKeySequence(QStringLiteral("Ctrl+Y")),
                                         QKeySequence(QStringLiteral("Ctrl+Shift+Z"))};
    return rueckgaengig ? zurueck : vor;
}

// A text field takes Ctrl+Z for its own typing; here the key is the document's.
class TastenFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return QObject::eventFilter(o, e);
        // Qt sends ShortcutOverride to the focused widget first; a field that accepts it gets the
        // key as ordinary typing. Returning true keeps the event from the field, so it can't
        // accept it.
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence folge(k->keyCombination());
        for (bool r : {true, false})
            for (const QKeySequence& t : tasten(r))
                if (folge == t) return true; // not accepted: the window's shortcut runs
        return QObject::eventFilter(o, e);
    }
};

} // namespace

void ZeigeVerlauf(QAction* punkt, const KVD* dok, bool rueckgaengig) {
    if (!punkt) return;
    punkt->setText(QtMnemonik(VerlaufsMenueText(dok, rueckgaengig)));
    punkt->setEnabled(VerlaufMoeglich(dok, rueckgaengig));
}

void LasseVerlaufstasten(QWidget* fenster) {
    // The filter is a child of fenster and goes with it. Only fields that exist at this moment get
    // it, since findChildren looks just once.
    auto* filter = new TastenFilter(fenster);
    for (QLineEdit* f : fenster->findChildren<QLineEdit*>())
        f->installEventFilter(filter);
    for (QAbstractSpinBox* f : fenster->findChildren<QAbstractSpinBox*>())
        f->installEventFilter(filter);
}

void BaueVerlauf(QWidget* fenster, QMenu* menu, const std::function<KVD*()>& dok,
                 const std::function<void(bool rueckgaengig)>& ausfuehren) {
    // Index 0 is undo, index 1 is redo; aboutToShow below relies on this order.
    QAction* punkte[2] = {};
    for (bool r : {true, false}) {
        const int id = r ? cmd::Rueckgaengig : cmd::Wiederherstellen;
        QAction* punkt = menu->addAction(QText(id));
        SetzeId(punkt, id);
        punkt->setData(id);
        // ausfuehren is captured by value, because the reference parameter may be gone when the
        // item is triggered.
        QObject::connect(punkt, &QAction::triggered, fenster, [ausfuehren, r] { ausfuehren(r); });
        punkte[r ? 0 : 1] = punkt;
        // The keys are actions of their own, so a disabled item does not disable them.
        auto* taste = new QAction(fenster);
        taste->setShortcuts(tasten(r));
        taste->setShortcutContext(Qt::WindowShortcut);
        fenster->addAction(taste);
        QObject::connect(taste, &QAction::triggered, fenster, [ausfuehren, r] { ausfuehren(r); });
    }
    // dok is asked at each opening and not here, so the window may get or change its document
    // later.
    QObject::connect(menu, &QMenu::aboutToShow, fenster, [punkte, dok] {
        ZeigeVerlauf(punkte[0], dok(), true);
        ZeigeVerlauf(punkte[1], dok(), false);
    });
    LasseVerlaufstasten(fenster);
}

} // namespace klav
