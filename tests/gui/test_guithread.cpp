// Running code on the GUI thread from a worker: sent (waiting) and posted.
#include "common/guithread.h"

#include <QPointer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace klav;

class GuiThreadTest : public QObject {
    Q_OBJECT
  private slots:
    // The worker waits inside ImGuiThread until the GUI thread has run the lambda, so this test
    // passes only while the GUI event loop keeps turning.
    void gesendetWartetAufDasErgebnis() {
        QThread* gui = QThread::currentThread();
        QThread* gelaufenIn = nullptr;
        std::atomic<bool> fertig{false};
        int ergebnis = 0;
        bool aufGuiImArbeiter = true;
        std::thread arbeiter([&] {
            aufGuiImArbeiter = AufGuiThread();
            ergebnis = ImGuiThread([&] {
                gelaufenIn = QThread::currentThread();
                return 41 + 1;
            });
            fertig = true;
        });
        // QTRY_VERIFY handles events while it polls, which lets the sent call run. Joining first
        // would block the GUI thread on a worker that is itself waiting for the GUI thread.
        QTRY_VERIFY(fertig);
        arbeiter.join();
        QVERIFY(!aufGuiImArbeiter);
        QCOMPARE(ergebnis, 42);
        QCOMPARE(gelaufenIn, gui);
    }

    // The worker goes on only after the GUI thread has run the call.
    void gesendetOhneErgebnisIstVorbeiWennEsZurueckkehrt() {
        int zaehler = 0;
        // Starting at -1 keeps two failures apart: 0 would mean the worker read the counter before
        // the call ran, -1 that it never read it.
        std::atomic<int> gesehen{-1};
        std::atomic<bool> fertig{false};
        std::thread arbeiter([&] {
            ImGuiThread([&] { ++zaehler; });
            gesehen = zaehler;
            fertig = true;
        });
        QTRY_VERIFY(fertig);
        arbeiter.join();
        QCOMPARE(gesehen.load(), 1);
    }

    // Wert has no default constructor, so ImGuiThread has to hand the result over without first
    // creating an empty one. The unique_ptr is there for the same reason.
    void ergebnisOhneStandardwert() {
        struct Wert {
            explicit Wert(int w) : wert(w) {}
            int wert;
        };
        std::unique_ptr<Wert> ergebnis;
        std::atomic<bool> fertig{false};
        std::thread arbeiter([&] {
            Wert w = ImGuiThread([] { return Wert(7); });
            ergebnis = std::make_unique<Wert>(w);
            fertig = true;
        });
        QTRY_VERIFY(fertig);
        arbeiter.join();
        QCOMPARE(ergebnis->wert, 7);
    }

    // On the GUI thread itself it runs at once instead of waiting for itself.
    void gesendetAufDemGuiThreadLaeuftSofort() {
        QVERIFY(AufGuiThread());
        bool gelaufen = false;
        QCOMPARE(ImGuiThread([&] {
                     gelaufen = true;
                     return QString("ja");
                 }),
                 QString("ja"));
        QVERIFY(gelaufen);
    }

    void gepostetKehrtSofortZurueck() {
        QObject kontext;
        QThread* gui = QThread::currentThread();
        std::atomic<QThread*> gelaufenIn{nullptr};
        std::atomic<bool> zurueck{false};
        std::atomic<bool> vorDemAufruf{false};
        std::thread arbeiter([&] {
            SpaeterImGuiThread(&kontext, [&] {
                // Copies the flag at the moment the call runs. The worker is joined before the GUI
                // thread handles events again, so it must be true by then.
                vorDemAufruf = zurueck.load();
                gelaufenIn = QThread::currentThread();
            });
            zurueck = true;
        });
        arbeiter.join(); // without the GUI thread's event loop: posted, not waited for
        QVERIFY(zurueck);
        QVERIFY(!gelaufenIn.load());
        // The call is delivered here, by the event handling inside QTRY_COMPARE.
        QTRY_COMPARE(gelaufenIn.load(), gui);
        QVERIFY(vorDemAufruf);
    }

    void gepostetAufDemGuiThreadLaeuftNachDemEreignis() {
        QObject kontext;
        bool gelaufen = false;
        SpaeterImGuiThread(&kontext, [&] { gelaufen = true; });
        QVERIFY(!gelaufen);
        QTRY_VERIFY(gelaufen);
    }

    void gepostetMitZerstoertemKontextFaelltWeg() {
        auto* kontext = new QObject;
        bool gelaufen = false;
        std::thread arbeiter([&] { SpaeterImGuiThread(kontext, [&] { gelaufen = true; }); });
        arbeiter.join();
        // Deleted after the post but before any event is handled, so the call is still pending
        // when its context goes. The two lines below would deliver it if it had survived.
        delete kontext;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!gelaufen);
    }
};

QTEST_MAIN(GuiThreadTest)
#include "test_guithread.moc"
