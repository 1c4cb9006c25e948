// The internal player as a user meets it: F5 in the main window writes the movements,
// opens "Interner MIDI-Spieler" and plays through FluidSynth (into a WAV file here); the
// pause page of the options.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/steuerid.h"
#include "playback/abspieleinstellungen.h"
#include "playback/pausenseite.h"
#include "playback/sequencer.h"
#include "playback/spielerfenster.h"
#include "score/kvd.h"
#include "shell/hauptfenster.h"
#include "workspace/fensterregister.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace klav;
using klav::test::GuiUmgebung;

namespace {
// Two movements of one quarter note each.
void zweiSaetze(KVD& dok) {
    // The order matters: the title and the voice go into movement s, and the note into voice 0 of
    // that movement. The titles are what the tests later use to tell which movement is playing.
    for (int s = 0; s < 2; ++s) {
        dok.NeuerSatz(nullptr, s);
        dok.SetzeSatzTitel(s, s ? "Zweiter" : "Erster");
        dok.NeueStimme(nullptr, s, 0);
        dok.HoleNoten(s, 0)->push_back(NeueNote(ArtC, 0, 7, 4));
    }
}

// Bytes of sound in a WAV file, taken as the file size less a 44 byte header. A file that cannot
// be opened gives -1, so a check for a minimum length fails as well.
qint64 wavDaten(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.size() - 44 : -1;
}
} // namespace

class SpielerfensterTest : public QObject {
    Q_OBJECT
  private slots:
    void f5SpieltDasStueckBisZumEnde() {
        GuiUmgebung umgebung;
        const QString wav = umgebung.pfad(QStringLiteral("f5.wav"));
        // Path and pause go into the profile before the main window exists, so that they are in
        // place when F5 opens the player.
        KLANGDATEI k;
        k.setPfad(wav.toStdString());
        QVERIFY(SchreibeIniKlangdatei(nullptr, k));
        PAUSEABSPIELEN p = PAUSEABSPIELEN::Standard();
        // One second keeps the test short and fixes the status text expected between the
        // movements, "1s Satzpause".
        p.setSecondsBetween(1);
        QVERIFY(SchreibeIniPauseAbspielen(nullptr, p));

        Hauptfenster f;
        zweiSaetze(*f.Dokument());
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        test::Antworter dialoge;
        dialoge.uebergehen << QStringLiteral("340");
        QTest::keyClick(&f, Qt::Key_F5);
        // The size is tested first, because reading entry 1 would be out of range until the player
        // has registered itself there.
        QTRY_VERIFY(FensterVon(f.Dokument()).playerWindows.size() > 1 &&
                    FensterVon(f.Dokument()).playerWindows[1]);
        // The entry is brought to QWidget first, so that qobject_cast can check the real class.
        // QPointer turns null when the window is deleted, and the end of the test waits for just
        // that.
        QPointer<SpielerFenster> w = qobject_cast<SpielerFenster*>(
            static_cast<QWidget*>(FensterVon(f.Dokument()).playerWindows[1]));
        QVERIFY(w);
        QVERIFY(dialoge.unerwartet.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Interner MIDI-Spieler"));
        QCOMPARE(w->text(spieler::SatzTitel), QStringLiteral("Erster"));
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Stop"));
        // The piece stands at its first movement and nothing plays, so there is no way back and
        // nothing to stop.
        QVERIFY(!w->knopf(spieler::VorigerSatz)->isEnabled());
        QVERIFY(w->knopf(spieler::NaechsterSatz)->isEnabled());
        QVERIFY(!w->knopf(spieler::Stop)->isEnabled());
        // Copied into a string of its own, because the path is still needed after the window and
        // its plan are gone.
        const std::string erste = w->spieler().plan().saetze[0].datei;
        QVERIFY(QFile::exists(QString::fromStdString(erste)));

        w->knopf(spieler::Spielen)->click();
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Spielen"));
        QVERIFY(!w->knopf(spieler::Spielen)->isEnabled());
        // Waiting for the pause first is essential. The status is already "Spielen" during the
        // first movement, so a wait for "Spielen" alone would succeed at once and the title check
        // would still find "Erster".
        QTRY_COMPARE_WITH_TIMEOUT(w->text(spieler::Status), QStringLiteral("1s Satzpause"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w->text(spieler::Status), QStringLiteral("Spielen"), 3000);
        QCOMPARE(w->text(spieler::SatzTitel), QStringLiteral("Zweiter"));
        QTRY_COMPARE_WITH_TIMEOUT(w->text(spieler::Status), QStringLiteral("Stop"), 5000);
        // Play at the end begins the piece again; "|<<" goes to the start.
        QTest::mouseClick(w->knopf(spieler::Spielen), Qt::LeftButton);
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Spielen"));
        QCOMPARE(w->text(spieler::SatzTitel), QStringLiteral("Erster"));
        QVERIFY(!w->knopf(spieler::VorigerSatz)->isEnabled());
        // Pressed while the piece is playing, the button has to stop it as well as rewind it,
        // hence both the status and the device position are checked.
        QTest::mouseClick(w->knopf(spieler::Anfang), Qt::LeftButton);
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Stop"));
        QCOMPARE(w->spieler().geraet()->Tell(), 0ul);
        QVERIFY(w->text(spieler::Zeit).startsWith(QStringLiteral("00:00 min:s")));

        auto* ende = FindeId<QPushButton>(w.data(), spieler::Ende);
        QVERIFY(ende);
        ende->click();
        QTRY_VERIFY(!w);
        // The entry becomes null but the list keeps its length, so index 1 can still be read here.
        QVERIFY(!FensterVon(f.Dokument()).playerWindows[1]);
        // The movement file existed while the player was open; closing the player has to remove
        // it.
        QVERIFY(!QFile::exists(QString::fromStdString(erste)));
        // At 44100 frames of 4 bytes, a second takes 176400 bytes, so the limit is 88200.
        QVERIFY(wavDaten(wav) > 44100 * 4 / 2); // more than half a second of sound
    }

    void pausenseiteSchaltetDieSekundenfelder() {
        PAUSEABSPIELEN r = PAUSEABSPIELEN::Standard();
        PauseAbspielenSeite seite(&r);
        QVERIFY(!seite.vorStart()->isChecked());
        QVERIFY(!seite.sekundenVorStart()->isEnabled());
        QVERIFY(seite.zwischen()->isChecked());
        QVERIFY(seite.sekundenZwischen()->isEnabled());
        QCOMPARE(seite.sekundenZwischen()->value(), 2);
        seite.vorStart()->setChecked(true);
        QVERIFY(seite.sekundenVorStart()->isEnabled());
        // The value has to fit the record's uint8_t, whose largest value is 255.
        seite.sekundenVorStart()->setValue(240);
        seite.zwischen()->setChecked(false);
        QVERIFY(!seite.sekundenZwischen()->isEnabled());
        seite.Befehl(EinstellungsSeite::Abbruch); // commands 1 and 2 both store
        QCOMPARE(r.pauseBeforeStart(), 1);
        QCOMPARE(r.secondsBeforeStart(), uint8_t(240));
        QCOMPARE(r.pauseBetween(), 0);
        seite.Befehl(EinstellungsSeite::Standard);
        QVERIFY(!seite.vorStart()->isChecked());
        QCOMPARE(r.pauseBeforeStart(), 1); // nothing is stored yet
        // Going back means the values last stored, not those the page was opened with: Abbruch has
        // already written 1 and 240 into the record, so these return instead of the unchecked box.
        seite.Befehl(EinstellungsSeite::Widerrufen);
        QVERIFY(seite.vorStart()->isChecked());
        QCOMPARE(seite.sekundenVorStart()->value(), 240);
    }

    // A machine without a sound output: the player says so and plays nothing; its
    // "In WAV-Datei spielen..." asks for a file, and Play then plays into it. The
    // options page of the internal player shows that file.
    void ohneTonausgabeInEineWavDatei() {
        GuiUmgebung umgebung;
        SetzeOhneTonausgabe(true);
        Hauptfenster f;
        zweiSaetze(*f.Dokument());
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        test::Antworter dialoge;
        dialoge.uebergehen << QStringLiteral("340");
        QString meldung;
        // Set up before F5, since the message appears while the player is opening. If the dialog
        // is not a message box, meldung stays empty and the text check below fails.
        dialoge.dann([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) meldung = box->text();
            static_cast<QDialog*>(w)->reject();
        });
        QTest::keyClick(&f, Qt::Key_F5);
        QTRY_VERIFY(FensterVon(f.Dokument()).playerWindows.size() > 1 &&
                    FensterVon(f.Dokument()).playerWindows[1]);
        // The switch is needed only while the player opens. The window keeps what it found then,
        // so it still reports "Keine Tonausgabe" after this call.
        SetzeOhneTonausgabe(false);
        QPointer<SpielerFenster> w = qobject_cast<SpielerFenster*>(
            static_cast<QWidget*>(FensterVon(f.Dokument()).playerWindows[1]));
        QVERIFY(w);
        QVERIFY(meldung.contains(QStringLiteral("Keine Audioausgabe")));
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Keine Tonausgabe"));
        QVERIFY(!w->knopf(spieler::Spielen)->isEnabled());
        auto* inDatei = FindeId<QPushButton>(w.data(), spieler::InDatei);
        QVERIFY(inDatei);
        QVERIFY(inDatei->isEnabled());
        QCOMPARE(w->knopf(spieler::Anfang)->toolTip(), QStringLiteral("Zum Anfang"));

        const QString wav = umgebung.pfad(QStringLiteral("gewaehlt.wav"));
        // The answer has to be ready before the click that brings up the file dialog.
        dialoge.datei(wav);
        QTest::mouseClick(inDatei, Qt::LeftButton);
        QTRY_VERIFY(dialoge.fertig());
        // Choosing a file makes the player usable without opening it again: it goes to "Stop",
        // Play is enabled, and the button for choosing a file is disabled.
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Stop"));
        QVERIFY(!inDatei->isEnabled());
        QVERIFY(w->knopf(spieler::Spielen)->isEnabled());
        QTest::mouseClick(w->knopf(spieler::Spielen), Qt::LeftButton);
        QCOMPARE(w->text(spieler::Status), QStringLiteral("Spielen"));
        QTRY_COMPARE_WITH_TIMEOUT(w->text(spieler::Status), QStringLiteral("Stop"), 10000);
        QTest::mouseClick(FindeId<QPushButton>(w.data(), spieler::Ende), Qt::LeftButton);
        QTRY_VERIFY(!w);
        QVERIFY(wavDaten(wav) > 44100 * 4 / 2); // more than half a second of sound
        QVERIFY(dialoge.unerwartet.isEmpty());

        KLANGDATEI k;
        // The choice made in the player window was written to the profile, and the page below is
        // built from the record read back here.
        QVERIFY(HoleIniKlangdatei(nullptr, k));
        QCOMPARE(QString::fromStdString(k.pfad()), wav);
        PAUSEABSPIELEN p = PAUSEABSPIELEN::Standard();
        // The sound file is a second record beside the pauses; the page stores into both.
        PauseAbspielenSeite seite(&p, &k);
        QCOMPARE(seite.klangdatei()->text(), wav);
        // Emptied, the sound output is used again.
        seite.klangdatei()->clear();
        seite.Befehl(EinstellungsSeite::Ok);
        QCOMPARE(k.pfad(), std::string());
    }
};

QTEST_MAIN(SpielerfensterTest)
#include "test_spielerfenster.moc"
