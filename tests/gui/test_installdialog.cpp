// Dialog 30000 and its progress dialog 30020 offscreen: the controls, the TeX choice,
// the archive prompt, the unpacker's messages and the order of the boxes.
#include "guihilfe.h"

#include "common/steuerid.h"
#include "common/texte.h"
#include "installer/installdialog.h"
#include "installer/installfortschritt.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using namespace klav;

namespace {

// The pointer is passed on unchecked and the tests dereference it at once, so number and widget
// type must both match a control of the dialog.
template <class T = QWidget> T* id(QWidget* w, int i) {
    return FindeId<T>(w, i);
}

// WriteOnly creates the file, or empties an existing one, and the destructor closes it. QVERIFY
// returns only from this helper, so a caller goes on after a failure.
void leereDatei(const QString& pfad) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// The slots share no state: each builds its own environment, source path and dialog, so they can
// run singly or in another order.
class TestInstallDialog : public QObject {
    Q_OBJECT
  private slots:
    void steuerelementeUndTexWahl();
    void abbruchImArchivDialogLaesstDenDialogOffen();
    void meldungenDesAuspackensImFortschrittsfeld();
    void nurObjekteOhneFortschrittsdialog();
};

void TestInstallDialog::steuerelementeUndTexWahl() {
    // Declared before the dialog and therefore destroyed after it, so the environment lasts as
    // long as the dialog under test.
    test::GuiUmgebung u;
    const QString quelle = u.pfad(QStringLiteral("quelle"));
    QDir().mkpath(quelle);
    InstallDialog d({quelle.toStdString(), "/opt/klavaro", "/usr"});
    QCOMPARE(d.windowTitle(), QStringLiteral("Klavaro Installation"));
    QCOMPARE(IdVon(&d), 30000);
    // The three constructor paths appear in the order given: source in 30002, then 30004 and
    // 30006.
    QCOMPARE(id<QLineEdit>(&d, 30002)->text(), quelle);
    QCOMPARE(id<QLineEdit>(&d, 30004)->text(), QStringLiteral("/opt/klavaro"));
    QCOMPARE(id<QLineEdit>(&d, 30006)->text(), QStringLiteral("/usr"));
    QCOMPARE(id<QLineEdit>(&d, 30002)->maxLength(), 250);
    for (int i : {30007, 30008, 30009})
        QVERIFY(id<QCheckBox>(&d, i)->isChecked());
    QCOMPARE(id<QRadioButton>(&d, 30011)->text(), QStringLiteral("TeX Live bereits installiert"));
    QVERIFY(id<QRadioButton>(&d, 30011)->isChecked());
    QCOMPARE(id<QRadioButton>(&d, 30012)->text(),
             QStringLiteral("anderes TeX-System bereits installiert"));
    // Without kv_tex.zip in the source there is no TeX system to install.
    QVERIFY(!id<QRadioButton>(&d, 30010)->isEnabled());
    // The archive now exists, but the button is looked at only after an edit of the source field.
    // End places the cursor last, so the typed "/" is appended to the path.
    leereDatei(quelle + QStringLiteral("/kv_tex.zip"));
    id<QLineEdit>(&d, 30002)->setFocus();
    QTest::keyClick(id<QLineEdit>(&d, 30002), Qt::Key_End);
    QTest::keyClick(id<QLineEdit>(&d, 30002), Qt::Key_Slash);
    QCOMPARE(id<QLineEdit>(&d, 30002)->text(), quelle + QStringLiteral("/"));
    QVERIFY(id<QRadioButton>(&d, 30010)->isEnabled());
    // MusiXTeX checked, then the other TeX system: both check boxes are disabled.
    id<QCheckBox>(&d, 30014)->setChecked(true);
    // click() acts as a user would and does nothing on a disabled button, so 30010 had to become
    // enabled before it can be clicked further down.
    id<QRadioButton>(&d, 30012)->click();
    QVERIFY(!id<QCheckBox>(&d, 30013)->isEnabled());
    QVERIFY(!id<QCheckBox>(&d, 30014)->isEnabled());
    id<QRadioButton>(&d, 30010)->click();
    QVERIFY(id<QCheckBox>(&d, 30013)->isEnabled());
    QVERIFY(id<QCheckBox>(&d, 30014)->isEnabled());
}

void TestInstallDialog::abbruchImArchivDialogLaesstDenDialogOffen() {
    test::GuiUmgebung u;
    // Kept for the comparison at the end: a cancelled installation must leave the recorded INI
    // location as it was.
    const std::string vorher = HoleIniOrt();
    const QString quelle = u.pfad(QStringLiteral("quelle"));
    QDir().mkpath(quelle);
    leereDatei(quelle + QStringLiteral("/kv_tex.zip"));
    // The source is given with a trailing "/" on purpose, to see it removed from the field and not
    // doubled in the archive path.
    InstallDialog d({quelle.toStdString() + "/", u.pfad(QStringLiteral("ziel")).toStdString(),
                     u.pfad(QStringLiteral("tex")).toStdString()});
    d.show();
    id<QCheckBox>(&d, 30007)->setChecked(false);
    id<QRadioButton>(&d, 30010)->click();
    // The archive had to be there for 30010 to be selectable. Removing it after the click makes
    // the installation miss it and ask for the disk.
    QFile::remove(quelle + QStringLiteral("/kv_tex.zip"));
    int objekte = 0;
    // Replaces the step that would create the objects with a counter, which must still be 0 after
    // the cancellation.
    d.objekte = [&](const INSTALLJOB&) { ++objekte; };

    test::Antworter a;
    a.uebergehen << QStringLiteral("30020");
    QString frage;
    // The answers are queued in the order of the boxes, here 30400 and then 30419. They must be
    // set before button 1 is clicked, because the boxes open during that click.
    a.dann([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        frage = box->text();
        // The prompt must belong to the progress dialog, not to the installation dialog behind it.
        QVERIFY(qobject_cast<InstallFortschritt*>(box->parentWidget()));
        box->button(QMessageBox::Cancel)->click();
    });
    QString abbruch;
    a.dann([&](QWidget* w) {
        abbruch = qobject_cast<QMessageBox*>(w)->text();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
    });
    id<QPushButton>(&d, 1)->click();
    // The progress dialog may be replaced by the prompt before the answerer looks.
    a.gesehen.removeAll(QStringLiteral("30020"));
    QCOMPARE(a.gesehen, (QStringList{QStringLiteral("30400"), QStringLiteral("30419")}));
    // The trailing "/" is gone from the field, and the archive path has one "/".
    QCOMPARE(id<QLineEdit>(&d, 30002)->text(), quelle);
    QCOMPARE(frage, QStringLiteral("Bitte 'Klavaro Diskette 2' (Diskette mit Datei ") + quelle +
                        QStringLiteral("/kv_tex.zip) in Quelllaufwerk einlegen!"));
    QCOMPARE(abbruch, QStringLiteral("Installation abgebrochen!"));
    QVERIFY(d.isVisible());
    // A QDialog starts with result 0, and Rejected is 0 too, so it is the visibility check before
    // this line that shows the dialog stayed open.
    QCOMPARE(d.result(), 0);
    QCOMPARE(objekte, 0);
    QCOMPARE(HoleIniOrt(), vorher);
    QVERIFY(!QFile::exists(u.pfad(QStringLiteral("ziel/KLAV.INI"))));
    QVERIFY(a.unerwartet.isEmpty());
}

void TestInstallDialog::meldungenDesAuspackensImFortschrittsfeld() {
    test::GuiUmgebung u;
    const QString quelle = u.pfad(QStringLiteral("quelle"));
    QDir().mkpath(quelle);
    // An empty file is enough: it only has to exist so that no disk prompt comes first, and the
    // unpacker that would read it is replaced below.
    leereDatei(quelle + QStringLiteral("/klav26.zip"));
    InstallDialog d({quelle.toStdString(), u.pfad(QStringLiteral("ziel")).toStdString(), "/usr"});
    d.show();
    // Stands in for the real unpacker: it reports two lines and returns 50, which must lead to box
    // 30406 and then 30419.
    d.entpacker = [](const std::string&, const std::string&, const EntpackMeldung& m) {
        m("Archiv:  a.zip\n");
        m("  entpackt: bin/klav\n");
        return 50;
    };
    test::Antworter a;
    a.uebergehen << QStringLiteral("30020");
    QString feld, titel;
    bool leseSchutz = false;
    a.dann([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        titel = box->windowTitle();
        // The field is read while the box is still open, since the progress dialog that holds it
        // is reached as the parent of the box.
        auto* text = id<QPlainTextEdit>(box->parentWidget(), 30021);
        feld = text->toPlainText();
        leseSchutz = text->isReadOnly();
        box->button(QMessageBox::Ok)->click();
    });
    a.knopf(QMessageBox::Cancel);
    id<QPushButton>(&d, 1)->click();
    a.gesehen.removeAll(QStringLiteral("30020"));
    QCOMPARE(a.gesehen, (QStringList{QStringLiteral("30406"), QStringLiteral("30419")}));
    // The field holds the two messages joined as they came. Each brings its own line end, so an
    // added one would show here as an empty line.
    QCOMPARE(feld, QStringLiteral("Archiv:  a.zip\n  entpackt: bin/klav\n"));
    QVERIFY(leseSchutz);
    QCOMPARE(titel, QStringLiteral("Klavaro Installation"));
    QVERIFY(d.isVisible());
}

void TestInstallDialog::nurObjekteOhneFortschrittsdialog() {
    test::GuiUmgebung u;
    // The folder "leer" is not created here: with 30007 and 30008 off, the run must get by without
    // any archive.
    InstallDialog d({u.pfad(QStringLiteral("leer")).toStdString(),
                     u.pfad(QStringLiteral("ziel")).toStdString(), "/usr"});
    d.show();
    id<QCheckBox>(&d, 30007)->setChecked(false);
    id<QCheckBox>(&d, 30008)->setChecked(false);
    int objekte = 0;
    d.objekte = [&](const INSTALLJOB& job) {
        ++objekte;
        QCOMPARE(QString::fromStdString(job.editorTarget), u.pfad(QStringLiteral("ziel")));
    };
    test::Antworter a;
    QString titel;
    a.dann([&](QWidget* w) {
        titel = w->windowTitle();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    id<QPushButton>(&d, 1)->click();
    // Here 30020 is neither skipped nor removed from the list, so a progress dialog that opened
    // would make this comparison fail.
    QCOMPARE(a.gesehen, QStringList{QStringLiteral("30402")});
    QCOMPARE(titel, QStringLiteral("Klavaro Installation"));
    QCOMPARE(objekte, 1);
    // Unlike the cancelled runs, this one closes the dialog with Accepted, after exactly one call
    // of the object step.
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestInstallDialog)
#include "test_installdialog.moc"
