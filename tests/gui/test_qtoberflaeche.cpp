/*
 * Runs QtOberflaeche on a plain widget and checks three things: message boxes asked for with
 * Melde, the window title, and numbered timers. A box holds up its caller until a button is
 * clicked, so an Antworter is set up before each Melde call to do the clicking. The box request
 * and the title change also come from a second thread, while the GUI thread keeps its event loop
 * running to serve them.
 */
#include "guihilfe.h"

#include "shell/qtoberflaeche.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace klav;

class QtOberflaecheTest : public QObject {
    Q_OBJECT
  private slots:
    void nachrichtAusEinemArbeitsthread() {
        QWidget fenster;
        QtOberflaeche ui(&fenster);
        test::Antworter antworter;
        QThread* gesehenIn = nullptr;
        antworter.dann([&](QWidget* w) {
            gesehenIn = QThread::currentThread();
            QCOMPARE(w->windowTitle(), QStringLiteral("Klavaro"));
            static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
        });
        Antwort antwort = Antwort::Ok;
        // The worker writes the plain variable antwort before it sets fertig, and the test reads
        // antwort only after join, so the flag is the one value both threads touch at once.
        std::atomic<bool> fertig{false};
        std::thread arbeiter([&] {
            antwort = Melde(&ui, 557, Symbol::Frage, Knoepfe::JaNeinAbbruch);
            ui.SetzeFensterTitel("Klavaro - aus dem Arbeiter");
            fertig.store(true);
        });
        // The polling keeps the event loop turning. A bare join would block the GUI thread that
        // has to show the box, and the worker would wait for its answer for good.
        QTRY_VERIFY(fertig.load());
        arbeiter.join();
        QCOMPARE(antwort, Antwort::Nein);
        QCOMPARE(gesehenIn, QThread::currentThread());
        QCOMPARE(antworter.gesehen, QStringList{"557"});
        QCOMPARE(test::sichtbarerTitel(fenster), QStringLiteral("Klavaro - aus dem Arbeiter"));
    }

    void knoepfeUndAntworten_data() {
        QTest::addColumn<int>("knoepfe");
        QTest::addColumn<int>("knopf");
        QTest::addColumn<int>("antwort");
        QTest::newRow("Ok") << int(Knoepfe::Ok) << int(QMessageBox::Ok) << int(Antwort::Ok);
        QTest::newRow("Abbruch") << int(Knoepfe::Abbruch) << int(QMessageBox::Cancel)
                                 << int(Antwort::Abbruch);
        QTest::newRow("Ja") << int(Knoepfe::JaNein) << int(QMessageBox::Yes) << int(Antwort::Ja);
        QTest::newRow("Abbrechen")
            << int(Knoepfe::JaNeinAbbruch) << int(QMessageBox::Cancel) << int(Antwort::Abbruch);
    }

    void knoepfeUndAntworten() {
        QFETCH(int, knoepfe);
        QFETCH(int, knopf);
        QFETCH(int, antwort);
        QWidget fenster;
        QtOberflaeche ui(&fenster);
        test::Antworter antworter;
        antworter.knopf(static_cast<QMessageBox::StandardButton>(knopf));
        QCOMPARE(int(Melde(&ui, 502, Symbol::Information, static_cast<Knoepfe>(knoepfe), "x")),
                 antwort);
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    void timerMeldetSich() {
        QWidget fenster;
        QtOberflaeche ui(&fenster);
        QSignalSpy spy(&ui, &QtOberflaeche::TimerAbgelaufen);
        ui.StarteTimer(1, 10);
        QVERIFY(ui.TimerLaeuft(1));
        // The timer may fire again before the count is read, so the test asks for at least one
        // signal, whose argument is the number given to StarteTimer.
        QTRY_VERIFY(spy.count() >= 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        ui.StoppeTimer(1);
        QVERIFY(!ui.TimerLaeuft(1));
    }
};

QTEST_MAIN(QtOberflaecheTest)
#include "test_qtoberflaeche.moc"
