// The settings pages of the typesetting and the MIDI channels: what each field shows,
// what it stores, and which fields the page greys.
#include "common/steuerid.h"
#include "guihilfe.h"
#include "midi/dynamikseite.h"
#include "midi/kanalseiten.h"
#include "playback/sequencer.h"
#include "typeset/layoutseiten.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

using namespace klav;

namespace {

// The tests put a page on a settings record, work it through its numbered controls and compare
// widgets and record afterwards. The pages differ in when they store: the layout, system and
// dynamics pages wait for Befehl(1) or Befehl(2), while the controller pages write each edit at
// once. The instrument page lies between, storing the chosen row on a command, on a change of
// channel and when the test playback starts. Device source and sound file are set through free
// functions, so a test that sets them also resets them. A missing control ends the whole run
// through qFatal, so later lines can use the pointer unchecked.
template <class T = QWidget> T* mitId(const QObject* in, int id) {
    T* w = FindeId<T>(in, id);
    if (!w) qFatal("control %d missing", id);
    return w;
}

// Returns the text as shown, so a comparison covers the formatting too, such as 2.5 for a stored
// 250.
QString feld(const QObject* seite, int id) {
    return mitId<QLineEdit>(seite, id)->text();
}

// Sends single keys instead of calling setText, because a validator acts on typed keys but not on
// setText. Clearing first means the page also sees the field empty for a moment.
void tippe(const QObject* seite, int id, const QString& text) {
    auto* f = mitId<QLineEdit>(seite, id);
    f->clear();
    QTest::keyClicks(f, text);
}

} // namespace

class EinstellungsSeitenTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the test slots, so each page is built with the environment already in
    // place.
    void initTestCase() { umgebung_ = std::make_unique<test::GuiUmgebung>(); }

    void musicTeXStandard() {
        // The records start with values unlike the defaults, so that button 31 has something to
        // change and button 30 something to bring back.
        LAYOUT l;
        l.setPaperOptions("legalpaper");
        l.setPageStyle("empty");
        l.setStaffTopMarginOn(1);
        l.setStaffTopMargin(7);
        NOTENABSTAND a;
        a.setFixed(1);
        // Spacing is held in hundredths: 250 appears as 2.5 and the default 0 as 0.0.
        a.setSpacing(250);
        MusicTeXSeite seite(l);
        // The page works on two records. This one is handed over by pointer after construction and
        // must live as long as the page uses it.
        seite.SetzeAbstand(&a);
        QCOMPARE(feld(&seite, 6011), QStringLiteral("2.5"));
        // One click shows the defaults of both records, the layout and the spacing, without
        // touching either.
        mitId<QPushButton>(&seite, 31)->click();
        QCOMPARE(mitId<QComboBox>(&seite, 6002)->currentText(), QStringLiteral("a4paper"));
        QCOMPARE(mitId<QComboBox>(&seite, 6003)->currentText(), QStringLiteral("12pt"));
        QCOMPARE(mitId<QComboBox>(&seite, 6004)->currentText(), QStringLiteral("article"));
        QVERIFY(mitId<QRadioButton>(&seite, 6007)->isChecked());
        QCOMPARE(mitId<QRadioButton>(&seite, 6007)->text(), QString::fromUtf8("Fußzeile"));
        QCOMPARE(feld(&seite, 6005), QStringLiteral("5"));
        QVERIFY(!mitId<QCheckBox>(&seite, 6010)->isChecked());
        QCOMPARE(feld(&seite, 6011), QStringLiteral("0.0"));
        for (int id : {6012, 6014, 6009, 6016})
            QVERIFY(!mitId<QCheckBox>(&seite, id)->isChecked());
        QCOMPARE(feld(&seite, 6013), QStringLiteral("0"));
        QCOMPARE(feld(&seite, 6015), QStringLiteral("0"));
        // Only storing changes the records.
        QCOMPARE(l.paperOptions(), std::string("legalpaper"));
        QCOMPARE(a.spacing(), 250);
        // Undo can restore the old values because the records were not written: legalpaper, 2.5
        // and the page style empty, which belongs to radio button 6006.
        mitId<QPushButton>(&seite, 30)->click();
        QCOMPARE(mitId<QComboBox>(&seite, 6002)->currentText(), QStringLiteral("legalpaper"));
        QCOMPARE(feld(&seite, 6011), QStringLiteral("2.5"));
        QVERIFY(mitId<QRadioButton>(&seite, 6006)->isChecked());
    }

    void musicTeXSpeichert_data() {
        QTest::addColumn<QString>("abstand");
        QTest::addColumn<int>("hundertstel");
        QTest::newRow("1.25") << "1.25" << 125;
        // Digits beyond the hundredths are cut off, not rounded: 0.999 gives 99 and not 100.
        QTest::newRow("0.999") << "0.999" << 99;
        // Text that is no number stores 0.
        QTest::newRow("abc") << "abc" << 0;
    }

    void musicTeXSpeichert() {
        QFETCH(QString, abstand);
        QFETCH(int, hundertstel);
        LAYOUT l = LAYOUT::Standard();
        // The page reads myheadings as the choice 6008 but stores that choice as headings, so
        // storing changes the name even if nobody touches the buttons.
        l.setPageStyle("myheadings");
        // Index 5 matches no entry of the font size list. The combo box then has no selection,
        // index -1, and that -1 is what gets stored.
        l.setFontSizeIndex(5);
        NOTENABSTAND a;
        MusicTeXSeite seite(l);
        seite.SetzeAbstand(&a);
        QVERIFY(mitId<QRadioButton>(&seite, 6008)->isChecked());
        QCOMPARE(mitId<QComboBox>(&seite, 6003)->currentIndex(), -1);
        tippe(&seite, 6011, abstand);
        mitId<QCheckBox>(&seite, 6010)->setChecked(true);
        auto* stil = mitId<QComboBox>(&seite, 6004);
        stil->clearEditText();
        // The class name is editable text, but only eight characters of it are stored: scrartcl2
        // becomes scrartcl.
        QTest::keyClicks(stil, QStringLiteral("scrartcl2"));
        tippe(&seite, 6005, QStringLiteral("10"));
        tippe(&seite, 6013, QStringLiteral("x"));
        seite.Befehl(1);
        QCOMPARE(a.spacing(), hundertstel);
        QCOMPARE(a.fixed(), uint8_t(1));
        QCOMPARE(l.pageStyle(), std::string("headings"));
        QCOMPARE(l.fontSizeIndex(), int8_t(-1));
        QCOMPARE(l.documentClass(), std::string("scrartcl"));
        QCOMPARE(l.barNumberInterval(), 10);
        QCOMPARE(l.staffTopMargin(), 0);
    }

    void musicTeXGreiftAufSeitenstil() {
        LAYOUT l = LAYOUT::Standard();
        MusicTeXSeite seite(l);
        // Choosing 6006 stores the page style empty, and command 2 stores it just as command 1
        // would.
        mitId<QRadioButton>(&seite, 6006)->click();
        seite.Befehl(2);
        QCOMPARE(l.pageStyle(), std::string("empty"));
        EnableMusicTeXDlg(&seite, false);
        // The list mixes fields of both records with buttons 30 and 31, since the lock has to
        // cover them all; Help, 32, is left out and checked on its own.
        for (int id : {6002, 6003, 6004, 6005, 6006, 6009, 6010, 6011, 6016, 30, 31})
            QVERIFY2(!mitId(&seite, id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(mitId(&seite, 32)->isEnabled());
        EnableMusicTeXDlg(&seite, true);
        QVERIFY(mitId(&seite, 6011)->isEnabled());
    }

    void layoutOhneHaekchen() {
        LAYOUT l;
        // Sets all sixteen bits although there are only nine boxes. Storing with the boxes off
        // must give 0, so bits 9 to 15 have to go as well.
        l.setDimensionFlags(0xFFFF);
        LayoutSeite seite(l);
        // Field ids in the order of the dimension index, which is not the order of the ids: index
        // 6 is 6036, between 6032 and 6033. The boxes do run in order, so box 6017 + 6 = 6023
        // belongs to field 6036.
        const int felder[] = {6027, 6028, 6029, 6030, 6031, 6032, 6036, 6033, 6034};
        for (int i = 0; i < 9; ++i) {
            auto* box = mitId<QCheckBox>(&seite, 6017 + i);
            QVERIFY(box->isChecked());
            box->setChecked(false);
            // Each dimension gets its own number, 10 to 18, so that two swapped fields would show
            // up.
            tippe(&seite, felder[i], QString::number(10 + i));
        }
        seite.Befehl(1);
        QCOMPARE(l.dimensionFlags(), uint16_t(0));
        for (int i = 0; i < 9; ++i)
            QCOMPARE(l.dimension(i), 10 + i);
        mitId<QCheckBox>(&seite, 6023)->setChecked(true); // bit 6, topSkip
        seite.Befehl(2);
        QCOMPARE(l.dimensionFlags(), uint16_t(1 << 6));
        // The default clears both halves of a dimension, the number in 6036 and the tick in 6023.
        mitId<QPushButton>(&seite, 31)->click();
        QCOMPARE(feld(&seite, 6036), QStringLiteral("0"));
        QVERIFY(!mitId<QCheckBox>(&seite, 6023)->isChecked());
        QCOMPARE(mitId<QCheckBox>(&seite, 6017)->text(),
                 QStringLiteral("Linker Rand bei geraden Seiten"));
    }

    void systemeZeilenUndGrenzen() {
        SYSTEME s = SYSTEME::Standard();
        s.setSystemCount(2);
        s.setMusicSize(16);
        SystemeSeite seite(s);
        // The lowest size a row accepts depends on the music size: 75 for size 16, but 60 after
        // button 6109 selects size 28.
        QCOMPARE(mitId<QSpinBox>(&seite, 6116)->minimum(), 75);
        QVERIFY(mitId<QRadioButton>(&seite, 6106)->isChecked());
        // Each system has one control from 6110 and one from 6116. With a count of 2 only the rows
        // 0 and 1 are enabled.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(mitId(&seite, 6110 + i)->isEnabled(), i < 2);
            QCOMPARE(mitId(&seite, 6116 + i)->isEnabled(), i < 2);
        }
        mitId<QRadioButton>(&seite, 6109)->click();
        QCOMPARE(mitId<QSpinBox>(&seite, 6121)->minimum(), 60);
        // 61 is accepted only because the click on 6109 has already lowered the minimum to 60;
        // before it the spin box would have raised the value to 75.
        mitId<QSpinBox>(&seite, 6116)->setValue(61);
        // Raising the count enables rows at once: with 5 systems row 4, id 6114, is free and row
        // 5, id 6115, stays grey.
        mitId<QSpinBox>(&seite, 6104)->setValue(5);
        QVERIFY(mitId(&seite, 6114)->isEnabled());
        QVERIFY(!mitId(&seite, 6115)->isEnabled());
        auto* zahl = mitId<QSpinBox>(&seite, 6104);
        zahl->setValue(9); // beyond the limit
        QCOMPARE(zahl->value(), 6);
        // Above the limit as well: the spin box clamps 400, and 299 is stored.
        mitId<QSpinBox>(&seite, 6103)->setValue(400);
        seite.Befehl(1);
        QCOMPARE(s.musicSize(), uint8_t(28));
        QCOMPARE(s.systemCount(), uint8_t(6));
        QCOMPARE(s.sizePercent(0), uint8_t(61));
        QCOMPARE(s.indent(), uint16_t(299));
        // Enabling again keeps the rows beyond the count grey.
        zahl->setValue(3);
        // The count is now 3, so after unlocking, row 2 (6112) must come back and row 3 (6113)
        // must not.
        EnableSystemeDlg(&seite, false);
        QVERIFY(!mitId(&seite, 6110)->isEnabled());
        QVERIFY(!mitId(&seite, 6104)->isEnabled());
        EnableSystemeDlg(&seite, true);
        QVERIFY(mitId(&seite, 6112)->isEnabled());
        QVERIFY(!mitId(&seite, 6113)->isEnabled());
        QVERIFY(mitId(&seite, 32)->isEnabled());
    }

    void instrumentBehaeltKanalBeimWechsel() {
        KANAL_EINST k = KANAL_EINST::Standard();
        InstrumentSeite seite(k, nullptr);
        auto* liste = mitId<QListWidget>(&seite, 5101);
        QCOMPARE(liste->count(), 128);
        // The list counts from 1 and pads to three places, while rows and stored programs count
        // from 0: row 0 is shown as 1, row 127 as 128.
        QCOMPARE(liste->item(0)->text(), QStringLiteral("  1 - Acoustic Grand Piano"));
        QCOMPARE(liste->item(127)->text(), QStringLiteral("128 - Gunshot"));
        seite.ZeigeKanal(1);
        // For the channels used here the default program is the channel times eight: 1 gives 8, 2
        // gives 16, 3 gives 24.
        QCOMPARE(liste->currentRow(), 8);
        liste->setCurrentRow(40);
        QCOMPARE(k.program(1), uint8_t(8)); // choosing alone changes nothing
        // Changing the channel first stores the row of the channel being left and then shows the
        // new one. In the other order channel 1 would lose its 40.
        seite.ZeigeKanal(2);
        QCOMPARE(k.program(1), uint8_t(40));
        QCOMPARE(liste->currentRow(), 16);
        seite.ZeigeKanal(1);
        QCOMPARE(liste->currentRow(), 40);
    }

    void instrumentAusDerListe_data() {
        QTest::addColumn<int>("befehl");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }

    void instrumentAusDerListe() {
        QFETCH(int, befehl);
        KANAL_EINST k = KANAL_EINST::Standard();
        InstrumentSeite seite(k, nullptr);
        auto* liste = mitId<QListWidget>(&seite, 5101);
        liste->setCurrentRow(8);
        QCOMPARE(liste->currentItem()->text(), QStringLiteral("  9 - Celesta"));
        seite.Befehl(befehl);
        // Entry "9 - Celesta" is row 8, and the row number is stored, not the number in the text.
        QCOMPARE(k.program(0), uint8_t(8));
    }

    void instrumentWiderrufenUndStandard() {
        KANAL_EINST k = KANAL_EINST::Standard();
        k.setProgram(3, 70);
        InstrumentSeite seite(k, nullptr);
        seite.ZeigeKanal(3);
        auto* liste = mitId<QListWidget>(&seite, 5101);
        liste->setCurrentRow(5);
        // Row 5 was only selected and never stored, so undo goes back to the 70 set before the
        // page was built.
        mitId<QPushButton>(&seite, 30)->click();
        QCOMPARE(liste->currentRow(), 70);
        mitId<QPushButton>(&seite, 31)->click();
        // Unlike on the typesetting pages, the default goes into the record at once, with no
        // Befehl in between.
        QCOMPARE(k.program(3), uint8_t(24));
        QCOMPARE(liste->currentRow(), 24);
    }

    void startNurMitGeraet() {
        KANAL_EINST k = KANAL_EINST::Standard();
        SetzeGeraeteQuelle([] { return SequencerListe{}; });
        // A page settles whether a device exists while it is being built. This one sees an empty
        // list and keeps Start grey, although the source names a device right afterwards.
        InstrumentSeite ohne(k, nullptr);
        SetzeGeraeteQuelle([] { return SequencerListe{1, 1, {"FluidSynth"}}; });
        InstrumentSeite seite(k, nullptr);
        // The source is not tied to a page, so it would stay in force for the tests that follow.
        // Both pages keep the state they were built with.
        SetzeGeraeteQuelle({});
        QVERIFY(!mitId(&ohne, 5102)->isEnabled());
        QVERIFY(mitId(&seite, 5102)->isEnabled());
        // Stop is grey even with a device, because nothing is playing yet.
        QVERIFY(!mitId(&seite, 5103)->isEnabled());
        EnableKanalEinstellungen1Dlg(&seite, false);
        QVERIFY(!mitId(&seite, 5101)->isEnabled());
        QVERIFY(!mitId(&seite, 5102)->isEnabled());
        QVERIFY(!mitId(&seite, 31)->isEnabled());
        QVERIFY(mitId(&seite, 32)->isEnabled());
    }

    // The test file of the shown channel with only the pitch wheel: 00 E0+c 00 40
    // before the program change; "Stop" ends the playing and removes it.
    void testDateiDesKanals() {
        if (!MMPMInst()) QSKIP("no soundfont: the synthesizer cannot play");
        SetzeKlangdatei(umgebung_->pfad(QStringLiteral("stop.wav")).toStdString());
        KANAL_EINST k = KANAL_EINST::Standard();
        // Slot 0 is the pitch wheel; with only this slot on, its message is the sole one before
        // the program change.
        k.setEnabled(4, 0, 1);
        test::Meldungen ui;
        InstrumentSeite seite(k, &ui);
        seite.ZeigeKanal(4);
        seite.Start();
        const QString datei = QString::fromStdString(seite.testDatei());
        QVERIFY(datei.endsWith(QStringLiteral("/kv-test.mid")));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // The track's events begin at byte 22, after 14 bytes of file header and 8 of track
        // header. E4 00 40 is the pitch wheel of channel 4 with low byte 0 and high byte 64, its
        // centre; C4 20 selects program 32, that channel's default.
        QCOMPARE(b.mid(22, 7).toHex(' '), QByteArray("00 e4 00 40 00 c4 20"));
        QVERIFY(mitId(&seite, 5103)->isEnabled());
        mitId<QPushButton>(&seite, 5103)->click();
        // Turns the redirection off again; the setting belongs to no page and would otherwise
        // reach later tests.
        SetzeKlangdatei("");
        QVERIFY(!seite.spielt());
        QVERIFY(!QFile::exists(datei));
        QVERIFY(!mitId(&seite, 5103)->isEnabled());
        QVERIFY(mitId(&seite, 5102)->isEnabled());
        QVERIFY(ui.ids.empty());
    }

    // "Start" plays the scale on the synthesizer (rendered into a WAV file here); at
    // its end the page ends the test by itself.
    void kanaltestKlingt() {
        if (!MMPMInst()) QSKIP("no soundfont: the synthesizer cannot play");
        const std::string wav = umgebung_->pfad(QStringLiteral("test.wav")).toStdString();
        SetzeKlangdatei(wav);
        KANAL_EINST k = KANAL_EINST::Standard();
        test::Meldungen ui;
        InstrumentSeite seite(k, &ui);
        QVERIFY(mitId(&seite, 5102)->isEnabled());
        mitId<QListWidget>(&seite, 5101)->setCurrentRow(40);
        mitId<QPushButton>(&seite, 5102)->click();
        // Start stores the selected row before it plays, so the scale sounds with the instrument
        // just chosen; no command was sent.
        QCOMPARE(k.program(0), uint8_t(40));
        QVERIFY(seite.spielt());
        QVERIFY(!mitId(&seite, 5102)->isEnabled());
        QVERIFY(mitId(&seite, 5103)->isEnabled());
        const QString datei = QString::fromStdString(seite.testDatei());
        QVERIFY(QFile::exists(datei));
        // The wait keeps the event loop running, so the page can notice the end of playback. The
        // scale lasts about four seconds, and 15 leave room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!seite.spielt(), 15000);
        SetzeKlangdatei("");
        QVERIFY(mitId(&seite, 5102)->isEnabled());
        QVERIFY(!mitId(&seite, 5103)->isEnabled());
        QVERIFY(!QFile::exists(datei));
        QVERIFY(ui.ids.empty());
        QFile klang(QString::fromStdString(wav));
        QVERIFY(klang.open(QIODevice::ReadOnly));
        // Eight quarters at 120 per minute: four seconds of 16-bit stereo at 44.1 kHz
        // or more, and not silence.
        const QByteArray daten = klang.readAll();
        // Asks for more than three of the four seconds: 44 header bytes plus 3 * 44100 frames of 4
        // bytes, 529244 in all.
        QVERIFY2(daten.size() > 44 + 3 * 44100 * 4, qPrintable(QString::number(daten.size())));
        int spitze = 0;
        // Joins two bytes to one sample, low byte first. The bytes go through uint8_t so that a
        // negative low byte does not spill into the high one, and int16_t brings back the sign: 18
        // FC gives -1000, which counts as 1000.
        for (qsizetype i = 44; i + 1 < daten.size(); i += 2)
            spitze = std::max(
                spitze, std::abs(int(int16_t(uint8_t(daten[i]) | uint8_t(daten[i + 1]) << 8))));
        QVERIFY(spitze > 1000);
    }

    void reglerSlotOhneGrobnummer() {
        KANAL_EINST k = KANAL_EINST::Standard();
        // Slot 13 gets a name and is switched on but has no coarse controller number, so there is
        // nothing it could send.
        k.setControllerName(13, "Ohne Nummer");
        k.setEnabled(0, 13, 1);
        KanalReglerSeite seite(k);
        auto* liste = mitId<QListWidget>(&seite, 5205);
        QCOMPARE(liste->count(), 15);
        QCOMPARE(liste->item(13)->text(), QStringLiteral("- Unbenutzt -"));
        // The list holds the slots 1 to 15 without the pitch wheel, slot 0, so row 12 is slot 13.
        // The entry checked above, row 13, is the unused slot 14.
        liste->setCurrentRow(12);
        QCOMPARE(seite.slot(), 13);
        // The page turns such a slot off in the record too, instead of only greying its controls.
        QCOMPARE(k.enabled(0, 13), 0);
        QVERIFY(!mitId(&seite, 5206)->isEnabled());
        QVERIFY(!mitId(&seite, 5207)->isEnabled());
        QVERIFY(!mitId(&seite, 5208)->isEnabled());
    }

    void reglerSlot9OhneFeinregler() {
        KANAL_EINST k = KANAL_EINST::Standard();
        KanalReglerSeite seite(k);
        seite.WaehleSlot(9);
        QVERIFY(mitId(&seite, 5206)->isEnabled());
        mitId<QCheckBox>(&seite, 5206)->click();
        QCOMPARE(k.enabled(0, 9), 1);
        QVERIFY(mitId(&seite, 5207)->isEnabled());
        // Slot 9 has no fine controller, so switching it on frees only the coarse slider 5207.
        // Slot 1 has one, and there the same click frees 5208 as well.
        QVERIFY(!mitId(&seite, 5208)->isEnabled());
        // Moving the slider writes to the record at once; no command follows.
        mitId<QSlider>(&seite, 5207)->setValue(100);
        QCOMPARE(k.coarseValue(0, 9), uint8_t(100));
        seite.WaehleSlot(1);
        mitId<QCheckBox>(&seite, 5206)->click();
        QVERIFY(mitId(&seite, 5208)->isEnabled());
    }

    void reglerStandardLaesstProgramm() {
        KANAL_EINST k = KANAL_EINST::Standard();
        k.setProgram(2, 40);
        k.setEnabled(2, 0, 1);
        k.setCoarseValue(2, 0, 10);
        KanalReglerSeite seite(k);
        seite.ZeigeKanal(2);
        QVERIFY(mitId<QCheckBox>(&seite, 5201)->isChecked());
        QCOMPARE(mitId<QSlider>(&seite, 5202)->value(), 10);
        mitId<QSlider>(&seite, 5203)->setValue(7);
        QCOMPARE(k.fineValue(2, 0), uint8_t(7));
        // The default resets the controllers of the shown channel but leaves its program, 40,
        // since that is chosen on the instrument page. The wheel returns to its centre, coarse 64
        // and fine 0, and is off.
        mitId<QPushButton>(&seite, 31)->click();
        QCOMPARE(k.program(2), uint8_t(40));
        QCOMPARE(k.enabled(2, 0), 0);
        QCOMPARE(k.coarseValue(2, 0), uint8_t(64));
        QCOMPARE(k.fineValue(2, 0), uint8_t(0));
        QVERIFY(!mitId(&seite, 5202)->isEnabled());
        // The defaults are already in the record at this point, so undo needs values kept from
        // before the edits: the wheel is on again with coarse 10.
        mitId<QPushButton>(&seite, 30)->click();
        QCOMPARE(k.enabled(2, 0), 1);
        QCOMPARE(k.coarseValue(2, 0), uint8_t(10));
        QCOMPARE(k.program(2), uint8_t(40));
    }

    void reglerSeiteBleibtGesperrt() {
        KANAL_EINST k = KANAL_EINST::Standard();
        k.setEnabled(1, 0, 1);
        KanalReglerSeite seite(k);
        EnableKanalEinstellungen2Dlg(&seite, false);
        // Showing a channel works out anew which controls are free, and channel 1 has its wheel
        // on. The lock must win over that until it is lifted; then 5202 becomes free.
        seite.ZeigeKanal(1);
        for (int id : {5201, 5202, 5203, 5205, 5206, 5207, 5208, 30, 31})
            QVERIFY2(!mitId(&seite, id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(mitId(&seite, 32)->isEnabled());
        EnableKanalEinstellungen2Dlg(&seite, true);
        QVERIFY(mitId(&seite, 5202)->isEnabled());
    }

    void reglerNamenUndNummern() {
        KANAL_EINST k = KANAL_EINST::Standard();
        ReglerOptionenSeite seite(k);
        // Ids follow the slot: name 5069 + slot, coarse number 5009 + slot, fine number 5039 +
        // slot. Slot 1 has 5070, 5010 and 5040; slot 13 has 5082, 5022 and 5052.
        QCOMPARE(feld(&seite, 5070), QStringLiteral("Modulationsrad"));
        QCOMPARE(feld(&seite, 5010), QStringLiteral("1"));
        QCOMPARE(feld(&seite, 5040), QStringLiteral("33"));
        QVERIFY(!mitId(&seite, 5022)->isEnabled()); // slot 13 has no name
        // The three fields of a slot unlock one after another: a name frees the coarse number, and
        // a coarse number other than 0 frees the fine one. Each edit is stored at once.
        tippe(&seite, 5082, QStringLiteral("Neu"));
        QCOMPARE(k.controllerName(13), std::string("Neu"));
        QVERIFY(mitId(&seite, 5022)->isEnabled());
        QVERIFY(!mitId(&seite, 5052)->isEnabled()); // coarse still 0
        // The third digit is refused as it is typed, because 200 exceeds 127; the 20 typed so far
        // stays and is stored.
        tippe(&seite, 5022, QStringLiteral("200")); // more than a data byte
        QCOMPARE(feld(&seite, 5022), QStringLiteral("20"));
        QCOMPARE(k.coarseController(13), uint8_t(20));
        QVERIFY(mitId(&seite, 5052)->isEnabled());
        tippe(&seite, 5010, QStringLiteral("0"));
        QVERIFY(!mitId(&seite, 5040)->isEnabled());
        // Undo reaches all slots together: slot 13 loses its name again and slot 1 gets its coarse
        // number 1 back.
        mitId<QPushButton>(&seite, 30)->click();
        QCOMPARE(k.controllerName(13), std::string());
        QCOMPARE(k.coarseController(1), uint8_t(1));
        tippe(&seite, 5070, QStringLiteral("Rad"));
        mitId<QPushButton>(&seite, 31)->click();
        QCOMPARE(k.controllerName(1), std::string("Modulationsrad"));
        EnableKanalOptionenDlg(&seite, false);
        QVERIFY(!mitId(&seite, 5070)->isEnabled());
        QVERIFY(!mitId(&seite, 31)->isEnabled());
        QVERIFY(mitId(&seite, 32)->isEnabled());
    }

    void crescendoEnden_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("schritt");
        // The slider runs from 0 to 20 and the step is the position minus 10, so the ends give -10
        // and 10 and the middle 0.
        QTest::newRow("links") << 0 << -10;
        QTest::newRow("mitte") << 10 << 0;
        QTest::newRow("rechts") << 20 << 10;
    }

    void crescendoEnden() {
        QFETCH(int, position);
        QFETCH(int, schritt);
        DYNAMIK d = DYNAMIK::Standard();
        DynamikSeite seite(d);
        seite.regler(2010)->setValue(position);
        QCOMPARE(d.crescendoStep(), int8_t(4)); // stored only on closing
        seite.Befehl(2);
        // The cast matches the type of schritt, because QCOMPARE wants both sides alike.
        QCOMPARE(int(d.crescendoStep()), schritt);
    }

  private:
    std::unique_ptr<test::GuiUmgebung> umgebung_;
};

QTEST_MAIN(EinstellungsSeitenTest)
#include "test_einstellungsseiten.moc"
