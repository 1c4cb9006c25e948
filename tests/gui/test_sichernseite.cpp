/*
 * Checks a settings page that edits a SICHERN record through check boxes and a spin box. Each test
 * builds the page on a local record, works its widgets or buttons, and then looks at widgets and
 * record separately, because edits stay in the widgets until the page stores them. Storing is
 * reached in two ways, by Befehl with 1 or 2 and by closing the window.
 */
#include "guihilfe.h"

#include "workspace/sichernseite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace klav;

class SichernSeiteTest : public QObject {
    Q_OBJECT
  private slots:
    void zeigtDenRecord() {
        SICHERN r = SICHERN::Standard();
        r.setMakeBackup(0);
        r.setAutoSaveMinutes(42);
        SichernSeite seite(&r);
        QVERIFY(!seite.sicherungskopie()->isChecked());
        QVERIFY(seite.automatisch()->isChecked());
        QCOMPARE(seite.minuten()->value(), 42);
        QCOMPARE(seite.minuten()->minimum(), 1);
        QCOMPARE(seite.minuten()->maximum(), 240);
        QCOMPARE(seite.automatisch()->text(), QStringLiteral("Automatisches Sichern des Stückes"));
        // Push buttons are found by object name, and that name is a number written as text.
        QVERIFY(seite.findChild<QPushButton*>(QStringLiteral("30")));
    }

    void automatikSchaltetIntervallUndBestaetigung() {
        SICHERN r = SICHERN::Standard();
        SichernSeite seite(&r);
        seite.show();
        // The default record has automatic saving on, so the first click turns it off and the
        // second turns it on again.
        QTest::mouseClick(seite.automatisch(), Qt::LeftButton);
        QVERIFY(!seite.automatisch()->isChecked());
        QVERIFY(!seite.minuten()->isEnabled());
        QVERIFY(!seite.bestaetigung()->isEnabled());
        QTest::mouseClick(seite.automatisch(), Qt::LeftButton);
        QVERIFY(seite.minuten()->isEnabled());
        QVERIFY(seite.bestaetigung()->isEnabled());
    }

    void widerrufenUndStandard() {
        SICHERN r = SICHERN::Standard();
        r.setAutoSave(0);
        r.setAutoSaveMinutes(5);
        r.setConfirmAutoSave(0);
        SichernSeite seite(&r);
        QVERIFY(!seite.minuten()->isEnabled());
        // Button 31 puts the defaults into the widgets only. The record still holds 0, 5 and 0,
        // which is why button 30 can bring back the 5 minutes afterwards.
        seite.findChild<QPushButton*>(QStringLiteral("31"))->click();
        QVERIFY(seite.sicherungskopie()->isChecked());
        QVERIFY(seite.automatisch()->isChecked());
        QCOMPARE(seite.minuten()->value(), 15);
        QVERIFY(seite.bestaetigung()->isChecked());
        QCOMPARE(r.autoSave(), 0); // the record changes only when the page stores
        seite.findChild<QPushButton*>(QStringLiteral("30"))->click();
        QVERIFY(!seite.automatisch()->isChecked());
        QCOMPARE(seite.minuten()->value(), 5);
    }

    void okUndAbbruchSpeichernBeide_data() {
        QTest::addColumn<int>("befehl");
        QTest::newRow("OK") << 1;
        QTest::newRow("Abbruch") << 2;
    }

    void okUndAbbruchSpeichernBeide() {
        QFETCH(int, befehl);
        SICHERN r = SICHERN::Standard();
        SichernSeite seite(&r);
        seite.sicherungskopie()->setChecked(false);
        seite.bestaetigung()->setChecked(false);
        // Typed but not yet taken by the spin button: storing takes the text.
        auto* feld = seite.minuten()->findChild<QLineEdit*>();
        // With the old text selected, the typed digits replace it; otherwise they would be
        // inserted into the number already there.
        feld->selectAll();
        QTest::keyClicks(feld, QStringLiteral("120"));
        seite.Befehl(befehl);
        QCOMPARE(r.makeBackup(), 0);
        QCOMPARE(r.autoSave(), 1);
        QCOMPARE(int(r.autoSaveMinutes()), 120);
        QCOMPARE(r.confirmAutoSave(), 0);
    }

    void schliessenSpeichertUndEscapeBeendetNichts() {
        SICHERN r = SICHERN::Standard();
        SichernSeite seite(&r);
        seite.show();
        QTest::keyClick(&seite, Qt::Key_Escape);
        QVERIFY(seite.isVisible());
        seite.automatisch()->setChecked(false);
        // No command is sent here, so the 0 found in the record comes from closing alone.
        seite.close();
        QCOMPARE(r.autoSave(), 0);
    }
};

QTEST_MAIN(SichernSeiteTest)
#include "test_sichernseite.moc"
