// Page 16001 of the external sequencer's program record.
#include "common/textids.h"
#include "playback/rtmidiseite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace klav;

// The page works on its own state and touches the record it was given only when a command stores,
// so the test reads both sides separately.
class RTMidiSeiteTest : public QObject {
    Q_OBJECT
  private slots:
    void zeigtSpeichertUndStandard() {
        PROG_PAR r = PROG_PAR::StandardRTMidi();
        r.setProgramPath("/opt/seq");
        r.setProgramParameters("-p %1");
        r.setSupportsType2(0);
        r.setSessionType(txt::SitzungOs2Fenster);
        RTMidiSeite seite(&r);
        QCOMPARE(seite.programm()->text(), QStringLiteral("/opt/seq"));
        QCOMPARE(seite.parameter()->maxLength(), 127);
        QVERIFY(!seite.typ2()->isChecked());
        QVERIFY(seite.sitzung(txt::SitzungOs2Fenster)->isChecked());

        // The click changes only the session the page remembers. Widerrufen can therefore bring
        // back the old one from the record, which still holds it.
        seite.sitzung(txt::SitzungDosFenster)->click();
        QCOMPARE(seite.gemerkteSitzung(), int(txt::SitzungDosFenster));
        seite.Befehl(EinstellungsSeite::Widerrufen);
        QCOMPARE(seite.gemerkteSitzung(), int(txt::SitzungOs2Fenster));

        // "~Standard", then the notebook's cancel: the defaults are stored all the same.
        seite.Befehl(EinstellungsSeite::Standard);
        // Standard has filled the page but not yet the record. The old path is checked here so
        // that the change after Abbruch can be put down to that command alone.
        QCOMPARE(r.programPath(), std::string("/opt/seq"));
        seite.Befehl(EinstellungsSeite::Abbruch);
        QCOMPARE(r.programPath(), std::string("/usr/bin/rosegarden"));
        QCOMPARE(r.programParameters(), std::string());
        QCOMPARE(r.supportsType2(), uint16_t(1));
        QCOMPARE(r.sessionType(), int32_t(txt::SitzungPresentationManager));
    }
};

QTEST_MAIN(RTMidiSeiteTest)
#include "test_rtmidiseite.moc"
