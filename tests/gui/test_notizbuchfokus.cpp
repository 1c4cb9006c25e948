// The keyboard around the settings notebooks: a notebook opens with the focus in its
// first field, and after it closes Ctrl+Z and Ctrl+Y reach the document wherever the
// focus has gone back to.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/steuerid.h"
#include "score/kvd.h"
#include "shell/einstellungsbuecher.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "shell/optionennotizbuch.h"
#include "workspace/arbeitsliste.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

// The widget a key goes to now: the focus widget, else the active window.
QWidget* tastenZiel() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    return QApplication::activeWindow();
}

// What a window manager does (offscreen nobody does it): a dialog that opens becomes
// the active window, and its owner again when it closes.
bool aktiv(QWidget* fenster) {
    QApplication::setActiveWindow(fenster);
    return QTest::qWaitForWindowActive(fenster);
}

} // namespace

class NotizbuchFokusTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { test::NotizbuecherSchliessen() = false; }

    // Each notebook, as the user opens it: the focus in the first field of its first
    // page, where typing goes at once.
    void fokusImErstenFeld_data() {
        QTest::addColumn<int>("befehl");
        QTest::addColumn<bool>("stimme");
        QTest::addColumn<int>("feld");
        QTest::newRow("Stück") << int(cmd::StueckEinstellungen) << false << 1202;
        QTest::newRow("Satz") << int(cmd::Einstellungen) << false << 1252;
        QTest::newRow("Stimme") << int(cmd::Einstellungen) << true << 1303;
    }
    void fokusImErstenFeld() {
        QFETCH(int, befehl);
        QFETCH(bool, stimme);
        QFETCH(int, feld);
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QVERIFY(aktiv(&f));
        KVD* dok = f.Dokument();
        dok->NeuerSatz(nullptr, 0);
        dok->NeueStimme(nullptr, 0, 0);
        f.Liste()->SetzeKontext(0, stimme ? 0 : -1);
        Antworter antworter;
        QString fokus;
        QString getippt;
        antworter.dann([&](QWidget* w) {
            if (!aktiv(w)) qWarning("Notizbuch nicht aktiv");
            QWidget* z = QApplication::focusWidget();
            fokus = z ? z->objectName() + QLatin1Char(' ') +
                            QString::fromLatin1(z->metaObject()->className())
                      : QStringLiteral("keiner");
            QTest::keyClicks(tastenZiel(), QStringLiteral("Adagio"));
            if (auto* e = FindeId<QLineEdit>(w, feld)) getippt = e->text();
            QTest::keyClick(tastenZiel(), Qt::Key_Escape);
            if (w->isVisible()) static_cast<QDialog*>(w)->reject();
        });
        f.Befehl(befehl);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(fokus, QString::number(feld) + QStringLiteral(" QLineEdit"));
        QVERIFY(getippt.endsWith(QStringLiteral("Adagio")));
    }

    void optionenImErstenFeld() {
        GuiUmgebung umgebung;
        OptionenNotizbuch buch(nullptr);
        buch.show();
        QVERIFY(aktiv(&buch));
        QWidget* z = QApplication::focusWidget();
        QVERIFY(z);
        QVERIFY(!qobject_cast<QTabBar*>(z));
        QVERIFY(!qobject_cast<QAbstractButton*>(z));
        QVERIFY(buch.notizbuch()->currentWidget()->isAncestorOf(z));
    }

    // A new movement opens its notebook; once it is closed (by Ok, by Escape in a
    // field, or by the window's close), Ctrl+Z takes the movement back and Ctrl+Y
    // brings it again.
    void rueckgaengigNachDemNotizbuch_data() {
        QTest::addColumn<int>("wie");
        QTest::newRow("Ok") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("Schließen") << 2;
    }
    void rueckgaengigNachDemNotizbuch() {
        QFETCH(int, wie);
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QVERIFY(aktiv(&f));
        // The focus in the piece's title field, as after typing the title.
        auto* titel = f.findChild<QLineEdit*>(QStringLiteral("Titel"));
        QVERIFY(titel);
        titel->setFocus();
        QTest::keyClicks(titel, QStringLiteral("Lied"));
        QTest::keyClick(titel, Qt::Key_Return);
        QCOMPARE(f.Dokument()->piece.title(), std::string("Lied"));

        Antworter antworter;
        antworter.dann([wie](QWidget* w) {
            if (!aktiv(w)) qWarning("Notizbuch nicht aktiv");
            if (wie == 0) QTest::keyClick(FindeId<QWidget>(w, 1), Qt::Key_Space);
            if (wie == 1) QTest::keyClick(tastenZiel(), Qt::Key_Escape);
            if (wie == 2) w->close();
            if (w->isVisible()) static_cast<QDialog*>(w)->reject();
        });
        f.Liste()->SetzeKontext(-1, -1);
        f.Befehl(cmd::NeuerSatz);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 1);
        QVERIFY(aktiv(&f));

        QTest::keyClick(tastenZiel(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 0);
        QCOMPARE(f.Dokument()->piece.title(), std::string("Lied"));
        QTest::keyClick(tastenZiel(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 1);
        // In the help window, which the window manager may make active instead.
        f.Befehl(cmd::HilfeTasten);
        HilfeFenster* hilfe = HilfeInstanz();
        QVERIFY(hilfe && hilfe->isVisible());
        QVERIFY(aktiv(hilfe));
        hilfe->text()->setFocus();
        QTest::keyClick(tastenZiel(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 0);
        QTest::keyClick(tastenZiel(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 1);
        hilfe->close();
        QVERIFY(aktiv(&f));
        // In the workspace list as well.
        f.Liste()->liste()->setFocus();
        QTest::keyClick(tastenZiel(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 0);
        QTest::keyClick(tastenZiel(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), 1);
    }
};

QTEST_MAIN(NotizbuchFokusTest)
#include "test_notizbuchfokus.moc"
