/*
 * Drives the application's main window through its public commands, menus, keys, drops and
 * dialogs, and checks the outcome in the document, the list, the title, the help window and the
 * profile. Most tests build a GuiUmgebung first, whose paths and profile the later windows and
 * helpers use, and then a Hauptfenster. Answers to dialogs are queued in an Antworter before the
 * step that opens them; it records the ids of the dialogs seen, so their order can be compared.
 * Saved pieces come from schreibeStueck and are read back through a second KVD or a second window.
 */
#include "guihilfe.h"

#include "common/einstellungen.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/system.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "shell/befehle.h"
#include "shell/befehlsmenues.h"
#include "shell/fensterpos.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "shell/hilfepanels.h"
#include "shell/inipfaddialog.h"
#include "shell/produktinfo.h"
#include "shell/qtoberflaeche.h"
#include "workspace/arbeitsliste.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;
using klav::test::OhneGeraete;

namespace {

// The movements of a saved document.
int satzAnzahl(const std::string& datei) {
    // Loads into a document of its own, so the count comes from the file and not from the one open
    // in a window.
    KVD k(nullptr);
    Lade_KVD2(k, nullptr, datei);
    return k.HoleSatzAnzahl();
}

// A document with one movement and one voice saved under a path.
void schreibeStueck(const QString& pfad, const std::string& satzTitel) {
    // Closing the document would enter it in the recent files; they stay as they were.
    RECALL vorher;
    HoleIniRecall(nullptr, vorher);
    {
        // The inner block ends the document's life before the recent files are written back; in
        // the other order its closing would come after the restore.
        KVD dok(nullptr);
        dok.NeuerSatz(nullptr, 0);
        dok.SetzeSatzTitel(0, satzTitel);
        dok.NeueStimme(nullptr, 0, 0);
        // A failed QVERIFY leaves just this function, with a plain return. The helper therefore
        // has to be void, and the calling test goes on after a failure here.
        QVERIFY(dok.SichernAls(nullptr, pfad.toStdString(), true) == 1);
    }
    // Tests that count on an empty or exactly known recent list rely on this restore.
    SchreibeIniRecall(nullptr, vorher);
}

// The row texts from top to bottom: a movement, then its voices. Unnamed rows give "", so a piece
// of schreibeStueck reads as its title followed by "".
QStringList listenTexte(const Hauptfenster& f) {
    QStringList r;
    for (int i = 0; i < f.Liste()->liste()->count(); ++i)
        r << f.Liste()->liste()->item(i)->text();
    return r;
}

// Relies on the ids Recall1 to Recall5 being consecutive. Entries without an action are skipped,
// so the result is as long as the recent list shown in the menu and is empty when there is none.
QStringList recallTexte(const Hauptfenster& f) {
    QStringList r;
    for (int id = cmd::Recall1; id <= cmd::Recall5; ++id)
        if (QAction* a = f.Menues()->Aktion(id)) r << a->text();
    return r;
}

// Opens the pop-up menu of a row (-1: the empty area) as a right click does.
QMenu* oeffnePopup(Hauptfenster& f, int zeile) {
    // The positions are viewport coordinates, both from visualItemRect and for the signal. For -1
    // the point lies 5 pixels inside the lower right corner, so the list must be large enough for
    // the rows not to reach it.
    QListWidget* l = f.Liste()->liste();
    QPoint pos = zeile >= 0 ? l->visualItemRect(l->item(zeile)).center()
                            : QPoint(l->viewport()->width() - 5, l->viewport()->height() - 5);
    emit l->customContextMenuRequested(pos);
    // An entry and the empty area have different pop-up menus; the one returned must match the
    // place clicked.
    return f.Popup(zeile >= 0 ? cmd::PopupEintrag : cmd::PopupStueck);
}

// Picks a menu item by the id stored in its data. findChildren also descends into submenus, and
// actions that open a submenu are passed over, so a header never stands in for a real item.
void waehle(QMenu* popup, int id, int ort) {
    QVERIFY(popup && popup->isVisible());
    for (QAction* a : popup->findChildren<QAction*>())
        if (a->data().toInt() == id && !a->menu()) {
            Q_UNUSED(ort);
            // trigger() runs the command but does not close the menu as a click would, so the menu
            // is hidden by hand afterwards.
            a->trigger();
            popup->hide();
            return;
        }
    QFAIL("Menüpunkt fehlt");
}

} // namespace

// QtTest runs every private slot as a test of its own; a slot ending in _data fills the rows for
// the slot of the same name without that ending.
class HauptfensterTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and each data row. The help window is reached through the global
    // HilfeInstanz(), so one left over from an earlier test would otherwise still be there.
    void init() { CloseHilfe(); }

    void titelUndIcons() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd"));
        QVERIFY(!f.windowIcon().isNull());
        f.Befehl(cmd::NeuerSatz);
        // Names movement 0 as the place for the voice before the command that creates it.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        QListWidget* l = f.Liste()->liste();
        QVERIFY(!l->item(0)->icon().isNull());
        // QIcon has no comparison, so the icons are drawn at one size and compared as images,
        // pixel by pixel.
        QImage zu = l->item(0)->icon().pixmap(32).toImage();
        QVERIFY(zu != l->item(1)->icon().pixmap(32).toImage());
        // The change is made on the document, not by a command, and the icon still has to follow:
        // the list is kept up to date by the document.
        f.Dokument()->SetzeSatzOffen(0, true);
        QVERIFY(l->item(0)->icon().pixmap(32).toImage() != zu);
    }

    // Replaces the handler of each area by a recorder, so that sending all ids opens no dialog and
    // changes no document. The area is captured by value because the loop variable is gone when
    // the handler runs.
    void jedeIdErreichtIhrenHandler() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        std::vector<std::pair<Bereich, int>> erreicht;
        for (Bereich b :
             {Bereich::Datei, Bereich::Container, Bereich::Optionen, Bereich::TeX, Bereich::Hilfe,
              Bereich::Beenden, Bereich::Produktinfo, Bereich::ExternImport, Bereich::Verlauf})
            f.SetzeHandler(b, [&erreicht, b](int id) { erreicht.push_back({b, id}); });
        for (const klav::Befehl& b : Befehlstabelle()) {
            // A table row names two ids, id and bis, and both must arrive unchanged at the row's
            // area. Rows of Bereich::Keiner must reach no handler.
            for (int id : {b.id, b.bis}) {
                erreicht.clear();
                f.Befehl(id);
                if (b.bereich == Bereich::Keiner) {
                    QVERIFY2(erreicht.empty(), qPrintable(QString::number(id)));
                } else {
                    // The size is compared first; a failure returns here, so erreicht[0] is not
                    // read from an empty vector.
                    QCOMPARE(erreicht.size(), std::size_t(1));
                    QCOMPARE(erreicht[0].second, id);
                    QVERIFY(erreicht[0].first == b.bereich);
                }
            }
        }
        // Ids outside the table, some just beside used ones. They reach no handler, but the signal
        // is still sent once, with Bereich::Keiner as its second argument. The spy is made anew in
        // each pass, so the count starts at 0.
        for (int unbekannt :
             {0, 1, 99, 109, 129, 189, 500, 699, 956, 1000, 1001, 1044, 1699, 1956, 5000}) {
            erreicht.clear();
            QSignalSpy verteilt(&f, &Hauptfenster::BefehlVerteilt);
            f.Befehl(unbekannt);
            QVERIFY(erreicht.empty());
            QCOMPARE(verteilt.count(), 1);
            QCOMPARE(verteilt.at(0).at(1).toInt(), static_cast<int>(Bereich::Keiner));
        }
        // Every menu item sends its own id; the headers send nothing themselves.
        for (int ort :
             {Befehlsmenues::Menueleiste, int(cmd::PopupStueck), int(cmd::PopupEintrag)}) {
            for (QAction* a : f.Menues()->AlleAktionen(ort)) {
                erreicht.clear();
                a->trigger();
                int id = a->data().toInt();
                // BefehlsBereich gives the expectation from the same table the window uses; the
                // check here is that the action is wired to its own id.
                if (a->menu() || BefehlsBereich(id) == Bereich::Keiner)
                    QVERIFY2(erreicht.empty(), qPrintable(QString::number(id)));
                else
                    QVERIFY2(erreicht.size() == 1 && erreicht[0].second == id,
                             qPrintable(QString::number(id)));
            }
        }
    }

    // The text of an item is the label, a tab and the name of the key; Qt draws the part after the
    // tab in the shortcut column.
    void menueTexteStammenAusDerTabelle() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        QCOMPARE(f.Menues()->Aktion(111)->text(), QStringLiteral("&Neu \tStrg+N"));
        QCOMPARE(f.Menues()->Aktion(1013, cmd::PopupEintrag)->text(),
                 QStringLiteral("&Liedtexteditor\tUmsch+F11"));
        QCOMPARE(f.menuBar()->actions().at(1)->text(), QStringLiteral("&Stück"));
        // The default action of a submenu is what its header stands for: 115 gives 117, which
        // kaskadenkopfSendetSeinenStandard then triggers through the header.
        QCOMPARE(f.Menues()->Untermenu(132)->defaultAction()->data().toInt(), 1016);
        QCOMPARE(f.Menues()->Untermenu(115)->defaultAction()->data().toInt(), 117);
        QCOMPARE(f.Menues()->Untermenu(1015, cmd::PopupEintrag)->defaultAction()->data().toInt(),
                 1017);
        // Menu items show their key but the keys belong to the accelerator table.
        QVERIFY(f.Menues()->Aktion(111)->shortcut().isEmpty());
        // Qt triggers neither action when two active ones claim the same key, so the shortcut sits
        // on the action under Tasten alone.
        QCOMPARE(f.Menues()->Aktion(111, Befehlsmenues::Tasten)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+N")));
    }

    // "~" marks the mnemonic in the table texts and "&" does so in Qt.
    void mnemonikUndPfade() {
        QCOMPARE(QtMnemonik("S~tückeinstellungen..."), QStringLiteral("S&tückeinstellungen..."));
        // With true the text holds a path. The leading "~1" becomes "&1", the "&" of the path is
        // doubled so that Qt shows it, and the later "~" stays, as it belongs to the file name.
        QCOMPARE(QtMnemonik("~1 /a&b/~c.KVD", true), QStringLiteral("&1 /a&&b/~c.KVD"));
        GuiUmgebung umgebung;
        QString datei = umgebung.pfad(QStringLiteral("Bach & Söhne.KVD"));
        schreibeStueck(datei, "S");
        {
            Hauptfenster f(datei.toStdString());
            // Neu closes the loaded document, and closing enters it in the recent files. The
            // document is unchanged, so no question comes up and no answer is queued.
            f.Befehl(cmd::Neu);
            QCOMPARE(recallTexte(f), QStringList{"&1 " + umgebung.pfad("Bach && Söhne.KVD")});
        }
    }

    // One row per key: key, modifiers and the id expected. -1 stands for a key that must send
    // nothing.
    void tastenSendenIhreIds_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("id");
        const int strg = Qt::ControlModifier, umsch = Qt::ShiftModifier;
        QTest::newRow("Strg+N") << int(Qt::Key_N) << strg << 111;
        QTest::newRow("Strg+O") << int(Qt::Key_O) << strg << 112;
        QTest::newRow("Strg+S") << int(Qt::Key_S) << strg << 113;
        QTest::newRow("Strg+I") << int(Qt::Key_I) << strg << 117;
        QTest::newRow("F3") << int(Qt::Key_F3) << 0 << 123;
        QTest::newRow("Umsch+F5") << int(Qt::Key_F5) << umsch << 136;
        QTest::newRow("Umsch+F8") << int(Qt::Key_F8) << umsch << 137;
        QTest::newRow("Umsch+F9") << int(Qt::Key_F9) << umsch << 138;
        QTest::newRow("Umsch+F4") << int(Qt::Key_F4) << umsch << 139;
        QTest::newRow("F6") << int(Qt::Key_F6) << 0 << 161;
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << 163;
        QTest::newRow("F7") << int(Qt::Key_F7) << 0 << 166;
        QTest::newRow("Umsch+F7") << int(Qt::Key_F7) << umsch << 168;
        QTest::newRow("Strg+F7") << int(Qt::Key_F7) << strg << 170;
        QTest::newRow("F8") << int(Qt::Key_F8) << 0 << 171;
        QTest::newRow("F9") << int(Qt::Key_F9) << 0 << 172;
        QTest::newRow("F4") << int(Qt::Key_F4) << 0 << 173;
        QTest::newRow("F11") << int(Qt::Key_F11) << 0 << 190;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 191;
        QTest::newRow("Umsch+F11") << int(Qt::Key_F11) << umsch << 192;
        // The counterpart with a device is f5MitGeraetSpieltAufDemStandardgeraet, where the same
        // key sends 700.
        QTest::newRow("F5 ohne Gerät") << int(Qt::Key_F5) << 0 << -1;
    }

    void tastenSendenIhreIds() {
        QFETCH(int, taste);
        QFETCH(int, mods);
        QFETCH(int, id);
        GuiUmgebung umgebung;
        // Has to stand before the window, which reads the list of devices while it is built.
        OhneGeraete keine;
        Hauptfenster f;
        std::vector<int> erreicht;
        // Recording in place of the real handlers keeps keys such as Strg+O from opening a dialog
        // that nobody answers.
        for (Bereich b : {Bereich::Datei, Bereich::Container, Bereich::TeX, Bereich::Beenden})
            f.SetzeHandler(b, [&erreicht](int i) { erreicht.push_back(i); });
        f.show();
        f.activateWindow();
        // Shortcuts work only in the active window; without this wait the key could be sent too
        // early and be lost.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, static_cast<Qt::Key>(taste), static_cast<Qt::KeyboardModifiers>(mods));
        if (id < 0)
            QVERIFY(erreicht.empty());
        else
            QCOMPARE(erreicht, std::vector<int>{id});
    }

    // Playing is locked in the menu bar, in both pop-up menus and in the key table. The entry menu
    // has the id 1700 where the others have 700. The lock under Tasten is what keeps F5 silent.
    void internerSpielerOhneGeraetGesperrt() {
        GuiUmgebung umgebung;
        OhneGeraete keine;
        Hauptfenster f;
        QVERIFY(!f.Menues()->Aktion(700)->isEnabled());
        QVERIFY(!f.Menues()->Aktion(700, cmd::PopupStueck)->isEnabled());
        QVERIFY(!f.Menues()->Aktion(1700, cmd::PopupEintrag)->isEnabled());
        QVERIFY(!f.Menues()->Aktion(700, Befehlsmenues::Tasten)->isEnabled());
    }

    void f5MitGeraetSpieltAufDemStandardgeraet() {
        GuiUmgebung umgebung;
        SetzeGeraeteQuelle([] { return SequencerListe{2, 2, {"FluidSynth", "20:0 Synth"}}; });
        Hauptfenster f;
        // The source is taken back as soon as the window exists. F5 still sends 700 below, so what
        // counts is the list read during construction.
        SetzeGeraeteQuelle({});
        std::vector<int> erreicht;
        f.SetzeHandler(Bereich::Container, [&erreicht](int i) { erreicht.push_back(i); });
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(erreicht, std::vector<int>{700});
        QVERIFY(f.Menues()->Aktion(702)->isEnabled());
    }

    void kaskadenkopfSendetSeinenStandard() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        std::vector<int> datei;
        // Only the file area is recorded, so that the import opens no dialog. The container area
        // keeps its real handler, because the first half checks the movement it creates.
        f.SetzeHandler(Bereich::Datei, [&datei](int i) { datei.push_back(i); });
        f.show();
        // "E~rstellen" itself, clicked in the "~Stück" menu, creates a movement.
        auto* stueck = static_cast<KaskadenMenu*>(f.Menues()->Untermenu(130));
        // popup() returns at once, unlike exec(), so the test can go on and click in the open
        // menu.
        stueck->popup(f.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(stueck));
        QAction* erstellen = f.Menues()->Aktion(132);
        // The click goes to the middle of the header's own line, not into its submenu. The header
        // 132 has the default 1016, which creates the movement.
        QTest::mouseClick(stueck, Qt::LeftButton, {}, stueck->actionGeometry(erstellen).center());
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(1));
        QVERIFY(!stueck->isVisible());
        // "~Import" itself starts the MIDI import.
        auto* dateiMenu = static_cast<KaskadenMenu*>(f.Menues()->Untermenu(110));
        dateiMenu->popup(f.mapToGlobal(QPoint(10, 10)));
        // The second header is chosen by a call in place of a click; 117 is the default action of
        // 115.
        QVERIFY(dateiMenu->WaehleKopf(f.Menues()->Aktion(115)));
        QCOMPARE(datei, std::vector<int>{117});
    }

    // Yes saves and closes, No closes without saving, Cancel does neither.
    void schliessenFragtMitDreiAntworten_data() {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<bool>("gesichert");
        QTest::newRow("Ja") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("Nein") << int(QMessageBox::No) << true << false;
        QTest::newRow("Abbrechen") << int(QMessageBox::Cancel) << false << false;
    }

    void schliessenFragtMitDreiAntworten() {
        QFETCH(int, knopf);
        QFETCH(bool, geschlossen);
        QFETCH(bool, gesichert);
        GuiUmgebung umgebung;
        QString datei = umgebung.pfad(QStringLiteral("mit blank.KVD"));
        schreibeStueck(datei, "Satz");
        Hauptfenster f(datei.toStdString());
        f.show();
        // The file holds one movement and the document now two, so the count read back later tells
        // whether it was saved: 2 after Yes, 1 after No or Cancel.
        f.Befehl(cmd::NeuerSatz);
        QVERIFY(f.Dokument()->modified());
        Antworter antworter;
        // Queued before close(), which returns only when the question has been answered.
        antworter.knopf(static_cast<QMessageBox::StandardButton>(knopf));
        QCOMPARE(f.close(), geschlossen);
        QCOMPARE(antworter.gesehen, QStringList{QStringLiteral("557")});
        QCOMPARE(f.isVisible(), !geschlossen);
        // A fresh document reads the file from disk, independent of what the window holds.
        KVD wieder(nullptr);
        Lade_KVD2(wieder, nullptr, datei.toStdString());
        QCOMPARE(int(wieder.HoleSatzAnzahl()), gesichert ? 2 : 1);
        if (!geschlossen) {
            QVERIFY(f.Dokument()->modified());
            QCOMPARE(int(f.Dokument()->HoleSatzAnzahl()), 2);
        } else {
            // A document enters the recent files when it is closed, so the entry is looked for
            // only in that case; the newest one has index 0.
            RECALL r;
            HoleIniRecall(nullptr, r);
            QCOMPARE(QString::fromStdString(r.eintrag(0)), datei);
        }
    }

    // A cancelled save counts as Cancel for closing too. Were the window to close here, the
    // changes would be lost although the answer was to keep them.
    void schliessenMitJaOhneSichernBleibtOffen() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        f.Befehl(cmd::NeuerSatz);
        Antworter antworter;
        antworter.knopf(QMessageBox::Yes);
        antworter.datei(QString()); // the save-as dialog is cancelled
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QVERIFY(f.Dokument()->modified());
        // 557 is the question about unsaved changes and 521 the save-as dialog that follows, as
        // the document has no name yet.
        QCOMPARE(antworter.gesehen, (QStringList{"557", "521"}));
    }

    void ersetzenFragtVorher() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.Befehl(cmd::NeuerSatz);
        // Comparing the pointer after Cancel shows that the document was kept, not replaced by an
        // equal one.
        KVD* alt = f.Dokument();
        Antworter antworter;
        antworter.knopf(QMessageBox::Cancel);
        f.Befehl(cmd::Neu);
        QCOMPARE(f.Dokument(), alt);
        QVERIFY(f.Dokument()->modified());
        QCOMPARE(f.Liste()->Anzahl(), 1);

        // Yes on a document without a name asks for one first, then goes on.
        QString ziel = umgebung.pfad(QStringLiteral("gesichert.KVD"));
        antworter.knopf(QMessageBox::Yes);
        antworter.datei(ziel);
        f.Befehl(cmd::Neu);
        // Waits, with events being processed, until the queued answers are used up; dialogs may
        // open or finish after Befehl has returned.
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(satzAnzahl(ziel.toStdString()), 1);
        QVERIFY(!f.Dokument()->modified());
        QCOMPARE(f.Liste()->Anzahl(), 0);
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd"));

        // No drops the changes.
        f.Befehl(cmd::NeuerSatz);
        antworter.knopf(QMessageBox::No);
        f.Befehl(cmd::Neu);
        QCOMPARE(f.Liste()->Anzahl(), 0);
        QVERIFY(!f.Dokument()->modified());
        // In order: Cancel gives 557, Yes gives 557 and 521 for the missing name, No gives 557.
        QCOMPARE(antworter.gesehen, (QStringList{"557", "557", "521", "557"}));
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    void dialogeMerkenIhrePfade() {
        GuiUmgebung umgebung;
        QDir().mkpath(umgebung.pfad(QStringLiteral("anderswo")));
        QString datei = umgebung.pfad(QStringLiteral("anderswo/stück.kvd"));
        schreibeStueck(datei, "Erster Satz");
        Hauptfenster f;
        Antworter antworter;
        QString verzeichnis;
        QStringList filter;
        // Besides choosing the file, this notes the directory the dialog started in and the
        // filters it offered.
        antworter.datei(datei, &verzeichnis, &filter);
        f.Befehl(cmd::Laden);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(verzeichnis, umgebung.dokumente());
        // Each letter of the ending is given in both cases, so the file dialog also shows
        // "stück.kvd" on a file system that tells them apart.
        QVERIFY(filter.front().contains(QStringLiteral("*.[kK][vV][dD]")));
        QCOMPARE(antworter.gesehen.back(), QStringLiteral("518"));
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + datei);
        QCOMPARE(listenTexte(f), (QStringList{"Erster Satz", ""}));

        // An empty name cancels the dialog. The start directory is still noted: it is now the one
        // of the last file loaded.
        antworter.datei(QString(), &verzeichnis);
        f.Befehl(cmd::Laden);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(verzeichnis, umgebung.pfad(QStringLiteral("anderswo")));
        antworter.datei(QString(), &verzeichnis, &filter);
        f.Befehl(cmd::ImportMidi);
        QTRY_VERIFY(antworter.fertig());
        // The MIDI import has a start directory of its own, so loading a piece from elsewhere does
        // not move it.
        QCOMPARE(verzeichnis, umgebung.heim + QStringLiteral("/Klavaro/IMPEXP"));
        QVERIFY(filter.front().contains(QStringLiteral("*.[mM][iI][dD]")));
        // The path is remembered with a pattern, not with the file name, and the cancelled dialog
        // before has not changed it.
        QCOMPARE(f.Datei().gemerkterPfad(0), umgebung.pfad("anderswo/*.KVD").toStdString());

        // Save as proposes the documents directory, then the name chosen last.
        QString ziel = umgebung.pfad(QStringLiteral("neu.KVD"));
        QStringList vorschlag;
        antworter.dann([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            verzeichnis = d->directory().absolutePath();
            d->selectFile(ziel);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept();
        });
        f.Befehl(cmd::SichernAls);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(verzeichnis, umgebung.dokumente());
        antworter.dann([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            // Read before the reject: this is the name the dialog proposes by itself, here the one
            // saved under last.
            vorschlag = d->selectedFiles();
            d->reject();
        });
        f.Befehl(cmd::SichernAls);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(vorschlag, QStringList{ziel});
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + ziel);

        // An existing file is asked about once, by the document (500).
        antworter.datei(datei);
        antworter.knopf(QMessageBox::No);
        f.Befehl(cmd::SichernAls);
        QTRY_VERIFY(antworter.fertig());
        // Only the last two ids are compared, as the list also holds those of the earlier dialogs.
        // No to 500 leaves the title at the name saved before.
        QCOMPARE(antworter.gesehen.mid(antworter.gesehen.size() - 2), (QStringList{"521", "500"}));
        QVERIFY(antworter.unerwartet.isEmpty());
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + ziel);
    }

    void zuletztBenutzteDateienRuecken() {
        GuiUmgebung umgebung;
        QStringList dateien;
        for (const char* n : {"a.KVD", "b.KVD", "c.KVD"}) {
            dateien << umgebung.pfad(QString::fromLatin1(n));
            schreibeStueck(dateien.back(), n);
        }
        {
            Hauptfenster f;
            QVERIFY(recallTexte(f).isEmpty());
            Antworter antworter;
            for (const QString& d : dateien) {
                antworter.datei(d);
                f.Befehl(cmd::Laden);
                QTRY_VERIFY(antworter.fertig());
            }
            // Loading b closes a, and loading c closes b, each going to the top, hence b before a.
            // c is still open and not in the list, and the empty document at the start has left no
            // entry.
            QCOMPARE(recallTexte(f), (QStringList{"&1 " + dateien[1], "&2 " + dateien[0]}));
            // The second entry opens what the menu showed there, then moves to the top.
            f.Befehl(cmd::Recall1 + 1);
            // Opening the entry closes c first, which makes the list c, b, a, with b in second
            // place. The path of a must therefore be fetched before the list moves.
            QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + dateien[0]);
            // While a is open it keeps its old place, now the third; it moves up when it is
            // closed.
            QCOMPARE(recallTexte(f),
                     (QStringList{"&1 " + dateien[2], "&2 " + dateien[1], "&3 " + dateien[0]}));
            // Closing puts a at the top: c, b, a becomes a, c, b, which the next window reads from
            // the profile.
            f.close();
        }
        Hauptfenster neu;
        QCOMPARE(recallTexte(neu),
                 (QStringList{"&1 " + dateien[0], "&2 " + dateien[2], "&3 " + dateien[1]}));
        neu.Befehl(cmd::Recall1);
        QCOMPARE(listenTexte(neu), (QStringList{"a.KVD", ""}));
    }

    void erstellenUmbenennenLoeschen() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        // The size leaves free space below four rows, which oeffnePopup needs for a click on the
        // empty area.
        f.resize(500, 400);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        waehle(oeffnePopup(f, -1), cmd::NeuerSatz, cmd::PopupStueck);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(1));
        QCOMPARE(f.Liste()->Anzahl(), 1);
        // The new movement becomes the context, so a following command applies to it.
        QCOMPARE(f.Liste()->Kontext(), 0);
        waehle(oeffnePopup(f, 0), cmd::NeueStimme, cmd::PopupEintrag);
        waehle(oeffnePopup(f, 0), cmd::NeueStimme, cmd::PopupEintrag);
        QCOMPARE(f.Dokument()->HoleStimmenAnzahl(0), uint8_t(2));
        QCOMPARE(f.Liste()->Anzahl(), 3);
        // From an empty area a new movement goes to the top.
        waehle(oeffnePopup(f, -1), cmd::NeuerSatz, cmd::PopupStueck);
        QCOMPARE(f.Liste()->Anzahl(), 4);
        // The rows are now 0 for the new movement, 1 for the older one, and 2 and 3 for its
        // voices. The later steps use these numbers.
        QCOMPARE(f.Liste()->Hole(1).satz, uint8_t(1));
        QVERIFY(!f.Liste()->Hole(1).istStimme);

        // Rename the second voice of movement 1 in place.
        QListWidget* l = f.Liste()->liste();
        // Renames a row as a user does: the editor opened by editItem is a child of the viewport,
        // is filled, and is confirmed with Return. The name must pass through the delegate, so
        // setting the item's text would not test the same path.
        auto benenne = [&](int zeile, const QString& text) {
            l->editItem(l->item(zeile));
            auto* editor = l->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(10); // the delegate commits through a queued call
        };
        benenne(3, QStringLiteral("Baß"));
        QCOMPARE(QString::fromStdString(f.Dokument()->HoleStimme(1, 1)->name()),
                 QStringLiteral("Baß"));
        QCOMPARE(l->item(3)->text(), QStringLiteral("Baß"));
        Antworter antworter;
        antworter.knopf(QMessageBox::Cancel);
        // The limit counts bytes in UTF-8, not characters: 64 times "ä" at 2 bytes each is 128,
        // which is refused with 597, and the old name stays.
        benenne(3, QString(64, QChar(0xe4))); // 128 bytes
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.gesehen, QStringList{"597"});
        QCOMPARE(QString::fromStdString(f.Dokument()->HoleStimme(1, 1)->name()),
                 QStringLiteral("Baß"));
        // 63 times 2 plus 1 is 127, the longest title accepted.
        benenne(0, QString(63, QChar(0xe4)) + QLatin1Char('x')); // 127 bytes are fine
        QCOMPARE(f.Dokument()->HoleSatz(0)->title().size(), std::size_t(127));

        // The title line is the piece title.
        f.Liste()->titel()->setText(QStringLiteral("Sonate"));
        // setText does not send editingFinished, and the title is taken over on that signal, so it
        // is sent by hand.
        emit f.Liste()->titel()->editingFinished();
        QCOMPARE(QString::fromStdString(f.Dokument()->piece.title()), QStringLiteral("Sonate"));

        // Delete: No keeps the voice, Yes removes it.
        antworter.knopf(QMessageBox::No);
        // Row 2 is the first voice of movement 1. After No all four rows are still there, so the
        // same row can be used again for Yes.
        waehle(oeffnePopup(f, 2), cmd::Loeschen, cmd::PopupEintrag);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(f.Liste()->Anzahl(), 4);
        antworter.knopf(QMessageBox::Yes);
        waehle(oeffnePopup(f, 2), cmd::Loeschen, cmd::PopupEintrag);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(f.Dokument()->HoleStimmenAnzahl(1), uint8_t(1));
        // Row 0 with its long title is left out. What remains is the unnamed movement and "Baß",
        // which has moved up to row 2.
        QCOMPARE(listenTexte(f).mid(1), (QStringList{"", "Baß"}));
        // The context pointed to the deleted row; -1 means there is none, so no later command can
        // hit the wrong entry.
        QCOMPARE(f.Liste()->Kontext(), -1);
        antworter.knopf(QMessageBox::Yes);
        // Deletes the movement together with its remaining voice: two rows go and one is left.
        waehle(oeffnePopup(f, 1), cmd::Loeschen, cmd::PopupEintrag);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(f.Liste()->Anzahl(), 1);
        // After the 597 from renaming come 1402 twice for the voice, answered No and Yes, and 1401
        // for the movement.
        QCOMPARE(antworter.gesehen.mid(1), (QStringList{"1402", "1402", "1401"}));
    }

    // With several rows selected, a right click on one of them marks all of them as the source,
    // since the command will apply to them. The mark goes when the menu is hidden, whether or not
    // anything was chosen.
    void popupHebtQuelleHervor() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Befehl(cmd::NeuerSatz);
        f.Befehl(cmd::NeuerSatz);
        QListWidget* l = f.Liste()->liste();
        l->item(0)->setSelected(true);
        l->item(1)->setSelected(true);
        QMenu* popup = oeffnePopup(f, 1);
        QVERIFY(l->item(0)->data(Arbeitsliste::QuelleRolle).toBool());
        QVERIFY(l->item(1)->data(Arbeitsliste::QuelleRolle).toBool());
        popup->hide();
        QVERIFY(!l->item(0)->data(Arbeitsliste::QuelleRolle).toBool());
        QVERIFY(!l->item(1)->data(Arbeitsliste::QuelleRolle).toBool());
    }

    void editorenPruefenAuswahlUndStimmen() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        std::vector<int> geoeffnet;
        // Takes the place of opening an editor and notes the id, so the checks made before the
        // opening can be tested alone.
        f.Aktionen().editor = [&](int id, const ArbeitsListe::Eintrag&) {
            geoeffnet.push_back(id);
        };
        Antworter antworter;
        antworter.knopf(QMessageBox::Cancel);
        f.Befehl(cmd::TastTextEditor); // nothing selected
        // The new movement becomes the context, so the next commands have an entry to work on and
        // fail, if at all, for another reason.
        f.Befehl(cmd::NeuerSatz);
        antworter.knopf(QMessageBox::Cancel);
        f.Befehl(cmd::TastGraphikEditor); // a movement without voices
        f.Befehl(cmd::TastLiedEditor);
        QTRY_VERIFY(antworter.fertig());
        // Without an entry comes 512, for a movement without voices 503. The song text editor
        // accepts such a movement and opens without a message.
        QCOMPARE(antworter.gesehen, (QStringList{"512", "503"}));
        QCOMPARE(geoeffnet, std::vector<int>{cmd::TastLiedEditor});
    }

    void eingabeUndDoppelklickOeffnenDenGraphikeditor() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        // The movement needs a voice, as the graphic editor refuses one without (see the test
        // before).
        f.Befehl(cmd::NeueStimme);
        std::vector<int> geoeffnet;
        f.Aktionen().editor = [&](int id, const ArbeitsListe::Eintrag& e) {
            // Packs the id and the kind of entry into one number: 1011 for a voice gives 10111,
            // for a movement 10110.
            geoeffnet.push_back(id * 10 + e.istStimme);
        };
        QListWidget* l = f.Liste()->liste();
        l->setCurrentRow(1);
        QTest::keyClick(l, Qt::Key_Return);
        QPoint satz = l->visualItemRect(l->item(0)).center();
        QTest::mouseClick(l->viewport(), Qt::RightButton, {}, satz);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, satz);
        f.Popup(cmd::PopupEintrag)->hide();
        // Return on row 1 opened the editor for the voice, the double click on row 0 for the
        // movement.
        QCOMPARE(geoeffnet, (std::vector<int>{10111, 10110}));
    }

    void kleineIconsWerdenGespeichert() {
        GuiUmgebung umgebung;
        {
            Hauptfenster f;
            QCOMPARE(f.Liste()->liste()->iconSize(), QSize(32, 32));
            f.Befehl(cmd::KleineIcons);
            QCOMPARE(f.Liste()->liste()->iconSize(), QSize(16, 16));
            f.show();
            f.setGeometry(40, 50, 420, 330);
            // Lets the window system's events for the new geometry arrive before close() stores
            // it.
            QTest::qWait(20);
            f.close();
        }
        Hauptfenster neu;
        QVERIFY(neu.Liste()->kleineIcons());
        neu.show();
        // Applies the stored position to the new window; it returns true only if the profile holds
        // an entry.
        QVERIFY(HoleIniFenster(&neu, ini::PosHauptfenster, neu.Ui()));
        QCOMPARE(neu.geometry(), QRect(40, 50, 420, 330));
    }

    void abgelegteDatei() {
        GuiUmgebung umgebung;
        QString datei = umgebung.pfad(QStringLiteral("abgelegt.KVD"));
        schreibeStueck(datei, "Abgelegt");
        Hauptfenster f;
        f.resize(400, 300);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Befehl(cmd::NeuerSatz);
        QListWidget* l = f.Liste()->liste();
        // Plays a drag from entering to dropping, straight to the viewport. The result is true
        // only if both the move and the drop were accepted, so the pointer shown while dragging
        // and the final outcome have to agree.
        auto lege = [&](const QList<QUrl>& urls, const QPoint& pos) {
            QMimeData daten;
            daten.setUrls(urls);
            const auto aktionen = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent betreten(pos, aktionen, &daten, Qt::LeftButton, {});
            QApplication::sendEvent(l->viewport(), &betreten);
            QDragMoveEvent ueber(pos, aktionen, &daten, Qt::LeftButton, {});
            QApplication::sendEvent(l->viewport(), &ueber);
            bool angenommen = ueber.isAccepted();
            QDropEvent e(pos, aktionen, &daten, Qt::LeftButton, {});
            QApplication::sendEvent(l->viewport(), &e);
            return angenommen && e.isAccepted();
        };
        QPoint leer(l->viewport()->width() - 5, l->viewport()->height() - 5);
        QPoint aufEintrag = l->visualItemRect(l->item(0)).center();
        QUrl url = QUrl::fromLocalFile(datei);
        // Refused are a drop on an entry, more than one file, and an address that is not a local
        // file. The list must still hold just the one unnamed movement.
        QVERIFY(!lege({url}, aufEintrag));
        QVERIFY(!lege({url, url}, leer));
        QVERIFY(!lege({QUrl(QStringLiteral("https://example.org/a.KVD"))}, leer));
        QCOMPARE(listenTexte(f), QStringList{""});
        // Onto the empty area: the document is replaced after the question of unsaved
        // changes, as by the file commands.
        Antworter antworter;
        antworter.knopf(QMessageBox::Cancel);
        // The drop itself is accepted although the answer is Cancel: the question about unsaved
        // changes belongs to loading, not to the drag.
        QVERIFY(lege({url}, leer));
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(listenTexte(f), QStringList{""});
        antworter.knopf(QMessageBox::No);
        QVERIFY(lege({url}, leer));
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.gesehen, (QStringList{"557", "557"}));
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + datei);
        QCOMPARE(listenTexte(f), (QStringList{"Abgelegt", ""}));
    }

    void befehlszeileMitBlanksUndFehlendeDatei() {
        GuiUmgebung umgebung;
        QString datei = umgebung.pfad(QStringLiteral("ein Stück mit Blanks.KVD"));
        schreibeStueck(datei, "S1");
        {
            // The argument arrives with its quotes. They are removed, while the blanks within the
            // name stay.
            Hauptfenster f(DateiAusBefehlszeile({"\"" + datei.toStdString() + "\""}));
            QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + datei);
            QCOMPARE(f.Liste()->Anzahl(), 2);
        }
        Antworter antworter;
        // The message comes from the window's constructor, so the answer has to be ready before
        // the window is built.
        antworter.knopf(QMessageBox::Ok);
        Hauptfenster f(umgebung.pfad(QStringLiteral("fehlt.KVD")).toStdString());
        QCOMPARE(antworter.gesehen, QStringList{"502"});
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd"));
        QCOMPARE(f.Liste()->Anzahl(), 0);
    }

    void erstaufrufWieEinNeuerBenutzer() {
        // With false there is no profile yet; the window has to create one, as checked at the end.
        GuiUmgebung umgebung(false);
        Antworter antworter;
        QString vorgabe;
        int panel = -2;
        antworter.dann([&](QWidget* w) {
            vorgabe = w->findChild<QLineEdit*>()->text();
            // Its help button asks for panel 18 (help itself needs the profile first).
            QSignalSpy hilfe(qobject_cast<IniPfadDialog*>(w), &IniPfadDialog::hilfeAngefordert);
            FindeId<QPushButton>(w, 32)->click();
            if (hilfe.count() == 1) panel = hilfe.at(0).at(0).toInt();
            // Accepts the proposed directory unchanged, so the profile must later lie under it.
            static_cast<QDialog*>(w)->accept();
        });
        antworter.knopf(QMessageBox::Ok);
        Hauptfenster f;
        QCOMPARE(antworter.gesehen, (QStringList{"4000", "605"}));
        QCOMPARE(vorgabe, umgebung.heim + QStringLiteral("/Klavaro"));
        QCOMPARE(panel, 18);
        // After the message the help shows the first steps.
        QVERIFY(HilfeInstanz());
        QVERIFY(HilfeInstanz()->isVisible());
        QCOMPARE(HilfeInstanz()->aktuellesPanel(), int(hilfepanel::Schnellstart));
        QVERIFY(HilfeInstanz()->text()->toPlainText().contains(QStringLiteral("F11")));
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd"));
        std::vector<int> optionen;
        // The handler is set after the constructor and still receives the command: the options are
        // requested later, from the event loop. That is why the comparison waits.
        f.SetzeHandler(Bereich::Optionen, [&](int id) { optionen.push_back(id); });
        QTRY_COMPARE(optionen, std::vector<int>{cmd::Optionen});
        QVERIFY(QFile::exists(umgebung.heim + QStringLiteral("/Klavaro/KLAV.INI")));
    }

    // A damaged profile at the start: each access asks whether to begin a new one, as
    // each one showed its message before. No leaves the file; yes keeps it as
    // KLAV.INI.defekt, and the start goes on as a first start.
    void defektesProfilBeimStart() {
        GuiUmgebung umgebung;
        const QString ini = umgebung.heim + QStringLiteral("/Klavaro/KLAV.INI");
        const QByteArray muell(4096, 'x');
        // Gives an empty array if the file cannot be opened, which never equals the 4096 bytes
        // expected.
        auto inhalt = [](const QString& pfad) {
            QFile f(pfad);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        {
            // The block closes the file, so the bytes are on disk before the window reads the
            // profile.
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(muell);
        }
        {
            Antworter antworter;
            // The number of accesses is not fixed, so there are more answers than needed. They end
            // with this block and cannot answer the question in the second half.
            for (int i = 0; i < 20; ++i)
                antworter.knopf(QMessageBox::No);
            Hauptfenster f;
            QVERIFY(!antworter.gesehen.isEmpty());
            // Compares with a list of the same length made of 660 alone: however often it was
            // asked, no other dialog came up.
            QCOMPARE(antworter.gesehen,
                     QStringList(antworter.gesehen.size(), QStringLiteral("660")));
            QCOMPARE(inhalt(ini), muell);
            QVERIFY(!QFile::exists(ini + QStringLiteral(".defekt")));
        }
        Antworter antworter;
        QString text;
        bool frage = false;
        antworter.dann([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            text = box->text();
            frage = box->icon() == QMessageBox::Question && box->button(QMessageBox::Yes) &&
                    box->button(QMessageBox::No);
            box->button(QMessageBox::Yes)->click();
        });
        antworter.knopf(QMessageBox::Ok);
        Hauptfenster f;
        // One Yes is enough, as later accesses find the new profile. 605 follows as on a first
        // start, but 4000 does not, because the directory is known.
        QCOMPARE(antworter.gesehen, (QStringList{"660", "605"}));
        QVERIFY(frage);
        QVERIFY(text.contains(ini));
        QVERIFY(text.contains(QStringLiteral("KLAV.INI.defekt")));
        QCOMPARE(inhalt(ini + QStringLiteral(".defekt")), muell);
        SICHERN sichern;
        // The new profile can be read again, where the damaged one led to the question.
        QCOMPARE(HoleIniSichern(nullptr, sichern), 1);
    }

    void bibliothekspfadNachDemStart() {
        GuiUmgebung umgebung;
        VERZEICHNISSE v = VERZEICHNISSE::Standard();
        v.setPfad(VERZEICHNISSE::Bibliothek, "/opt/klavaro/lib");
        // Written before the window is built, because the library directory is taken from the
        // profile at the start.
        SchreibeIniVerzeichnisse(nullptr, v);
        Hauptfenster f;
        QCOMPARE(QString::fromStdString(HoleDllVerzeichnis()), QStringLiteral("/opt/klavaro/lib"));
    }

    void produktinfoZeigtMitDDasDatum() {
        ProduktInfo box;
        box.show();
        QVERIFY(!box.zeigtDatum());
        // Both letters have the same key code and differ in the text of the key event, so the box
        // must look at the text: only the capital letter shows the date.
        QTest::keyClick(&box, 'd');
        QVERIFY(!box.zeigtDatum());
        QTest::keyClick(&box, 'D');
        QVERIFY(box.zeigtDatum());
        QVERIFY(box.findChild<QLabel*>(QStringLiteral("52"))->isHidden());
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("53"))->text(),
                 QStringLiteral("Version 2.6 --- 13.02.1999 --- 09:52:44"));
        GuiUmgebung umgebung;
        Hauptfenster f;
        Antworter antworter;
        // The box is modal, so it has to be closed from the queued step; Befehl would not return
        // otherwise.
        antworter.dann([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        f.Befehl(cmd::Produktinfo);
        QCOMPARE(antworter.gesehen, QStringList{"50"});
    }

    void hilfeZeigtPanelsUndIndex() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        HilfeFenster* hilfe = HilfeInstanz();
        QVERIFY(hilfe);
        QCOMPARE(hilfe->windowTitle(), QStringLiteral("Klavaro Hilfe"));
        f.Befehl(cmd::HilfeTasten);
        QCOMPARE(hilfe->aktuellesPanel(), 90);
        QVERIFY(hilfe->isVisible());
        QVERIFY(hilfe->text()->toPlainText().contains(QStringLiteral("Strg+N")));
        f.Befehl(cmd::HilfeAllgemein);
        QCOMPARE(hilfe->aktuellesPanel(), 4);
        f.Befehl(cmd::HilfeHilfe);
        QCOMPARE(hilfe->aktuellesPanel(), 0);
        f.Befehl(cmd::HilfeIndex);
        // The index is not a panel, hence -1.
        QCOMPARE(hilfe->aktuellesPanel(), -1);
        QVERIFY(hilfe->index()->count() >= 8);
        // Stands for a click on a link in the help text; the number after "panel:" is the panel to
        // show.
        emit hilfe->text()->anchorClicked(QUrl(QStringLiteral("panel:26")));
        QCOMPARE(hilfe->aktuellesPanel(), 26);
    }

    void indexFolgtDemPanelUndEscSchliesst() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        HilfeFenster* hilfe = HilfeInstanz();
        QVERIFY(hilfe);
        // The index items carry their panel number in UserRole. A current item can remain when the
        // selection is cleared, so it counts only if it is also selected; -1 means nothing is
        // marked.
        auto markiert = [hilfe] {
            QListWidgetItem* i = hilfe->index()->currentItem();
            return i && i->isSelected() ? i->data(Qt::UserRole).toInt() : -1;
        };
        f.Befehl(cmd::HilfeTasten);
        QCOMPARE(markiert(), int(hilfepanel::Tasten));
        emit hilfe->text()->anchorClicked(QUrl(QStringLiteral("panel:26")));
        QCOMPARE(markiert(), 26);
        f.Befehl(cmd::HilfeHilfe); // not in the index
        QCOMPARE(markiert(), -1);
        f.Befehl(cmd::HilfeAllgemein);
        QCOMPARE(markiert(), int(hilfepanel::Allgemein));
        f.Befehl(cmd::HilfeIndex);
        QCOMPARE(markiert(), -1);

        // Escape closes the window wherever the focus is in it.
        for (QWidget* ziel :
             {static_cast<QWidget*>(hilfe->index()), static_cast<QWidget*>(hilfe->text())}) {
            // Escape has hidden the window in the pass before, so it is shown again for the next
            // one.
            f.Befehl(cmd::HilfeAllgemein);
            QVERIFY(hilfe->isVisible());
            QTest::keyClick(ziel, Qt::Key_Escape);
            QVERIFY(!hilfe->isVisible());
        }
        QCOMPARE(HilfeInstanz(), hilfe); // closed, not gone: the next request shows it
        f.Befehl(cmd::HilfeTasten);
        QVERIFY(hilfe->isVisible());
    }

    // The help window stands beside the main window: right of it where there is room,
    // else left of it, else at the screen's edge, and always within the screen's height.
    void hilfeNebenDemHauptfenster() {
        const QRect schirm(0, 0, 1920, 1080);
        const QSize hilfe(720, 480);
        // Right of the window: 100 + 640 = 740, and 740 + 720 = 1460 fits into 1920.
        QCOMPARE(NebenDemFenster(QRect(100, 50, 640, 480), hilfe, schirm), QPoint(740, 50));
        // On the right, 1840 + 720 would pass 1920, so it goes left: 1200 - 720 = 480.
        QCOMPARE(NebenDemFenster(QRect(1200, 50, 640, 480), hilfe, schirm), QPoint(480, 50));
        // Neither side has room, as 300 - 720 is negative, so it goes to the right edge: 1920 -
        // 720 = 1200. Below, 900 + 480 would pass 1080, so the top is raised to 1080 - 480 = 600.
        QCOMPARE(NebenDemFenster(QRect(300, 900, 1500, 480), hilfe, schirm), QPoint(1200, 600));
        // The help is taller than this screen. The upper edge wins over the lower one, so y is 0
        // and not 300 - 480 = -180, and the title bar stays in reach. x is 800 - 720 = 80.
        QCOMPARE(NebenDemFenster(QRect(0, -40, 640, 480), hilfe, QRect(0, 0, 800, 300)),
                 QPoint(80, 0));

        GuiUmgebung umgebung;
        Hauptfenster f;
        f.setGeometry(100, 100, 400, 300);
        f.show();
        f.Befehl(cmd::HilfeAllgemein);
        HilfeFenster* h = HilfeInstanz();
        QVERIFY(h && h->isVisible());
        // Both sizes are taken with their frames; without them the title bars and borders could
        // overlap or leave the screen.
        QCOMPARE(h->pos(), NebenDemFenster(f.frameGeometry(), h->frameGeometry().size(),
                                           f.screen()->availableGeometry()));
        QVERIFY(f.screen()->availableGeometry().contains(h->frameGeometry()));
    }

    void fehlendeHilfeMeldetEinmal() {
        GuiUmgebung umgebung;
        VERZEICHNISSE v = VERZEICHNISSE::Standard();
        // The program directory is one the test does not create, so the help text is not found
        // there.
        v.setPfad(VERZEICHNISSE::Programm, umgebung.pfad(QStringLiteral("leer")).toStdString());
        SchreibeIniVerzeichnisse(nullptr, v);
        Antworter antworter;
        antworter.knopf(QMessageBox::Ok);
        Hauptfenster f;
        QCOMPARE(antworter.gesehen, QStringList{"608"});
        QVERIFY(!HilfeInstanz());
        f.Befehl(cmd::HilfeTasten);
        f.Befehl(cmd::HilfeIndex);
        // The message came once, while the window was built. Later help commands do nothing and do
        // not ask again.
        QCOMPARE(antworter.gesehen, QStringList{"608"});
    }

    void dialogPositionenMitZustand() {
        GuiUmgebung umgebung;
        QDialog a;
        a.show();
        a.setGeometry(30, 40, 300, 200);
        QTest::qWait(10);
        QVERIFY(SchreibeIniDlg(&a, ini::PosNotebook, nullptr));
        QDialog b;
        // Reading the position also shows the dialog: b becomes visible without a call of show().
        QVERIFY(HoleIniDlg(&b, ini::PosNotebook, nullptr));
        QCOMPARE(b.geometry(), QRect(30, 40, 300, 200));
        QVERIFY(b.isVisible());
        a.showMaximized();
        // The window system maximizes later than the call returns; the state must have arrived
        // before it is stored.
        QTRY_VERIFY(a.isMaximized());
        QVERIFY(SchreibeIniDlg(&a, ini::PosNotebook, nullptr));
        QDialog c;
        QVERIFY(HoleIniDlg(&c, ini::PosNotebook, nullptr));
        QVERIFY(c.windowState() & Qt::WindowMaximized);
        // Nothing was stored under this key, so the call returns false and leaves the dialog
        // hidden; showing it is then up to the caller.
        QDialog ohne;
        QVERIFY(!HoleIniDlg(&ohne, ini::PosToolbar, nullptr));
        QVERIFY(!ohne.isVisible());
    }

    // The timer starts with the first change, not with the window. With the profile's defaults the
    // period is 15 minutes, given in milliseconds: 15 * 60000 = 900000.
    void aenderungStartetAutoSicherung() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        QVERIFY(!f.Ui()->TimerLaeuft(AutoSicherungsTimer));
        f.Befehl(cmd::NeuerSatz);
        QVERIFY(f.Ui()->TimerLaeuft(AutoSicherungsTimer));
        QCOMPARE(f.Ui()->TimerPeriode(AutoSicherungsTimer), 15 * 60000);
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file has to be included here
// because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(HauptfensterTest)
#include "test_hauptfenster.moc"
