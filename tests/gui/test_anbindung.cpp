// The commands of the main window reach the editors, the score tools, the MIDI
// export and import, the first-version import and the generator, on real documents.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/steuerid.h"
#include "common/textids.h"

#include "common/bearbeitdialog.h"
#include "common/einstellungen.h"
#include "common/prozess.h"
#include "editors/liedtexteditor.h"
#include "editors/texteditorfenster.h"
#include "midi/lade_midi.h"
#include "midi/midiexport.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "shell/befehle.h"
#include "shell/befehlsmenues.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "shell/hilfepanels.h"
#include "shell/musicxmllauf.h"
#include "shell/qtoberflaeche.h"
#include "tools/pausendialog.h"
#include "typeset/erzeugendialog.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace klav;
using klav::test::GuiUmgebung;

namespace {

// Answers the modal dialogs in order; the progress dialog 340 is left to its worker.
class Dialoge : public klav::test::Antworter {
  public:
    // The progress dialog still lands in gesehen, but it takes no queued answer and beantwortet()
    // leaves it out. Polling may or may not catch it, so a test that can meet it compares
    // beantwortet() or a part of gesehen.
    Dialoge() { uebergehen << QStringLiteral("340"); }
    // The button with a dialog id (klavId).
    void knopf(int id) {
        // QFAIL marks the test as failed and returns from this lambda, not from the test function
        // that queued it.
        dann([id](QWidget* w) {
            if (auto* k = FindeId<QPushButton>(w, id)) return k->click();
            QFAIL("Knopf fehlt");
        });
    }
    // The knopf(int) above hides the base class's knopf for standard buttons, so this reaches it
    // by its qualified name.
    void box(QMessageBox::StandardButton k) { Antworter::knopf(k); }
    void annehmen() {
        // Accepts without pressing a button, whatever its label or id. The cast is not checked, so
        // the widget met here has to be a QDialog.
        dann([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    }
};

// Counts how often the progress dialog 340 was shown, however briefly.
class LaufZaehler : public QObject {
  public:
    // A filter on the application sees the events of the widgets in the GUI thread, so a Show
    // event counts even when the dialog is gone again before the 5 ms timer of an Antworter looks.
    // The QApplication must exist by now.
    LaufZaehler() { qApp->installEventFilter(this); }
    int laeufe = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A dialog hidden and shown again counts twice. The result stays false so that the event
        // goes on to its receiver.
        if (e->type() == QEvent::Show && qobject_cast<BearbeitDialog*>(o)) ++laeufe;
        return false;
    }
};

// Notes the message ids.
struct Sammler : Oberflaeche {
    // The ids are kept as text so that they compare directly with the object names an Antworter
    // records for the same messages shown as dialogs.
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids << QString::number(id);
        return Antwort::Ok;
    }
    QStringList ids;
};

// Twelve entries: indices 0 to 3 are clef, key, tempo and meter, and the quarters stand at 4 to
// 11. The tests rely on these places: index 6 is the third quarter and index 8 the fifth, which
// begins the second bar.
std::vector<NOTE> achtViertel() {
    std::vector<NOTE> v{NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    // An offset is the distance from the previous onset: 0/1 for the first note and 1/4 for the
    // others, so the quarters follow each other without gaps.
    for (int k = 0; k < 8; ++k)
        v.push_back(NeueNote(ArtE, 0, 7, 4, k ? 1 : 0, k ? 4 : 1));
    return v;
}

QString schreibeStueckPfadQ(const GuiUmgebung& u) {
    return u.pfad(QStringLiteral("stück.KVD"));
}
std::string schreibeStueckPfad(const GuiUmgebung& u) {
    return schreibeStueckPfadQ(u).toStdString();
}

// Two movements with two voices each, eight quarters per voice, and a lyrics text.
QString schreibeStueck(const GuiUmgebung& u) {
    // Needs a GuiUmgebung already built, since the piece goes into its directory and the recall
    // record into its profile. The result is empty when saving fails.
    const QString pfad = schreibeStueckPfadQ(u);
    // The recall record is read before the piece is built and written back once the document is
    // gone, so whatever building and saving did to it does not reach the window a test opens next.
    RECALL vorher;
    HoleIniRecall(nullptr, vorher);
    {
        // The inner block ends the document's life before the recall record is restored.
        KVD dok(nullptr);
        for (int s = 0; s < 2; ++s) {
            dok.NeuerSatz(nullptr, s);
            dok.SetzeSatzTitel(s, "Satz " + std::to_string(s + 1));
            for (int v = 0; v < 2; ++v) {
                dok.NeueStimme(nullptr, s, v);
                dok.SetzeStimmenName(s, v, "Stimme " + std::to_string(v + 1));
                *dok.HoleNoten(s, v) = achtViertel();
                // 12 is the four leading entries plus the eight quarters. The document is told the
                // count separately from the vector, so a change to achtViertel() needs a new
                // number here.
                dok.SetzeNotenAnzahl(s, v, 12);
            }
        }
        // The lyrics editor test expects exactly this text on the editor's first page. The second
        // movement gets none.
        dok.HoleSatz(0)->noteText = "la le li lo lu";
        if (dok.SichernAls(nullptr, pfad.toStdString(), true) != 1) return {};
    }
    SchreibeIniRecall(nullptr, vorher);
    return pfad;
}

// Compares whole voices by the raw memory of their entries, so a change in any field shows, not
// just in pitch or length. This works as long as NOTE is plain data that holds its values itself.
std::string bytes(const std::vector<NOTE>& v) {
    std::string r;
    for (const NOTE& n : v)
        r.append(reinterpret_cast<const char*>(&n), sizeof n);
    return r;
}

// The inner cast takes the plain widget pointer out of the window register, the outer one goes
// down to the editor class without a check. An empty slot gives null, so callers can test the
// result.
TextEditorFenster* textEditor(Hauptfenster& f) {
    return static_cast<TextEditorFenster*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow));
}
LiedtextEditor* liedEditor(Hauptfenster& f) {
    return static_cast<LiedtextEditor*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).lyricsEditorWindow));
}

// The list shows an open movement by its icon. QIcon offers no comparison by content, so both
// icons are drawn at 32 x 32 and compared pixel by pixel. The row of movement s has to exist.
bool satzOffen(Hauptfenster& f, int s) {
    QListWidgetItem* item = f.Liste()->liste()->item(f.Liste()->Zeile(s, -1));
    const QSize g(32, 32);
    return item->icon().pixmap(g).toImage() ==
           QIcon(QStringLiteral(":/klavaro/icons/408.png")).pixmap(g).toImage();
}

// A voice of -1 means the row of the movement itself. Clearing first leaves this row as the single
// selected one.
void waehleNur(Hauptfenster& f, int s, int v) {
    QListWidget* l = f.Liste()->liste();
    l->clearSelection();
    l->item(f.Liste()->Zeile(s, v))->setSelected(true);
}

// Runs the external program midicsv, which has to be installed. A failed run gives an empty
// string, so the checks for expected text fail with it.
QString midicsv(const QString& datei) {
    ProzessAuftrag a;
    a.programm = "midicsv";
    a.argumente = {datei.toStdString()};
    const ProzessErgebnis e = FuehreAus(a);
    return e.Erfolg() ? QString::fromStdString(e.ausgabe) : QString();
}

// Tells whether a progress dialog is on the screen, not whether a worker is busy;
// MidiExportLaeuft() answers for the export itself.
bool exportLaeuft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<BearbeitDialog*>(w) && w->isVisible()) return true;
    return false;
}

// A type 0 file of one track (the events in hex), 480 ticks a quarter.
QByteArray midiDatei(const char* ereignisse) {
    const QByteArray spur = QByteArray::fromHex(ereignisse);
    QByteArray d = QByteArray::fromHex("4D546864000000060000000101E0");
    d += QByteArray::fromHex("4D54726B");
    // MIDI stores the track length with the highest byte first, and each cast to char keeps the
    // low eight bits. The track of kleineMidiDatei() has 30 bytes, which gives 00 00 00 1E.
    const auto n = static_cast<uint32_t>(spur.size());
    d += char(n >> 24);
    d += char(n >> 16);
    d += char(n >> 8);
    d += char(n);
    return d + spur;
}

// Middle c and e as quarters.
QByteArray kleineMidiDatei() {
    // A delta time holds seven bits a byte, the high bit meaning that more follows: 83 60 is 3 *
    // 128 + 96 = 480 ticks, one quarter. In the meter event 04 02 stands for 4 over 2 to the power
    // 2, so 4/4. Keys 3C and 40 are 60 and 64, c and e.
    return midiDatei("00FF580404021808"
                     "00903C40"
                     "8360803C40"
                     "00904040"
                     "8360804040"
                     "00FF2F00");
}

void schreibe(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    // A failed QVERIFY leaves this function, while the calling test goes on. The file is flushed
    // and closed when f goes out of scope, so a caller can open it right after the call.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(daten);
}

// A first-version main file: header, one movement "Alter Satz" with one voice.
QByteArray ersteVersion() {
    // The fields lie at fixed places. Each replace() takes out as many bytes as its text has, 5
    // for "Suite" and 10 for "Alter Satz"; with another count everything behind it would shift.
    QByteArray b(6 + 100, '\0');
    b.replace(0, 6, "KVD010");
    b.replace(6, 5, "Suite");
    b.append(4, '\0');
    // Taken after the four bytes were appended, so it is the position where the movement block
    // will start: 6 + 100 + 4 = 110. Those four bytes receive it, low byte first: 6E 00 00 00.
    const int satz = b.size();
    b[satz - 4] = char(satz & 0xff);
    b[satz - 3] = char(satz >> 8);
    QByteArray s(1469, '\0');
    s.replace(1, 10, "Alter Satz");
    s.replace(51, 1, "C");
    s[55] = 4;
    s[56] = 4;
    s[59] = char(120);
    s[60] = 1;
    s.replace(93, 3, "Alt");
    b += s;
    b.append(4, '\0');
    return b;
}

// One row of the tool test: the command id, a change to the voice before the tool runs (null
// leaves it as written) and the answer to the tool's own dialog.
struct Werkzeug {
    int id;
    std::function<void(std::vector<NOTE>&)> vorher;
    std::function<void(QWidget*)> dialog; // null: only the progress dialog
};

} // namespace

// addColumn and QFETCH carry the struct through QVariant, which needs it registered as a metatype.
// The macro has to stand at global scope, after the complete type.
Q_DECLARE_METATYPE(Werkzeug)

class AnbindungTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and each data row, so a help window left open
    // by one test cannot satisfy the panel checks of the next.
    void init() { CloseHilfe(); }

    // One long session in a single window: each step starts from the editors the step before left
    // open, so the order of the blocks matters. It checks that at most one editor is open for the
    // document and that the icon marks its movement.
    void texteditorUndLiedtexteditor() {
        // Built before the window and, being declared first, destroyed after it: it sets HOME and
        // XDG_CONFIG_HOME, which the profile lookup depends on, and owns the directory with the
        // piece.
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(2));
        f.Liste()->SetzeKontext(0, 1);
        f.Befehl(cmd::TextEditor);
        // A QPointer turns null when the window is deleted. The later checks for null or hidden
        // thus accept a window deleted at once as well as one that waits for the event loop.
        QPointer<TextEditorFenster> text = textEditor(f);
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->editor().movement, 0);
        QCOMPARE(text->editor().voice, 1);
        QVERIFY(satzOffen(f, 0));
        QVERIFY(!satzOffen(f, 1));
        // The test emits the editor's signal itself, in place of a control asking for panel 90.
        // The button clicked afterwards must lead from there to the editor's own panel.
        emit text->hilfeAngefordert(90);
        QVERIFY(HilfeInstanz());
        QCOMPARE(HilfeInstanz()->aktuellesPanel(), 90);
        text->findChild<QPushButton*>(QStringLiteral("hilfe"))->click();
        QCOMPARE(HilfeInstanz()->aktuellesPanel(), int(hilfepanel::Texteditor));

        // Another voice of the same movement: the open editor turns to it.
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::TextEditor);
        QCOMPARE(textEditor(f), text.data());
        QCOMPARE(text->reiter()->currentIndex(), 0);
        QCOMPARE(text->editor().voice, 0);
        // F11 on a voice of the other movement: closed and opened there.
        waehleNur(f, 1, 1);
        f.Befehl(cmd::TastTextEditor);
        QVERIFY(!text || !text->isVisible());
        text = textEditor(f);
        QCOMPARE(text->editor().movement, 1);
        QCOMPARE(text->editor().voice, 1);
        QVERIFY(!satzOffen(f, 0));
        QVERIFY(satzOffen(f, 1));

        // Shift+F11: the lyrics editor replaces the text editor.
        waehleNur(f, 0, -1);
        f.Befehl(cmd::TastLiedEditor);
        QVERIFY(!text || !text->isVisible());
        // The register has to be empty at once, even while the closed widget may still await its
        // deletion.
        QVERIFY(!FensterVon(f.Dokument()).textEditorWindow);
        QPointer<LiedtextEditor> lied = liedEditor(f);
        QVERIFY(lied && lied->isVisible());
        QCOMPARE(lied->seite(0)->textfeld()->toPlainText(), QStringLiteral("la le li lo lu"));
        QVERIFY(satzOffen(f, 0));
        QVERIFY(!satzOffen(f, 1));
        emit lied->hilfeAngefordert(4);
        QCOMPARE(HilfeInstanz()->aktuellesPanel(), 4);
        FindeId<QPushButton>(lied->seite(1), 32)->click();
        QCOMPARE(HilfeInstanz()->aktuellesPanel(), int(hilfepanel::Liedtexteditor));
        // The graphical editor replaces the lyrics editor, and the other way round.
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        // Waits with the event loop running, since the lyrics editor may be deleted later than the
        // command returns.
        QTRY_VERIFY(!lied);
        QVERIFY(FensterVon(f.Dokument()).graphicEditorWindow);
        QVERIFY(satzOffen(f, 0));
        f.Befehl(cmd::TastLiedEditor);
        QVERIFY(!FensterVon(f.Dokument()).graphicEditorWindow);
        lied = liedEditor(f);
        QVERIFY(lied && lied->isVisible());

        // Closing through the interface writes the text back at once.
        lied->seite(0)->textfeld()->setPlainText(QStringLiteral("neu"));
        // Until here the new text stands in the text field alone. The document is checked right
        // after the call without any waiting, so the closing has to write the text back
        // synchronously.
        f.Ui()->SchliesseFenster(FensterVon(f.Dokument()).lyricsEditorWindow, true);
        QVERIFY(!lied->isVisible());
        QVERIFY(!FensterVon(f.Dokument()).lyricsEditorWindow);
        QCOMPARE(f.Dokument()->HoleSatz(0)->noteText.value_or(""), std::string("neu"));
        QVERIFY(!satzOffen(f, 0));
        QVERIFY(f.Dokument()->modified());
    }

    void dokumentErsetzenSchliesstDieEditoren() {
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        f.Liste()->SetzeKontext(1, -1);
        f.Befehl(cmd::LiedEditor);
        QPointer<LiedtextEditor> lied = liedEditor(f);
        QVERIFY(lied);
        // The text goes into the editor and no further; the document has not received it when the
        // command comes.
        lied->seite(1)->textfeld()->setPlainText(QStringLiteral("Strophe"));
        // Answers are queued before the command that needs them: a modal dialog may run its own
        // event loop inside Befehl(), and then the timer of this object is what answers it.
        Dialoge dialoge;
        // The typed text counts as a change: the question comes, and Yes saves it.
        dialoge.box(QMessageBox::Yes);
        f.Befehl(cmd::Neu);
        QTRY_VERIFY(dialoge.fertig());
        QVERIFY(!lied || !lied->isVisible());
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(0));
        QCOMPARE(dialoge.gesehen, QStringList{"557"});
        QTRY_VERIFY(!lied);
        // Reads the saved file into a fresh document, so the check covers what reached the disk
        // and not what is still in memory.
        KVD gesichert(nullptr);
        Lade_KVD2(gesichert, nullptr, schreibeStueckPfad(umgebung));
        QCOMPARE(gesichert.HoleSatz(1)->verseText.value_or(""), std::string("Strophe"));

        // Closing the main window asks as well while only the lyrics editor has the change.
        Hauptfenster g(schreibeStueckPfad(umgebung));
        g.show();
        g.Liste()->SetzeKontext(0, -1);
        g.Befehl(cmd::LiedEditor);
        liedEditor(g)->seite(0)->textfeld()->setPlainText(QStringLiteral("anders"));
        dialoge.box(QMessageBox::Cancel);
        // Cancel has to stop the closing, so close() reports false and the window stays visible.
        QVERIFY(!g.close());
        QTRY_VERIFY(dialoge.fertig());
        // The record covers the whole test, hence the same question twice: once for the new
        // document and once for the closing.
        QCOMPARE(dialoge.gesehen, (QStringList{"557", "557"}));
        QVERIFY(g.isVisible());
        QVERIFY(dialoge.unerwartet.isEmpty());
    }

    // Follows one text editor through insertions and deletions around its target. The editor
    // starts on movement 1, voice 1, and the indices checked below result from each step in turn.
    void einfuegenUndLoeschenFolgtDemEditor() {
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        f.Liste()->SetzeKontext(1, 1);
        f.Befehl(cmd::TextEditor);
        QVERIFY(satzOffen(f, 1));
        // One window throughout: it follows the changes instead of opening again.
        QPointer<TextEditorFenster> fenster = textEditor(f);
        // A movement before it: the editor follows to the new index.
        f.Liste()->SetzeKontext(0, -1);
        // The context is on movement 0, so the new movement goes in front of it and the editor's
        // movement moves from index 1 to 2. The settings notebook this opens is closed by
        // GuiUmgebung.
        f.Befehl(cmd::NeuerSatz);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(3));
        QCOMPARE(textEditor(f)->editor().movement, 2);
        QCOMPARE(textEditor(f)->editor().voice, 1);
        QVERIFY(!satzOffen(f, 1));
        QVERIFY(satzOffen(f, 2));
        // A voice at the top of its movement: the editor's voice moves down.
        f.Liste()->SetzeKontext(2, -1);
        f.Befehl(cmd::NeueStimme);
        QCOMPARE(textEditor(f)->editor().voice, 2);
        QCOMPARE(textEditor(f)->reiter()->count(), 3);
        QCOMPARE(textEditor(f), fenster.data());
        // Deleting an earlier movement: still on the same movement.
        Dialoge dialoge;
        dialoge.box(QMessageBox::Yes);
        // Three movements become two, and the one shown in the editor moves back from index 2 to
        // 1.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::Loeschen);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(textEditor(f)->editor().movement, 1);
        QVERIFY(satzOffen(f, 1));
        // Deleting the voice it shows: back to the first voice.
        dialoge.box(QMessageBox::Yes);
        // Voice 2 is the one the editor shows since the insertion above. With it gone two voices
        // are left, and the editor turns to the first.
        f.Liste()->SetzeKontext(1, 2);
        f.Befehl(cmd::Loeschen);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(textEditor(f)->editor().voice, 0);
        QCOMPARE(textEditor(f)->reiter()->count(), 2);
        QCOMPARE(textEditor(f), fenster.data());
        // Answered No: nothing changes, the editor stays on its target.
        dialoge.box(QMessageBox::No);
        f.Liste()->SetzeKontext(1, 1);
        f.Befehl(cmd::Loeschen);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(textEditor(f)->editor().movement, 1);
        // Deleting its movement closes it for good.
        dialoge.box(QMessageBox::Yes);
        f.Liste()->SetzeKontext(1, -1);
        f.Befehl(cmd::Loeschen);
        QTRY_VERIFY(dialoge.fertig());
        QVERIFY(!FensterVon(f.Dokument()).textEditorWindow);
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(1));
        QVERIFY(!satzOffen(f, 0));
        // 1401 is the question for a movement and 1402 the one for a voice. The second 1402 is the
        // one answered No.
        QCOMPARE(dialoge.gesehen, (QStringList{"1401", "1402", "1402", "1401"}));
        QVERIFY(dialoge.unerwartet.isEmpty());
    }

    void einstellungenZeigenDieStimmeNeu() {
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        // Replacing the action keeps the real settings dialog away and leaves the count of calls
        // and the change to the voice in the hands of the test.
        int aufrufe = 0;
        // The settings dialog changes a voice and reports its movement's settings.
        f.Aktionen().einstellungen = [&](const ArbeitsListe::Eintrag& e) {
            ++aufrufe;
            // The entry goes to voice 0, the one in the editor, although the command is given on
            // voice 1. The report names the movement with voice -1, so the editor has to refresh
            // for any voice of its movement.
            f.Dokument()->HoleNoten(e.satz, 0)->push_back(NeuerTaktstrich(0));
            f.Dokument()->EinstellungGeaendert(e.satz, -1);
        };
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::TextEditor);
        QPointer<TextEditorFenster> fenster = textEditor(f);
        const int zeilen = fenster->liste()->model()->rowCount();
        f.Liste()->SetzeKontext(0, 1);
        f.Befehl(cmd::Einstellungen);
        QCOMPARE(aufrufe, 1);
        // The same window follows the change: the new entry is listed.
        QCOMPARE(textEditor(f), fenster.data());
        QCOMPARE(textEditor(f)->editor().voice, 0);
        QCOMPARE(fenster->liste()->model()->rowCount(), zeilen + 1);
        // Settings of another movement leave the editor alone.
        f.Liste()->SetzeKontext(1, -1);
        // This call appends a bar line to movement 1. The editor shows movement 0, so its row
        // count stays where the first call left it.
        f.Befehl(cmd::Einstellungen);
        QCOMPARE(aufrufe, 2);
        QCOMPARE(textEditor(f), fenster.data());
        QCOMPARE(fenster->liste()->model()->rowCount(), zeilen + 1);
    }

    void fortschrittModalUndNichtModal() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        // Atomic because the workers and the test touch these from different threads.
        std::atomic<int> laeufe{0};
        std::atomic<bool> weiter{false};
        Bearbeiten modal;
        modal.worker = [&](Bearbeiten& b) {
            b.Fortschritt(100);
            ++laeufe;
            return true;
        };
        QVERIFY(modal.bearbeite(f.Ui()));
        QCOMPARE(laeufe.load(), 1);
        // The modeless form returns while its worker still runs.
        Bearbeiten frei;
        frei.worker = [&](Bearbeiten&) {
            while (!weiter)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++laeufe;
            return true;
        };
        frei.starte(f.Ui());
        // The QPointer tells at the end that the dialog has been deleted, without the test
        // touching a dead object.
        QPointer<BearbeitDialog> dialog = dynamic_cast<BearbeitDialog*>(frei.dialogWindow);
        // The state is stored here and checked after the worker is released. A failing check would
        // leave the test at once, with the worker still looping on a local variable.
        const bool offen = dialog && dialog->isVisible() && !dialog->isModal();
        const int waehrend = laeufe.load();
        weiter = true;
        QVERIFY(offen);
        // 1 is the modal run alone: the modeless worker had not counted yet, so starte() did not
        // wait for it.
        QCOMPARE(waehrend, 1);
        QTRY_COMPARE(laeufe.load(), 2);
        QTRY_VERIFY(!dialog);
    }

    // The rows differ in how the voice must look for the tool to have something to change, and in
    // whether the tool asks anything first.
    void werkzeuge_data() {
        QTest::addColumn<Werkzeug>("w");
        // Presses the button with id 1 in the tool's dialog.
        auto ok = [](QWidget* d) {
            if (auto* k = FindeId<QPushButton>(d, 1)) k->click();
        };
        QTest::newRow("1022 Oktave") << Werkzeug{1022, nullptr, ok};
        QTest::newRow("1023 Transponieren")
            << Werkzeug{1023, nullptr, [ok](QWidget* d) {
                            d->findChild<QSpinBox*>("halbtoene")->setValue(2);
                            ok(d);
                        }};
        // Without a dialog function nothing is queued, so a dialog other than the progress dialog
        // is cancelled and reported as unexpected.
        QTest::newRow("1024 Abstände") << Werkzeug{1024, nullptr, nullptr};
        QTest::newRow("1025 Taktstriche") << Werkzeug{1025, nullptr, nullptr};
        QTest::newRow("1026 Taktstriche löschen")
            << Werkzeug{1026,
                        [](std::vector<NOTE>& v) {
                            // Puts a bar line in front of the fifth quarter for the tool to
                            // delete. The bar line takes over the distance of 1/4, and the note,
                            // now at index 9, gets 0, so the onsets stay where they were.
                            v.insert(v.begin() + 8, NeuerTaktstrich(0, 1, 4));
                            v[9].setOffsetNum(0);
                        },
                        nullptr};
        QTest::newRow("1027 Liedtext")
            << Werkzeug{1027, nullptr, [ok](QWidget* d) {
                            d->findChild<QCheckBox*>("12901")->setChecked(true);
                            ok(d);
                        }};
        QTest::newRow("1028 Teilen") << Werkzeug{1028,
                                                 [](std::vector<NOTE>& v) {
                                                     // Lowers the second bar from octave 7 to 6, so that
                                                     // the voice has two ranges to divide.
                                                     for (std::size_t k = 8; k < v.size(); ++k)
                                                         v[k].setOctave(6);
                                                 },
                                                 ok};
        QTest::newRow("1029 Pausen") << Werkzeug{1029,
                                                 [](std::vector<NOTE>& v) {
                                                     // The third quarter now starts a half after the
                                                     // second, which is a quarter long. That leaves a gap
                                                     // of one quarter for the tool to fill with a rest.
                                                     v[6].setOffsetNum(1);
                                                     v[6].setOffsetDen(2);
                                                 },
                                                 ok};
    }

    void werkzeuge() {
        QFETCH(Werkzeug, w);
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        KVD& dok = *f.Dokument();
        if (w.vorher) {
            w.vorher(*dok.HoleNoten(0, 0));
            // The preparation may have changed the number of entries, as the row with the inserted
            // bar line does from 12 to 13, so the document's count is brought in line.
            dok.SetzeNotenAnzahl(0, 0, dok.HoleNoten(0, 0)->size());
        }
        // Both copies are taken after the preparation, so a difference later comes from the tool.
        // The second voice serves as the control that must stay untouched.
        const std::string vorher = bytes(*dok.HoleNoten(0, 0));
        const std::string andere = bytes(*dok.HoleNoten(0, 1));
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::TextEditor);
        QPointer<TextEditorFenster> fenster = textEditor(f);
        // Connected once the editor is open, so that its first filling does not count as a
        // refresh.
        QSignalSpy neuGezeigt(fenster->liste()->model(), &QAbstractItemModel::modelReset);

        Dialoge dialoge;
        if (w.dialog) dialoge.dann(w.dialog);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(w.id);
        QTRY_VERIFY(dialoge.fertig());
        QVERIFY2(dialoge.unerwartet.isEmpty(), qPrintable(dialoge.unerwartet.join(',')));
        QVERIFY(bytes(*dok.HoleNoten(0, 0)) != vorher);
        QCOMPARE(bytes(*dok.HoleNoten(0, 1)), andere);
        QVERIFY(dok.modified());
        // The open editor shows the changed voice anew: the same window follows the change.
        QCOMPARE(textEditor(f), fenster.data());
        QVERIFY(neuGezeigt.count() >= 1);
        // Compares the rows on view with the number the editor computes for the voice, so a reset
        // that left old rows behind would show.
        QCOMPARE(fenster->liste()->model()->rowCount(),
                 static_cast<int>(fenster->editor().ListenZeilenAnzahl()));
        QCOMPARE(textEditor(f)->editor().movement, 0);
        QCOMPARE(textEditor(f)->editor().voice, 0);
        QVERIFY(satzOffen(f, 0));
    }

    void werkzeugePruefenStimmeUndAuswahl() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        Dialoge dialoge;
        // This answer is meant for the message of the rests command. The notebook that the new
        // movement opens does not use it up, since an Antworter leaves the notebooks to
        // GuiUmgebung.
        dialoge.box(QMessageBox::Cancel);
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::Pausen);
        QTRY_VERIFY(dialoge.fertig());
        dialoge.box(QMessageBox::Cancel);
        f.Befehl(cmd::TexErzeugen);
        QTRY_VERIFY(dialoge.fertig());
        // Adds the voice directly to the document. The reason for refusal changes with it: before,
        // there was no voice at all; from here on nothing is chosen.
        f.Dokument()->NeueStimme(nullptr, 0, 0);
        f.Liste()->SetzeKontext(-1, -1);
        for (int id : {1022, 1025, 1040}) {
            dialoge.box(QMessageBox::Cancel);
            f.Befehl(id);
            QTRY_VERIFY(dialoge.fertig());
        }
        // 503 comes twice while the movement has no voice, and 598 three times when a voice exists
        // but the context is empty.
        QCOMPARE(dialoge.gesehen, (QStringList{"503", "503", "598", "598", "598"}));
        QVERIFY(dialoge.unerwartet.isEmpty());
    }

    void pausenDialogNurFuerDiesenLauf() {
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        // A reference into the document, so the sizes below show what the tool did to the voice
        // itself.
        std::vector<NOTE>& v = *f.Dokument()->HoleNoten(0, 0);
        v[6].setOffsetNum(1);
        v[6].setOffsetDen(2);
        const std::size_t vorher = v.size();
        Dialoge dialoge;
        dialoge.knopf(2); // Abbruch: nothing happens
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::Pausen);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(v.size(), vorher);
        dialoge.dann([](QWidget* w) {
            auto* d = qobject_cast<PausenDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Pausen ausrechnen"));
            d->findChild<QPushButton*>("1")->click();
        });
        f.Befehl(cmd::Pausen);
        QTRY_VERIFY(dialoge.fertig());
        // One rest fills the gap of a quarter. It takes index 6, and the note that stood there
        // moves to 7.
        QCOMPARE(v.size(), vorher + 1);
        QCOMPARE(v[6].kind(), unsigned(ArtPause));
        // Just the first two entries, because the second run may add the progress dialog if the
        // timer happens to catch it.
        QCOMPARE(dialoge.gesehen.mid(0, 2), (QStringList{"12251", "12251"}));
        QVERIFY(dialoge.unerwartet.isEmpty());
    }

    void midiExport_data() {
        // The column typ is the format number that the MIDI file's header has to show. The last
        // two rows choose the head of a submenu instead of one of its entries.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("typ");
        QTest::newRow("121") << 121 << 0;
        QTest::newRow("122") << 122 << 2;
        QTest::newRow("1032") << 1032 << 0;
        QTest::newRow("1033") << 1033 << 2;
        QTest::newRow("120 Kopf") << 120 << 0;
        QTest::newRow("1031 Kopf") << 1031 << 0;
    }

    void midiExport() {
        QFETCH(int, id);
        QFETCH(int, typ);
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        const QString ziel = umgebung.pfad(QStringLiteral("export.mid"));
        Dialoge dialoge;
        dialoge.datei(ziel);
        f.Liste()->SetzeKontext(1, 0);
        if (id == 120 || id == 1031) {
            // The header itself, chosen in its menu, sends type 0.
            f.show();
            // The submenu belongs to its parent command: 110 for the head 120 in the menu bar and
            // 1021 for 1031 in the context menu. The second argument tells which of the two menus
            // is meant.
            const int menue = id == 120 ? 110 : 1021;
            const int ort = id == 120 ? int(Befehlsmenues::Menueleiste) : int(cmd::PopupEintrag);
            auto* m = static_cast<KaskadenMenu*>(f.Menues()->Untermenu(menue, ort));
            m->popup(f.mapToGlobal(QPoint(10, 10)));
            QVERIFY(m->WaehleKopf(f.Menues()->Aktion(id, ort)));
        } else {
            f.Befehl(id);
        }
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(dialoge.gesehen, QStringList{"606"});
        // Both conditions are needed: the file has a size as soon as its first bytes are written,
        // so the progress dialog must be gone too before the file is read.
        QTRY_VERIFY(QFileInfo(ziel).size() > 0 && !exportLaeuft());
        const QString csv = midicsv(ziel);
        // In the output of midicsv the format number follows the word Header, so this finds the
        // type without depending on the number of tracks.
        QVERIFY2(csv.contains(QStringLiteral(", Header, %1, ").arg(typ)),
                 qPrintable(csv.left(200)));
        QVERIFY(csv.contains(QStringLiteral("Note_on_c")));
    }

    // The export works on its own copy of the score. A new document replaces the old
    // one at once and the export still writes the old score to its end; closing the
    // program lets the export finish its file first, waiting for the end of its
    // progress dialog.
    void dokumentEndetNebenDemExport_data() {
        QTest::addColumn<bool>("schliessen");
        QTest::newRow("neues Dokument") << false;
        QTest::newRow("Programmende") << true;
    }
    void dokumentEndetNebenDemExport() {
        QFETCH(bool, schliessen);
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        const QString ziel = umgebung.pfad(QStringLiteral("laufend.mid"));
        Dialoge dialoge;
        dialoge.datei(ziel);
        f.Liste()->SetzeKontext(1, 0);
        f.Befehl(121);
        // Checked once and without QTRY, because waiting would run the event loop and let the
        // export move on, while the next check needs it still at work.
        QVERIFY(dialoge.fertig());
        // The worker still waits for the GUI thread to show its first texts.
        QVERIFY(MidiExportLaeuft());
        if (schliessen) {
            // No question comes, since the piece is unchanged. The export must have ended by the
            // time close() returns, so the next line does not wait.
            QVERIFY(f.close());
            QVERIFY(!MidiExportLaeuft());
        } else {
            // The document is replaced while the export runs: the old piece is gone from the
            // window, and the export must still count as running afterwards.
            f.Befehl(111);
            QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd"));
            QVERIFY(!StimmeExistiert(f.Dokument()));
            QVERIFY(MidiExportLaeuft());
        }
        QTRY_VERIFY(!exportLaeuft());
        const QString csv = midicsv(ziel);
        // End_of_file is the last record midicsv prints, so the file is whole. The notes show that
        // it came from the old score, as the new document has none.
        QVERIFY(csv.contains(QStringLiteral("End_of_file")));
        QVERIFY(csv.contains(QStringLiteral("Note_on_c")));
    }

    // The MusicXML export runs beside the editing too, on its own copy of the piece:
    // a new document replaces the old one at once, and the file holds the old score.
    void musicXmlExportNebenDemEditieren() {
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        const QString ziel = umgebung.pfad(QStringLiteral("laufend.musicxml"));
        Dialoge dialoge;
        dialoge.datei(ziel);
        f.Befehl(cmd::ExportMusicXml);
        QVERIFY(dialoge.fertig());
        // The worker still waits for the GUI thread to show its first texts.
        QVERIFY(MusicXmlExportLaeuft());
        f.Befehl(111);
        QVERIFY(!StimmeExistiert(f.Dokument()));
        // QTRY keeps the event loop turning, which the worker needs to hand its texts to the GUI
        // thread and finish.
        QTRY_VERIFY(!MusicXmlExportLaeuft());
        QFile datei(ziel);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QByteArray xml = datei.readAll();
        QVERIFY2(xml.contains("<score-partwise") && xml.contains("<note"), xml.left(300).data());
        QVERIFY(f.statusBar()->currentMessage().contains(QStringLiteral("MusicXML-Datei")));
    }

    // The MusicXML import reads on a worker under the progress dialog; what the piece
    // cannot hold is one message of that dialog, and the piece replaces the document.
    void musicXmlImportImDialog() {
        GuiUmgebung umgebung;
        const QString datei = umgebung.pfad(QStringLiteral("fremd.musicxml"));
        // The measure holds a grace note d and a whole c, four divisions long. The grace note is
        // what the piece cannot hold: the import reports it, and one tone is left.
        schreibe(datei, QByteArray(R"(<score-partwise><work><work-title>Fremd</work-title></work>
<part-list><score-part id="P"><part-name>Oboe</part-name></score-part></part-list>
<part id="P"><measure><attributes><divisions>1</divisions></attributes>
<note><grace/><pitch><step>D</step><octave>5</octave></pitch><type>eighth</type></note>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>
</measure></part></score-partwise>)"));
        Hauptfenster f;
        Dialoge dialoge;
        dialoge.datei(datei);
        dialoge.box(QMessageBox::Ok);
        f.Befehl(cmd::ImportMusicXml);
        QTRY_VERIFY(dialoge.fertig());
        QVERIFY2(dialoge.unerwartet.isEmpty(), qPrintable(dialoge.unerwartet.join(' ')));
        // Looks for the message anywhere in the record, because the progress dialog may have been
        // seen before it.
        QVERIFY2(dialoge.gesehen.contains(QStringLiteral("17032")),
                 qPrintable(dialoge.gesehen.join(' ')));
        // The document may be replaced a little after the message is answered, so this check
        // waits. The ones below can then read the new piece directly.
        QTRY_COMPARE(f.Dokument()->piece.title(), std::string("Fremd"));
        QCOMPARE(f.Dokument()->HoleStimme(0, 0)->name(), std::string("Oboe"));
        int toene = 0;
        for (const NOTE& n : *f.Dokument()->HoleNoten(0, 0))
            toene += n.istTon();
        QCOMPARE(toene, 1);
    }

    void midiImportUndAblegen() {
        GuiUmgebung umgebung;
        const QString datei = umgebung.pfad(QStringLiteral("klein.MID"));
        schreibe(datei, kleineMidiDatei());
        Hauptfenster f;
        f.resize(400, 300);
        f.show();
        // The drop further down aims at a point in the list's viewport, which needs a window that
        // is laid out and on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Dialoge dialoge;
        dialoge.datei(datei);
        int panel = -2;
        dialoge.dann([&panel](QWidget* w) {
            // The import notebook; its page's help reaches the help window.
            auto* d = qobject_cast<QDialog*>(w);
            // Turns the help to its index first, so that the panel read below must come from the
            // button.
            HilfeInstanz()->ZeigeIndex();
            // More than one page may carry a help button with id 32, so the visible one is taken,
            // which belongs to the page on show.
            for (auto* k : d->findChildren<QPushButton*>())
                if (IdVon(k) == 32 && k->isVisible()) {
                    k->click();
                    break;
                }
            panel = HilfeInstanz()->aktuellesPanel();
            d->accept();
        });
        f.Befehl(cmd::ImportMidi);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(panel, int(hilfepanel::MidiImport));
        QCOMPARE(dialoge.beantwortet(), (QStringList{"520", "13000"}));
        QVERIFY(f.Dokument()->HoleSatzAnzahl() >= 1);
        QVERIFY(StimmeExistiert(f.Dokument()));
        int toene = 0;
        // Kinds 0 to 6 are the seven steps from c to b. Bar lines, rests and the like lie outside,
        // so the two notes of the file give 2.
        for (const NOTE& n : *f.Dokument()->HoleNoten(0, 0))
            toene += n.kind() <= 6;
        QCOMPARE(toene, 2);

        // A file dropped with the extension in small letters is imported the same way.
        const QString klein = umgebung.pfad(QStringLiteral("abgelegt.mid"));
        schreibe(klein, kleineMidiDatei());
        // The import is unsaved: "Neu" asks first.
        dialoge.box(QMessageBox::No);
        f.Befehl(cmd::Neu);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(0));
        // A dropped file needs no file dialog, so the one answer queued is for the import
        // notebook.
        dialoge.annehmen();
        QListWidget* l = f.Liste()->liste();
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(klein)});
        // Five pixels in from the lower right corner. The list is empty after the new document, so
        // the point lies on no row.
        const QPoint leer(l->viewport()->width() - 5, l->viewport()->height() - 5);
        // The drag enters before it drops, as with a real mouse, and both events go to the
        // viewport, the part of an item view that receives them.
        QDragEnterEvent betreten(leer, Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(l->viewport(), &betreten);
        QDropEvent e(leer, Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(l->viewport(), &e);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(dialoge.beantwortet().back(), QStringLiteral("13000"));
        QVERIFY(StimmeExistiert(f.Dokument()));

        // "~Abbruch" in the notebook: nothing is imported, the open document stays.
        KVD* offen = f.Dokument();
        // Three answers in the order of the dialogs: do not save the dropped piece, choose the
        // file, cancel the notebook.
        dialoge.box(QMessageBox::No);
        dialoge.datei(datei);
        dialoge.dann([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        f.Befehl(cmd::ImportMidi);
        QTRY_VERIFY(dialoge.fertig());
        // The pointer is the same as before, so cancelling has not put a new document in place of
        // the open one.
        QCOMPARE(f.Dokument(), offen);
        QVERIFY(StimmeExistiert(f.Dokument()));
        QVERIFY(dialoge.unerwartet.isEmpty());
    }

    // The import of the file menu reads on a worker under the progress dialog, whose
    // messages come from that dialog, and gives what the import without it gives.
    void midiImportImDialog_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QStringList>("meldungen");
        QTest::newRow("klein") << kleineMidiDatei() << QStringList();
        // A damaged 1/64 meter under a note held for hours: the bars end early, with
        // a warning.
        QTest::newRow("zu viele Takte") << midiDatei("00FF580401061808"
                                                     "00903C40"
                                                     "FFFFFF7F803C40"
                                                     "00FF2F00")
                                        << QStringList{QString::number(txt::MidiZuVieleTakte)};
        // A system exclusive claiming 2^28 - 1 bytes after the first note.
        QTest::newRow("beschädigt") << midiDatei("00903C40"
                                                 "83603C00"
                                                 "00F0FFFFFF7F0102"
                                                 "00903E40"
                                                 "83603E00"
                                                 "00FF2F00")
                                    << QStringList{QString::number(txt::MidiBeschaedigt)};
    }
    void midiImportImDialog() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, meldungen);
        GuiUmgebung umgebung;
        const QString datei = umgebung.pfad(QStringLiteral("lauf.MID"));
        schreibe(datei, inhalt);
        Hauptfenster f;
        // Has to exist before the command, since it counts Show events as they happen.
        LaufZaehler zaehler;
        Dialoge dialoge;
        dialoge.datei(datei);
        dialoge.annehmen();
        int ausDemLauf = 0;
        // Queues one answer for each expected message. A missing message leaves an answer waiting
        // and an extra one lands in unerwartet, so both fail the test.
        for (int k = 0; k < meldungen.size(); ++k)
            dialoge.dann([&ausDemLauf](QWidget* w) {
                // Adds 1 when the box has the progress dialog as its parent, which tells messages
                // of the run from those of the main window.
                ausDemLauf += qobject_cast<BearbeitDialog*>(w->parentWidget()) != nullptr;
                qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
            });
        f.Befehl(cmd::ImportMidi);
        QTRY_VERIFY(dialoge.fertig());
        QTRY_COMPARE(zaehler.laeufe, 1);
        QVERIFY2(dialoge.unerwartet.isEmpty(), qPrintable(dialoge.unerwartet.join(' ')));
        QCOMPARE(dialoge.beantwortet(), QStringList({"520", "13000"}) + meldungen);
        QCOMPARE(ausDemLauf, meldungen.size());

        // The second pass loads the same file without window or dialog and with the settings of
        // the first document. Messages, titles, movements and voices must then agree.
        Sammler ui;
        KVD ohne(nullptr, f.Dokument()->vorgaben());
        QVERIFY(Lade_MIDI(ohne, &ui, datei.toStdString()));
        QCOMPARE(ui.ids, meldungen);
        KVD& mit = *f.Dokument();
        QCOMPARE(mit.piece.title(), ohne.piece.title());
        QCOMPARE(mit.piece.composer(), ohne.piece.composer());
        QCOMPARE(mit.HoleSatzAnzahl(), ohne.HoleSatzAnzahl());
        QVERIFY(mit.HoleSatzAnzahl() >= 1);
        for (int s = 0; s < mit.HoleSatzAnzahl(); ++s) {
            // Compares the first SATZ::DateiBlock bytes of the movement's data; what lies beyond
            // them is left out.
            QVERIFY(std::equal(mit.HoleSatz(s)->daten(),
                               mit.HoleSatz(s)->daten() + SATZ::DateiBlock,
                               ohne.HoleSatz(s)->daten()));
            QCOMPARE(mit.HoleStimmenAnzahl(s), ohne.HoleStimmenAnzahl(s));
            for (int v = 0; v < mit.HoleStimmenAnzahl(s); ++v)
                QCOMPARE(bytes(*mit.HoleNoten(s, v)), bytes(*ohne.HoleNoten(s, v)));
        }
        // Two empty voices would also compare equal, so this makes sure that there was something
        // to compare.
        QVERIFY(!mit.HoleNoten(0, 0)->empty());
    }

    void ersteVersionImportieren() {
        GuiUmgebung umgebung;
        const QString datei = umgebung.pfad(QStringLiteral("SONG.KVD"));
        schreibe(datei, ersteVersion());
        Hauptfenster f;
        Dialoge dialoge;
        dialoge.datei(datei);
        f.Befehl(cmd::ImportKlav1);
        QTRY_VERIFY(dialoge.fertig());
        // The full record holds just the file dialog: this import asks for nothing else and gives
        // no message.
        QCOMPARE(dialoge.gesehen, QStringList{"519"});
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(1));
        QCOMPARE(f.Dokument()->HoleStimmenAnzahl(0), uint8_t(1));
        // The names come from the bytes placed by ersteVersion(): the movement's name in the first
        // row and the title of the piece above the list.
        QCOMPARE(f.Liste()->liste()->item(0)->text(), QStringLiteral("Alter Satz"));
        QCOMPARE(f.Liste()->titel()->text(), QStringLiteral("Suite"));
    }

    void erzeugen_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("161 ganzes Stück") << 161;
        QTest::newRow("1040 Auswahl") << 1040;
    }

    void erzeugen() {
        QFETCH(int, id);
        GuiUmgebung umgebung;
        Hauptfenster f(schreibeStueck(umgebung).toStdString());
        const QString basis = umgebung.pfad(QStringLiteral("satz"));
        Dialoge dialoge;
        dialoge.dann([&](QWidget* w) {
            auto* d = qobject_cast<ErzeugenDialog*>(w);
            QVERIFY(d);
            // Its help button shows its own panel.
            HilfeInstanz()->ZeigePanel(4);
            d->findChild<QPushButton*>("hilfe")->click();
            QCOMPARE(HilfeInstanz()->aktuellesPanel(), int(hilfepanel::Erzeugen));
            auto* name = d->findChild<QLineEdit*>("dateiname");
            // The name can be set only while its field is enabled. Otherwise the dialog's own name
            // stands, which is why the path is later asked from the document.
            if (name->isEnabled()) name->setText(basis);
            d->findChild<QPushButton*>("erzeugen")->click();
        });
        f.Liste()->SetzeKontext(1, 1);
        f.Befehl(id);
        QTRY_VERIFY(dialoge.fertig());
        QVERIFY2(dialoge.unerwartet.isEmpty(), qPrintable(dialoge.unerwartet.join(',')));
        const std::string tex = f.Dokument()->texBase() + ".tex";
        // The file may appear after the dialog has closed, so its existence is awaited before it
        // is opened.
        QTRY_VERIFY(QFileInfo::exists(QString::fromStdString(tex)));
        std::ifstream in(tex);
        std::string erste;
        std::getline(in, erste);
        QCOMPARE(erste, std::string("\\documentclass[a4paper,12pt]{article}"));
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(AnbindungTest)
#include "test_anbindung.moc"
