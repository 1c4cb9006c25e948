// The generate dialog "MusiXTeX Erzeugen": start state from the job, what "~Erzeugen"
// stores, the choices remembered between runs, and the command writing the file.
#include "typeset/erzeugendialog.h"

#include "common/oberflaeche.h"
#include "score/kvd.h"
#include "typeset/erzeugen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <vector>

using namespace klav;

namespace {

// The tests reach the widgets of the dialog by object name and look at three places it can write
// to: the job, the document's base name and the choices kept in ErzeugenDialog::Gemerkt(). Those
// choices outlive a dialog, so they are reset before each test and a test that needs others sets
// them itself. Clicking "erzeugen" writes the state back, except where the job has fixed it, and
// "abbruch" leaves the job as it was. The last test runs the whole command and reads the written
// file.
template <class T> T* kind(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

// Takes the place of the user interface: it answers each message with Abbruch without waiting for
// anyone and keeps the ids for later checks.
struct Stumm : Oberflaeche {
    std::vector<int> ids;
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids.push_back(id);
        return Antwort::Abbruch;
    }
};

} // namespace

class TestErzeugenDialog : public QObject {
    Q_OBJECT
    QTemporaryDir heim_;
    Stumm ui_;

    // The job only points to the document and to ui_, so dok must live as long as the job is used.
    AUSGABE auftrag(KVD& dok, uint8_t mode = 0) {
        AUSGABE a;
        a.document = &dok;
        a.window = &ui_;
        a.mode = mode;
        a.marks[0][0] = 1;
        return a;
    }

  private slots:
    // Home and configuration point into the temporary directory before the first document is made,
    // so the user's own settings neither influence the tests nor get changed by them.
    void initTestCase() {
        qputenv("HOME", heim_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (heim_.path() + "/config").toUtf8());
    }
    // Runs before each test; without it the choices stored by erzeugenSpeichertDieWahl would
    // change the start state of the tests after it.
    void init() { ErzeugenDialog::Gemerkt() = ErzeugenWahl{}; }

    void startZustand() {
        KVD dok(&ui_);
        AUSGABE a = auftrag(dok);
        ErzeugenDialog d(a);
        QCOMPARE(d.windowTitle(), QString("MusiXTeX Erzeugen"));
        QVERIFY(kind<QRadioButton>(d, "partitur")->isChecked());
        QVERIFY(kind<QRadioButton>(d, "einzelstimmen")->isEnabled());
        QVERIFY(!kind<QCheckBox>(d, "einheitlich")->isChecked());
        QVERIFY(!kind<QCheckBox>(d, "anhaengen")->isChecked());
        QVERIFY(kind<QCheckBox>(d, "anhaengen")->isEnabled());
        // The job names no file here, so the field starts with the document's base name and stays
        // editable.
        QCOMPARE(kind<QLineEdit>(d, "dateiname")->text(), QString::fromStdString(dok.texBase()));
        // The whole path fits in the field and is its tooltip, also after typing.
        auto* feld = kind<QLineEdit>(d, "dateiname");
        QCOMPARE(feld->toolTip(), feld->text());
        QVERIFY(feld->minimumWidth() >= feld->fontMetrics().horizontalAdvance(feld->text()));
        feld->setText(QStringLiteral("/tmp/anders"));
        QCOMPARE(feld->toolTip(), QStringLiteral("/tmp/anders"));
        QCOMPARE(kind<QPushButton>(d, "erzeugen")->text(), QString("&Erzeugen"));
        QCOMPARE(kind<QCheckBox>(d, "einheitlich")->text(),
                 QString::fromUtf8("Größe der Systeme einheitlich halten"));
    }

    void erzeugenSpeichertDieWahl() {
        KVD dok(&ui_);
        AUSGABE a = auftrag(dok, 0);
        ErzeugenDialog d(a);
        // Each choice is the opposite of the start state checked in startZustand, so a value that
        // is not stored would be noticed.
        kind<QRadioButton>(d, "einzelstimmen")->setChecked(true);
        kind<QCheckBox>(d, "einheitlich")->setChecked(true);
        kind<QCheckBox>(d, "anhaengen")->setChecked(true);
        kind<QLineEdit>(d, "dateiname")->setText("/tmp/anders");
        QTest::mouseClick(kind<QPushButton>(d, "erzeugen"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Choosing the single parts does not change the job's mode. Appending and uniform size do
        // go into the job, and the file name goes into the document.
        QCOMPARE(int(a.mode), 0);
        QVERIFY(AnhaengeModus(a));
        QVERIFY(EinheitlicheGroesse(a));
        QCOMPARE(dok.texBase(), std::string("/tmp/anders"));

        // The next dialog of the run starts from these choices.
        AUSGABE b = auftrag(dok, 0);
        // The second dialog gets a fresh job, so its ticks can come only from the remembered
        // choices.
        ErzeugenDialog d2(b);
        QVERIFY(kind<QRadioButton>(d2, "einzelstimmen")->isChecked());
        QVERIFY(kind<QCheckBox>(d2, "einheitlich")->isChecked());
        QVERIFY(kind<QCheckBox>(d2, "anhaengen")->isChecked());
    }

    void modusErzwingtPartitur() {
        // Mode 1 forces the full score whatever was remembered. The forced setting must not
        // replace the user's choice, so the remembered false has to survive the click on
        // "erzeugen".
        ErzeugenDialog::Gemerkt().partitur = false;
        KVD dok(&ui_);
        AUSGABE a = auftrag(dok, 1);
        ErzeugenDialog d(a);
        QVERIFY(kind<QRadioButton>(d, "partitur")->isChecked());
        QVERIFY(!kind<QRadioButton>(d, "partitur")->isEnabled());
        QVERIFY(!kind<QRadioButton>(d, "einzelstimmen")->isEnabled());
        QTest::mouseClick(kind<QPushButton>(d, "erzeugen"), Qt::LeftButton);
        QCOMPARE(int(a.mode), 1);
        QVERIFY(!ErzeugenDialog::Gemerkt().partitur);
    }

    void dateinameDesAuftragsIstFest() {
        // A file name in the job rules out appending, so even a remembered tick is shown cleared
        // and greyed.
        ErzeugenDialog::Gemerkt().anhaengen = true;
        KVD dok(&ui_);
        const std::string vorher = dok.texBase();
        AUSGABE a = auftrag(dok);
        a.fileName = "/tmp/auftrag";
        ErzeugenDialog d(a);
        QVERIFY(!kind<QCheckBox>(d, "anhaengen")->isChecked());
        QVERIFY(!kind<QCheckBox>(d, "anhaengen")->isEnabled());
        QCOMPARE(kind<QLineEdit>(d, "dateiname")->text(), QString("/tmp/auftrag"));
        QVERIFY(!kind<QLineEdit>(d, "dateiname")->isEnabled());
        QTest::mouseClick(kind<QPushButton>(d, "erzeugen"), Qt::LeftButton);
        QVERIFY(!AnhaengeModus(a));
        // The fixed name holds for this job only; the document keeps its own base name.
        QCOMPARE(dok.texBase(), vorher);
    }

    void abbruchAendertNichts() {
        KVD dok(&ui_);
        AUSGABE a = auftrag(dok, 0);
        // A value other than 0, so that clearing or rewriting the parameter on Cancel would show.
        a.parameter = 0x0101;
        ErzeugenDialog d(a);
        kind<QRadioButton>(d, "partitur")->setChecked(true);
        QTest::mouseClick(kind<QPushButton>(d, "abbruch"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(int(a.mode), 0);
        QCOMPARE(a.parameter, 0x0101);
    }

    void befehlSchreibtDieDatei() {
        KVD dok(&ui_);
        dok.NeuerSatz(&ui_, 0);
        dok.NeueStimme(&ui_, 0, 0);
        AUSGABE a = auftrag(dok, 0);
        a.fileName = (heim_.path() + "/befehl").toStdString();
        // The command does not return until its dialog is closed, so the click is queued
        // beforehand and runs in the dialog's own event loop. It looks for a visible
        // ErzeugenDialog, since the command creates the dialog itself and gives the test no
        // pointer.
        QTimer::singleShot(0, [] {
            for (auto* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<ErzeugenDialog*>(w); d && d->isVisible())
                    QTest::mouseClick(kind<QPushButton>(*d, "erzeugen"), Qt::LeftButton);
        });
        QVERIFY(MusiXTeXErzeugen(nullptr, nullptr, a));
        // The job's name has no extension; the command adds .tex to it.
        std::ifstream f(a.fileName + ".tex");
        std::string erste;
        std::getline(f, erste);
        QCOMPARE(erste, std::string("\\documentclass[a4paper,12pt]{article}"));
        // ui_ belongs to the test object and is not emptied between tests, so this id must not
        // have come up in an earlier one either.
        QVERIFY(std::count(ui_.ids.begin(), ui_.ids.end(), txt::TexDateiOeffnen) == 0);
    }
};

QTEST_MAIN(TestErzeugenDialog)
#include "test_erzeugendialog.moc"
