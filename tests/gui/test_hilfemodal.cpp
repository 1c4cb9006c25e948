// Help asked for from a modal dialog: the help window stands in front of the dialog,
// takes clicks and scrolls while the dialog is open, and stays when it closes.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/einstellungsbuch.h"
#include "common/steuerid.h"
#include "score/kvd.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "workspace/arbeitsliste.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

// Whether Qt holds a window blocked by a modal dialog, as it tells the window.
class Sperre : public QObject {
  public:
    bool gesperrt = false;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) gesperrt = true;
        if (e->type() == QEvent::WindowUnblocked) gesperrt = false;
        return QObject::eventFilter(o, e);
    }
};

} // namespace

class HilfeModalTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { test::NotizbuecherSchliessen() = false; }

    void hilfeVorDemModalenDialog() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        HilfeFenster* hilfe = HilfeInstanz();
        QVERIFY(hilfe);
        Sperre sperre;
        hilfe->installEventFilter(&sperre);
        Antworter antworter;
        bool gesperrt = true;
        bool gezeigt = false, vorne = false, geklickt = false, gerollt = false;
        int panel = -2;
        antworter.dann([&](QWidget* w) {
            // "~Hilfe" of the notebook's first page, clicked.
            auto* buch = qobject_cast<EinstellungsBuch*>(w);
            QVERIFY(buch);
            auto* knopf = FindeId<QPushButton>(buch->notizbuch()->currentWidget(), 32);
            QVERIFY(knopf);
            QTest::mouseClick(knopf, Qt::LeftButton);
            gezeigt = hilfe->isVisible();
            panel = hilfe->aktuellesPanel();
            // A window of the dialog: in front of it and not blocked by it.
            vorne = hilfe->parentWidget() == w && hilfe->isWindow();
            gesperrt = sperre.gesperrt;
            // Reading on: a page of a long panel further down with the scroll bar.
            hilfe->resize(500, 200);
            hilfe->ZeigePanel(hilfepanel::Schnellstart);
            QScrollBar* leiste = hilfe->text()->verticalScrollBar();
            if (leiste->maximum() > 0) {
                const int vorher = leiste->value();
                QTest::mouseClick(leiste, Qt::LeftButton, {},
                                  QPoint(leiste->width() / 2, leiste->height() - 20));
                gerollt = leiste->value() > vorher;
            }
            // And a click on its "Index" button turns to the index.
            for (QPushButton* b : hilfe->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&Index")) QTest::mouseClick(b, Qt::LeftButton);
            geklickt = hilfe->aktuellesPanel() == -1;
            static_cast<QDialog*>(w)->accept();
        });
        f.Befehl(cmd::StueckEinstellungen);
        QTRY_VERIFY(antworter.fertig());
        QVERIFY(gezeigt);
        QCOMPARE(panel, 34);
        QVERIFY(vorne);
        QVERIFY(!gesperrt);
        QVERIFY(gerollt);
        QVERIFY(geklickt);
        // The dialog is gone; the help stays open, a window of the main window again.
        QCOMPARE(HilfeInstanz(), hilfe);
        QVERIFY(hilfe->isVisible());
        QCOMPARE(hilfe->parentWidget(), static_cast<QWidget*>(&f));
        f.Befehl(cmd::HilfeTasten);
        QCOMPARE(hilfe->aktuellesPanel(), 90);
    }
};

QTEST_MAIN(HilfeModalTest)
#include "test_hilfemodal.moc"
