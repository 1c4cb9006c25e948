// Texts for Qt widgets: the "~" mnemonic of the string table, literal "&", and the
// shortcut after "\t".
#include "common/qttext.h"
#include "common/texte.h"
#include "common/textids.h"

#include <QtTest>

using namespace klav;

// Table-driven tests of the text conversions: input goes in as UTF-8 in a std::string, and the
// result is compared as a QString.
class QtTextTest : public QObject {
    Q_OBJECT
  private slots:
    // With nurErstes false, each "~" before a character of the label turns into Qt's "&" mark, and
    // a literal "&" is doubled so that Qt shows it instead of underlining the next letter.
    void mnemonik_data() {
        QTest::addColumn<QString>("ein");
        QTest::addColumn<bool>("nurErstes");
        QTest::addColumn<QString>("aus");
        QTest::newRow("Mnemonik") << "~Datei" << false << "&Datei";
        QTest::newRow("mitten im Wort")
            << "S~tückeinstellungen..." << false << "S&tückeinstellungen...";
        QTest::newRow("auf einem Umlaut") << "~Öffnen ~Löschen" << false << "&Öffnen &Löschen";
        // The umlauts take two bytes each in UTF-8, so the mark has to land between whole
        // characters and must not split one.
        QTest::newRow("Umlaut vor der Tilde") << "Ä~ä" << false << "Ä&ä";
        QTest::newRow("wörtliches &") << "Bach & Söhne" << false << "Bach && Söhne";
        // Each "&" is doubled on its own: two become four, which Qt shows as two again.
        QTest::newRow("&& bleibt zwei Zeichen") << "a&&b" << false << "a&&&&b";
        QTest::newRow("& und ~") << "~Noten & Pausen" << false << "&Noten && Pausen";
        // A "~" with nothing after it has no letter to mark and is dropped.
        QTest::newRow("~ am Ende") << "Ende~" << false << "Ende";
        QTest::newRow("nur ~") << "~" << false << "";
        QTest::newRow("leer") << "" << false << "";
        QTest::newRow("Taste nach Tab") << "~Neu \tStrg+N" << false << "&Neu \tStrg+N";
        // The tab ends the label, so a "~" right before it counts as one at the end.
        QTest::newRow("~ vor dem Tab") << "Neu~\tStrg+N" << false << "Neu\tStrg+N";
        // After the tab a "~" names a key and stays as it is, while "&" is still doubled there, as
        // the next row shows.
        QTest::newRow("keine Mnemonik in der Taste") << "~A \tUmsch+~" << false << "&A \tUmsch+~";
        QTest::newRow("& in der Taste") << "~A \tStrg+&" << false << "&A \tStrg+&&";
        // With nurErstes only the first "~" is a mark. Later ones belong to the file name and are
        // kept, but "&" in the path is doubled all the same.
        QTest::newRow("Pfad nach der Nummer") << "~1 /a&b/~c.KVD" << true << "&1 /a&&b/~c.KVD";
        QTest::newRow("Pfad mit Umlaut")
            << "~2 /home/jürgen/~Lied.KVD" << true << "&2 /home/jürgen/~Lied.KVD";
    }

    void mnemonik() {
        QFETCH(QString, ein);
        QFETCH(bool, nurErstes);
        QFETCH(QString, aus);
        QCOMPARE(QtMnemonik(ein.toStdString(), nurErstes), aus);
    }

    void woertlich_data() {
        QTest::addColumn<QString>("ein");
        QTest::addColumn<QString>("aus");
        // QtWoertlich knows no mnemonics: "~" passes through and only "&" is doubled.
        QTest::newRow("Gerät") << "Synth ~1 & Co"
                               << "Synth ~1 && Co";
        QTest::newRow("Umlaut") << "Größe"
                                << "Größe";
    }

    void woertlich() {
        QFETCH(QString, ein);
        QFETCH(QString, aus);
        QCOMPARE(QtWoertlich(ein.toStdString()), aus);
    }

    // What Qt shows of a converted text is the text without its mnemonics.
    void qtZeigtDenText_data() {
        QTest::addColumn<QString>("ein");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("Mnemonik") << "~Widerrufen"
                                  << "Widerrufen";
        QTest::newRow("&") << "Bach & Söhne"
                           << "Bach & Söhne";
        QTest::newRow("beides") << "Aus~führen & ~Weiter"
                                << "Ausführen & Weiter";
        QTest::newRow("Taste") << "~Neu \tStrg+~"
                               << "Neu \tStrg+~";
        QTest::newRow("~ am Ende") << "Ende~"
                                   << "Ende";
    }

    void qtZeigtDenText() {
        QFETCH(QString, ein);
        QFETCH(QString, gezeigt);
        QCOMPARE(QtOhneMnemonik(ein.toStdString()), gezeigt);
        // Qt's own reading of the converted text shows the same.
        QString qt = QtMnemonik(ein.toStdString());
        // The literal "&&" pairs are parked as \x01 first, since removing the single marks would
        // otherwise take them too. "Aus~führen & ~Weiter" is converted to "Aus&führen && &Weiter",
        // loses its marks, and ends as "Ausführen & Weiter".
        qt.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        qt.remove(QLatin1Char('&'));
        qt.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        QCOMPARE(qt, gezeigt);
    }

    void stringIdUndUtf8() {
        QCOMPARE(QText(txt::SeiteWiderrufen), QStringLiteral("&Widerrufen"));
        QCOMPARE(QtString("Größe"), QString::fromUtf8("Größe"));
        QCOMPARE(StdString(QString::fromUtf8("Größe")), std::string("Größe"));
    }
};

QTEST_MAIN(QtTextTest)
#include "test_qttext.moc"
