// The MIDI import notebook and the export file dialog, driven as a user drives them.
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/steuerid.h"
#include "midi/dynamikseite.h"
#include "midi/exportauftrag.h"
#include "midi/importeinstellungen.h"
#include "midi/lade_midi.h"
#include "midi/midi_exp.h"
#include "midi/midiexport.h"
#include "midi/midiimportdlg.h"
#include "midi/notenwerteraster.h"
#include "score/kvd.h"
#include "shell/hilfepanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace klav;

namespace {

template <class W = QWidget> W* mitId(QWidget* w, int id) {
    return FindeId<W>(w, id);
}

// Runs f on the dialog once it is the active modal window.
template <class D, class F> void wennOffen(F f) {
    // Call this just before the call that opens the dialog: the timer fires in that dialog's event
    // loop. The lambda copies f, because the parameter is gone by then.
    QTimer::singleShot(0, [f] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        QVERIFY(d);
        f(d);
    });
}

// Answers every message with Ok and records its number, so no box can block a test and the list
// shows which messages came, in order.
struct Stumm : Oberflaeche {
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids.push_back(id);
        return Antwort::Ok;
    }
    std::vector<int> ids;
};

} // namespace

// The slots share the temporary home and the profile recorded by initTestCase. The default export
// path changes with use, so the slot that expects the initial pattern must run before another
// export by command.
class TestMidiImportDlg : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(heim.isValid());
        qputenv("HOME", heim.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", heim.path().toUtf8());
        // A recorded profile directory, so no profile dialog is needed.
        struct Einrichter : Stumm {
            // Only the question for the profile path is answered here; messages go to the
            // recording base class.
            std::string pfad;
            std::optional<std::string> FrageIniPfad(const std::string&) override { return pfad; }
        } einrichter;
        einrichter.pfad = heim.filePath("Klavaro").toStdString();
        QVERIFY(QDir().mkpath(heim.filePath("Klavaro")));
        std::string ort;
        QCOMPARE(IniPfadDlg(&einrichter, &ort), 1);
    }

    void okSpeichertAlleSeiten() {
        MIDIIMPORT m = MIDIIMPORT::Standard();
        DYNAMIK d = DYNAMIK::Standard();
        wennOffen<MidiImportDialog>([](MidiImportDialog* dlg) {
            auto* dynamik = dlg->dynamikSeite();
            // The sliders are numbered from 2002, so 2005 is level 3, as the check after the
            // dialog shows.
            QVERIFY(dynamik->regler(2002)->isEnabled());
            QVERIFY(!dynamik->regler(2010)->isEnabled()); // never in this notebook
            // Switching 13052 off enables the default key below it and is stored as takeKey 0.
            mitId<QCheckBox>(dlg, 13052)->setChecked(false);
            QVERIFY(mitId(dlg, 13060)->isEnabled());
            // Position 2 is shown as "5b" and must come back as -5, the minus sign standing for
            // flats.
            mitId<QSpinBox>(dlg, 13060)->setValue(2); // "5b"
            mitId<QComboBox>(dlg, 13061)->setCurrentIndex(3);
            // The single letter fills both halves of the meter: numerator and denominator each
            // become TaktC.
            mitId<QLineEdit>(dlg, 13062)->setText("c");
            mitId<QSpinBox>(dlg, 13065)->setValue(90);
            dynamik->regler(2005)->setValue(70);

            dlg->notizbuch()->setCurrentIndex(1);
            auto* raster = dlg->findChild<NotenwerteRaster*>();
            // Box (0, 0) exists but is disabled, while (1, 0) and (3, 6) do not exist at all. This
            // matches the masks checked later: 0x7F without bit 0 is 0x7E for triplets, and 0x7F
            // without bit 6 is 0x3F for double dots.
            QVERIFY(!raster->box(0, 0)->isEnabled());
            QVERIFY(!raster->box(1, 0) && !raster->box(3, 6));
            QTest::mouseClick(mitId<QPushButton>(raster, 13107), Qt::LeftButton);

            dlg->notizbuch()->setCurrentIndex(2);
            mitId<QRadioButton>(dlg, 13165)->setChecked(true); // 1/32
            mitId<QRadioButton>(dlg, 13170)->setChecked(true); // no triplets

            // A QDialog normally closes on Escape. The key is sent before OK so that the check for
            // a visible dialog has something to catch.
            QTest::keyClick(dlg, Qt::Key_Escape); // swallowed
            QVERIFY(dlg->isVisible());
            QTest::mouseClick(mitId<QPushButton>(dlg, 1), Qt::LeftButton);
        });
        // Both records are passed by reference and changed in place, so the checks below read the
        // same objects the dialog worked on.
        QVERIFY(ZeigeMIDIImportDialog(nullptr, m, d));
        QCOMPARE(m.takeKey(), 0);
        QCOMPARE(m.keyAccidentalsDefault(), int8_t(-5));
        QCOMPARE(m.keyModeDefault(), uint8_t(3));
        QCOMPARE(m.meterNumDefault(), TaktC);
        QCOMPARE(m.meterDenDefault(), TaktC);
        QCOMPARE(m.tempoBpmDefault(), uint16_t(90));
        QCOMPARE(m.allowedPlain(), uint8_t(0x7F));
        QCOMPARE(m.allowedTriplets(), uint8_t(0x7E));
        QCOMPARE(m.allowedDotted(), uint8_t(0x7F));
        QCOMPARE(m.allowedDoubleDotted(), uint8_t(0x3F));
        QCOMPARE(m.positionGrid(), uint8_t(32));
        // Zero stands for the choice of no triplets, made with 13170, and not for a grid width.
        QCOMPARE(m.tripletGrid(), uint8_t(0));
        QCOMPARE(d.level(3), uint8_t(70));
        // Slider 2010 was disabled and left alone, so the step keeps its standard value of 4.
        QCOMPARE(d.crescendoStep(), int8_t(4));
        FENSTERPOS pos;
        // Closing the dialog also records its window position in the profile; a size of zero would
        // mean that nothing usable was saved.
        QVERIFY(HoleIniPosition(nullptr, ini::PosMidiImport, pos));
        QVERIFY(pos.cx() > 0 && pos.cy() > 0);
    }

    void hilfeJederSeiteZeigtIhrPanel() {
        MIDIIMPORT m = MIDIIMPORT::Standard();
        DYNAMIK d = DYNAMIK::Standard();
        MidiImportDialog dlg(m, d);
        // The order must follow the pages of the notebook, because page i is compared with entry
        // i.
        const int panels[] = {hilfepanel::MidiImport, hilfepanel::ImportNoten,
                              hilfepanel::ImportPositionen, hilfepanel::Dynamik};
        QCOMPARE(dlg.notizbuch()->count(), 4);
        QSignalSpy hilfe(&dlg, &MidiImportDialog::hilfeAngefordert);
        for (int i = 0; i < 4; ++i) {
            // The pages each have their own button 32, so the search starts at the page.
            auto* k = mitId<QPushButton>(dlg.notizbuch()->widget(i), 32);
            QVERIFY(k && k->isEnabled());
            k->click();
            QCOMPARE(hilfe.count(), i + 1);
            QCOMPARE(hilfe.at(i).at(0).toInt(), panels[i]);
        }
    }

    void abbruchSpeichertAuchUndStandardGilt() {
        MIDIIMPORT m = MIDIIMPORT::Standard();
        m.setTakeDynamics(0);
        // Differs from the 1/32 stored in the first test and serves as the value that button 30
        // has to bring back.
        m.setPositionGrid(4);
        DYNAMIK d = DYNAMIK::Standard();
        d.setLevel(0, 100);
        wennOffen<MidiImportDialog>([](MidiImportDialog* dlg) {
            auto* dynamik = dlg->dynamikSeite();
            QVERIFY(!dynamik->regler(2002)->isEnabled());
            QVERIFY(!mitId(dynamik, 31)->isEnabled());
            QVERIFY(mitId(dynamik, 32)->isEnabled());
            // With takeDynamics at 0 the sliders and button 31 start disabled, and a disabled
            // button ignores the click. This call enables them, including slider 2010.
            EnableDynamikDlg(dynamik, true, true);
            QTest::mouseClick(mitId<QPushButton>(dynamik, 31), Qt::LeftButton);
            // The slider is offset by 10 from the stored step: position 0 gives -10.
            dynamik->regler(2010)->setValue(0);
            dlg->notizbuch()->setCurrentIndex(2);
            QWidget* seite = dlg->notizbuch()->currentWidget();
            mitId<QRadioButton>(seite, 13167)->setChecked(true);
            // Button 30 takes back the choice of 13167, so the grid is 4 again before the dialog
            // closes.
            QTest::mouseClick(mitId<QPushButton>(seite, 30), Qt::LeftButton); // back to 1/4
            QTest::mouseClick(mitId<QPushButton>(dlg, 2), Qt::LeftButton);
        });
        // Cancel changes only the return value. The pages are stored all the same: level 0 goes
        // from 100 to the standard 127, and the step becomes -10.
        QVERIFY(!ZeigeMIDIImportDialog(nullptr, m, d));
        QCOMPARE(m.positionGrid(), uint8_t(4));
        QCOMPARE(d.level(0), uint8_t(127));
        QCOMPARE(d.crescendoStep(), int8_t(-10));
    }

    void importMitDemDialog() {
        struct MitDialog : Stumm {
            // The import asks for its settings through this call, so the dialog opens in the
            // middle of Lade_MIDI.
            bool FrageMIDIImport(MIDIIMPORT& m, DYNAMIK& d) override {
                return ZeigeMIDIImportDialog(nullptr, m, d);
            }
        } ui;
        const QString datei = heim.filePath("lied.mid");
        {
            // The source document ends with this block, so the import below can rely only on the
            // file.
            KVD quelle(&ui);
            quelle.NeuerSatz(&ui, 0);
            quelle.NeueStimme(&ui, 0, 0);
            quelle.HoleNoten(0, 0)->push_back(NeueNote(ArtA, 0, 7, 4));
            AUSGABE a;
            a.document = &quelle;
            a.window = &ui;
            a.marks[0][0] = 1;
            a.fileName = datei.toStdString();
            QVERIFY(Midi_Export(&a));
        }
        wennOffen<MidiImportDialog>([](MidiImportDialog* dlg) {
            // Without 13051 the dynamics are not taken over: the sliders are disabled at once, and
            // the imported note carries KeineDynamik.
            mitId<QCheckBox>(dlg, 13051)->setChecked(false);
            QVERIFY(!dlg->dynamikSeite()->regler(2002)->isEnabled());
            QTest::mouseClick(mitId<QPushButton>(dlg, 1), Qt::LeftButton);
        });
        KVD dok(&ui);
        Lade_MIDI(dok, &ui, datei.toStdString());
        QCOMPARE(int(dok.HoleStimmenAnzahl(0)), 1);
        // The imported note is the fifth entry of the voice, at index 4, behind four entries that
        // come before it.
        QCOMPARE((*dok.HoleNoten(0, 0))[4].kind(), unsigned(ArtA));
        QCOMPARE((*dok.HoleNoten(0, 0))[4].dynamic(), unsigned(KeineDynamik));
        QVERIFY(ui.ids.empty());
    }

    void exportDialogUndBefehl() {
        Stumm ui;
        KVD dok(&ui);
        AUSGABE a;
        a.document = &dok;
        a.window = &ui;
        // The refusals come in a fixed order: 503 while the document has no movement, then 598
        // when there is music but no voice is marked. Neither opens a file dialog.
        QVERIFY(!MidiExportBefehl(nullptr, a));
        QCOMPARE(ui.ids, std::vector<int>{503});
        dok.NeuerSatz(&ui, 0);
        dok.NeueStimme(&ui, 0, 0);
        dok.HoleNoten(0, 0)->push_back(NeueNote(ArtC, 0, 7, 4));
        QVERIFY(!MidiExportBefehl(nullptr, a));
        QCOMPARE(ui.ids, (std::vector<int>{503, 598}));
        a.marks[0][0] = 1;

        // Before the first export the default is a pattern in the profile; afterwards it is the
        // file chosen last.
        QCOMPARE(QString::fromStdString(HoleExportVorgabe(&ui)),
                 heim.filePath("Klavaro/IMPEXP/*.MID"));
        const QString ziel = heim.filePath("aus.mid");
        wennOffen<QFileDialog>([ziel](QFileDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Export"));
            QCOMPARE(d->labelText(QFileDialog::Accept), QStringLiteral("OK"));
            d->selectFile(ziel);
            // QFileDialog::accept is protected, but the public virtual function of QDialog can be
            // called through the base class and still runs the override.
            static_cast<QDialog*>(d)->accept();
        });
        QVERIFY(MidiExportBefehl(nullptr, a));
        // The first export is still in progress. No answer is queued for a second file dialog, so
        // this call has to be refused before one opens.
        QVERIFY(!MidiExportBefehl(nullptr, a)); // one export command at a time
        // Both waits keep the event loop running, which the worker needs to finish. A size above
        // zero shows only that writing has begun, hence the second wait.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ziel).size() > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(MidiExportLaeuftNicht(), 10000);
        QCOMPARE(QString::fromStdString(HoleExportVorgabe(&ui)), ziel);

        // Leaving the file dialog without a choice makes the command return false and starts no
        // export.
        wennOffen<QFileDialog>([](QFileDialog* d) { d->reject(); });
        QVERIFY(!MidiExportBefehl(nullptr, a));
    }

    // The command copies the marked voices before it returns: the worker first waits
    // for the GUI thread to show the piece's texts, and before that the voice is
    // emptied and its movement deleted. The file is the score of the command.
    void exportNimmtDieStimmenVorDerRueckkehr() {
        Stumm ui;
        KVD dok(&ui);
        dok.NeuerSatz(&ui, 0);
        dok.NeueStimme(&ui, 0, 0);
        // The 200 notes cycle through kinds 0 to 6, so k = 8 gives kind 1, and a lost or shifted
        // note would show in the file.
        for (int k = 0; k < 200; ++k)
            dok.HoleNoten(0, 0)->push_back(NeueNote(static_cast<unsigned>(k % 7), 0, 7, 4, 1, 4));
        AUSGABE a;
        a.document = &dok;
        a.window = &ui;
        a.marks[0][0] = 1;
        // A copy of the job that differs only in the file name. It is exported directly, while the
        // score is whole, and supplies the expected bytes.
        AUSGABE vorher = a;
        vorher.fileName = heim.filePath("vorher.mid").toStdString();
        QVERIFY(Midi_Export(&vorher));

        const QString ziel = heim.filePath("bild.mid");
        wennOffen<QFileDialog>([ziel](QFileDialog* d) {
            d->selectFile(ziel);
            static_cast<QDialog*>(d)->accept();
        });
        QVERIFY(MidiExportBefehl(nullptr, a));
        QVERIFY(MidiExportLaeuft());
        // No event loop runs between the return of the command and this line, so the worker cannot
        // yet have received what it waits for from the GUI thread.
        dok.HoleNoten(0, 0)->clear();
        QCOMPARE(dok.LoescheSatz(&ui, 0), 1);
        // The wait before the program ends serves the worker until it is done.
        WarteAufMidiExport();
        QVERIFY(!MidiExportLaeuft());
        QFile aus(ziel), erwartet(QString::fromStdString(vorher.fileName));
        QVERIFY(aus.open(QIODevice::ReadOnly) && erwartet.open(QIODevice::ReadOnly));
        // The files must be equal byte for byte; a worker reading the live document would have
        // found an emptied voice.
        QCOMPARE(aus.readAll(), erwartet.readAll());
        QVERIFY(ui.ids.empty());
    }

  private:
    // Judges the end of the export by the screen: it is true once no top-level window is visible.
    // A test that uses it must therefore keep no window of its own open.
    static bool MidiExportLaeuftNicht() {
        for (auto* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return false;
        return true;
    }
    QTemporaryDir heim;
};

QTEST_MAIN(TestMidiImportDlg)
#include "test_midiimportdlg.moc"
