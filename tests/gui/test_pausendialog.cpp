/*
 * Checks the dialog that fills gaps in a voice with rests, and the settings page for the same
 * values. Each test gets a new document with two equal voices of which only voice 1 is marked, so
 * voice 0 shows whether unmarked music is left alone. The profile, in contrast, lasts for the
 * whole run. A modal dialog is operated by a timer started before the command, because
 * PausenBefehl() returns only after the dialog is closed.
 */
#include "common/inifile.h"
#include "midi/importeinstellungen.h"
#include "midi/midiimportseiten.h"
#include "midi/notenwerteraster.h"
#include "score/klangeinstellungen.h"
#include "score/kvd.h"
#include "shell/hilfepanels.h"
#include "tools/pausendialog.h"
#include "workspace/ausgabe.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "guihilfe.h"

#include "common/steuerid.h"

using namespace klav;

namespace {

// Answers without a window: each message gets Ok, and the question for the profile's place gets
// pfad, which initTestCase() has to set before a record is read or written.
class Profil : public Oberflaeche {
  public:
    Antwort Nachricht(int, const std::string&, Symbol, Knoepfe) override { return Antwort::Ok; }
    std::optional<std::string> FrageIniPfad(const std::string&) override { return pfad; }
    std::string pfad;
};

QPushButton* knopf(QWidget* d, int id) {
    return FindeId<QPushButton>(d, id);
}

// A 4/4 bar with a gap: a quarter at the start and a quarter at 3/4. From 1/4 to 3/4 a half is
// missing, which the command has to fill.
std::vector<NOTE> Stimme() {
    return {NeuerSchluessel(0), NeueTonart(0),           NeuesTempo(120, 4),
            NeuerTakt(4, 4),    NeueNote(ArtE, 0, 7, 4), NeueNote(ArtE, 0, 7, 4, 3, 4)};
}

} // namespace

class PausenDialogTest : public QObject {
    Q_OBJECT
    test::GuiUmgebung umgebung;
    Profil profil;
    std::unique_ptr<KVD> dok;
    AUSGABE job;

  private slots:
    void initTestCase() { profil.pfad = (umgebung.heim + "/Klavaro").toStdString(); }

    void init() {
        dok = std::make_unique<KVD>(&profil);
        QCOMPARE(dok->NeuerSatz(&profil, 0), 1);
        for (int v = 0; v < 2; ++v) {
            QCOMPARE(dok->NeueStimme(&profil, 0, v), 1);
            *dok->HoleNoten(0, v) = Stimme();
        }
        job = AUSGABE{};
        job.document = dok.get();
        job.marks[0][1] = 1;
    }

    void okRechnetMitDenWertenDiesesLaufs() {
        MIDIIMPORT gespeichert = MIDIIMPORT::Standard();
        QCOMPARE(SchreibeIniPausen(&profil, gespeichert), 1);
        // The function runs inside the dialog's own event loop. A failed QVERIFY in it leaves only
        // this function, not the test.
        QTimer::singleShot(20, [] {
            auto* d = qobject_cast<PausenDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->objectName(), QString("12251"));
            // Bit n stands for column n of the grid: 0x1F allows the five plain values from whole
            // to sixteenth, and bit 1 is the half.
            QCOMPARE(d->raster()->plain(), uint8_t(0x1F));
            bool benannt = false;
            for (auto* l : d->findChildren<QLabel*>())
                benannt |= l->text() == QString::fromUtf8("Zulässige Pausen:");
            QVERIFY(benannt);
            d->raster()->box(0, 1)->setChecked(false); // no half rests this time
            knopf(d, 1)->click();
        });
        QVERIFY(PausenBefehl(nullptr, job));
        const auto& v = *dok->HoleNoten(0, 1);
        // Without half rests the gap of 4/8 becomes a dotted quarter (3/8) and an eighth (1/8).
        // Two entries join the six, and they stand at 5 and 6, after the first note.
        QCOMPARE(v.size(), size_t(8));
        QCOMPARE(v[5].kind(), unsigned(ArtPause));
        QCOMPARE(v[5].duration(), 4u); // the stored dotted quarter still counts
        QCOMPARE(v[5].dots(), 1u);
        QCOMPARE(v[6].duration(), 8u);
        QCOMPARE(*dok->HoleNoten(0, 0), Stimme());
        MIDIIMPORT danach;
        QCOMPARE(HoleIniPausen(&profil, danach), 1);
        // The unticked box counted for this run only; the stored record still allows the half
        // rest.
        QVERIFY(danach == gespeichert);
    }

    void abbruchRechnetNichts() {
        QTimer::singleShot(20, [] {
            auto* d = qobject_cast<PausenDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            knopf(d, 2)->click();
        });
        QVERIFY(!PausenBefehl(nullptr, job));
        QCOMPARE(*dok->HoleNoten(0, 1), Stimme());
    }

    void hilfeZeigtDasPanelDerPausen() {
        PausenDialog dialog(nullptr, MIDIIMPORT::Standard());
        QSignalSpy hilfe(&dialog, &PausenDialog::hilfeAngefordert);
        QVERIFY(knopf(&dialog, 3)->isEnabled());
        knopf(&dialog, 3)->click();
        QCOMPARE(hilfe.count(), 1);
        QCOMPARE(hilfe.at(0).at(0).toInt(), int(hilfepanel::Pausen));
        // The settings page of the same values has the same help.
        MIDIIMPORT pausen = MIDIIMPORT::Standard();
        std::unique_ptr<ImportSeite> seite(ErstellePausenSeite(pausen));
        QCOMPARE(seite->hilfePanel(), int(hilfepanel::Pausen));
    }

    void seiteSpeichertInDenDatensatz() {
        MIDIIMPORT pausen = MIDIIMPORT::Standard();
        std::unique_ptr<ImportSeite> seite(ErstellePausenSeite(pausen));
        QCOMPARE(seite->objectName(), QString("12250"));
        auto* raster = seite->findChild<NotenwerteRaster*>();
        QVERIFY(raster);
        raster->box(2, 3)->setChecked(!raster->box(2, 3)->isChecked()); // dotted eighth
        seite->Befehl(EinstellungsSeite::Ok);
        // The dotted eighth is bit 3, so 0x0E becomes 0x06 once Ok has written the page into the
        // record.
        QCOMPARE(pausen.allowedDotted(), uint8_t(0x0E ^ 0x08));
        knopf(seite.get(), 31)->click(); // "~Standard"
        seite->Befehl(EinstellungsSeite::Abbruch);
        QVERIFY(pausen == MIDIIMPORT::Standard());
    }
};

QTEST_MAIN(PausenDialogTest)
#include "test_pausendialog.moc"
