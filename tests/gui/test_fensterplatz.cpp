// Where windows open: each fully on the screen and, without a stored place, centred on
// its owner; an owner not shown yet (the main window during the first start) counts as
// none, so its dialogs and the help stand in the middle of the screen.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/fensterlage.h"
#include "editors/texteditorfenster.h"
#include "score/kvd.h"
#include "score/note.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace klav;
using klav::test::GuiUmgebung;

namespace {

QRect flaeche() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Fully on the screen, with the frame.
bool aufDemSchirm(const QWidget* w) {
    return flaeche().contains(Rahmen(w));
}

// Centred on c, to a pixel of rounding.
bool mittigAuf(const QWidget* w, QPoint c) {
    const QPoint d = Rahmen(w).center() - c;
    return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
}

// A dialog whose layout wants more room than it was given before it showed.
class WachsenderDialog : public QDialog {
  public:
    explicit WachsenderDialog(QWidget* eigner) : QDialog(eigner) {
        resize(200, 100);
        auto* l = new QVBoxLayout(this);
        auto* inhalt = new QLabel(QStringLiteral("Inhalt"), this);
        inhalt->setMinimumSize(400, 300);
        l->addWidget(inhalt);
    }
};

} // namespace

class FensterplatzTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { PlatziereFensterBeimZeigen(); }

    // A message box and a dialog of an owner at the screen's bottom right: centred on
    // it as far as the screen allows, and whole on it.
    void amRandDesEigners() {
        GuiUmgebung umgebung;
        QWidget eigner;
        eigner.setGeometry(QRect(flaeche().bottomRight() - QPoint(300, 200), QSize(300, 200)));
        eigner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&eigner));

        QMessageBox box(QMessageBox::Information, QStringLiteral("Klavaro"),
                        QStringLiteral("Eine Meldung"), QMessageBox::Ok, &eigner);
        box.show();
        QVERIFY(aufDemSchirm(&box));
        // The dialog's layout grows it to 400 × 300 only as it shows; then it is placed.
        WachsenderDialog d(&eigner);
        d.show();
        QVERIFY(d.width() >= 400);
        QVERIFY(aufDemSchirm(&d));

        // In the middle of the screen the owner's centre is the dialog's.
        eigner.move(flaeche().center() - QPoint(150, 100));
        WachsenderDialog mitte(&eigner);
        mitte.show();
        QVERIFY(mittigAuf(&mitte, Rahmen(&eigner).center()));
        QVERIFY(aufDemSchirm(&mitte));
    }

    // The first start shows its dialogs and the quick start while the main window is
    // not shown yet: they stand in the middle of the screen, not around its corner.
    void eignerNochNichtGezeigt() {
        GuiUmgebung umgebung;
        QWidget eigner; // at 0,0 until it is placed and shown
        WachsenderDialog d(&eigner);
        d.show();
        QVERIFY(mittigAuf(&d, flaeche().center()));
        QVERIFY(aufDemSchirm(&d));

        Hauptfenster f;
        HilfeFenster* hilfe = HilfeInstanz();
        QVERIFY(hilfe);
        QVERIFY(!f.isVisible());
        f.Befehl(cmd::HilfeTasten);
        QVERIFY(hilfe->isVisible());
        QVERIFY(mittigAuf(hilfe, flaeche().center()));
        QVERIFY(aufDemSchirm(hilfe));
    }

    // The text note editor, opened from a main window at the screen's bottom right,
    // lies whole on the screen at the size its layout gives it.
    void texteditorAmRand() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.resize(400, 300);
        f.move(flaeche().bottomRight() - QPoint(400, 300));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::TextEditor);
        auto* t = qobject_cast<TextEditorFenster*>(
            static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow));
        QVERIFY(t);
        QVERIFY(t->isVisible());
        QVERIFY2(aufDemSchirm(t), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                 .arg(Rahmen(t).x())
                                                 .arg(Rahmen(t).y())
                                                 .arg(Rahmen(t).width())
                                                 .arg(Rahmen(t).height())));
        // Its help beside it, whole on the screen as well.
        f.Befehl(cmd::HilfeTasten);
        QVERIFY(aufDemSchirm(HilfeInstanz()));
    }
};

QTEST_MAIN(FensterplatzTest)
#include "test_fensterplatz.moc"
