#include "common/verlaufsaktionen.h"

#include "common/befehlsids.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "score/verlauf.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCoreApplication>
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

// The windows whose text fields leave the undo keys to them carry this property.
constexpr const char* LaesstVerlaufstasten = "klavLaesstVerlaufstasten";

bool istVerlaufstaste(const QKeyEvent* k) {
    const QKeySequence folge(k->keyCombination());
    for (bool r : {true, false})
        for (const QKeySequence& t : tasten(r))
            if (folge == t) return true;
    return false;
}

// A text field takes Ctrl+Z for its own typing; in a marked window the key is the
// document's. One filter for the program, so that a field made later (a name typed
// in the workspace list) and the field the focus returns to when a dialog closes
// leave the keys as well.
class TastenFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            return false;
        if (!w->window()->property(LaesstVerlaufstasten).toBool()) return false;
        // Not accepted: the window's shortcut runs.
        return istVerlaufstaste(static_cast<QKeyEvent*>(e));
    }
};

} // namespace

void ZeigeVerlauf(QAction* punkt, const KVD* dok, bool rueckgaengig) {
    if (!punkt) return;
    punkt->setText(QtMnemonik(VerlaufsMenueText(dok, rueckgaengig)));
    punkt->setEnabled(VerlaufMoeglich(dok, rueckgaengig));
}

void LasseVerlaufstasten(QWidget* fenster) {
    if (!fenster) return;
    static TastenFilter* filter = nullptr;
    if (!filter) {
        filter = new TastenFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    fenster->window()->setProperty(LaesstVerlaufstasten, true);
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
