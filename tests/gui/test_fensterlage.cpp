// Window positions in the profile, as every dialog and the editors keep them.
#include "guihilfe.h"

#include "common/einstellungen.h"
#include "common/fensterlage.h"

#include <QtTest>

using namespace klav;

class FensterlageTest : public QObject {
    Q_OBJECT
  private slots:
    void wiederhergestelltOhneZuZeigen() {
        test::GuiUmgebung umgebung;
        QWidget a;
        a.show();
        a.setGeometry(30, 40, 300, 200);
        QTest::qWait(10);
        QCOMPARE(SichereFensterlage(&a, nullptr, ini::PosTextEdit), 1);
        QWidget b;
        QVERIFY(StelleFensterlageWieder(&b, nullptr, ini::PosTextEdit));
        QVERIFY(!b.isVisible());
        QCOMPARE(b.geometry(), QRect(30, 40, 300, 200));
        QWidget ohne;
        const QRect vorher = ohne.geometry();
        QVERIFY(!StelleFensterlageWieder(&ohne, nullptr, ini::PosLiedtext));
        QCOMPARE(ohne.geometry(), vorher);
    }

    void zustandUndNormaleGroesse() {
        test::GuiUmgebung umgebung;
        QWidget a;
        a.setGeometry(30, 40, 300, 200);
        a.showMaximized();
        QTRY_VERIFY(a.isMaximized());
        QCOMPARE(SichereFensterlage(&a, nullptr, ini::PosTextEdit), 1);
        FENSTERPOS pos;
        QVERIFY(HoleIniPosition(nullptr, ini::PosTextEdit, pos));
        QCOMPARE(pos.flags(), uint32_t(FENSTERPOS::Maximiert));
        QCOMPARE(pos.cx(), a.normalGeometry().width());
        QWidget b;
        QVERIFY(StelleFensterlageWieder(&b, nullptr, ini::PosTextEdit));
        QVERIFY(b.windowState() & Qt::WindowMaximized);
    }

    // A rectangle no screen shows (a monitor that was removed) is not applied.
    void unsichtbareLageNichtAngewendet() {
        test::GuiUmgebung umgebung;
        FENSTERPOS pos;
        pos.setX(100000);
        pos.setY(100000);
        pos.setCx(300);
        pos.setCy(200);
        QVERIFY(SchreibeIniPosition(nullptr, ini::PosTextEdit, pos));
        QWidget w;
        w.setGeometry(10, 20, 100, 80);
        QVERIFY(StelleFensterlageWieder(&w, nullptr, ini::PosTextEdit));
        QCOMPARE(w.geometry(), QRect(10, 20, 100, 80));
    }
};

QTEST_MAIN(FensterlageTest)
#include "test_fensterlage.moc"
