/*
 * Drives the two-page lyrics window and the dialog that spreads words over tones with key and
 * mouse events, and checks what reaches the score. The fixture first records a profile in a
 * temporary home, and each test then starts from a newly saved document. The lyrics window writes
 * its pages back when it closes, while the word dialog hands a job to a worker, which the
 * recording user interface runs on the spot. The word dialog's settings outlive a call, so its
 * first opening must be the one that expects the start values.
 */
#include "editors/liedtext.h"
#include "editors/liedtexteditor.h"
#include "editors/texterdialog.h"
#include "shell/hilfepanels.h"

#include "common/bearbeit.h"
#include "common/inifile.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "workspace/ausgabe.h"
#include "workspace/fensterregister.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "guihilfe.h"

#include "common/steuerid.h"

using namespace klav;

namespace {

// Runs a worker as the progress dialog would, counting the runs.
class Aufzeichner : public test::Meldungen {
  public:
    // The worker runs in the calling thread, so its result is complete on return. The ids are
    // noted before the run, and false is returned if the run was aborted.
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool modal) override {
        ++laeufe;
        dialogId = lauf.dialogId;
        iconId = lauf.iconId;
        modalGelaufen = modal;
        Bearbeiten::starter(&lauf);
        return !lauf.abgebrochen();
    }
    int laeufe = 0;
    uint32_t dialogId = 0, iconId = 0;
    bool modalGelaufen = false;
};

// qFatal ends the program, so callers can use the result without a null check and no return is
// needed after it.
template <class T> T* mitId(QWidget* w, int id) {
    if (T* k = FindeId<T>(w, id)) return k;
    qFatal("no control %d", id);
}

} // namespace

class LiedtextEditorTest : public QObject {
    Q_OBJECT

    QTemporaryDir heim_;
    // The order of the members matters: the document is given the address of ui_ and is declared
    // after it, so it is destroyed first.
    Aufzeichner ui_;
    std::unique_ptr<KVD> dok_;

    // A saved document, so that its modified flag starts clear.
    void neuesDokument() {
        dok_ = std::make_unique<KVD>(&ui_);
        // Movement 0 must exist before a voice or a lyric can be put into it.
        dok_->NeuerSatz(&ui_, 0);
        dok_->NeueStimme(&ui_, 0, 0);
        dok_->HoleSatz(0)->noteText = "Ky- ri- e";
        // Static, so each call in the process gets a new file: l1.kvd, l2.kvd and so on.
        static int nummer = 0;
        QString datei = heim_.path() + QString("/l%1.kvd").arg(++nummer);
        QCOMPARE(dok_->SichernAls(&ui_, datei.toStdString(), true), 1);
        QCOMPARE(dok_->modified(), 0);
    }

  private slots:
    void initTestCase() {
        // The environment must point to the temporary directory before IniPfadDlg settles where
        // the settings go.
        qputenv("HOME", heim_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (heim_.path() + "/config").toUtf8());
        ui_.profil = (heim_.path() + "/Klavaro").toStdString();
        QDir().mkpath(QString::fromStdString(ui_.profil));
        std::string ort;
        QCOMPARE(IniPfadDlg(&ui_, &ort), 1);
    }

    void zweiSeitenUndZurueckschreiben() {
        neuesDokument();
        auto* f = OeffneLiedtextEditor(dok_.get(), 0, &ui_);
        QVERIFY(f);
        // The editor deletes itself after closing, which leaves f dangling. The QPointer becomes
        // null at that moment and can still be asked.
        QPointer<LiedtextEditor> wache(f);
        // The register holds a void pointer. The cast to QWidget first matters because the address
        // of a base class can differ from that of the whole object.
        QCOMPARE(FensterVon(dok_.get()).lyricsEditorWindow,
                 static_cast<void*>(static_cast<QWidget*>(f)));
        QCOMPARE(f->notizbuch()->count(), 2);
        QCOMPARE(f->notizbuch()->tabText(0), QString("&Notentext"));
        QCOMPARE(f->notizbuch()->tabText(1), QString("&Strophentext"));
        // Both pages use the number 15003 for their text field, so the search must start at the
        // page and not at the window.
        auto* noten = mitId<QPlainTextEdit>(f->seite(0), 15003);
        auto* strophe = mitId<QPlainTextEdit>(f->seite(1), 15003);
        QCOMPARE(noten->toPlainText(), QString("Ky- ri- e"));
        QCOMPARE(strophe->toPlainText(), QString());
        QCOMPARE(noten->lineWrapMode(), QPlainTextEdit::NoWrap);

        // "~Widerrufen" brings back what the movement holds.
        noten->setPlainText("anders");
        QTest::mouseClick(mitId<QPushButton>(f->seite(0), 30), Qt::LeftButton);
        QCOMPARE(noten->toPlainText(), QString("Ky- ri- e"));

        noten->setPlainText("Glo- ri- a\nin ex- cel- sis");
        strophe->setPlainText("Zwei- te Stro- phe");
        QTest::keyClick(f, Qt::Key_Escape); // Escape closes and writes back
        // No event loop runs here, so the pending deletion has to be delivered by hand before the
        // pointer is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(wache.isNull());
        QCOMPARE(dok_->HoleSatz(0)->noteText,
                 std::optional<std::string>("Glo- ri- a\nin ex- cel- sis"));
        QCOMPARE(dok_->HoleSatz(0)->verseText, std::optional<std::string>("Zwei- te Stro- phe"));
        QVERIFY(dok_->modified() != 0);
        QCOMPARE(FensterVon(dok_.get()).lyricsEditorWindow, nullptr);
    }

    void ohneAenderungNichtVeraendertLeereSeiteLoescht() {
        neuesDokument();
        auto* f = OeffneLiedtextEditor(dok_.get(), 0, &ui_);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing without an edit must not count as a change: the document was saved a moment ago
        // and its flag stays 0.
        QCOMPARE(dok_->modified(), 0);
        QCOMPARE(dok_->HoleSatz(0)->noteText, std::optional<std::string>("Ky- ri- e"));

        f = OeffneLiedtextEditor(dok_.get(), 0, &ui_);
        mitId<QPlainTextEdit>(f->seite(0), 15003)->clear();
        f->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An emptied page removes the text altogether: the field holds no value, which differs
        // from holding an empty string.
        QCOMPARE(dok_->HoleSatz(0)->noteText, std::nullopt);
        QVERIFY(dok_->modified() != 0);
    }

    void texterVerteiltMitDenGemerktenWerten() {
        neuesDokument();
        auto& v = *dok_->HoleNoten(0, 0);
        for (int i = 0; i < 4; ++i)
            v.push_back(NeueNote(ArtC, 0, 7, 4, i == 0 ? 0 : 1, 4));
        auto job = std::make_unique<AUSGABE>();
        job->document = dok_.get();
        job->marks[0][0] = 1;
        // ZeigeTexter blocks while its dialog is open, so the steps are queued first and run
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TexterDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(mitId<QCheckBox>(d, 12901)->isChecked()); // the record's start values
            QVERIFY(!mitId<QCheckBox>(d, 12902)->isChecked());
            QCOMPARE(mitId<QSpinBox>(d, 12903)->value(), 1);
            // Button 32 only sends a signal with the panel number, so the test can count it
            // without a help window.
            QSignalSpy hilfe(d, &TexterDialog::hilfeAngefordert);
            QTest::mouseClick(mitId<QPushButton>(d, 32), Qt::LeftButton);
            QCOMPARE(hilfe.count(), 1);
            QCOMPARE(hilfe.at(0).at(0).toInt(), int(hilfepanel::Texter));
            mitId<QSpinBox>(d, 12903)->setValue(2);
            QTest::mouseClick(mitId<QPushButton>(d, 1), Qt::LeftButton);
        });
        // The job is moved in and belongs to the callee from here on. The document stays with the
        // fixture and must outlive the call.
        QCOMPARE(ZeigeTexter(std::move(job), &ui_), 1);
        QCOMPARE(ui_.laeufe, 1);
        QCOMPARE(ui_.dialogId, 340u);
        QCOMPARE(ui_.iconId, 402u);
        QVERIFY(ui_.modalGelaufen);
        QCOMPARE(TexterEinstellungen().toneStep, int16_t(2));
        // The settings remain after the call, with the step of 2, but they must not keep a pointer
        // to the finished job.
        QCOMPARE(TexterEinstellungen().job, nullptr);
        // Words 1 and 2 on tones 1 and 3.
        QCOMPARE(dok_->HoleNotenAnzahl(0, 0), 10ul);
        // With a step of 2 the words fall on tones 1 and 3. These are two tones apart but their
        // indices, 5 and 8, are three apart, so one further entry lies between them.
        QCOMPARE((*dok_->HoleNoten(0, 0))[5].firstWord(), 1u);
        QCOMPARE((*dok_->HoleNoten(0, 0))[8].firstWord(), 2u);

        // "~Abbruch" runs nothing; the next opening shows the kept values.
        auto zweiter = std::make_unique<AUSGABE>();
        zweiter->document = dok_.get();
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TexterDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(mitId<QSpinBox>(d, 12903)->value(), 2);
            QTest::mouseClick(mitId<QPushButton>(d, 2), Qt::LeftButton);
        });
        QCOMPARE(ZeigeTexter(std::move(zweiter), &ui_), 0);
        // The count is still 1 from the first run, which shows that the cancelled dialog started
        // no worker.
        QCOMPARE(ui_.laeufe, 1);
    }
};

QTEST_MAIN(LiedtextEditorTest)
#include "test_liedtexteditor.moc"
