// Undo and redo with the keys: a click in the graphical editor, a paste in the text note
// editor and a transposition, each undone and redone, every open window following.
#include "editors/graphikeditorfenster.h"
#include "editors/liedtexteditor.h"
#include "editors/texteditorfenster.h"
#include "score/kvd.h"
#include "score/note.h"
#include "score/verlauf.h"
#include "shell/befehle.h"
#include "shell/befehlsmenues.h"
#include "shell/hauptfenster.h"
#include "tools/werkzeugdialoge.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "guihilfe.h"

using namespace klav;
using klav::test::GuiUmgebung;

namespace {

// A saved piece: one movement with two voices of eight quarters.
QString stueck(const GuiUmgebung& umgebung) {
    // The document exists only long enough to be written; the tests work on the copy that the main
    // window loads from the returned path. That saved state is also what the modified mark is
    // measured against.
    test::Meldungen ui;
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    for (int v = 0; v < 2; ++v) {
        dok.NeueStimme(&ui, 0, v);
        std::vector<NOTE> n{NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
        // The offset counts from the entry before: 0/1 for the first note, 1/4 for the others, so
        // the eight quarters follow each other without gaps. With the four leading entries a voice
        // has 12.
        for (int k = 0; k < 8; ++k)
            n.push_back(NeueNote(ArtE, 0, 7, 4, k ? 1 : 0, k ? 4 : 1));
        dok.SetzeNoten(0, v, n);
    }
    const QString datei = umgebung.pfad(QStringLiteral("verlauf.KVD"));
    // The name has to be set before saving, as Sichern is given no path.
    dok.SetzeDateiName(datei.toStdString());
    dok.Sichern(false);
    return datei;
}

GraphikEditorFenster* graphik(Hauptfenster& f) {
    // The registry's untyped pointer is first taken back to QWidget, then checked by qobject_cast.
    // The result is null when no such window is open, since qobject_cast passes null through.
    return qobject_cast<GraphikEditorFenster*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).graphicEditorWindow));
}

TextEditorFenster* text(Hauptfenster& f) {
    return qobject_cast<TextEditorFenster*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow));
}

bool machAktiv(QWidget* w) {
    // Shortcuts and the keyboard focus depend on the active window, so a test with several windows
    // has to switch before it sends keys. The result tells whether the switch took place in time.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

void aktiviere(QWidget* w) {
    // QVERIFY contains a plain return and therefore needs a function returning void; machAktiv
    // stays separate for callers that want the result. The return leaves only this helper.
    QVERIFY(machAktiv(w));
}

// Opens an editor by its command and makes it the active window; nullptr when none came.
template <class W> W* oeffneAktiv(Hauptfenster& f, int befehl, W* (*finde)(Hauptfenster&)) {
    // The window is looked up only after the command has run. The conditions stand in the order
    // they depend on each other: found, exposed, then active.
    f.Befehl(befehl);
    W* w = finde(f);
    return w && QTest::qWaitForWindowExposed(w) && machAktiv(w) ? w : nullptr;
}

// The text of an undo or redo item as its menu shows it on opening.
QString menuText(QMenu* menu, int id) {
    // The items get their text and state when the menu is about to open, so that signal is sent
    // without showing the menu. A disabled item gives an empty string and a missing one a question
    // mark, which keeps the two apart in a comparison.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->data().toInt() == id) return a->isEnabled() ? a->text() : QString();
    return QStringLiteral("?");
}

LiedtextEditor* lied(Hauptfenster& f) {
    return qobject_cast<LiedtextEditor*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).lyricsEditorWindow));
}

QString zeile(TextEditorFenster* t, int i) {
    return t->liste()->model()->index(i, 0).data().toString();
}

} // namespace

class VerlaufTest : public QObject {
    Q_OBJECT
  private slots:
    void klickImGraphikeditor() {
        GuiUmgebung umgebung;
        Hauptfenster f(stueck(umgebung).toStdString());
        f.show();
        // The commands act on the context of the work list: movement 0, voice 0.
        f.Liste()->SetzeKontext(0, 0);
        GraphikEditorFenster* g = oeffneAktiv(f, cmd::GraphikEditor, &graphik);
        QVERIFY(g);
        QWidget* w = g->flaeche();
        // A copy is needed, because HoleNoten returns a pointer to the notes in the document, and
        // those change with the click.
        const std::vector<NOTE> alt = *f.Dokument()->HoleNoten(0, 0);
        const int z = g->editor().einstellungen.columns();
        // Width of one column. The click goes to column 20, a third of the way in, so that
        // rounding down to whole pixels stays inside it: at 8 pixels a column, 162.67 becomes 162,
        // and the column runs from 160 to 167.
        const double c = static_cast<double>(w->width()) / z;
        QTest::mouseClick(w, Qt::LeftButton, {},
                          QPoint(static_cast<int>(20 * c + c / 3), w->height() / 2));
        const std::vector<NOTE> neu = *f.Dokument()->HoleNoten(0, 0);
        QVERIFY(neu != alt);
        QVERIFY(f.isWindowModified());
        QMenu* bearbeiten = nullptr;
        for (QAction* a : g->menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("&Bearbeiten")) bearbeiten = a->menu();
        QVERIFY(bearbeiten);
        QCOMPARE(menuText(bearbeiten, cmd::Rueckgaengig),
                 QStringLiteral("&Rückgängig: Graphikeditor \tStrg+Z"));
        QCOMPARE(menuText(bearbeiten, cmd::Wiederherstellen), QString());

        // The editor is painted into an image of fixed size, so that the same state gives the same
        // picture: it has to differ after the undo and match again after the redo.
        const QImage geklickt = MaleGraphikEditor(g->editor(), 400, 300);
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), alt);
        QVERIFY(MaleGraphikEditor(g->editor(), 400, 300) != geklickt);
        QVERIFY(!f.isWindowModified()); // back at the loaded file
        QCOMPARE(menuText(bearbeiten, cmd::Wiederherstellen),
                 QStringLiteral("&Wiederherstellen: Graphikeditor \tStrg+Y"));
        QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), neu);
        QCOMPARE(MaleGraphikEditor(g->editor(), 400, 300), geklickt);
        QVERIFY(f.isWindowModified());
        // Redo has a second key, Ctrl+Shift+Z; after another undo it has to lead to the same notes
        // as Ctrl+Y.
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), neu);
    }

    void einfuegenImTexteditor() {
        GuiUmgebung umgebung;
        Hauptfenster f(stueck(umgebung).toStdString());
        f.show();
        f.Liste()->SetzeKontext(0, 0);
        TextEditorFenster* t = oeffneAktiv(f, cmd::TextEditor, &text);
        QVERIFY(t);
        auto punkt = [t](int id) {
            t->AktualisiereBlockMenue();
            for (QAction* a : t->blockMenue()->actions())
                if (a->data().toInt() == id) return a;
            // The cast gives this return the same type as the one in the loop; with a bare nullptr
            // the lambda's return type could not be deduced.
            return static_cast<QAction*>(nullptr);
        };
        auto waehle = [t](int z) { t->liste()->setCurrentIndex(t->liste()->model()->index(z, 0)); };
        // Row 4 is the first note. Marking it adds two marker lines, in rows 4 and 6, so row 7 is
        // the second note, and the block covers both.
        waehle(4);
        punkt(9101)->trigger();
        waehle(7);
        punkt(9102)->trigger();
        punkt(9103)->trigger();
        const std::vector<NOTE> alt = *f.Dokument()->HoleNoten(0, 0);
        const int zeilen = t->liste()->model()->rowCount();
        // The list has 12 entries and 2 marker lines, so the last note is in row 13. The two
        // copied notes go in before it, which makes 14 entries.
        waehle(zeilen - 1);
        punkt(9105)->trigger();
        const std::vector<NOTE> neu = *f.Dokument()->HoleNoten(0, 0);
        QCOMPARE(neu.size(), alt.size() + 2);
        QCOMPARE(menuText(t->blockMenue(), cmd::Rueckgaengig),
                 QStringLiteral("&Rückgängig: Texteditor \tStrg+Z"));

        // In the note field: the key is the document's, not the field's.
        QLineEdit* note = t->findChild<QLineEdit*>(QStringLiteral("note"));
        QVERIFY(note);
        note->setFocus();
        // A QLineEdit has an undo of its own on this key. The notes have to change here although
        // the field has the focus, and the list has to return to its old number of lines.
        QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), alt);
        QCOMPARE(t->liste()->model()->rowCount(), zeilen);
        QTest::keyClick(note, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), neu);
        QCOMPARE(t->liste()->model()->rowCount(), zeilen + 2);
    }

    void transponierenImHauptfenster() {
        GuiUmgebung umgebung;
        Hauptfenster f(stueck(umgebung).toStdString());
        f.show();
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::TextEditor);
        TextEditorFenster* t = text(f);
        QVERIFY(t);
        const QString vorher = zeile(t, 4);
        const std::vector<NOTE> alt = *f.Dokument()->HoleNoten(0, 0);
        // The command opens a modal dialog and returns only when that is closed, so the answer has
        // to be scheduled beforehand; the timer fires inside the dialog's own event loop.
        QTimer::singleShot(20, [&f] {
            auto* d = qobject_cast<TransponierDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // While the command runs nothing can be undone.
            QVERIFY(f.Dokument()->verlauf()->Offen());
            d->halbtoene->setValue(2);
            for (QPushButton* k : d->findChildren<QPushButton*>())
                if (k->text() == QStringLiteral("&Ok")) k->click();
        });
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::Transponieren);
        const std::vector<NOTE> neu = *f.Dokument()->HoleNoten(0, 0);
        QVERIFY(neu != alt);
        // The text editor was opened before the transposition and is not touched, so its line
        // shows that it followed the document.
        QVERIFY(zeile(t, 4) != vorher);
        QMenu* stueckMenu = f.Menues()->Untermenu(cmd::Stueck);
        QCOMPARE(menuText(stueckMenu, cmd::Rueckgaengig),
                 QStringLiteral("&Rückgängig: Transponieren \tStrg+Z"));

        aktiviere(&f);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), alt);
        QCOMPARE(zeile(t, 4), vorher);
        QVERIFY(!f.isWindowModified());
        // The transposition was the only step: with it undone the item is disabled, which menuText
        // reports as an empty string.
        QCOMPARE(menuText(stueckMenu, cmd::Rueckgaengig), QString());
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(*f.Dokument()->HoleNoten(0, 0), neu);
        QVERIFY(zeile(t, 4) != vorher);
        // Undoing the voice's creation: the list loses its line, the editor its page.
        f.Liste()->SetzeKontext(0, 1);
        f.Befehl(cmd::NeueStimme);
        // One movement with two voices takes three lines in the list, so the third voice makes
        // four; the editor has a tab per voice and goes from two to three.
        QCOMPARE(f.Liste()->liste()->count(), 4);
        QCOMPARE(t->reiter()->count(), 3);
        aktiviere(&f);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Liste()->liste()->count(), 3);
        QCOMPARE(t->reiter()->count(), 2);
    }

    // The lyrics editor edits the texts in place: before an undo in the main window it
    // hands its text over (a step of its own), and it shows the text anew after.
    void liedtextVorDemRueckgaengig() {
        GuiUmgebung umgebung;
        Hauptfenster f(stueck(umgebung).toStdString());
        f.show();
        // The lyrics belong to the movement, so the context names no voice, which is -1.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::LiedEditor);
        QVERIFY(lied(f));
        // This changes only the text field. The document gets the text when the undo below asks
        // the editor for it, and that same undo then takes it back.
        lied(f)->seite(0)->textfeld()->setPlainText(QStringLiteral("Al-le mei-ne"));
        aktiviere(&f);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        // The text has to be absent again, as in the loaded file, and not merely an empty string.
        QVERIFY(!f.Dokument()->HoleSatz(0)->noteText);
        QVERIFY(lied(f));
        // The editor is looked up again at each use, so no pointer to it is held across an undo or
        // redo, which may open the window anew.
        QCOMPARE(lied(f)->seite(0)->textfeld()->toPlainText(), QString());
        aktiviere(&f);
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        // An absent text compares as an empty string here, so the check fails in the normal way
        // instead of reading an optional without a value.
        QCOMPARE(f.Dokument()->HoleSatz(0)->noteText.value_or(""), std::string("Al-le mei-ne"));
        QCOMPARE(lied(f)->seite(0)->textfeld()->toPlainText(), QStringLiteral("Al-le mei-ne"));
    }

    // Undoing a movement inserted before the lyrics editor's: it opens again on its own
    // movement, now one place further up.
    void liedtexteditorBleibtAufSeinemSatz() {
        GuiUmgebung umgebung;
        Hauptfenster f(stueck(umgebung).toStdString());
        f.show();
        KVD* dok = f.Dokument();
        dok->HoleSatz(0)->noteText = std::string("Al-le");
        {
            // The step stays open as long as this object lives, and nothing can be undone while
            // one is open; the braces end it before the key is sent. The text above was set
            // outside a step, so the undo leaves it alone.
            VerlaufsSchritt b(dok, cmd::NeuerSatz);
            QVERIFY(dok->NeuerSatz(nullptr, 0));
        }
        // The new movement was inserted at 0, so the one with the text is now number 1. After the
        // undo it is number 0 again.
        f.Liste()->SetzeKontext(1, -1);
        f.Befehl(cmd::LiedEditor);
        QVERIFY(lied(f));
        QCOMPARE(lied(f)->seite(0)->textfeld()->toPlainText(), QStringLiteral("Al-le"));
        aktiviere(&f);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dok->HoleSatzAnzahl(), 1);
        QVERIFY(lied(f));
        QCOMPARE(lied(f)->seite(0)->textfeld()->toPlainText(), QStringLiteral("Al-le"));
    }
};

QTEST_MAIN(VerlaufTest)
#include "test_verlauf.moc"
