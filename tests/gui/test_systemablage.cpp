// The system clipboard with the private format: round trips through the core's
// block functions, from the GUI thread and from a worker, and damaged blocks.
#include "common/systemablage.h"

#include "common/bytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace klav;

namespace {

std::vector<NOTE> dreiNoten() {
    return {NeuerSchluessel(0), NeueNote(2, 0, 4, 4, 1, 4), NeuePause(8, 1, 8)};
}

// Puts bytes on the clipboard without the core's writing functions, so a test can lay down a
// damaged block. The clipboard takes ownership of the QMimeData, so it is not deleted here.
void legeRohAb(const QByteArray& bytes) {
    auto* daten = new QMimeData;
    daten->setData(NotenBlockFormat, bytes);
    QGuiApplication::clipboard()->setMimeData(daten);
}

// QByteArray copies the bytes, so the result stays valid after the vector is gone.
QByteArray alsBytes(const std::vector<uint8_t>& bild) {
    return QByteArray(reinterpret_cast<const char*>(bild.data()),
                      static_cast<qsizetype>(bild.size()));
}

} // namespace

class SystemablageTest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this before each test function and each data row. The clipboard outlives a
    // single test, and a block left there would make HatNotenBlock true too early.
    void init() { QGuiApplication::clipboard()->clear(); }

    void hinUndZurueck() {
        SystemZwischenablage ablage;
        QVERIFY(SystemZwischenablage::Vorhanden());
        QVERIFY(!HatNotenBlock(&ablage));
        const auto noten = dreiNoten();
        QVERIFY(SchreibeNotenBlock(&ablage, noten.data(), noten.size()));
        const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
        QVERIFY(daten->hasFormat(QStringLiteral("application/x-klavaro-clipboard")));
        // The clipboard data is byte for byte the image the core builds, with nothing wrapped
        // around it.
        QCOMPARE(daten->data(NotenBlockFormat),
                 alsBytes(SchreibeNotenBlockBild(noten.data(), noten.size())));
        QVERIFY(HatNotenBlock(&ablage));
        QCOMPARE(LeseNotenBlock(&ablage), noten);
    }

    void ausEinemArbeitsthread() {
        SystemZwischenablage ablage;
        const auto noten = dreiNoten();
        // Both results are plain variables: the worker fills them before it sets fertig, and they
        // are read after join.
        bool gelegt = false;
        std::vector<NOTE> gelesen;
        std::atomic<bool> fertig{false};
        std::thread arbeiter([&] {
            gelegt = SchreibeNotenBlock(&ablage, noten.data(), noten.size());
            gelesen = LeseNotenBlock(&ablage);
            fertig = true;
        });
        // Qt's clipboard belongs to the GUI thread, so that thread has to keep handling events
        // while the worker's calls are served. Joining at once would leave them waiting.
        QTRY_VERIFY(fertig);
        arbeiter.join();
        QVERIFY(gelegt);
        QCOMPARE(gelesen, noten);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(NotenBlockFormat));
    }

    void fremderInhaltIstKeinBlock() {
        QGuiApplication::clipboard()->setText(QStringLiteral("c d e"));
        SystemZwischenablage ablage;
        // Text without the private format counts as no content at all: Hole gives nothing, and
        // reading gives an empty list instead of an error.
        QVERIFY(!ablage.Hole());
        QVERIFY(!HatNotenBlock(&ablage));
        QVERIFY(LeseNotenBlock(&ablage).empty());
    }

    // The count claims more entries than the data holds: only the whole ones are read.
    void beschaedigterBlock_data() {
        QTest::addColumn<int>("laenge");
        // A block is 8 bytes of header followed by 7 bytes per entry. The row with a rest has 8 +
        // 14 + 4 = 26 bytes: 18 remain after the header, enough for two entries, and the last 4
        // bytes are ignored.
        QTest::addColumn<int>("eintraege");
        QTest::newRow("ohne Kopf") << 5 << 0;
        QTest::newRow("nur Kopf") << 8 << 0;
        QTest::newRow("ein halber Eintrag") << 8 + 3 << 0;
        QTest::newRow("zwei Eintraege und ein Rest") << 8 + 2 * 7 + 4 << 2;
        QTest::newRow("alle drei") << 8 + 3 * 7 << 3;
    }

    void beschaedigterBlock() {
        QFETCH(int, laenge);
        QFETCH(int, eintraege);
        const auto noten = dreiNoten();
        std::vector<uint8_t> bild = SchreibeNotenBlockBild(noten.data(), noten.size());
        // The count sits at the very start of the image, so this overwrites the true 3. The
        // shortest row, with 5 bytes, still contains it.
        schreibeU32(bild.data(), 1000); // a count far beyond the data
        legeRohAb(alsBytes(bild).left(laenge));
        SystemZwischenablage ablage;
        // Hole hands over the bytes at their full length, damaged or not. The limit to whole
        // entries is applied only in LeseNotenBlock.
        QCOMPARE(ablage.Hole()->size(), std::size_t(laenge));
        const auto gelesen = LeseNotenBlock(&ablage);
        QCOMPARE(gelesen.size(), std::size_t(eintraege));
        // This form of std::equal reads as many elements of noten as gelesen has, so the size
        // check has to come first. For an empty result it is simply true.
        QVERIFY(std::equal(gelesen.begin(), gelesen.end(), noten.begin()));
    }
};

QTEST_MAIN(SystemablageTest)
#include "test_systemablage.moc"
