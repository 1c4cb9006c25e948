// A load or import that fails never costs the user a file or the open document.
#include "guihilfe.h"

#include "score/kvd.h"
#include "shell/befehle.h"
#include "shell/hauptfenster.h"
#include "workspace/arbeitsliste.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one. Comparing two
// results alone could therefore pass on two unreadable files, so a baseline needs its own check
// that it is not empty.
QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check in here returns only from this helper. The failure is recorded, but the calling
// test runs on. The file is closed when f goes out of scope, so the bytes are on disk before the
// caller uses the path.
void schreibe(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A small MIDI file: one track with one note.
QByteArray midiDatei() {
    return QByteArray::fromHex("4d546864000000060000000100604d54726b0000000c00903c406090"
                               "3c0000ff2f00");
}

} // namespace

class TestDateifehler : public QObject {
    Q_OBJECT
  private slots:
    void fehlgeschlagenesLadenBehaeltDenStandardnamen() {
        GuiUmgebung umgebung;
        const QString midi = umgebung.pfad(QStringLiteral("lied.mid"));
        schreibe(midi, midiDatei());
        Hauptfenster f;
        Antworter antworter;
        // Answers are queued before the command that opens the dialogs and are used up in this
        // order: first the file dialog, then the message box.
        antworter.datei(midi);
        antworter.knopf(QMessageBox::Ok); // 515: not a current document
        f.Befehl(cmd::Laden);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.gesehen, (QStringList{"518", "515"}));
        QCOMPARE(QString::fromStdString(f.Dokument()->fileName()), QStringLiteral("Keinname.Kvd"));
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd"));

        // Saving asks for a name; the MIDI file is never written over.
        antworter.datei(QString());
        f.Befehl(cmd::Sichern);
        QTRY_VERIFY(antworter.fertig());
        // The list of dialogs seen keeps growing over both commands, so only its last entry
        // belongs to the save.
        QCOMPARE(antworter.gesehen.back(), QStringLiteral("521"));
        QVERIFY(antworter.unerwartet.isEmpty());
        QCOMPARE(inhalt(midi), midiDatei());
    }

    void abgebrochenerImportBehaeltDasDokument() {
        GuiUmgebung umgebung;
        const QString midi = umgebung.pfad(QStringLiteral("lied.mid"));
        schreibe(midi, midiDatei());
        const QString kvd = umgebung.pfad(QStringLiteral("stück.KVD"));
        Hauptfenster f;
        f.Befehl(cmd::NeuerSatz);
        // The context (0, -1) means movement 0 without a voice, which gives the new voice its
        // place. The list then has two rows, one for the movement and one for the voice.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        QVERIFY(f.Dokument()->SichernAls(nullptr, kvd.toStdString(), false) == 1);
        const QByteArray vorher = inhalt(kvd);
        QVERIFY(!vorher.isEmpty());
        // Kept only to compare addresses: a failed import must leave the same document object
        // open, not an equal copy.
        KVD* offen = f.Dokument();

        Antworter antworter;
        // The file is read under the progress dialog, which ends by itself.
        antworter.uebergehen << QStringLiteral("340");
        // Both rounds use the same window and document, so the second also shows that the first
        // left nothing behind.
        for (int runde = 0; runde < 2; ++runde) {
            // Cancelling the import notebook, then a file that is no MIDI file.
            if (runde == 0) {
                antworter.datei(midi);
                antworter.dann([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
            } else {
                schreibe(midi, QByteArrayLiteral("kein MIDI"));
                antworter.datei(midi);
                antworter.dann([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
                antworter.knopf(QMessageBox::Ok);
            }
            f.Befehl(cmd::ImportMidi);
            QTRY_VERIFY(antworter.fertig());
            QCOMPARE(f.Dokument(), offen);
            // The title must end with the path. An asterisk after it would mark unsaved changes.
            QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - ") + kvd);
            QCOMPARE(f.Liste()->Anzahl(), 2);
        }
        QCOMPARE(antworter.gesehen.mid(0, 2), (QStringList{"520", "13000"}));
        QVERIFY(antworter.unerwartet.isEmpty());
        QVERIFY(!f.Dokument()->modified());
        // The flag alone could miss a change in memory. Saving again and comparing the bytes shows
        // that the content is still the one from before the imports.
        QVERIFY(f.Dokument()->Sichern(false) == 1);
        QCOMPARE(inhalt(kvd), vorher);
    }

    // A remembered directory that is gone: the dialog starts in the default directory.
    void verschwundenesVerzeichnis() {
        GuiUmgebung umgebung;
        const QString anderswo = umgebung.pfad(QStringLiteral("anderswo"));
        QDir().mkpath(anderswo);
        const QString datei = anderswo + QStringLiteral("/a.KVD");
        {
            KVD k(nullptr);
            QVERIFY(k.SichernAls(nullptr, datei.toStdString(), false) == 1);
        }
        Hauptfenster f;
        Antworter antworter;
        antworter.datei(datei);
        f.Befehl(cmd::Laden);
        QTRY_VERIFY(antworter.fertig());
        // The first load made this directory the remembered one. It is removed only now, between
        // the two loads.
        QVERIFY(QDir(anderswo).removeRecursively());
        QString verzeichnis;
        antworter.datei(QString(), &verzeichnis);
        f.Befehl(cmd::Laden);
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(verzeichnis, umgebung.dokumente());
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    void titelZeigtUngesicherteAenderungen() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        QVERIFY(!f.isWindowModified());
        f.Befehl(cmd::NeuerSatz);
        QVERIFY(f.isWindowModified());
        QCOMPARE(test::sichtbarerTitel(f), QStringLiteral("Klavaro - Keinname.Kvd*"));
        QVERIFY(f.Dokument()->SichernAls(nullptr, umgebung.pfad("a.KVD").toStdString(), false) ==
                1);
        QVERIFY(!f.isWindowModified());
        // Changes the saved document again, so that the next command has something to ask about.
        // The answer No discards the change.
        f.Befehl(cmd::NeuerSatz);
        Antworter antworter;
        antworter.knopf(QMessageBox::No);
        f.Befehl(cmd::Neu);
        QTRY_VERIFY(antworter.fertig());
        QVERIFY(!f.isWindowModified());
    }
};

QTEST_MAIN(TestDateifehler)
#include "test_dateifehler.moc"
