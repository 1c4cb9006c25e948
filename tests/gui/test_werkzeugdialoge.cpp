/*
 * Runs the commands for transposing, shifting octaves, splitting voices and setting bar lines
 * through their dialogs, and checks the notes, the message ids and the clipboard afterwards. Each
 * test starts with a fresh document of three equal voices and a job that marks the first and the
 * third, so that the second shows whether unmarked voices stay untouched. As the dialogs are
 * modal, a timer set before the command fills them in and presses the button from inside their
 * event loop. A second timer cancels message boxes, which would otherwise hold up the run. The two
 * cancellation tests press the button from the worker, between two voices.
 */
#include "common/bearbeit.h"
#include "common/bearbeitdialog.h"
#include "common/guithread.h"
#include "common/steuerid.h"
#include "common/systemablage.h"
#include "editors/notenblock.h"
#include "score/kvd.h"
#include "shell/hilfepanels.h"
#include "tools/fensteroberflaeche.h"
#include "tools/taktstriche.h"
#include "tools/transponieren.h"
#include "tools/werkzeugbefehle.h"
#include "tools/werkzeugdialoge.h"
#include "workspace/ausgabe.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "guihilfe.h"

#include <atomic>

using namespace klav;

namespace {

// The document's own interface: the profile directory of the test, messages noted.
class Profil : public Oberflaeche {
  public:
    // Shows no box and answers Ok at once, so the document's own messages never wait for input.
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids.push_back(id);
        return Antwort::Ok;
    }
    std::optional<std::string> FrageIniPfad(const std::string&) override { return pfad; }
    std::string pfad;
    std::vector<int> ids;
};

// Answers every message box with Cancel and notes its text id.
class Beantworter : public QObject {
  public:
    Beantworter() {
        // The timer goes on firing inside the event loop of a modal box, which is why polling
        // reaches a box while the code that opened it is waiting. Dialogs that are not a
        // QMessageBox are left to the test.
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            ids << IdVon(box);
            // A box without a Cancel button is closed with its first button, so it cannot stay
            // open.
            auto* k = box->button(QMessageBox::Cancel);
            (k ? k : box->buttons().value(0))->click();
        });
        timer_.start(5);
    }
    QList<int> ids;

  private:
    QTimer timer_;
};

// Null when no modal window is open or it is of another type, so a test's QVERIFY notices the
// wrong dialog.
template <class D> D* offener() {
    return qobject_cast<D*>(QApplication::activeModalWidget());
}

QPushButton* knopf(QWidget* d, int id) {
    return FindeId<QPushButton>(d, id);
}

std::vector<NOTE> Stimme() {
    // Four leading entries and eight quarters e1, 12 entries in all: two full bars of 4/4 at
    // indexes 4 to 11. The tests also compare against a fresh copy to show that a voice is
    // unchanged.
    std::vector<NOTE> v{NeuerSchluessel(0), NeueTonart(5), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (int k = 0; k < 8; ++k)
        v.push_back(NeueNote(ArtE, 0, 7, 4, k ? 1 : 0, k ? 4 : 1));
    return v;
}

} // namespace

class WerkzeugDialogeTest : public QObject {
    Q_OBJECT
    test::GuiUmgebung umgebung;
    Profil profil;
    // The document is given a pointer to profil, so it is declared after it and destroyed before
    // it.
    std::unique_ptr<KVD> dok;
    AUSGABE job;

  private slots:
    void initTestCase() { profil.pfad = (umgebung.heim + "/Klavaro").toStdString(); }

    void init() {
        dok = std::make_unique<KVD>(&profil);
        QCOMPARE(dok->NeuerSatz(&profil, 0), 1);
        for (int v = 0; v < 3; ++v) {
            QCOMPARE(dok->NeueStimme(&profil, 0, v), 1);
            *dok->HoleNoten(0, v) = Stimme();
        }
        // Commands write the dialog's choice back into the job, so it starts empty for each test.
        job = AUSGABE{};
        job.document = dok.get();
        job.marks[0][0] = job.marks[0][2] = 1;
    }

    void oktaveOkAufDenMarkiertenStimmen() {
        Beantworter antworten;
        QTimer::singleShot(20, [] {
            auto* d = offener<OktaveDialog>();
            QVERIFY(d);
            QCOMPARE(d->oktave->value(), 1);
            // Two octaves down take the stored octave from 7 to 5, at the first note of voice 1 as
            // well as the last of voice 3; the unmarked voice 2 keeps 7.
            d->oktave->setValue(-2);
            knopf(d, 1)->click();
        });
        QVERIFY(OktaveBefehl(nullptr, job));
        QCOMPARE(dok->HoleNoten(0, 0)->at(4).octave(), 5u);
        QCOMPARE(dok->HoleNoten(0, 1)->at(4).octave(), 7u);
        QCOMPARE(dok->HoleNoten(0, 2)->at(11).octave(), 5u);
        QVERIFY(dok->modified());
        QVERIFY(antworten.ids.isEmpty());
    }

    void nullOktavenIstAbbruch() {
        Beantworter antworten;
        QTimer::singleShot(20, [] {
            auto* d = offener<OktaveDialog>();
            QVERIFY(d);
            d->oktave->setValue(0);
            knopf(d, 1)->click();
        });
        // Ok with 0 octaves counts as a cancel: the command returns false, and the notes are the
        // same as before.
        QVERIFY(!OktaveBefehl(nullptr, job));
        QCOMPARE(*dok->HoleNoten(0, 0), Stimme());
        QVERIFY(antworten.ids.isEmpty());
    }

    void ohneAuswahl598() {
        Beantworter antworten;
        // With no voice marked, the command has to stop at message 598; no timer is set here to
        // answer a dialog.
        job.marks = {};
        QVERIFY(!TransponierenBefehl(nullptr, job));
        QCOMPARE(antworten.ids, QList<int>{598});
    }

    void transponierenMitTonart() {
        Beantworter antworten;
        QTimer::singleShot(20, [] {
            auto* d = offener<TransponierDialog>();
            QVERIFY(d);
            // The list runs from 12 semitones up to 12 down, 25 lines with 0 in row 12. The row is
            // 12 minus the semitones: 3 selects row 9, and row 10 sets 2. List and number field
            // follow each other in both directions.
            QCOMPARE(d->intervalle->count(), 25);
            QCOMPARE(d->intervalle->currentRow(), 12);
            QCOMPARE(d->intervalle->item(0)->text(), QString::fromUtf8("+reine Oktave"));
            QCOMPARE(d->intervalle->item(24)->text(), QString::fromUtf8("-reine Oktave"));
            d->halbtoene->setValue(3);
            QCOMPARE(d->intervalle->currentRow(), 9);
            d->intervalle->setCurrentRow(10);
            QCOMPARE(d->halbtoene->value(), 2);
            QVERIFY(d->tonartAendern->isChecked());
            knopf(d, 1)->click();
        });
        QVERIFY(TransponierenBefehl(nullptr, job));
        // Two semitones up turn e into f sharp, so the note name changes and an accidental is
        // added. The key moves by two fifths, from 5 to 7 accidentals.
        QCOMPARE(dok->HoleNoten(0, 0)->at(4).kind(), unsigned(ArtF));
        QCOMPARE(dok->HoleNoten(0, 0)->at(4).accidental(), 1);
        QCOMPARE(dok->HoleNoten(0, 0)->at(1).keyAccidentals(), 7);
        QCOMPARE(dok->HoleNoten(0, 1)->at(4).kind(), unsigned(ArtE));
        QVERIFY(antworten.ids.isEmpty());
    }

    void hilfeJedesDialogsZeigtSeinPanel() {
        // Declared before the dialogs, so it is destroyed after the one that holds a pointer to
        // it.
        SystemZwischenablage ablage;
        OktaveDialog oktave(nullptr, job);
        TransponierDialog transponieren(nullptr, job);
        TeilenDialog teilen(nullptr, job, &ablage);
        const std::pair<WerkzeugDialog*, int> faelle[] = {
            {&oktave, hilfepanel::Oktave},
            {&transponieren, hilfepanel::Transponieren},
            {&teilen, hilfepanel::Teilen},
        };
        for (auto [dialog, panel] : faelle) {
            // The dialogs are not executed, only clicked: button 3 has to send one signal with the
            // dialog's own panel and must not start the work.
            QSignalSpy hilfe(dialog, &WerkzeugDialog::hilfeAngefordert);
            QPushButton* k = knopf(dialog, 3);
            QVERIFY(k->isEnabled());
            k->click();
            QCOMPARE(hilfe.count(), 1);
            QCOMPARE(hilfe.at(0).at(0).toInt(), panel);
            QVERIFY(!dialog->gestartet());
        }
    }

    void abbruchWaehrendDesLaufs() {
        Beantworter antworten;
        job.marks[0][1] = 1;
        TransponierDialog dialog(nullptr, job);
        // After the first voice the user presses "~Abbruch"; the worker goes on to its
        // next test of the window only when the dialog has taken the cancel.
        dialog.arbeit = [&](Schnappschuss& bild, int32_t parameter, uint8_t mode,
                            const Weiter& weiter, Oberflaeche* ui) {
            // The real transposition runs here; only the callback after each voice is added, and
            // it acts on the first voice alone.
            TransponiereThread(bild, parameter, mode != 0, weiter, ui, [&](short, short v) {
                if (v != 0) return;
                // The callback runs in the worker, but widgets may be used only in the GUI thread,
                // so the click is handed over.
                ImGuiThread([&] { knopf(&dialog, 2)->click(); });
            });
        };
        QTimer::singleShot(20, [&] {
            dialog.halbtoene->setValue(-12);
            knopf(&dialog, 1)->click();
        });
        dialog.exec();
        // The worker uses the dialog and this test's locals, so it has to be finished before the
        // results are read and they go out of scope.
        dialog.WarteAufWorker();
        QCOMPARE(antworten.ids, QList<int>{599});
        // The voice finished before the cancel is kept, one octave down from 7 to 6; the two after
        // it keep their 7.
        QCOMPARE(dok->HoleNoten(0, 0)->at(4).octave(), 6u);
        QCOMPARE(dok->HoleNoten(0, 1)->at(4).octave(), 7u);
        QCOMPARE(dok->HoleNoten(0, 2)->at(4).octave(), 7u);
    }

    void teilenLegtInDieZwischenablage() {
        Beantworter antworten;
        *dok->HoleNoten(0, 0) = {NeuerSchluessel(0),      NeueTonart(0),
                                 NeuesTempo(120, 4),      NeuerTakt(4, 4),
                                 NeueNote(ArtE, 0, 7, 4), NeueNote(ArtA, 0, 6, 4, 0, 1)};
        // The voice now holds an e1 and, at offset 0/1 and so at the same time, an a from the
        // octave below. Splitting at c1 sends the e1 to the clipboard and leaves the a.
        QTimer::singleShot(20, [] {
            auto* d = offener<TeilenDialog>();
            QVERIFY(d);
            QCOMPARE(d->teilenAb->text(), QString("c1"));
            QVERIFY(d->hoehere->isChecked());
            knopf(d, 1)->click();
        });
        QVERIFY(TeilenBefehl(nullptr, job));
        SystemZwischenablage ablage;
        auto block = LeseNotenBlock(&ablage);
        // The block brings the four leading entries along with its one note, 4 + 1 = 5, and the
        // voice keeps as many.
        QCOMPARE(block.size(), size_t(5));
        QCOMPARE(block[4].kind(), unsigned(ArtE));
        QCOMPARE(dok->HoleNotenAnzahl(0, 0), 5ul);
        QCOMPARE(dok->HoleNoten(0, 0)->at(4).kind(), unsigned(ArtA));
        // The third voice is marked too, but keeps its 12 entries: the split has worked on the
        // first marked voice.
        QCOMPARE(dok->HoleNotenAnzahl(0, 2), 12ul);
        QVERIFY(antworten.ids.isEmpty());
    }

    void teilenTieferAbEinemAnderenTon() {
        Beantworter antworten;
        QTimer::singleShot(20, [] {
            auto* d = offener<TeilenDialog>();
            QVERIFY(d);
            d->teilenAb->setValue(89); // f1
            QCOMPARE(d->teilenAb->text(), QString("f1"));
            d->tiefere->setChecked(true);
            knopf(d, 1)->click();
        });
        QVERIFY(TeilenBefehl(nullptr, job));
        // The dialog's choice is handed back in the job: the split tone, and mode 0 for the lower
        // notes.
        QCOMPARE(job.parameter, 89);
        QCOMPARE(job.mode, uint8_t(0));
        QCOMPARE(dok->HoleNotenAnzahl(0, 0), 4ul); // every e1 left the voice
    }

    void taktstricheUnterDemFortschrittsdialog() {
        Beantworter antworten;
        job.marks[0][1] = 1;
        QVERIFY(TaktstricheAusrechnenBefehl(nullptr, job));
        // Two bars of 4/4 get a line in the middle and at the end of each, four in all: 12 + 4 =
        // 16 entries.
        for (int v = 0; v < 3; ++v)
            QCOMPARE(dok->HoleNotenAnzahl(0, v), 16ul);
        QVERIFY(antworten.ids.isEmpty());
        QVERIFY(TaktstricheLoeschenBefehl(nullptr, job));
        // Deleting the bar lines has to restore the offsets as well, so the voice equals the
        // starting one in full.
        QCOMPARE(*dok->HoleNoten(0, 2), Stimme());
        (*dok->HoleNoten(0, 0))[6].setOffsetNum(3);
        // The third note now stands 3/4 after the second instead of 1/4. The command has to close
        // this gap and set the bar lines again, which brings back 16 entries.
        QVERIFY(NotenAbstaendeBefehl(nullptr, job));
        QCOMPARE(dok->HoleNotenAnzahl(0, 0), 16ul);
        QCOMPARE(dok->HoleNoten(0, 0)->at(6).barType(), 9u); // the half bar, at 1/4 again
        QCOMPARE(dok->HoleNoten(0, 0)->at(6).offsetNum(), 1u);
        QCOMPARE(dok->HoleNoten(0, 0)->at(6).offsetDen(), 4u);
    }

    void taktstricheAbbruchNachDerErstenStimme() {
        Beantworter antworten;
        job.marks[0][1] = 1;
        // Forwards to the progress dialog and presses its "~Abbruch" after the first
        // voice's progress.
        class Weiterleitung : public BearbeitenDialog {
          public:
            explicit Weiterleitung(BearbeitenDialog* d) : dialog(d) {}
            void SetzeTexte(const std::string& t, const std::string& k,
                            const std::string& s) override {
                dialog->SetzeTexte(t, k, s);
            }
            void Fortschritt(int p) override {
                dialog->Fortschritt(p);
                if (gedrueckt) return;
                // Set before the click, so that further progress reports are only forwarded and
                // the button is pressed once.
                gedrueckt = true;
                auto* d = dynamic_cast<BearbeitDialog*>(dialog);
                ImGuiThread([d] {
                    if (auto* k = FindeId<QPushButton>(d, bearbeitdlg::Abbruch)) k->click();
                });
            }
            void Befehl(int id) override { dialog->Befehl(id); }
            Oberflaeche* Meldungen() override { return dialog->Meldungen(); }
            BearbeitenDialog* dialog;
            bool gedrueckt = false;
        };
        FensterOberflaeche ui(nullptr);
        job.window = &ui; // the requesting window, as the workspace sets it
        AufSchnappschuss(job, [](Schnappschuss& bild) {
            Bearbeiten lauf;
            lauf.worker = [&bild](Bearbeiten& b) {
                // The forwarder is a local of the worker, so the dialog's own pointer is put back
                // before the worker returns; otherwise the run would keep the address of a
                // destroyed object.
                Weiterleitung w(b.dialogWindow);
                b.dialogWindow = &w;
                bool fertig = TaktThread(b, bild);
                b.dialogWindow = w.dialog;
                return fertig;
            };
            // False is the answer for a cancelled run. The work is done on the snapshot.
            QVERIFY(!ZeigeBearbeitungsDialog(nullptr, lauf, true));
        });
        QCOMPARE(antworten.ids, QList<int>{599});
        // The first voice was complete when the cancel came and reaches the document with its four
        // bar lines; the other two are unchanged.
        QCOMPARE(dok->HoleNotenAnzahl(0, 0), 16ul);
        QCOMPARE(*dok->HoleNoten(0, 1), Stimme());
        QCOMPARE(*dok->HoleNoten(0, 2), Stimme());
    }
};

QTEST_MAIN(WerkzeugDialogeTest)
#include "test_werkzeugdialoge.moc"
