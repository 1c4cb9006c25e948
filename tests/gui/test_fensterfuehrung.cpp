// The windows guide the user: messages in front of the window that caused them, keys
// as the routing table has them, file dialogs where the files are, a steady editor and
// a status line that tells what was done.
#include "einsatz.h"
#include "guihilfe.h"

#include "common/bearbeitdialog.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "editors/texteditor.h"
#include "editors/texteditorfenster.h"
#include "score/kvd.h"
#include "score/note.h"
#include "shell/befehle.h"
#include "shell/hauptfenster.h"
#include "typeset/programme.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QComboBox>
#include <QFileInfo>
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
    QApplication::setActiveWindow(&f);
    if (!QTest::qWaitForWindowActive(&f)) return nullptr;
    if (f.Dokument()->HoleSatzAnzahl() == 0) {
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
    }
    f.Liste()->SetzeKontext(0, 0);
    f.Befehl(cmd::TextEditor);
    TextEditorFenster* e = textEditor(f);
    if (!e) return nullptr;
    QApplication::setActiveWindow(e);
    if (!QTest::qWaitForWindowActive(e)) return nullptr;
    return e;
}

QString status(Hauptfenster& f) {
    return f.statusBar()->currentMessage();
}

bool laeuft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<BearbeitDialog*>(w) && w->isVisible()) return true;
    return false;
}

} // namespace

class TestFensterfuehrung : public QObject {
    Q_OBJECT
  private slots:
    void meldungGehoertDemEditor() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.setGeometry(60, 40, 640, 480);
        TextEditorFenster* e = oeffneEditor(f);
        QVERIFY(e);
        // Opened the first time, it stands over the main window, not in a corner.
        // (The small offscreen screen may push it back inside.)
        QVERIFY(f.frameGeometry().contains(e->frameGeometry().center()));
        QVERIFY(e->pos() != QPoint(0, 0));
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

    // Every kind of entry in the same window size; the current line stays in view.
    void editorBehaeltSeineGroesse() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        test::FuelleEinenSatz(f);
        std::vector<NOTE> noten = *f.Dokument()->HoleNoten(0, 0);
        for (int k = 0; k < 80; ++k)
            noten.push_back(NeueNote(ArtD, 0, 7, 4, 1, 4));
        f.Dokument()->SetzeNoten(0, 0, noten);
        TextEditorFenster* e = oeffneEditor(f);
        QVERIFY(e);
        QApplication::processEvents();
        const QSize groesse = e->size();
        auto* typ = e->findChild<QComboBox*>("typ");
        QListView* liste = e->liste();
        liste->setCurrentIndex(liste->model()->index(liste->model()->rowCount() - 1, 0));
        for (int t = 0; t < typ->count(); ++t) {
            typ->setCurrentIndex(t);
            QApplication::processEvents();
            QCOMPARE(e->size(), groesse);
            QVERIFY(liste->viewport()->rect().contains(
                liste->visualRect(liste->currentIndex()).center()));
        }
        // The bar-line pictures say what they are.
        QStringList namen;
        for (int t = 0; t < 10; ++t)
            namen << FindeId<QAbstractButton>(e, 9007 + t)->toolTip();
        QCOMPARE(namen.at(1), QStringLiteral("Einfacher Taktstrich"));
        QCOMPARE(namen.at(5), QStringLiteral("Wiederholung Ende"));
        QVERIFY(!namen.contains(QString()));
        QCOMPARE(namen.removeDuplicates(), 0);

        // Appending at the end keeps the new line in view.
        typ->setCurrentIndex(TypNote);
        auto* note = e->findChild<QLineEdit*>("note");
        note->setFocus();
        QTest::keyClicks(note, "e1");
        QTest::keyClick(note, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(liste->currentIndex().row(), liste->model()->rowCount() - 1);
        QVERIFY(
            liste->viewport()->rect().contains(liste->visualRect(liste->currentIndex()).center()));
        QCOMPARE(e->size(), groesse);
    }

    // F2 is command 163 of the routing table, also with the list focused; renaming
    // starts with a click on the selected record and ends when a command opens a window.
    void f2UndUmbenennen() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        test::FuelleEinenSatz(f);
        auto* liste = static_cast<ListenAnsicht*>(f.Liste()->liste());
        liste->setFocus();
        liste->setCurrentRow(0);
        // The editor record stands for the desktop's editor: it writes down its file.
        const QString editor = umgebung.pfad("editor"), geoeffnet = umgebung.pfad("geoeffnet");
        {
            QFile skript(editor);
            QVERIFY(skript.open(QIODevice::WriteOnly));
            skript.write("#!/bin/sh\necho \"$1\" > " + geoeffnet.toUtf8() + "\n");
            skript.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
        PROG_PAR e = m.programm(MUSICTEX::Editor);
        e.setProgramPath(editor.toStdString());
        m.setProgramm(MUSICTEX::Editor, e);
        SchreibeIniMusicTeX(nullptr, m);
        QSignalSpy befehle(&f, &Hauptfenster::BefehlVerteilt);
        Antworter antworter;
        // The windows filling the piece have closed; the main window is active again
        // only once the platform has handed the activation back.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        liste->setFocus();
        QTest::keyClick(liste, Qt::Key_F2);
        QCOMPARE(befehle.size(), 1);
        QCOMPARE(befehle.front().front().toInt(), 163);
        QTRY_VERIFY(QFileInfo(geoeffnet).size() > 0);
        QFile datei(geoeffnet);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(datei.readAll()),
                 QString::fromStdString(f.Dokument()->texBase() + ".tex\n"));
        QVERIFY(!liste->benennt());

        liste->setCurrentRow(1);
        const QRect zeile = liste->visualItemRect(liste->item(1));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zeile.center());
        QTRY_VERIFY(liste->benennt());
        auto* feld = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(feld);
        feld->setText(QStringLiteral("Sopran"));
        f.Befehl(cmd::TastTextEditor);
        QVERIFY(!liste->benennt());
        QCOMPARE(QString::fromStdString(f.Dokument()->HoleStimme(0, 0)->name()),
                 QStringLiteral("Sopran"));
        QVERIFY(textEditor(f));
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    // The export dialog starts in the exchange directory, made when it is missing; the
    // status line then names the file written, as after generating and saving.
    void exportUndErzeugenMeldenIhreDatei() {
        GuiUmgebung umgebung;
        const QString austausch = umgebung.heim + QStringLiteral("/Klavaro/IMPEXP");
        QVERIFY(!QFileInfo::exists(austausch));
        Hauptfenster f;
        test::FuelleEinenSatz(f);
        QCOMPARE(status(f), QString());
        Antworter antworter;
        antworter.uebergehen << QStringLiteral("340");
        QString verzeichnis;
        const QString ziel = austausch + QStringLiteral("/lied.mid");
        antworter.datei(ziel, &verzeichnis);
        f.Befehl(cmd::ExportTyp0);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(verzeichnis, austausch);
        QTRY_VERIFY(QFileInfo(ziel).size() > 0 && !laeuft());
        QTRY_COMPARE(status(f),
                     QStringLiteral("MIDI-Datei geschrieben: ~/Klavaro/IMPEXP/lied.mid"));

        antworter.dann([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
        f.Befehl(cmd::TexErzeugen);
        QTRY_VERIFY(antworter.fertig());
        const QString tex = QString::fromStdString(f.Dokument()->texBase() + ".tex");
        QVERIFY(tex.startsWith(umgebung.heim + QLatin1Char('/')));
        QTRY_VERIFY(QFileInfo::exists(tex));
        QTRY_COMPARE(status(f),
                     QStringLiteral("TeX-Datei geschrieben: ~") + tex.mid(umgebung.heim.size()));

        const QString kvd = umgebung.heim + QStringLiteral("/Entchen.KVD");
        antworter.datei(kvd);
        f.Befehl(cmd::SichernAls);
        QTRY_VERIFY(antworter.fertig());
        QTRY_COMPARE(status(f), QStringLiteral("Dokument gesichert: ~/Entchen.KVD"));
        QVERIFY(antworter.unerwartet.isEmpty());
    }
};

QTEST_MAIN(TestFensterfuehrung)
#include "test_fensterfuehrung.moc"
