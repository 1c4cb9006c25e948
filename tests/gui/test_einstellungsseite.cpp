// The behaviour every settings page shares, on a page over a small record.
#include "common/einstellungsseite.h"
#include "common/steuerid.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

using namespace klav;

namespace {

// A page over a single int drives the shared page machinery with as little of its own as possible:
// one spin box, the button row and the two conversions between record and field. The tests change
// the spin box and then look at field and record separately, because the two may differ until a
// command or closing stores the field. The record starts at 3 where its value matters, edits use 8
// or 9 and the default is 15, so a compared number tells where it came from.
struct ZAHL {
    int wert = 0;
    static ZAHL Standard() { return ZAHL{15}; }
};

class ZahlSeite : public RecordSeite<ZAHL> {
  public:
    static constexpr int Panel = 26;
    // The page writes back into r, so r must outlive it. Zeige comes last because it needs feld;
    // the base constructor could not call this override, which is not yet active while the base is
    // being built.
    ZahlSeite(ZAHL& r, QWidget* parent = nullptr) : RecordSeite(r, Panel, parent) {
        auto* layout = new QVBoxLayout(this);
        feld = MitId(new QSpinBox(this), 100);
        // A spin box clamps setValue to its range, so a record value outside 0 to 99 would be
        // shown, and later stored, as the nearest limit.
        feld->setRange(0, 99);
        layout->addWidget(feld);
        layout->addLayout(Knopfzeile());
        Zeige(record_);
    }
    // Shows the record it is given rather than record_, which lets the default 15 appear while the
    // stored record still holds 3.
    void Zeige(const ZAHL& r) override { feld->setValue(r.wert); }
    void Uebernimm(ZAHL& r) override { r.wert = feld->value(); }
    QSpinBox* feld;
};

// Gives null for an id without a button; widerrufenUndStandard relies on this for id 33.
QPushButton* knopf(QWidget* seite, int id) {
    return FindeId<QPushButton>(seite, id);
}

} // namespace

class EinstellungsSeiteTest : public QObject {
    Q_OBJECT
  private slots:
    void zeigtDenRecord() {
        ZAHL r{3};
        ZahlSeite seite(r);
        QCOMPARE(seite.feld->value(), 3);
        for (int id : {30, 31, 32})
            QVERIFY(knopf(&seite, id));
        QCOMPARE(knopf(&seite, 30)->text(), QStringLiteral("&Widerrufen"));
    }

    void okUndAbbruchSpeichern_data() {
        QTest::addColumn<int>("befehl");
        QTest::newRow("1 Ok") << 1;
        QTest::newRow("2 Abbruch") << 2;
    }

    // Command 2 stores just like command 1: for both the record goes from 3 to 8.
    void okUndAbbruchSpeichern() {
        QFETCH(int, befehl);
        ZAHL r{3};
        ZahlSeite seite(r);
        seite.feld->setValue(8);
        QCOMPARE(r.wert, 3); // only storing changes the record
        seite.Befehl(befehl);
        QCOMPARE(r.wert, 8);
    }

    void widerrufenUndStandard_data() {
        QTest::addColumn<int>("befehl");
        QTest::addColumn<int>("gezeigt");
        QTest::newRow("30 Widerrufen") << 30 << 3;
        QTest::newRow("31 Standard") << 31 << 15;
        // No button has id 33, so this row sends the command directly; an unknown command must
        // leave the edited 8 in the field.
        QTest::newRow("unbekannt") << 33 << 8;
    }

    void widerrufenUndStandard() {
        QFETCH(int, befehl);
        QFETCH(int, gezeigt);
        ZAHL r{3};
        ZahlSeite seite(r);
        seite.feld->setValue(8);
        if (QPushButton* k = knopf(&seite, befehl))
            k->click();
        else
            seite.Befehl(befehl);
        QCOMPARE(seite.feld->value(), gezeigt);
        // Undo and default change only the field; the record keeps 3 in each row.
        QCOMPARE(r.wert, 3);
    }

    void hilfeFordertDasPanelAn() {
        ZAHL r;
        ZahlSeite seite(r);
        QSignalSpy spy(&seite, &EinstellungsSeite::hilfeAngefordert);
        knopf(&seite, 32)->click();
        QCOMPARE(spy.count(), 1);
        // The signal carries the panel number given to the constructor, here 26.
        QCOMPARE(spy.at(0).at(0).toInt(), ZahlSeite::Panel);
    }

    // Escape on a field of the page ends neither the page nor the dialog around it.
    void escapeWirdVerschluckt() {
        ZAHL r{3};
        QDialog dialog;
        // The dialog owns the page. It is declared after r and so destroyed first, which keeps the
        // page's record valid to the end.
        auto* seite = new ZahlSeite(r, &dialog);
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(seite);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy gemeldet(seite, &EinstellungsSeite::escapeGedrueckt);
        seite->feld->setFocus();
        QTest::keyClick(seite->feld, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(gemeldet.count(), 1);
        QCOMPARE(r.wert, 3); // Escape stores nothing by itself
        // Without the page, Escape on the same kind of field ends the dialog.
        auto* anderes = new QSpinBox(&dialog);
        layout->addWidget(anderes);
        anderes->setFocus();
        QTest::keyClick(anderes, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void schliessenSpeichert() {
        ZAHL r{3};
        ZahlSeite seite(r);
        seite.show();
        seite.feld->setValue(9);
        // close() returns true only if the close event was accepted, so storing must not stop the
        // page from closing.
        QVERIFY(seite.close());
        QCOMPARE(r.wert, 9);
    }

    void sperrenLaesstHilfeFrei() {
        ZAHL r;
        ZahlSeite seite(r);
        // Locking reaches the field and buttons 30 and 31, but Help has to stay usable on a locked
        // page.
        seite.SetzeAktiv(false);
        QVERIFY(!seite.feld->isEnabled());
        QVERIFY(!knopf(&seite, 30)->isEnabled());
        QVERIFY(!knopf(&seite, 31)->isEnabled());
        QVERIFY(knopf(&seite, 32)->isEnabled());
        seite.SetzeAktiv(true);
        QVERIFY(seite.feld->isEnabled());
        QVERIFY(knopf(&seite, 30)->isEnabled());
        QVERIFY(knopf(&seite, 31)->isEnabled());
    }
};

QTEST_MAIN(EinstellungsSeiteTest)
#include "test_einstellungsseite.moc"
