// The external sequencer from the main window, with a small script as the program:
// Shift+F5 hands the piece over (1403 while it runs, the file gone at its end);
// command 118 records and, when the program ends, 119 imports the recording after
// asking whether to save (557).
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/programmsatz.h"
#include "common/sitzungen.h"
#include "playback/rtmidi.h"
#include "score/kvd.h"
#include "shell/hauptfenster.h"
#include "workspace/fensterregister.h"

#include <QFile>
#include <QtTest>

#include <fstream>
#include <sys/stat.h>

using namespace klav;
using klav::test::GuiUmgebung;

namespace {
// Copies AUFNAHME (when set) over its last argument, then waits for the test's sign.
void richteProgrammEin(const GuiUmgebung& u) {
    const std::string skript = u.pfad(QStringLiteral("seq.sh")).toStdString();
    const std::string ende = u.pfad(QStringLiteral("ende")).toStdString();
    std::ofstream(skript) << "#!/bin/sh\n"
                          << "for a; do letzt=$a; done\n"
                          << "[ -n \"$AUFNAHME\" ] && cp \"$AUFNAHME\" \"$letzt\"\n"
                          << "while [ ! -e \"" << ende << "\" ]; do sleep 0.02; done\n";
    chmod(skript.c_str(), 0755);
    PROG_PAR p = PROG_PAR::StandardRTMidi();
    p.setProgramPath(skript);
    SchreibeIniRTMidi(nullptr, p);
}
} // namespace

class ExternerSequencerTest : public QObject {
    Q_OBJECT
  private slots:
    void abgabeUndAufnahme() {
        GuiUmgebung umgebung;
        richteProgrammEin(umgebung);
        Hauptfenster f;
        KVD& dok = *f.Dokument();
        dok.NeuerSatz(nullptr, 0);
        dok.NeueStimme(nullptr, 0, 0);
        dok.HoleNoten(0, 0)->push_back(NeueNote(ArtC, 0, 7, 4));
        test::Antworter dialoge;
        dialoge.uebergehen << QStringLiteral("340");
        dialoge.knopf(QMessageBox::Cancel); // 1403 for the second hand-off

        f.Befehl(cmd::ExternSpieler);
        const SequencerSitzungen& s = FensterVon(&dok).sequencer;
        QVERIFY(s.externalSequencerSession != 0);
        const QString datei = QString::fromStdString(RTMidiDatei(nullptr));
        QVERIFY(QFile::exists(datei));
        f.Befehl(cmd::ExternSpieler);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(dialoge.gesehen.last(), QStringLiteral("1403"));

        QFile(umgebung.pfad(QStringLiteral("ende"))).open(QIODevice::WriteOnly);
        QTRY_COMPARE_WITH_TIMEOUT(s.externalSequencerSession, ProgrammHandle(0), 10000);
        QVERIFY(!QFile::exists(datei));
        QFile::remove(umgebung.pfad(QStringLiteral("ende")));

        // The recording the program leaves: one quarter note c1.
        static const char aufnahme[] = "MThd\0\0\0\6\0\0\0\1\1\xE0"
                                       "MTrk\0\0\0\x0D\0\x90\x3C\x40\x83\x60\x80\x3C\0\0\xFF\x2F\0";
        QFile auf(umgebung.pfad(QStringLiteral("auf.mid")));
        QVERIFY(auf.open(QIODevice::WriteOnly));
        auf.write(aufnahme, sizeof aufnahme - 1);
        auf.close();
        qputenv("AUFNAHME", umgebung.pfad(QStringLiteral("auf.mid")).toUtf8());
        dok.SetzeVeraendert();
        dialoge.knopf(QMessageBox::No); // 557: not saved, replaced
        dialoge.dann([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }); // 13000
        f.Befehl(cmd::ImportExtern);
        QVERIFY(FensterVon(f.Dokument()).sequencer.importSequencerSession != 0);
        QFile(umgebung.pfad(QStringLiteral("ende"))).open(QIODevice::WriteOnly);
        QTRY_VERIFY_WITH_TIMEOUT(dialoge.fertig(), 10000);
        // The recording is read under the progress dialog.
        const QStringList gesehen = dialoge.beantwortet();
        QCOMPARE(gesehen.mid(gesehen.size() - 2),
                 (QStringList{QStringLiteral("557"), QStringLiteral("13000")}));
        QVERIFY(dialoge.unerwartet.isEmpty());
        // The recording is a piece without a file: unsaved until it is saved.
        QVERIFY(f.Dokument()->modified());
        // The import's voice begins with its clef, key, tempo and meter: not the one
        // note of the piece it replaced.
        QCOMPARE(f.Dokument()->HoleSatzAnzahl(), uint8_t(1));
        QVERIFY(f.Dokument()->HoleNoten(0, 0)->size() > 1);
        QVERIFY(!QFile::exists(datei));
        qunsetenv("AUFNAHME");
        // Both programs have ended: they leave the list, their reading threads joined.
        QTRY_COMPARE(Sitzungen::Alle().Laufende(), std::size_t(0));
    }
};

QTEST_MAIN(ExternerSequencerTest)
#include "test_externersequencer.moc"
