#include "shell/hauptfenster.h"

#include <QtTest>

class HauptfensterTest : public QObject {
    Q_OBJECT
  private slots:
    void titelZeigtKeinname() {
        klav::Hauptfenster f;
        f.show();
        QCOMPARE(f.windowTitle(), QString::fromUtf8("Klavaro - Keinname.Kvd"));
    }
};

QTEST_MAIN(HauptfensterTest)
#include "test_hauptfenster.moc"
