// The piece, movement and voice settings notebooks: their pages and flags, closing,
// opening from the workspace, and what a setting changes in the saved document, the
// typeset file and the MIDI file (klavtool and midicsv, run as a user runs them).
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/einstellungen.h"
#include "common/einstellungsbuch.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "midi/dynamikseite.h"
#include "midi/kanalseiten.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "shell/einstellungsbuecher.h"
#include "shell/hauptfenster.h"
#include "typeset/layoutseiten.h"
#include "workspace/allgemeineseiten.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

// Looks the control up by its numeric id and ends the whole test run through qFatal when it is not
// there, so callers use the result without a null check.
template <class T = QWidget> T* mitId(const QObject* in, int id) {
    T* w = FindeId<T>(in, id);
    if (!w) qFatal("control %d missing", id);
    return w;
}

// The text goes in as single key clicks, not through setText(), so validators and the textEdited
// signal act on it as they do for a user. The field is cleared first, otherwise the keys would add
// to the old content.
void tippe(const QObject* in, int id, const QString& text) {
    auto* f = mitId<QLineEdit>(in, id);
    f->clear();
    QTest::keyClicks(f, text);
}

// Clicks only when the state differs, so the box emits the signals of a real click. If it already
// stands at the wanted state, nothing is emitted and nothing follows.
void setze(const QObject* in, int id, bool an) {
    auto* b = mitId<QCheckBox>(in, id);
    if (b->isChecked() != an) b->click();
}

// Works for push buttons, radio buttons and check boxes alike. click() does nothing on a disabled
// button, so a page has to be enabled before one of its buttons is used.
void klicke(const QObject* in, int id) {
    mitId<QAbstractButton>(in, id)->click();
}

// One movement with one voice: clef, meter, eight quarters, the first marked f.
void fuelle(KVD& dok) {
    // The order matters: the voice is put into movement 0, and the titles and notes address both
    // by index, so each has to exist before the next call.
    dok.NeuerSatz(nullptr, 0);
    dok.NeueStimme(nullptr, 0, 0);
    dok.SetzeSatzTitel(0, "Satz");
    dok.SetzeStimmenName(0, 0, "Stimme");
    // Clef and meter come first and the quarters follow, which makes ten entries.
    // stimmeSystemeUndIntervall counts them again after its notebook has closed.
    std::vector<NOTE> v{NeuerSchluessel(0), NeuerTakt(4, 4)};
    for (int k = 0; k < 8; ++k) {
        // The modulo keeps the kind within the seven values from ArtC on: k = 6 gives ArtC + 6,
        // and k = 7 starts again at ArtC.
        NOTE n = NeueNote(ArtC + static_cast<unsigned>(k % 7), 0, 7, 4, k ? 1 : 0, k ? 4 : 1);
        if (k == 0) n.setDynamic(8);
        v.push_back(n);
    }
    dok.SetzeNoten(0, 0, v);
}

// klavtool with arguments; its standard output.
QByteArray klavtool(const QStringList& argumente) {
    QProcess p;
    // KLAVTOOL_PFAD has to expand to a string literal, because QStringLiteral takes nothing else.
    p.start(QStringLiteral(KLAVTOOL_PFAD), argumente);
    // A timeout after 60 seconds or a nonzero exit code is only logged. The output is returned all
    // the same, so the caller has to check what it gets.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << "klavtool" << argumente << p.readAllStandardError();
    return p.readAllStandardOutput();
}

QByteArray midicsv(const QString& datei) {
    QProcess p;
    // Found through the search path. If the program is not installed the result is an empty array,
    // which rundreise() rejects before it compares anything.
    p.start(QStringLiteral("midicsv"), {datei});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

QByteArray lies(const QString& datei) {
    QFile f(datei);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of nachher that vorher does not have.
QStringList neueZeilen(const QByteArray& vorher, const QByteArray& nachher) {
    // Compares against a set, so the order of lines does not count and lines that vanished are not
    // reported. Repeated new lines are all kept: "a, b" before and "a, c, c" after gives "c, c".
    const QStringList alt = QString::fromUtf8(vorher).split(QLatin1Char('\n'));
    const QSet<QString> alte(alt.begin(), alt.end());
    QStringList neu;
    for (const QString& z : QString::fromUtf8(nachher).split(QLatin1Char('\n')))
        if (!alte.contains(z)) neu << z;
    return neu;
}

// The "name=value" fields of a dump that differ, as they stand afterwards.
QStringList neueFelder(const QByteArray& vorher, const QByteArray& nachher) {
    const QStringList alt = QString::fromUtf8(vorher).split(QLatin1Char('\n'));
    const QStringList neu = QString::fromUtf8(nachher).split(QLatin1Char('\n'));
    QStringList felder;
    // Lines are paired by position, so with a different number of them no field comparison makes
    // sense. The single entry returned matches no expected list, and the comparison fails with a
    // readable reason.
    if (alt.size() != neu.size()) return {QStringLiteral("line count")};
    for (int i = 0; i < alt.size(); ++i) {
        const QStringList a = alt[i].split(QLatin1Char(' '));
        const QStringList n = neu[i].split(QLatin1Char(' '));
        // With a different number of words the positions no longer correspond, so the whole new
        // line is reported in place of single fields.
        if (a.size() != n.size()) {
            felder << neu[i];
            continue;
        }
        // Only the new side is kept: usePieceSystems=1 turning into usePieceSystems=0 yields
        // "usePieceSystems=0".
        for (int k = 0; k < a.size(); ++k)
            if (a[k] != n[k]) felder << n[k];
    }
    return felder;
}

using Einstellen = std::function<void(QWidget* notizbuch)>;

} // namespace

// QtTest runs the private slots in the order they are declared. Each slot builds its own document,
// so only umgebung_ is shared. Controls are addressed by numeric id: in a notebook 1 and 2 are the
// closing buttons, of which 2 ends with Rejected, and on a general page 31 restores the standard
// and 32 asks for help.
class EinstellungsBuecherTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        umgebung_ = std::make_unique<GuiUmgebung>();
        // Set once before the first test slot, so it holds for the whole run. The slots operate
        // the notebooks themselves.
        test::NotizbuecherSchliessen() = false;
    }

    void abbruchSpeichertUndMarkiert() {
        KVD dok(nullptr);
        fuelle(dok);
        // modified() has to be 0 before the notebook opens, so that the 1 at the end can only come
        // from the notebook.
        dok.Sichern(false);
        StueckNotizbuch buch(dok);
        QCOMPARE(buch.windowTitle(), QString::fromUtf8("Stückeinstellungen"));
        QVERIFY(!buch.windowIcon().isNull());
        QTabWidget* reiter = buch.notizbuch();
        QCOMPARE(reiter->tabText(0), QString::fromUtf8("&Stück"));
        QCOMPARE(reiter->tabText(1), QStringLiteral("&Layout"));
        QCOMPARE(reiter->tabText(buch.kanalReiter(0)), QStringLiteral("MIDI-Kanal 1"));
        QCOMPARE(reiter->tabText(buch.kanalReiter(15)), QStringLiteral("MIDI-Kanal 16"));
        QCOMPARE(reiter->tabText(reiter->count() - 1), QStringLiteral("&Kontrollw."));
        tippe(&buch, 1202, QStringLiteral("Neuer Titel"));
        mitId<QComboBox>(buch.musicTeX(), 6002)->setEditText(QStringLiteral("a5paper"));
        tippe(buch.seitenLayout(), 6029, QStringLiteral("150"));
        mitId<QSlider>(buch.dynamik(), 2002)->setValue(120);
        // Four pages have been edited by now, yet the document does not count as changed: the
        // values are handed over when the notebook closes.
        QCOMPARE(dok.modified(), 0);
        // Button 2 ends the dialog as Rejected and the edits are still written. result() therefore
        // does not tell whether values were taken over.
        klicke(&buch, 2);
        QCOMPARE(buch.result(), int(QDialog::Rejected));
        QCOMPARE(dok.piece.title(), std::string("Neuer Titel"));
        QCOMPARE(dok.piece.layout().paperOptions(), std::string("a5paper"));
        QCOMPARE(dok.piece.layout().dimension(LAYOUT::TextWidth), 150);
        QCOMPARE(dok.piece.dynamics().level(0), uint8_t(120));
        QCOMPARE(dok.modified(), 1);
        // Closing also stores the window position under ini::PosNotebook.
        FENSTERPOS pos;
        QVERIFY(HoleIniPosition(nullptr, ini::PosNotebook, pos));
    }

    // Each page asks for its own help panel through the notebook.
    void hilfeJeSeite() {
        KVD dok(nullptr);
        fuelle(dok);
        StueckNotizbuch buch(dok);
        QSignalSpy hilfe(&buch, &EinstellungsBuch::hilfeAngefordert);
        // Pages may share a panel: the two layout pages ask for 35, the three channel pages for
        // 76.
        const std::pair<QWidget*, int> seiten[] = {
            {buch.allgemein(), 34},   {buch.musicTeX(), 35},      {buch.seitenLayout(), 35},
            {buch.systeme(), 36},     {buch.dynamik(), 75},       {buch.instrument(), 76},
            {buch.kanalRegler(), 76}, {buch.reglerOptionen(), 76}};
        for (auto [seite, panel] : seiten) {
            klicke(seite, 32);
            // takeLast() also removes the signal from the spy, so the next page cannot be judged
            // by the signal of the one before.
            QCOMPARE(hilfe.takeLast().at(0).toInt(), panel);
        }
        StimmeNotizbuch stimme(dok, 0, 0);
        QSignalSpy stimmenHilfe(&stimme, &EinstellungsBuch::hilfeAngefordert);
        klicke(stimme.allgemein(), 32);
        QCOMPARE(stimmenHilfe.takeLast().at(0).toInt(), 38);
        SatzNotizbuch satz(dok, 0);
        QSignalSpy satzHilfe(&satz, &EinstellungsBuch::hilfeAngefordert);
        klicke(satz.allgemein(), 32);
        QCOMPARE(satzHilfe.takeLast().at(0).toInt(), 37);
    }

    void escapeSchliesstUndSpeichert() {
        KVD dok(nullptr);
        fuelle(dok);
        SatzNotizbuch buch(dok, 0);
        // Without show() the window would be invisible from the start, and the isVisible() check
        // after the key would prove nothing.
        buch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&buch));
        auto* titel = mitId<QLineEdit>(&buch, 1252);
        tippe(&buch, 1252, QStringLiteral("Largo"));
        titel->setFocus();
        // The key is sent to the edit field, not to the notebook, so it has to travel up from the
        // focused child before the notebook closes.
        QTest::keyClick(titel, Qt::Key_Escape);
        QVERIFY(!buch.isVisible());
        QCOMPARE(dok.HoleSatz(0)->title(), std::string("Largo"));
    }

    void flaggenGrauenSofort() {
        KVD dok(nullptr);
        fuelle(dok);
        DYNAMIK eigene = DYNAMIK::Standard();
        // One level gets a value of its own, shown by slider 2005, so the test can recognise it
        // after the flag has been switched on and off.
        eigene.setLevel(3, 50);
        dok.piece.setDynamics(eigene);
        StueckNotizbuch buch(dok);
        QSlider* mf = mitId<QSlider>(buch.dynamik(), 2005);
        QVERIFY(mf->isEnabled());
        setze(&buch, 1106, true); // "Standarddynamik benutzen"
        QVERIFY(!mf->isEnabled());
        // The flag greys the page's standard button together with the sliders, but its help button
        // stays usable.
        QVERIFY(!mitId(buch.dynamik(), 31)->isEnabled());
        QVERIFY(mitId(buch.dynamik(), 32)->isEnabled());
        setze(&buch, 1106, false);
        QVERIFY(mf->isEnabled());
        // The page's own 50 is back once the flag is off: switching to the standard dynamics and
        // back loses no values.
        QCOMPARE(mf->value(), 50);
        // One flag can govern several pages: 1104 greys both layout pages, 1105 the systems page,
        // and 1107 all three channel pages.
        setze(&buch, 1104, true);
        QVERIFY(!mitId(buch.musicTeX(), 6002)->isEnabled());
        QVERIFY(!mitId(buch.seitenLayout(), 6027)->isEnabled());
        setze(&buch, 1105, true);
        QVERIFY(!mitId(buch.systeme(), 6104)->isEnabled());
        setze(&buch, 1107, true);
        QVERIFY(!mitId(buch.instrument(), 5101)->isEnabled());
        QVERIFY(!mitId(buch.kanalRegler(), 5201)->isEnabled());
        QVERIFY(!mitId(buch.reglerOptionen(), 5070)->isEnabled());
        klicke(buch.allgemein(), 31); // "~Standard" unchecks all four
        QVERIFY(mitId(buch.musicTeX(), 6002)->isEnabled());
        QVERIFY(mitId(buch.kanalRegler(), 5201)->isEnabled());
        klicke(&buch, 1);
        // The flag was on for a while, but only its state at closing reaches the document.
        QCOMPARE(dok.piece.useDefaultLayout(), 0);
    }

    void satzFlaggenUndStandard() {
        KVD dok(nullptr);
        fuelle(dok);
        SatzNotizbuch buch(dok, 0);
        QCOMPARE(buch.windowTitle(), QStringLiteral("Satzeinstellungen"));
        QVERIFY(!mitId(buch.systeme(), 6104)->isEnabled()); // the piece's systems apply
        setze(&buch, 1154, false);
        QVERIFY(mitId(buch.systeme(), 6104)->isEnabled());
        setze(&buch, 1156, false);
        // Here the standard button checks the flags, whereas in the piece notebook it unchecks
        // them: by default a movement follows the piece. Both flags switched off above come back
        // on and grey their pages again.
        klicke(buch.allgemein(), 31);
        QVERIFY(mitId<QCheckBox>(&buch, 1154)->isChecked());
        QVERIFY(!mitId(buch.instrument(), 5101)->isEnabled());
        klicke(&buch, 1);
        QCOMPARE(dok.HoleSatz(0)->usePieceSystems(), 1);
    }

    // The 16 channel sections show the same two pages, which follow the section.
    void kanalAbschnitte() {
        KVD dok(nullptr);
        fuelle(dok);
        // With the piece's channels in force the channel pages would be greyed, so the movement
        // gets channels of its own before the notebook opens.
        dok.HoleSatz(0)->setUsePieceChannels(0);
        SatzNotizbuch buch(dok, 0);
        QTabWidget* reiter = buch.notizbuch();
        // Channels count from 0 in the code and from 1 on the tabs, so kanalReiter(1) is the tab
        // "MIDI-Kanal 2".
        reiter->setCurrentIndex(buch.kanalReiter(1));
        QCOMPARE(buch.instrument()->kanal(), 1);
        // There is one page stack, and it is moved into whichever section is current, so its
        // parent changes with the tab.
        QCOMPARE(buch.kanalStapel()->parentWidget(), reiter->widget(buch.kanalReiter(1)));
        QCOMPARE(buch.kanalStapel()->seitenzeile()->text(), QStringLiteral("Seite 1 von 2"));
        mitId<QListWidget>(buch.instrument(), 5101)->setCurrentRow(40);
        // Leaving the section has to keep the program chosen for channel 1, because the same list
        // now shows channel 2. The last two checks confirm it: channel 1 has 40, and channel 2
        // keeps its 16.
        reiter->setCurrentIndex(buch.kanalReiter(2));
        QCOMPARE(buch.instrument()->kanal(), 2);
        QCOMPARE(buch.kanalRegler()->kanal(), 2);
        QCOMPARE(buch.kanalStapel()->parentWidget(), reiter->widget(buch.kanalReiter(2)));
        // ZeigeSeite() counts pages from 0, while the page line counts from 1.
        buch.kanalStapel()->ZeigeSeite(1);
        QCOMPARE(buch.kanalStapel()->seitenzeile()->text(), QStringLiteral("Seite 2 von 2"));
        klicke(&buch, 1);
        QCOMPARE(dok.HoleSatz(0)->channels().program(1), uint8_t(40));
        QCOMPARE(dok.HoleSatz(0)->channels().program(2), uint8_t(16));
    }

    void stimmeSystemeUndIntervall() {
        KVD dok(nullptr);
        fuelle(dok);
        SATZ* satz = dok.HoleSatz(0);
        SYSTEME zwei = SYSTEME::Standard();
        zwei.setSystemCount(2);
        // The system index counts from 0, so this gives the second system three staves. The
        // notebook's spin boxes count from 1.
        zwei.setStaffCount(1, 3);
        satz->setSystems(zwei);
        // Without this the piece's systems would apply and the two set up here would have no
        // effect on the notebook.
        satz->setUsePieceSystems(0);
        StimmeNotizbuch buch(dok, 0, 0);
        QCOMPARE(buch.windowTitle(), QStringLiteral("Stimmeneinstellungen"));
        auto* system = mitId<QSpinBox>(&buch, 1308);
        auto* unter = mitId<QSpinBox>(&buch, 1309);
        QCOMPARE(system->minimum(), 1);
        QCOMPARE(system->maximum(), 2);
        QCOMPARE(unter->maximum(), 1);
        system->setValue(2);
        // The upper limit for the staff follows the chosen system: 1 for the first system, 3 for
        // the second.
        QCOMPARE(unter->maximum(), 3);
        auto* intervall = mitId<QSpinBox>(&buch, 1304);
        auto* namen = mitId<QComboBox>(&buch, 1305);
        // 25 names cover the semitones from -12 to +12, with the unison for 0.
        QCOMPARE(namen->count(), 25);
        QCOMPARE(namen->currentText(), QStringLiteral("reine Prim"));
        // Spin box and name list drive each other. Five semitones down is a perfect fourth, and in
        // the other direction the first name, the octave up, sets the spin box to 12.
        intervall->setValue(-5);
        QCOMPARE(namen->currentText(), QStringLiteral("-reine Quart"));
        namen->setCurrentIndex(0);
        QCOMPARE(intervall->value(), 12);
        QCOMPARE(namen->currentText(), QStringLiteral("+reine Oktave"));
        // "Satzdynamik benutzen" greys the dynamics page.
        QVERIFY(!mitId(buch.dynamik(), 2002)->isEnabled());
        setze(&buch, 1214, false);
        QVERIFY(mitId(buch.dynamik(), 2002)->isEnabled());
        // A value other than the standard, so that the standard button has something to reset: 5
        // goes back to 1 and the dynamics flag comes back on.
        mitId<QSpinBox>(&buch, 1306)->setValue(5);
        klicke(buch.allgemein(), 31);
        QCOMPARE(mitId<QSpinBox>(&buch, 1306)->value(), 1);
        QCOMPARE(intervall->value(), 12); // the interval stays
        QVERIFY(mitId<QCheckBox>(&buch, 1214)->isChecked());
        mitId<QRadioButton>(&buch, 1213)->click();
        klicke(&buch, 1);
        const STIMME* v = dok.HoleStimme(0, 0);
        QCOMPARE(v->transpose(), int8_t(12));
        QCOMPARE(v->system(), uint8_t(1));
        QCOMPARE(v->stemDirection(), uint8_t(2));
        // Clef, meter and eight quarters: changing the settings leaves the voice's notes in place.
        QCOMPARE(v->noten.size(), std::size_t(10));
    }

    // A second voice on a second staff from its own notebook: "Neues Untersystem" gives
    // the system a staff more and puts the voice on it.
    void neuesUntersystemAusDerStimme() {
        KVD dok(nullptr);
        fuelle(dok);
        dok.NeueStimme(nullptr, 0, 1);
        StimmeNotizbuch buch(dok, 0, 1);
        // The clicks below are real mouse events aimed at the button, so the window has to be on
        // screen first.
        buch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&buch));
        auto* unter = mitId<QSpinBox>(&buch, 1309);
        // This button is found by its text id, which also serves as its control id.
        auto* neu = mitId<QPushButton>(&buch, txt::NeuesUntersystem);
        QCOMPARE(neu->text(), QStringLiteral("Neues &Untersystem"));
        QCOMPARE(unter->maximum(), 1);
        QTest::mouseClick(neu, Qt::LeftButton);
        QCOMPARE(unter->maximum(), 2);
        QCOMPARE(unter->value(), 2);
        // The first click raised the count from 1 to 2. Two more bring it to 4, with the voice
        // moved to the newest staff each time.
        for (int k = 0; k < 2; ++k)
            QTest::mouseClick(neu, Qt::LeftButton);
        QCOMPARE(unter->value(), 4);
        QVERIFY(!neu->isEnabled()); // four staves at most
        // Moving the voice back to staff 2 does not take staves away: the system still has four
        // after closing.
        unter->setValue(2);
        klicke(&buch, 1);
        QCOMPARE(dok.HoleStimme(0, 1)->subSystem(), uint8_t(2));
        QCOMPARE(dok.EffektiveSysteme(0).staffCount(0), uint8_t(4));
        QCOMPARE(dok.HoleStimme(0, 0)->subSystem(), uint8_t(1));
        // The movement follows the piece's systems, so the added staves belong to the piece, which
        // therefore stops using the default systems.
        QCOMPARE(dok.piece.useDefaultSystems(), 0);
    }

    // From the workspace: the movement's and the voice's notebooks, and the piece's.
    void ausDerArbeitsliste() {
        const QString datei = umgebung_->pfad(QStringLiteral("liste.KVD"));
        {
            // The inner block destroys this document before the main window opens the same file.
            KVD dok(nullptr);
            fuelle(dok);
            QCOMPARE(dok.SichernAls(nullptr, datei.toStdString(), false), 1);
        }
        Hauptfenster f(datei.toStdString());
        Antworter antworter;
        bool inBenutzung = false;
        // The answers are queued before any command is sent and are used in the order in which the
        // notebooks appear: movement, voice, piece. The first one also reads the list's in-use
        // mark, since that has to be seen while the notebook is open.
        antworter.dann([&](QWidget* w) {
            inBenutzung =
                f.Liste()->liste()->item(0)->data(Arbeitsliste::InBenutzungRolle).toBool();
            tippe(w, 1252, QStringLiteral("Presto"));
            klicke(w, 1);
        });
        antworter.dann([](QWidget* w) {
            tippe(w, 1303, QStringLiteral("Alt"));
            // The voice notebook is left through button 2, and "Alt" is still expected in the list
            // below.
            klicke(w, 2);
        });
        antworter.dann([](QWidget* w) {
            tippe(w, 1202, QStringLiteral("Sonate"));
            klicke(w, 1);
        });
        // An open text note editor shows the new names at once.
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::TextEditor);
        auto* editor = static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow);
        QVERIFY(editor);
        // A voice index of -1 selects the movement itself. The same command opens the movement's
        // or the voice's notebook depending on this context, so it has to be set before each call.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::Einstellungen);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::Einstellungen);
        f.Befehl(cmd::StueckEinstellungen);
        // Keeps the event loop running until all three answers have been used, or fails after the
        // time limit.
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.gesehen, (QStringList{"1150", "1201", "1100"}));
        QListWidget* l = f.Liste()->liste();
        QVERIFY(inBenutzung); // the record in use while its settings are open, not after
        QVERIFY(!l->item(0)->data(Arbeitsliste::InBenutzungRolle).toBool());
        QCOMPARE(l->item(0)->text(), QStringLiteral("Presto"));
        // The list shows the movement in row 0 and its voice in row 1.
        QCOMPARE(l->item(1)->text(), QStringLiteral("Alt"));
        QCOMPARE(f.Dokument()->piece.title(), std::string("Sonate"));
        QCOMPARE(f.Dokument()->modified(), 1);
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("satz"))->text(),
                 QStringLiteral("Satz: Presto"));
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("stimme"))->text(),
                 QStringLiteral("Stimme: Alt"));
    }

    // The graphical editor open on the movement shows its new title at once.
    void graphikEditorZeigtDenNeuenTitel() {
        const QString datei = umgebung_->pfad(QStringLiteral("graphik.KVD"));
        {
            KVD dok(nullptr);
            fuelle(dok);
            QCOMPARE(dok.SichernAls(nullptr, datei.toStdString(), false), 1);
        }
        Hauptfenster f(datei.toStdString());
        f.show();
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        auto* g = static_cast<QWidget*>(FensterVon(f.Dokument()).graphicEditorWindow);
        QVERIFY(g);
        // The window starts with the title given by fuelle(), so "Andante" at the end can only
        // come from the notebook.
        QVERIFY(g->windowTitle().contains(QStringLiteral(" - Satz - ")));
        Antworter antworter;
        antworter.dann([](QWidget* w) {
            tippe(w, 1252, QStringLiteral("Andante"));
            klicke(w, 1);
        });
        // The context has to return to the movement: with voice 0 selected the voice notebook
        // would open, and the lookup of control 1252 would end the run.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::Einstellungen);
        QTRY_VERIFY(antworter.fertig());
        QVERIFY2(g->windowTitle().contains(QStringLiteral(" - Andante - ")),
                 qPrintable(g->windowTitle()));
    }

    // A setting changed in a notebook, the document saved and loaded again: the dump
    // shows the changed field and nothing else, and the typeset and MIDI files change
    // exactly where the setting says.
    void rundreise_data() {
        QTest::addColumn<int>("buchArt"); // 0 piece, 1 movement, 2 voice
        // Rows carry the address of a std::function as a plain void*, which QtTest can store
        // without registering a type. The test casts it back to Einstellen.
        QTest::addColumn<void*>("einstellen");
        QTest::addColumn<QStringList>("felder");
        QTest::addColumn<QString>("tex");
        QTest::addColumn<QString>("midi");
        QTest::addColumn<int>("midiZeilen");
        // These functions have to be static: the rows hold only their addresses, and they are
        // called after rundreise_data() has returned.
        static const Einstellen papier = [](QWidget* b) {
            auto* s = static_cast<StueckNotizbuch*>(b);
            mitId<QComboBox>(s->musicTeX(), 6002)->setEditText(QStringLiteral("a5paper"));
        };
        static const Einstellen taktnummern = [](QWidget* b) {
            tippe(static_cast<StueckNotizbuch*>(b)->musicTeX(), 6005, QStringLiteral("7"));
        };
        static const Einstellen groesse = [](QWidget* b) {
            // The movement has to stop using the piece's systems first, because a click on a
            // button of a greyed page has no effect.
            setze(b, 1154, false);
            klicke(static_cast<SatzNotizbuch*>(b)->systeme(), 6108);
        };
        static const Einstellen programm = [](QWidget* b) {
            auto* s = static_cast<SatzNotizbuch*>(b);
            // First the movement gets its own channels, then the section for channel 0 is shown,
            // and only then is the program chosen, because the list acts on the channel of the
            // current section.
            setze(b, 1156, false);
            s->notizbuch()->setCurrentIndex(s->kanalReiter(0));
            mitId<QListWidget>(s->instrument(), 5101)->setCurrentRow(40);
        };
        static const Einstellen lautstaerke = [](QWidget* b) {
            setze(b, 1214, false);
            mitId<QSlider>(static_cast<StimmeNotizbuch*>(b)->dynamik(), 2004)->setValue(100);
        };
        // An empty tex or midi text means that file must gain no new line. This row also expects
        // the dump to stay the same, although the typeset file changes.
        QTest::newRow("Papierformat") << 0 << (void*)&papier << QStringList{} << "a5paper"
                                      << "" << 0;
        QTest::newRow("Taktnummern") << 0 << (void*)&taktnummern << QStringList{} << "{7}"
                                     << "" << 0;
        QTest::newRow("Notengroesse")
            << 1 << (void*)&groesse << QStringList{"usePieceSystems=0"} << "\\largemusicsize"
            << "" << 0;
        QTest::newRow("Programm") << 1 << (void*)&programm << QStringList{"usePieceChannels=0"}
                                  << ""
                                  << "^1, 0, Program_c, 0, 40$" << 1;
        // Each of the eight quarters gives a note-on and a note-off line, and all 16 now end in
        // the velocity 100.
        QTest::newRow("Anschlag") << 2 << (void*)&lautstaerke
                                  << QStringList{"useMovementDynamics=0"} << ""
                                  << "^1, \\d+, Note_(on|off)_c, 0, \\d+, 100$" << 16;
    }

    void rundreise() {
        QFETCH(int, buchArt);
        QFETCH(void*, einstellen);
        QFETCH(QStringList, felder);
        QFETCH(QString, tex);
        QFETCH(QString, midi);
        QFETCH(int, midiZeilen);
        const QString basis = umgebung_->pfad(QStringLiteral("rund"));
        const QString datei = basis + QStringLiteral(".KVD");
        // The rows share one file name, so the document of the previous row is removed first.
        QFile::remove(datei);
        {
            KVD dok(nullptr);
            fuelle(dok);
            QCOMPARE(dok.SichernAls(nullptr, datei.toStdString(), false), 1);
        }
        // Every row writes the same names: each run replaces what the last one wrote.
        auto laeufe = [&](const QString& name) {
            // The typeset output is named without an extension and read back as .tex, whereas the
            // MIDI name has to include .mid.
            klavtool({QStringLiteral("tex"), datei, QStringLiteral("-o"), basis + name,
                      QStringLiteral("--force")});
            klavtool({QStringLiteral("midi"), datei, QStringLiteral("-o"),
                      basis + name + QStringLiteral(".mid"), QStringLiteral("--force")});
            return std::pair{lies(basis + name + QStringLiteral(".tex")),
                             midicsv(basis + name + QStringLiteral(".mid"))};
        };
        const QByteArray dumpVorher = klavtool({QStringLiteral("dump"), datei});
        const auto [texVorher, midiVorher] = laeufe(QStringLiteral("-vorher"));
        // If a tool had failed, two empty outputs would look alike and the rows that expect no
        // change would pass for nothing.
        QVERIFY(!texVorher.isEmpty());
        QVERIFY(!midiVorher.isEmpty());
        {
            KVD dok(nullptr);
            QVERIFY(Lade_KVD2(dok, nullptr, datei.toStdString()));
            // Declared after dok and so destroyed before it, since the notebook works on that
            // document.
            std::unique_ptr<EinstellungsBuch> buch;
            if (buchArt == 0) buch = std::make_unique<StueckNotizbuch>(dok);
            if (buchArt == 1) buch = std::make_unique<SatzNotizbuch>(dok, 0);
            if (buchArt == 2) buch = std::make_unique<StimmeNotizbuch>(dok, 0, 0);
            (*static_cast<const Einstellen*>(einstellen))(buch.get());
            // The notebook has to hand its values to the document before Sichern() writes the
            // file. The dump and the second run read only the file.
            klicke(buch.get(), 1);
            QCOMPARE(dok.Sichern(false), 1);
        }
        const QByteArray dumpNachher = klavtool({QStringLiteral("dump"), datei});
        QCOMPARE(neueFelder(dumpVorher, dumpNachher), felder);
        const auto [texNachher, midiNachher] = laeufe(QStringLiteral("-nachher"));
        const QStringList texNeu = neueZeilen(texVorher, texNachher);
        const QStringList midiNeu = neueZeilen(midiVorher, midiNachher);
        if (tex.isEmpty()) {
            QCOMPARE(texNeu, QStringList{});
        } else {
            // The setting may touch exactly one line, so a side effect elsewhere in the typeset
            // file fails here.
            QCOMPARE(texNeu.size(), 1);
            QVERIFY2(texNeu[0].contains(tex), qPrintable(texNeu.join('\n')));
        }
        // The count is checked before the pattern, since the loop below would pass without looking
        // at anything if there were no new lines.
        QCOMPARE(midiNeu.size(), midiZeilen);
        if (!midi.isEmpty()) {
            for (const QString& z : midiNeu)
                QVERIFY2(QRegularExpression(midi).match(z).hasMatch(), qPrintable(z));
        }
    }

  private:
    // Supplies the paths for the test files. Created in initTestCase() and kept until the test
    // object goes, after the last slot.
    std::unique_ptr<GuiUmgebung> umgebung_;
};

// Creates the QApplication before the test object, as the widgets need it. The moc file is
// included because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(EinstellungsBuecherTest)
#include "test_einstellungsbuecher.moc"
