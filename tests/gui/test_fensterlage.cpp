// Window positions in the profile, as every dialog and the editors keep them.
#include "guihilfe.h"

#include "common/einstellungen.h"
#include "common/fensterlage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace klav;

class FensterlageTest : public QObject {
    Q_OBJECT
  private slots:
    // A frame is moved only as far as it must to lie on a screen's available area,
    // and shrunk only where it is larger.
    void aufDieFlaeche_data() {
        QTest::addColumn<QRect>("rahmen");
        QTest::addColumn<QRect>("erwartet");
        QTest::newRow("passt") << QRect(100, 50, 640, 480) << QRect(100, 50, 640, 480);
        QTest::newRow("genau die Flaeche") << QRect(0, 0, 1280, 994) << QRect(0, 0, 1280, 994);
        QTest::newRow("zu weit rechts") << QRect(900, 50, 640, 480) << QRect(640, 50, 640, 480);
        QTest::newRow("zu weit unten") << QRect(321, 552, 640, 480) << QRect(321, 514, 640, 480);
        QTest::newRow("rechts unten") << QRect(1200, 900, 300, 200) << QRect(980, 794, 300, 200);
        QTest::newRow("groesser") << QRect(-50, 100, 1500, 1200) << QRect(0, 0, 1280, 994);
        QTest::newRow("breiter") << QRect(200, 100, 1400, 300) << QRect(0, 100, 1280, 300);
        QTest::newRow("negativ") << QRect(-30, -20, 300, 200) << QRect(0, 0, 300, 200);
        QTest::newRow("zweiter Schirm") << QRect(1500, 300, 400, 300) << QRect(1500, 300, 400, 300);
        QTest::newRow("meist auf dem zweiten")
            << QRect(1200, 600, 400, 300) << QRect(1280, 468, 400, 300);
        QTest::newRow("zweiter, zu gross")
            << QRect(1400, 100, 1000, 900) << QRect(1280, 0, 800, 768);
        QTest::newRow("auf keinem") << QRect(5000, 3000, 300, 200) << QRect(980, 794, 300, 200);
    }
    void aufDieFlaeche() {
        QFETCH(QRect, rahmen);
        QFETCH(QRect, erwartet);
        // The primary screen less a 30-pixel panel at its bottom, and a second screen
        // right of it.
        const QList<QRect> flaechen{QRect(0, 0, 1280, 994), QRect(1280, 0, 800, 768)};
        QCOMPARE(AufDieFlaeche(rahmen, flaechen), erwartet);
        QCOMPARE(AufDieFlaeche(rahmen, {}), rahmen);
    }

    // A restored rectangle that lies partly off the screen is moved onto it; the
    // default place of a window without an owner is the middle of the screen.
    void wiederhergestelltAufDemBildschirm() {
        test::GuiUmgebung umgebung;
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        FENSTERPOS pos;
        pos.setX(a.right() - 100);
        pos.setY(a.bottom() - 50);
        pos.setCx(300);
        pos.setCy(200);
        QVERIFY(SchreibeIniPosition(nullptr, ini::PosTextEdit, pos));
        QWidget w;
        QVERIFY(StelleFensterlageWieder(&w, nullptr, ini::PosTextEdit));
        QCOMPARE(w.geometry(), QRect(a.right() + 1 - 300, a.bottom() + 1 - 200, 300, 200));
        QWidget mitte;
        mitte.resize(200, 100);
        ZentriereAuf(&mitte);
        QCOMPARE(mitte.geometry().center(), a.center());
    }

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
