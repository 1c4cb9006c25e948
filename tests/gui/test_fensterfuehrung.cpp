// The windows guide the user: messages in front of the window that caused them, keys
// as the routing table has them, file dialogs where the files are, a steady editor and
// a status line that tells what was done.
#include "guihilfe.h"

#include "editors/texteditor.h"
#include "editors/texteditorfenster.h"
#include "score/kvd.h"
#include "shell/befehle.h"
#include "shell/hauptfenster.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

TextEditorFenster* textEditor(Hauptfenster& f) {
    return static_cast<TextEditorFenster*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow));
}

// A main window with one movement and one voice, the text note editor open on it and active.
TextEditorFenster* oeffneEditor(Hauptfenster& f) {
    f.show();
    f.Befehl(cmd::NeuerSatz);
    f.Liste()->SetzeKontext(0, -1);
    f.Befehl(cmd::NeueStimme);
    f.Liste()->SetzeKontext(0, 0);
    f.Befehl(cmd::TextEditor);
    TextEditorFenster* e = textEditor(f);
    if (!e) return nullptr;
    QApplication::setActiveWindow(e);
    if (!QTest::qWaitForWindowActive(e)) return nullptr;
    return e;
}

} // namespace

class TestFensterfuehrung : public QObject {
    Q_OBJECT
  private slots:
    void meldungGehoertDemEditor() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        TextEditorFenster* e = oeffneEditor(f);
        QVERIFY(e);
        e->findChild<QComboBox*>("typ")->setCurrentIndex(TypNote);
        auto* note = e->findChild<QLineEdit*>("note");
        note->setFocus();
        QWidget* eigner = nullptr;
        Antworter antworter;
        antworter.dann([&](QWidget* w) {
            eigner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            qobject_cast<QDialog*>(w)->reject();
        });
        QTest::keyClicks(note, "x1");
        QTest::keyClick(note, Qt::Key_Return);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.gesehen, QStringList{"9400"});
        QCOMPARE(eigner, static_cast<QWidget*>(e));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(e));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(note));
    }
};

QTEST_MAIN(TestFensterfuehrung)
#include "test_fensterfuehrung.moc"
