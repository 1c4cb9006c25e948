/*
 * Drives the text note editor window through its widgets and checks what arrives in the document.
 * Before each test a document with one movement and three voices is built and the editor opened on
 * the first voice; afterwards the window goes before the document it works on. The tests select
 * lines, fill the entry form, type keys or press buttons, then compare the stored notes, the
 * list's text and the editor's current index. That index counts entries from 0 and may equal their
 * number, which is the position for appending. List rows differ from it as soon as marker lines
 * are shown.
 */
#include "editors/texteditorfenster.h"

#include "common/einstellungen.h"
#include "common/inifile.h"
#include "editors/notenblock.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "workspace/fensterregister.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "guihilfe.h"

using namespace klav;

namespace {

using Aufzeichner = test::Meldungen;

} // namespace

class TextEditorFensterTest : public QObject {
    Q_OBJECT

    QTemporaryDir heim_;
    Aufzeichner ui_;
    std::unique_ptr<KVD> dok_;
    TextEditorFenster* f_ = nullptr;

    // Looks a control up by object name and type in the current window. A missing one ends the
    // whole run at once, so callers use the result without a null check.
    template <class T> T* kind(const char* name) {
        T* k = f_->findChild<T*>(name);
        if (!k) qFatal("no control %s", name);
        return k;
    }
    QString text(const char* name) { return kind<QLineEdit>(name)->text(); }
    bool aktiv(const char* name) { return kind<QPushButton>(name)->isEnabled(); }
    void klick(const char* name) { QTest::mouseClick(kind<QPushButton>(name), Qt::LeftButton); }
    // The menu is brought up to date first, because what is enabled depends on the current line
    // and the marks. Items are told apart by the number in their data, not by their text.
    QAction* punkt(int id) {
        f_->AktualisiereBlockMenue();
        for (QAction* a : f_->blockMenue()->actions())
            if (a->data().toInt() == id) return a;
        qFatal("no item %d", id);
    }
    // Takes a list row counted from 0, marker lines included, not an entry index.
    void waehle(int zeile) {
        QListView* l = f_->liste();
        l->setCurrentIndex(l->model()->index(zeile, 0));
    }
    // Keys as the user types them, each to the widget that has the focus.
    void tippe(const char* tasten) {
        // The focus is asked for again before each key, since a key can move it: a digit typed
        // into the empty note field lands in the length field, the letter after it in the note
        // field again. Blanks in the string send no key.
        for (const char* p = tasten; *p; ++p) {
            QWidget* ziel = QApplication::focusWidget();
            QVERIFY(ziel);
            if (*p == '\n')
                QTest::keyClick(ziel, Qt::Key_Return);
            else if (*p != ' ')
                QTest::keyClick(ziel, *p);
        }
    }
    // A reference into the document itself, so a test can change a voice without going through the
    // window. Such tests then switch tabs away and back to bring the list up to date.
    std::vector<NOTE>& noten(int v = 0) { return *dok_->HoleNoten(0, v); }
    QString zeile(int i) { return f_->liste()->model()->index(i, 0).data().toString(); }
    int zeilen() { return f_->liste()->model()->rowCount(); }

  private slots:
    void initTestCase() {
        // Home and configuration directory point into the temporary directory before settings are
        // looked up, so lookups through these variables do not end in the user's own files. If a
        // check here fails, Qt Test runs none of the test functions.
        qputenv("HOME", heim_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (heim_.path() + "/config").toUtf8());
        ui_.profil = (heim_.path() + "/Klavaro").toStdString();
        QDir().mkpath(QString::fromStdString(ui_.profil));
        std::string ort;
        QCOMPARE(IniPfadDlg(&ui_, &ort), 1);
    }

    void init() {
        // The message list lives as long as the test object; without emptying it, ids from one
        // test would turn up in the checks of the next.
        ui_.ids.clear();
        dok_ = std::make_unique<KVD>(&ui_);
        dok_->NeuerSatz(&ui_, 0);
        dok_->SetzeSatzTitel(0, "Allegro");
        for (int v = 0; v < 3; ++v)
            dok_->NeueStimme(&ui_, 0, v);
        dok_->SetzeStimmenName(0, 0, "Sopran");
        f_ = OeffneTextEditor(dok_.get(), 0, 0, &ui_);
        QVERIFY(f_);
        // Without an active window QApplication::focusWidget() is null and tippe has nowhere to
        // send its keys.
        QApplication::setActiveWindow(f_);
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }

    void cleanup() {
        // Null when the test has closed the window itself or init stopped before opening one.
        if (f_) f_->close();
        // A deletion posted with deleteLater waits for the event loop; sending it here destroys
        // the closed window while the document still exists. The document may only be released
        // after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f_ = nullptr;
        dok_.reset();
    }

    void oeffnenZeigtDieStimme() {
        // The registry holds an untyped pointer, and it has to be the address as a QWidget: a base
        // class can lie at another address than the whole object, and the pointer is cast back to
        // QWidget when read.
        QCOMPARE(FensterVon(dok_.get()).textEditorWindow,
                 static_cast<void*>(static_cast<QWidget*>(f_)));
        QCOMPARE(f_->windowTitle(), QString("Textnoteneditor"));
        QCOMPARE(f_->reiter()->count(), 3);
        QCOMPARE(f_->reiter()->tabText(1), QString("Stimme 2"));
        QCOMPARE(kind<QLabel>("satz")->text(), QString("Satz: Allegro"));
        QCOMPARE(kind<QLabel>("stimme")->text(), QString("Stimme: Sopran"));
        // A new voice is not empty: it starts with four entries, the clef first and the meter
        // last.
        QCOMPARE(zeilen(), 4);
        QCOMPARE(zeile(0), QString::fromUtf8("1      0/1   Schlüssel: Violinschlüssel "));
        QCOMPARE(f_->liste()->currentIndex().row(), 0);
        QCOMPARE(kind<QComboBox>("typ")->currentIndex(), int(TypSchluessel));
        QVERIFY(kind<QWidget>("gruppeSchluessel")->isVisible());
        QVERIFY(!kind<QWidget>("gruppeNote")->isVisible());
    }

    void tippenUndEnterHaengenAn() {
        waehle(3); // the meter: not protected, but a note type is wanted
        kind<QComboBox>("typ")->setCurrentIndex(TypNote);
        kind<QLineEdit>("note")->setFocus();
        tippe("4 c 1\n");
        QCOMPARE(noten().size(), size_t(5));
        // After the first append the offset shows the length of the note just entered.
        QCOMPARE(text("zaehler"), QString("1"));
        QCOMPARE(text("nenner"), QString("4"));
        // After appending, the current index is one past the last entry, so there is nothing to
        // insert before, to change or to delete.
        QVERIFY(!aktiv("einfuegen") && !aktiv("veraendern") && !aktiv("loeschen"));
        // Length and dot stay set for the next note: the e is typed without a length and still
        // becomes a dotted eighth. Its offset is the length of the d before it, 1/8 + 1/16 = 3/16.
        tippe("8 d 1 .\n");
        tippe("e 1\n");
        QCOMPARE(noten().size(), size_t(7));
        QCOMPARE(zeilen(), 7);
        QCOMPARE(zeile(4), QString("5      0/1   c1   1/ 4   "));
        QCOMPARE(zeile(5), QString("6      1/4   d1   1/ 8.  "));
        QCOMPARE(zeile(6), QString("7      3/16  e1   1/ 8.  "));
        // Seven entries have the indexes 0 to 6, so 7 is the append position, while the list keeps
        // its last line, row 6, selected.
        QCOMPARE(f_->editor().current, 7L);
        QCOMPARE(f_->liste()->currentIndex().row(), 6);
        QVERIFY(f_->isVisible());
        QVERIFY(ui_.ids.empty());
    }

    void zifferImNotenfeldIstDieOktave() {
        kind<QComboBox>("typ")->setCurrentIndex(TypNote);
        kind<QLineEdit>("note")->setFocus();
        tippe("c16");
        // Digits after a letter stay in the note field as part of the pitch; typed while the field
        // is empty, as in 16c below, they go to the length.
        QCOMPARE(text("note"), QString("c16"));
        kind<QLineEdit>("note")->clear();
        kind<QLineEdit>("note")->setFocus();
        tippe("16c");
        QCOMPARE(text("dauer"), QString("16"));
        QCOMPARE(text("note"), QString("c"));
    }

    void fehlerZeigtDieMeldung() {
        kind<QComboBox>("typ")->setCurrentIndex(TypNote);
        kind<QLineEdit>("note")->setFocus();
        tippe("4 x 1\n");
        // With x as the note name there is one message and no new entry; the typed text stays and
        // the note field has the focus, ready for correction.
        QCOMPARE(ui_.ids, std::vector<int>{9400});
        QCOMPARE(noten().size(), size_t(4));
        QCOMPARE(text("note"), QString("x1"));
        QCOMPARE(QApplication::focusWidget(), kind<QLineEdit>("note"));
    }

    void ersteDreiGeschuetzt() {
        // The first three entries can be changed, but not deleted, and nothing can be inserted
        // before them. A block cannot begin there either, which is item 9101.
        for (int z = 0; z < 3; ++z) {
            waehle(z);
            QVERIFY(!aktiv("einfuegen"));
            QVERIFY(!aktiv("loeschen"));
            QVERIFY(aktiv("veraendern"));
            QVERIFY(!punkt(9101)->isEnabled());
        }
        waehle(0);
        kind<QComboBox>("typ")->setCurrentIndex(TypNote);
        // A protected entry has to keep its type: with the form set to a note, the clef in row 0
        // cannot be changed; back on the clef type it can.
        QVERIFY(!aktiv("veraendern"));
        kind<QComboBox>("typ")->setCurrentIndex(TypSchluessel);
        QVERIFY(aktiv("veraendern"));
        // The clef buttons carry their number as object name: 9006 gives clef type 6, and 9004
        // belongs to type 4 in the test of the octave shift.
        QTest::mouseClick(f_->findChild<QWidget*>("9006"), Qt::LeftButton);
        klick("veraendern");
        QCOMPARE(noten()[0].clefType(), 6u);
        QCOMPARE(zeile(0), QString::fromUtf8("1      0/1   Schlüssel: Baßschlüssel "));
        waehle(3);
        QVERIFY(aktiv("einfuegen") && aktiv("veraendern") && aktiv("loeschen"));
    }

    void einfuegenVeraendernLoeschen() {
        waehle(3);
        kind<QComboBox>("typ")->setCurrentIndex(TypTaktstrich);
        QTest::mouseClick(f_->findChild<QWidget*>("9010"), Qt::LeftButton);
        // The new entry goes before the selected one: the bar line takes index 3, the meter moves
        // to 4, and the selected row 3 is now the bar line.
        klick("einfuegen");
        QCOMPARE(noten().size(), size_t(5));
        QCOMPARE(noten()[3].kind(), unsigned{ArtTaktstrich});
        QCOMPARE(noten()[3].barType(), 3u);
        QCOMPARE(f_->liste()->currentIndex().row(), 3);

        // Index 3 lies behind the protected entries, so a change may replace the bar line by an
        // entry of another type. Only the unit is entered here; the 120 is what the form already
        // holds.
        kind<QComboBox>("typ")->setCurrentIndex(TypTempo);
        kind<QLineEdit>("tempoEinheit")->setText("8");
        klick("veraendern");
        QCOMPARE(noten()[3].kind(), unsigned{ArtTempo});
        QCOMPARE(zeile(3), QString("4      0/1   Tempo: 1/8 = 120"));

        // Row 4 is the meter that the insertion pushed back, and the last entry. With it gone, the
        // current index has to fall back from 4 to 3.
        waehle(4);
        klick("loeschen");
        QCOMPARE(noten().size(), size_t(4));
        QCOMPARE(f_->editor().current, 3L); // the new last entry
        QCOMPARE(f_->liste()->currentIndex().row(), 3);
        QVERIFY(dok_->modified());
    }

    void blockKopierenAusschneidenEinfuegen() {
        auto& v = noten();
        for (int i = 0; i < 4; ++i)
            v.push_back(NeueNote(ArtC + i, 0, 7, 4, 1, 4));
        dok_->SetzeNoten(0, 2, {});
        // The notes were changed past the window; leaving the tab and returning makes it load the
        // voice again, now with 4 + 4 = 8 lines.
        f_->reiter()->setCurrentIndex(1);
        f_->reiter()->setCurrentIndex(0);
        QCOMPARE(zeilen(), 8);
        QVERIFY(!punkt(9103)->isEnabled());
        waehle(5);
        punkt(9101)->trigger();
        QCOMPARE(zeilen(), 10); // both marks at entry 6: its line between the markers
        // The markers stand in rows 5 and 7, so entry 7 is in row 8. With the end mark set on it,
        // entries 6 and 7 fill rows 6 and 7, and the end marker moves down to row 8.
        waehle(8);              // entry 7
        punkt(9102)->trigger();
        QCOMPARE(zeilen(), 10);
        QCOMPARE(zeile(5), QString(35, QChar(0x2193)));
        QCOMPARE(zeile(8), QString(35, QChar(0x2191)));
        QVERIFY(zeile(6).startsWith("6 "));
        // Selecting the end marker moves on to the next line.
        waehle(8);
        QCOMPARE(f_->liste()->currentIndex().row(), 9);
        QCOMPARE(f_->editor().current, 7L);

        QVERIFY(punkt(9103)->isEnabled());
        punkt(9103)->trigger();
        const QMimeData* m = QApplication::clipboard()->mimeData();
        QVERIFY(m && m->hasFormat(NotenBlockFormat));
        QCOMPARE(m->data(NotenBlockFormat).size(), 8 + 2 * 7);

        // Paste into voice 2 before its fourth entry.
        f_->reiter()->setCurrentIndex(1);
        QCOMPARE(kind<QLabel>("stimme")->text(), QString("Stimme: "));
        QVERIFY(!punkt(9103)->isEnabled()); // voice 2 has no marks of its own
        waehle(3);
        QVERIFY(punkt(9105)->isEnabled());
        // The two notes go in before index 3, so 4 + 2 = 6 entries. The pasted block is marked in
        // its new voice, which puts a marker line above it in row 3.
        punkt(9105)->trigger();
        QCOMPARE(noten(1).size(), size_t(6));
        QCOMPARE(noten(1)[3], noten(0)[5]);
        QCOMPARE(zeile(3), QString(35, QChar(0x2193)));

        // Paste into the empty voice 3: the block is the whole voice.
        f_->reiter()->setCurrentIndex(2);
        QCOMPARE(zeilen(), 0);
        // An empty voice has no entry to act on or to paste before, so 9105 is disabled and 9106
        // does the paste; the form stands on note entry.
        QVERIFY(!aktiv("einfuegen") && !aktiv("veraendern") && !aktiv("loeschen"));
        QCOMPARE(kind<QComboBox>("typ")->currentIndex(), int(TypNote));
        QVERIFY(!punkt(9105)->isEnabled());
        QVERIFY(punkt(9106)->isEnabled());
        punkt(9106)->trigger();
        QCOMPARE(noten(2).size(), size_t(2));
        QCOMPARE(zeile(0), QString(35, QChar(0x2193)));
        QVERIFY(zeile(1).startsWith("1 "));

        // Cut in voice 1 removes the block once it is on the clipboard.
        f_->reiter()->setCurrentIndex(0);
        QCOMPARE(zeile(5), QString(35, QChar(0x2193))); // its marks are still there
        // Indexes 5 and 6 go, and the marks with them, so lines and entries agree again. The note
        // after the block moves from index 7 to 5 and is current.
        punkt(9104)->trigger();
        QCOMPARE(noten().size(), size_t(6));
        QCOMPARE(zeilen(), 6);
        QCOMPARE(f_->editor().current, 5L);
    }

    void stimmwechselBeiEinerHalben() {
        auto& eins = noten(0);
        // The first note has offset 0, the others a quarter each: onsets 0, 1/4 and 1/2 at indexes
        // 4, 5 and 6. Voice 2 gets one more, at 3/4.
        for (int i = 0; i < 3; ++i)
            eins.push_back(NeueNote(ArtC, 0, 7, 4, i == 0 ? 0 : 1, 4));
        auto& zwei = noten(1);
        for (int i = 0; i < 4; ++i)
            zwei.push_back(NeueNote(ArtG, 0, 7, 4, i == 0 ? 0 : 1, 4));
        f_->reiter()->setCurrentIndex(2);
        f_->reiter()->setCurrentIndex(0);
        waehle(6); // onset 1/2
        // The new voice is entered at the onset left in the old one: 1/2 is index 6 here, since 0
        // + 1/4 + 1/4 = 1/2.
        f_->reiter()->setCurrentIndex(1);
        QCOMPARE(f_->editor().voice, 1);
        QCOMPARE(f_->editor().current, 6L);
        QCOMPARE(f_->liste()->currentIndex().row(), 6);
        f_->reiter()->setCurrentIndex(2); // ends before 1/2: its last entry
        QCOMPARE(f_->editor().current, 3L);
    }

    void schluesselBehaeltOktavverschiebung() {
        noten()[0] = NeuerSchluessel(4, -1);
        f_->reiter()->setCurrentIndex(1);
        f_->reiter()->setCurrentIndex(0);
        waehle(0);
        QVERIFY(f_->findChild<QAbstractButton*>("9004")->isChecked());
        // The form is applied untouched: an octave shift already in the entry has to survive, here
        // -1, shown as the 8 after the clef's name.
        klick("veraendern");
        QCOMPARE(noten()[0].clefOctave(), -1);
        QCOMPARE(zeile(0), QString::fromUtf8("1      0/1   Schlüssel: Tenorschlüssel 8 "));
    }

    void liedtextFelderHaengenVoneinanderAb() {
        dok_->HoleSatz(0)->noteText = "Hal le lu ja";
        // The text was set after init had opened the window; a newly opened one fills its word
        // lists from it.
        f_->close();
        f_ = OeffneTextEditor(dok_.get(), 0, 0, &ui_);
        waehle(3);
        kind<QComboBox>("typ")->setCurrentIndex(TypLiedtext);
        auto* erstes = kind<QComboBox>("erstesWort");
        auto* letztes = kind<QComboBox>("letztesWort");
        // Four words give five items, because item 0 stands before the words. An index is
        // therefore the word's number counted from 1.
        QCOMPARE(erstes->count(), 5);
        QCOMPARE(erstes->itemText(1), QString("Hal"));
        erstes->setCurrentIndex(2);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit erstes->activated(2);
        QCOMPARE(letztes->currentIndex(), 2);
        letztes->setCurrentIndex(1);
        // The first word may not lie behind the last: choosing 1 as the last pulls the first from
        // 2 down to 1, just as the first had raised the last to 2.
        emit letztes->activated(1);
        QCOMPARE(erstes->currentIndex(), 1);
        letztes->setCurrentIndex(3);
        emit letztes->activated(3);
        klick("anhaengen");
        QCOMPARE(noten().size(), size_t(5));
        QCOMPARE(noten()[4].firstWord(), 1u);
        // Words 1 to 3 are stored as a start and a count, 3 - 1 + 1 = 3.
        QCOMPARE(noten()[4].wordCount(), 3u);
        QCOMPARE(zeile(4),
                 QString("5      0/1   Text: Auf Note fixiert, Rechts, Unten, Hal ... lu"));

        auto* platz = kind<QSpinBox>("platz");
        auto* anker = kind<QSpinBox>("anker");
        QRadioButton* links = nullptr;
        for (QRadioButton* r : f_->findChildren<QRadioButton*>())
            if (r->text() == "Links") links = r;
        QVERIFY(links && links->isVisibleTo(f_));
        platz->setValue(1);
        QVERIFY(!links->isVisibleTo(f_)); // the alignment is only for lyrics below
        // With 2 in this field, the place and both word lists are locked; 0 releases them again.
        anker->setValue(2);
        QVERIFY(!platz->isEnabled() && !erstes->isEnabled() && !letztes->isEnabled());
        anker->setValue(0);
        QVERIFY(platz->isEnabled() && erstes->isEnabled());
    }

    void escapeSchliesstNichtUndSchliessenRaeumtAuf() {
        QTest::keyClick(kind<QLineEdit>("note"), Qt::Key_Escape);
        QTest::keyClick(f_, Qt::Key_Escape);
        QVERIFY(f_->isVisible());
        f_->move(40, 50);
        f_->resize(760, 600); // above the minimum of the widest entry form
        f_->close();
        // The window is closed already, so cleanup must not reach it through this pointer.
        f_ = nullptr;
        QCOMPARE(FensterVon(dok_.get()).textEditorWindow, nullptr);
        FENSTERPOS pos;
        // Closing is what stores the geometry, so it is read back afterwards; the width has to be
        // the one set above.
        QCOMPARE(HoleIniPosition(&ui_, ini::PosTextEdit, pos), 1);
        QCOMPARE(pos.cx(), 760);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class.
QTEST_MAIN(TextEditorFensterTest)
#include "test_texteditorfenster.moc"
