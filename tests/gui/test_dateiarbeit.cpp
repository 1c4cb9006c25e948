// Work that must not be lost through the file commands, driven as a user drives them:
// keys on the main window, names typed into the file dialog, buttons clicked.
#include "einsatz.h"
#include "guihilfe.h"

#include "common/einstellungen.h"
#include "common/sicheresschreiben.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "shell/hauptfenster.h"
#include "shell/qtoberflaeche.h"
#include "workspace/arbeitsliste.h"
#include "workspace/autosicherung.h"
#include "workspace/fensterregister.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

#include <cerrno>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

void schreibe(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A small MIDI file: one track with one note.
QByteArray midiDatei() {
    return QByteArray::fromHex("4d546864000000060000000100604d54726b0000000c00903c406090"
                               "3c0000ff2f00");
}

// The file dialog answered as a user does: a name in the directory it shows typed,
// then a click on "OK".
Antworter::Handler tippeDatei(const QString& pfad) {
    return [pfad](QWidget* w) {
        auto* feld = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* knoepfe = w->findChild<QDialogButtonBox*>();
        QVERIFY(feld && knoepfe);
        // Clicked where the user sees it: once the dialog is on the screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Without the completion list, which the directory's files fill in later and
        // which would then take the click.
        feld->setCompleter(nullptr);
        feld->selectAll();
        QTest::keyClicks(feld, pfad);
        for (QAbstractButton* b : knoepfe->buttons())
            if (knoepfe->buttonRole(b) == QDialogButtonBox::AcceptRole)
                return QTest::mouseClick(b, Qt::LeftButton);
        QFAIL("kein OK-Knopf");
    };
}

// A message box answered with a click on one of its buttons.
Antworter::Handler klicke(QMessageBox::StandardButton knopf) {
    return [knopf](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QAbstractButton* b = box->button(knopf);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

void aktiviere(QWidget& f) {
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Opens the file menu with Alt+D and types an item's mnemonic there.
void dateiMenue(Hauptfenster& f, Qt::Key mnemonik) {
    // A window manager gives the window its focus back after a dialog; offscreen nobody does.
    QApplication::setActiveWindow(&f);
    QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), mnemonik);
}

// A document with one movement and one voice saved under a path, entered in the
// recent files.
void schreibeStueck(const QString& pfad) {
    KVD dok(nullptr);
    dok.NeuerSatz(nullptr, 0);
    dok.NeueStimme(nullptr, 0, 0);
    QVERIFY(dok.SichernAls(nullptr, pfad.toStdString(), true) == 1);
    RECALL r;
    HoleIniRecall(nullptr, r);
    SetzeRecallName(r, pfad.toStdString());
    SchreibeIniRecall(nullptr, r);
}

// No written file may take its name (as in a directory the user may not write).
struct KeinUmbenennen {
    KeinUmbenennen() {
        SetzeDateiStoerung(
            [](DateiSchritt s) { return s == DateiSchritt::Umbenennen ? EACCES : 0; });
    }
    ~KeinUmbenennen() { SetzeDateiStoerung({}); }
};

} // namespace

class TestDateiarbeit : public QObject {
    Q_OBJECT
  private slots:
    // An imported piece is unsaved: the title says so, and a recent file asks first.
    void importIstUngesichert() {
        GuiUmgebung umgebung;
        const QString austausch = umgebung.heim + QStringLiteral("/Klavaro/IMPEXP");
        QDir().mkpath(austausch);
        schreibe(austausch + QStringLiteral("/lied.mid"), midiDatei());
        const QString alt = umgebung.pfad(QStringLiteral("alt.KVD"));
        schreibeStueck(alt);
        Hauptfenster f;
        aktiviere(f);
        Antworter antworter;
        antworter.uebergehen << QStringLiteral("340"); // the progress dialog ends by itself
        antworter.dann(tippeDatei(QStringLiteral("lied.mid")));
        antworter.dann([](QWidget* w) {
            // The import notebook, confirmed with Return.
            QCOMPARE(w->objectName(), QStringLiteral("13000"));
            QTest::keyClick(w, Qt::Key_Return);
        });
        QTest::keyClick(&f, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(antworter.fertig());
        QTRY_COMPARE(f.Liste()->Anzahl(), 2);
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd*"));
        KVD* import = f.Dokument();

        // The recent file asks; "Abbrechen" keeps the import.
        antworter.dann(klicke(QMessageBox::Cancel));
        dateiMenue(f, Qt::Key_1);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.beantwortet().last(), QStringLiteral("557"));
        QCOMPARE(f.Dokument(), import);
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd*"));

        // So does a file dropped on the list.
        antworter.dann(klicke(QMessageBox::Cancel));
        QListWidget* l = f.Liste()->liste();
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(alt)});
        const QPoint leer(l->viewport()->width() - 5, l->viewport()->height() - 5);
        QDragEnterEvent betreten(leer, Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(l->viewport(), &betreten);
        QDropEvent ablegen(leer, Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(l->viewport(), &ablegen);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.beantwortet().last(), QStringLiteral("557"));
        QCOMPARE(f.Dokument(), import);
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    // A file that is no document leaves the open one as it was, with its editor.
    void misslungenesLadenBehaeltDasDokument() {
        GuiUmgebung umgebung;
        const QString dokumente = umgebung.dokumente();
        QDir().mkpath(dokumente);
        const QString offen = dokumente + QStringLiteral("/offen.KVD");
        schreibeStueck(offen);
        schreibe(dokumente + QStringLiteral("/kaputt.KVD"), midiDatei());
        Hauptfenster f(offen.toStdString());
        aktiviere(f);
        // The voice clicked in the list, its text note editor opened with F11.
        QListWidget* l = f.Liste()->liste();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(1)).center());
        QTest::keyClick(l, Qt::Key_F11);
        KVD* dok = f.Dokument();
        QTRY_VERIFY(FensterVon(dok).textEditorWindow);
        void* editor = FensterVon(dok).textEditorWindow;
        dok->SetzeStimmenName(0, 0, "Sopran");
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + offen + "*");

        Antworter antworter;
        antworter.dann(klicke(QMessageBox::No)); // not saved first
        antworter.dann(tippeDatei(QStringLiteral("kaputt.KVD")));
        antworter.dann(klicke(QMessageBox::Ok)); // 515
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.beantwortet(), (QStringList{"557", "518", "515"}));
        QCOMPARE(f.Dokument(), dok);
        QCOMPARE(FensterVon(dok).textEditorWindow, editor);
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + offen + "*");
        QCOMPARE(f.Liste()->Anzahl(), 2);
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    // "Sichern als" to a place the file cannot be put: one message, the old name and
    // the modified mark stay.
    void misslungenesSichernAlsBehaeltNamenUndMarke() {
        GuiUmgebung umgebung;
        const QString dokumente = umgebung.dokumente();
        QDir().mkpath(dokumente);
        const QString offen = dokumente + QStringLiteral("/offen.KVD");
        schreibeStueck(offen);
        Hauptfenster f(offen.toStdString());
        aktiviere(f);
        f.Dokument()->SetzeStimmenName(0, 0, "Sopran");
        const QString titel = QStringLiteral("Klavaro - ") + offen + "*";
        QCOMPARE(test::sichtbarerTitel(f), titel);

        KeinUmbenennen stoerung;
        Antworter antworter;
        antworter.dann(tippeDatei(QStringLiteral("neu.KVD")));
        antworter.dann(klicke(QMessageBox::Cancel)); // the one message
        dateiMenue(f, Qt::Key_A);
        QTRY_VERIFY(antworter.fertig());
        QTest::qWait(50); // a second message would open now
        QCOMPARE(antworter.gesehen, (QStringList{"521", "558"}));
        QVERIFY(antworter.unerwartet.isEmpty());
        QCOMPARE(test::sichtbarerTitel(f), titel);
        QCOMPARE(QString::fromStdString(f.Dokument()->fileName()), offen);
        QVERIFY(f.Dokument()->modified());
        QVERIFY(!QFile::exists(dokumente + QStringLiteral("/neu.KVD")));
    }

    // The auto-save's question stands beside the text note editor: what the user types,
    // Return included, goes on into the editor, and a click on "Ja" saves.
    void autoSicherungsFrageNimmtKeineTasten() {
        GuiUmgebung umgebung;
        const QString dokumente = umgebung.dokumente();
        QDir().mkpath(dokumente);
        const QString offen = dokumente + QStringLiteral("/offen.KVD");
        schreibeStueck(offen);
        Hauptfenster f(offen.toStdString());
        aktiviere(f);
        QListWidget* l = f.Liste()->liste();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(1)).center());
        QTest::keyClick(l, Qt::Key_F11);
        QTRY_VERIFY(FensterVon(f.Dokument()).textEditorWindow);
        auto* editor = static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow);
        QApplication::setActiveWindow(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* note = editor->findChild<QLineEdit*>(QStringLiteral("note"));
        QVERIFY(note);
        note->setFocus();
        f.Dokument()->SetzeStimmenName(0, 0, "Sopran");

        for (const bool ja : {false, true}) {
            const auto eintraege = f.Dokument()->HoleNotenAnzahl(0, 0);
            // The user is back in the editor (offscreen no window manager gives it back).
            QApplication::setActiveWindow(editor);
            note->setFocus();
            QCOMPARE(QApplication::activeWindow(), editor);
            emit f.Ui()->TimerAbgelaufen(AutoSicherungsTimer);
            QMessageBox* frage = nullptr;
            QTRY_VERIFY((frage = f.findChild<QMessageBox*>(QStringLiteral("557"))) &&
                        frage->isVisible());
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(QApplication::activeWindow(), editor);
            QTest::keyClicks(QApplication::focusWidget(), "e1");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), eintraege + 1);
            QVERIFY(frage->isVisible());
            QVERIFY(f.Dokument()->modified());
            QTest::mouseClick(frage->button(ja ? QMessageBox::Yes : QMessageBox::No),
                              Qt::LeftButton);
            QTRY_VERIFY(!f.findChild<QMessageBox*>(QStringLiteral("557")));
            // No: asked again after the full period; Yes: saved.
            QCOMPARE(f.Ui()->TimerLaeuft(AutoSicherungsTimer), !ja);
            QCOMPARE(f.Dokument()->modified() != 0, !ja);
        }
        KVD gesichert(nullptr);
        QVERIFY(Lade_KVD2(gesichert, nullptr, offen.toStdString()));
        QCOMPARE(gesichert.HoleNotenAnzahl(0, 0), f.Dokument()->HoleNotenAnzahl(0, 0));
        QCOMPARE(gesichert.HoleStimme(0, 0)->name(), std::string("Sopran"));
    }

    // A MIDI export that cannot put its file in place: its one message, no cancel
    // notice after it.
    void misslungenerExportEineMeldung() {
        GuiUmgebung umgebung;
        KeinUmbenennen stoerung;
        Hauptfenster f;
        test::FuelleEinenSatz(f);
        aktiviere(f);
        QListWidget* l = f.Liste()->liste();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(1)).center());
        Antworter antworter;
        antworter.uebergehen << QStringLiteral("340");
        antworter.dann(tippeDatei(QStringLiteral("lied.mid")));
        antworter.dann(klicke(QMessageBox::Cancel));
        // "~Datei", "~Export...", "MIDI Typ ~0".
        dateiMenue(f, Qt::Key_E);
        QTRY_VERIFY(QApplication::activePopupWidget() &&
                    QApplication::activePopupWidget()->isVisible());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_0);
        QTRY_VERIFY(antworter.fertig());
        QTRY_VERIFY(!f.findChild<QDialog*>(QStringLiteral("340")));
        QTest::qWait(50); // a second message would open now
        QCOMPARE(antworter.beantwortet(), (QStringList{"606", "612"}));
        QVERIFY(!QFile::exists(umgebung.heim + QStringLiteral("/Klavaro/IMPEXP/lied.mid")));
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    // The status line says what was saved until the next edit.
    void statuszeileBisZurNaechstenAenderung() {
        GuiUmgebung umgebung;
        const QString dokumente = umgebung.dokumente();
        QDir().mkpath(dokumente);
        const QString offen = dokumente + QStringLiteral("/offen.KVD");
        schreibeStueck(offen);
        Hauptfenster f(offen.toStdString());
        aktiviere(f);
        f.Dokument()->SetzeStimmenName(0, 0, "Sopran");
        QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(f.statusBar()->currentMessage(),
                     QStringLiteral("Dokument gesichert: ~/Klavaro/KVD2/offen.KVD"));
        // A note typed in the text note editor.
        QListWidget* l = f.Liste()->liste();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(1)).center());
        QTest::keyClick(l, Qt::Key_F11);
        QTRY_VERIFY(FensterVon(f.Dokument()).textEditorWindow);
        auto* editor = static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow);
        QApplication::setActiveWindow(editor);
        auto* note = editor->findChild<QLineEdit*>(QStringLiteral("note"));
        QVERIFY(note);
        note->setFocus();
        QCOMPARE(f.statusBar()->currentMessage(),
                 QStringLiteral("Dokument gesichert: ~/Klavaro/KVD2/offen.KVD"));
        QTest::keyClicks(note, "e1");
        QTest::keyClick(note, Qt::Key_Return);
        QVERIFY(f.Dokument()->modified());
        QCOMPARE(f.statusBar()->currentMessage(), QString());
    }
};

QTEST_MAIN(TestDateiarbeit)
#include "test_dateiarbeit.moc"
