/*
 * Drives the progress dialog through ZeigeBearbeitungsDialog with small worker lambdas and checks
 * the return value, the message boxes and the labels. The call blocks when its last argument is
 * true, so timers set up beforehand do the clicking and closing from inside its event loop. A
 * Beantworter polls for message boxes, records the state of the dialog and answers them, which
 * lets the blocking call return. Worker and GUI code coordinate through atomics and the cancel
 * state in Bearbeiten.
 */
#include "common/bearbeitdialog.h"
#include "common/guithread.h"
#include "common/steuerid.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace klav;

namespace {

QWidget* mitId(QWidget* w, int id) {
    return FindeId<QWidget>(w, id);
}

// Searches the top-level widgets afresh on each call and returns null once the dialog is hidden or
// gone, so callers can also use it as a visibility test.
BearbeitDialog* offenerDialog() {
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<BearbeitDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Answers every message box that comes up with its Cancel (or first) button and
// notes what the dialog looked like at that moment.
class Beantworter : public QObject {
  public:
    Beantworter() {
        connect(&timer_, &QTimer::timeout, this, [this] { pruefe(); });
        timer_.start(5);
    }
    struct Box {
        int textId;
        QString text;
        // Also false when no dialog was visible, so it proves a disabled button only together with
        // dialogSichtbar.
        bool knopfAktiv;
        bool dialogSichtbar;
    };
    QList<Box> boxen;

  private:
    // Runs on the GUI thread from the 5 ms timer, which keeps firing inside the nested event loop
    // of a modal box.
    void pruefe() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        auto* dialog = offenerDialog();
        auto* knopf = dialog ? mitId(dialog, bearbeitdlg::Abbruch) : nullptr;
        // The snapshot has to come before the click, because answering the box lets the dialog
        // carry on and close.
        boxen.push_back({IdVon(box), box->text(), knopf && knopf->isEnabled(), dialog != nullptr});
        auto* antwort = box->button(QMessageBox::Cancel);
        if (!antwort) antwort = box->buttons().value(0);
        antwort->click();
    }
    QTimer timer_;
};

// Blocks its thread in 1 ms naps, so it belongs on the worker; on the GUI thread it would stop the
// timers that set the flag.
void warte(const std::atomic<bool>& flag) {
    while (!flag.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

class BearbeitDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void fertigOhneFortschrittSchliesstOhneMeldung() {
        Beantworter antworten;
        Bearbeiten lauf;
        lauf.worker = [](Bearbeiten&) { return true; };
        QVERIFY(ZeigeBearbeitungsDialog(nullptr, lauf, true));
        QVERIFY(antworten.boxen.isEmpty());
        QCOMPARE(lauf.dialogWindow, nullptr);
    }

    void fehlschlagZeigtEinmal599() {
        Beantworter antworten;
        Bearbeiten lauf;
        lauf.worker = [](Bearbeiten&) { return false; };
        QVERIFY(!ZeigeBearbeitungsDialog(nullptr, lauf, true));
        QCOMPARE(antworten.boxen.size(), 1);
        QCOMPARE(antworten.boxen[0].textId, 599);
        QCOMPARE(antworten.boxen[0].text,
                 QString::fromUtf8("Die Bearbeitung wurde vorzeitig abgebrochen! Die Daten sind "
                                   "nicht vollständig bearbeitet worden."));
        // The notice must appear while the dialog is still open, with its cancel button already
        // disabled.
        QVERIFY(antworten.boxen[0].dialogSichtbar);
        QVERIFY(!antworten.boxen[0].knopfAktiv);
    }

    // Holds the worker back after the cancel until freigabe is set, which separates answering the
    // notice from the end of the work.
    void abbruchWartetAufDenWorker() {
        Beantworter antworten;
        Bearbeiten lauf;
        std::atomic<bool> freigabe{false};
        lauf.worker = [&](Bearbeiten& b) {
            while (!b.abgebrochen())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            warte(freigabe);
            return true; // completes anyway: the cancel still counts
        };
        bool sichtbarNachMeldung = false;
        QTimer::singleShot(20, [] {
            auto* d = offenerDialog();
            QVERIFY(d);
            qobject_cast<QPushButton*>(mitId(d, bearbeitdlg::Abbruch))->click();
        });
        // After the notice has been answered the worker is still running.
        QTimer klopfen;
        QObject::connect(&klopfen, &QTimer::timeout, [&] {
            if (antworten.boxen.isEmpty() || freigabe.load()) return;
            // Sampled before the release, since the dialog may close as soon as the worker
            // returns. The freigabe check above keeps later ticks from overwriting the result.
            sichtbarNachMeldung = offenerDialog() != nullptr;
            freigabe.store(true);
        });
        klopfen.start(30);
        QVERIFY(!ZeigeBearbeitungsDialog(nullptr, lauf, true));
        QCOMPARE(antworten.boxen.size(), 1);
        QCOMPARE(antworten.boxen[0].textId, 599);
        QVERIFY(!antworten.boxen[0].knopfAktiv);
        QVERIFY(sichtbarNachMeldung);
    }

    void schliessenIstAbbruch() {
        Beantworter antworten;
        Bearbeiten lauf;
        lauf.worker = [](Bearbeiten& b) {
            while (!b.abgebrochen())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        };
        QTimer::singleShot(20, [] {
            auto* d = offenerDialog();
            QVERIFY(d);
            d->close();
            // Closing only requests a cancel: the dialog must still be visible right after
            // close().
            QVERIFY(d->isVisible());
        });
        QVERIFY(!ZeigeBearbeitungsDialog(nullptr, lauf, true));
        // The worker is cancelled and also returns false, yet only one notice may appear.
        QCOMPARE(antworten.boxen.size(), 1);
    }

    void fortschrittUndTexte() {
        Beantworter antworten;
        Bearbeiten lauf;
        QStringList balken, texte;
        // Widgets may only be touched on the GUI thread, so the worker passes each label read over
        // through ImGuiThread.
        auto lies = [&](int id, QStringList& ziel) {
            ImGuiThread(
                [&, id] { ziel << qobject_cast<QLabel*>(mitId(offenerDialog(), id))->text(); });
        };
        lauf.worker = [&](Bearbeiten& b) {
            b.SetzeTexte("Präludium", "Anonymus", "Satz 1");
            lies(bearbeitdlg::Titel, texte);
            lies(bearbeitdlg::Komponist, texte);
            lies(bearbeitdlg::Satz, texte);
            for (int p : {0, 1, 3, 50, 100}) {
                b.Fortschritt(p);
                lies(bearbeitdlg::Fortschritt, balken);
            }
            return true;
        };
        QVERIFY(ZeigeBearbeitungsDialog(nullptr, lauf, true));
        QCOMPARE(texte, (QStringList{QString::fromUtf8("Präludium"), "Anonymus", "Satz 1"}));
        const QString voll = QString::fromUtf8("\u2588"), halb = QString::fromUtf8("\u258C");
        // The expected bars fit 46 half steps over 23 characters: 1 % gives 0.46, so nothing; 3 %
        // gives 1.38, so one half block; 50 % gives 23 halves, so 11 full blocks and a half.
        QCOMPARE(balken, (QStringList{"", "", halb, voll.repeated(11) + halb, voll.repeated(23)}));
        QVERIFY(antworten.boxen.isEmpty());
    }

    void ohneModalEndetDerDialogVonSelbst() {
        Bearbeiten lauf;
        std::atomic<bool> fertig{false};
        lauf.worker = [&](Bearbeiten& b) {
            b.Fortschritt(100);
            fertig = true;
            return true;
        };
        ZeigeBearbeitungsDialog(nullptr, lauf, false);
        QTRY_VERIFY(fertig.load());
        // QTRY_VERIFY keeps the event loop running while it waits. Waiting for the cleared pointer
        // also keeps the local lauf alive until the dialog has let go of it.
        QTRY_VERIFY(lauf.dialogWindow == nullptr);
        QVERIFY(!lauf.abgebrochen());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(BearbeitDialogTest)
#include "test_bearbeitdialog.moc"
