// The page view through the real chain: typing a note sets the page anew, undo brings
// the old page back, a TeX error keeps the last page and names itself in the status line,
// a newer change cancels the run going, and the view goes with its document.
#include "typeset/notenbildfenster.h"

#include "common/befehlsids.h"
#include "common/inifile.h"
#include "editors/graphikeditorfenster.h"
#include "editors/texteditorfenster.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "shell/hauptfenster.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "guihilfe.h"

using namespace klav;

namespace {

// Long enough for a loaded machine; a run takes well under a second.
constexpr int Frist = 120000;

} // namespace

class NotenbildTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::GuiUmgebung> umgebung_;
    test::Meldungen ui_;
    std::unique_ptr<KVD> dok_;
    QPointer<NotenbildFenster> f_;
    QList<quint64> gezeigt_;

    // Waits until the view shows a run at least as new as the newest started.
    void warte() {
        QTRY_VERIFY_WITH_TIMEOUT(f_ && f_->GezeigterLauf() >= f_->GestarteterLauf() && !f_->Setzt(),
                                 Frist);
    }
    // The changed pixels' rows of two pages of one size: the first and the last, -1 for none.
    static std::pair<int, int> geaenderteZeilen(const QImage& a, const QImage& b) {
        int erste = -1, letzte = -1;
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                            static_cast<std::size_t>(a.bytesPerLine())) != 0) {
                if (erste < 0) erste = y;
                letzte = y;
            }
        return {erste, letzte};
    }

  private slots:
    void init() {
        umgebung_ = std::make_unique<test::GuiUmgebung>();
        ui_.profil = (umgebung_->heim + "/Klavaro").toStdString();
        ui_.ids.clear();
        dok_ = std::make_unique<KVD>(&ui_);
        dok_->piece.setTitle("Lied");
        dok_->NeuerSatz(&ui_, 0);
        dok_->NeueStimme(&ui_, 0, 0);
        std::vector<NOTE> noten = *dok_->HoleNoten(0, 0);
        noten.push_back(NeueNote(0, 0, 8, 2, 0, 1));
        noten.push_back(NeueNote(4, 0, 8, 2, 1, 2));
        dok_->SetzeNoten(0, 0, noten);
        dok_->FuehreVerlauf();
        f_ = ZeigeNotenbild(dok_.get(), &ui_);
        QVERIFY(f_);
        gezeigt_.clear();
        connect(f_, &NotenbildFenster::LaufGezeigt, this, [this](quint64 n) { gezeigt_ << n; });
        warte();
    }

    void cleanup() {
        if (f_) f_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dok_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        umgebung_.reset();
    }

    void zeigtDieErsteSeite() {
        QCOMPARE(FensterVon(dok_.get()).notenbildWindow,
                 static_cast<void*>(static_cast<QWidget*>(f_)));
        QCOMPARE(f_->windowTitle(), QString("Notenbild"));
        QCOMPARE(f_->Seiten(), 1);
        QCOMPARE(f_->Seite(), 0);
        QVERIFY(!f_->Bild().isNull());
        QVERIFY(f_->Status().isEmpty());
        QCOMPARE(f_->findChild<QLabel*>("marke")->text(), QString("wird gesetzt"));
        QVERIFY(!f_->Setzt());
        // One view per document.
        QCOMPARE(ZeigeNotenbild(dok_.get(), &ui_), f_.data());
        // Page width at first; the whole page is no wider; 200 % twice 100 %.
        const int breite = f_->Bild().width();
        f_->SetzeZoom(1);
        QVERIFY(f_->Bild().width() <= breite);
        f_->SetzeZoom(4);
        const int hundert = f_->Bild().width();
        f_->SetzeZoom(7);
        QVERIFY(std::abs(f_->Bild().width() - 2 * hundert) <= 2);
        QCOMPARE(f_->findChild<QComboBox*>("groesse")->currentIndex(), 7);
        QVERIFY(ui_.ids.empty());
    }

    void getippteNoteUndRueckgaengig() {
        const QImage vorher = f_->Bild();
        TextEditorFenster* t = OeffneTextEditor(dok_.get(), 0, 0, &ui_);
        QVERIFY(t);
        t->liste()->setCurrentIndex(t->liste()->model()->index(5, 0));
        t->findChild<QComboBox*>("typ")->setCurrentIndex(TypNote);
        QLineEdit* note = t->findChild<QLineEdit*>("note");
        note->setFocus();
        for (char c : std::string("4g1"))
            QTest::keyClick(note, c);
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(dok_->HoleNoten(0, 0)->size(), std::size_t(7));
        // A run follows the change by itself.
        QVERIFY(f_->Setzt());
        warte();
        const QImage nachher = f_->Bild();
        QCOMPARE(nachher.size(), vorher.size());
        QVERIFY(nachher != vorher);
        // Only the staff changed: the title above it stands as it stood.
        const auto [erste, letzte] = geaenderteZeilen(vorher, nachher);
        QVERIFY(erste > nachher.height() / 20);
        QVERIFY(letzte < nachher.height() / 2);

        QVERIFY(WendeVerlauf(dok_.get(), true));
        QCOMPARE(dok_->HoleNoten(0, 0)->size(), std::size_t(6));
        warte();
        QCOMPARE(f_->Bild(), vorher);
        t->done(QDialog::Accepted);
        QVERIFY(ui_.ids.empty());
    }

    void texFehlerBehaeltDieSeite() {
        const QImage vorher = f_->Bild();
        const LAYOUT gut = dok_->EffektivesLayout();
        LAYOUT schlecht = gut;
        schlecht.setPageStyle("gibtesnicht");
        dok_->piece.setUseDefaultLayout(0);
        dok_->piece.setLayout(schlecht);
        dok_->EinstellungGeaendert(-1, -1);
        warte();
        QCOMPARE(f_->Bild(), vorher);
        QVERIFY2(f_->Status().startsWith("TeX-Fehler in Zeile "), qPrintable(f_->Status()));
        QVERIFY(f_->Status().contains("Undefined control sequence"));
        QCOMPARE(f_->findChild<QLabel*>("statuszeile")->text(), f_->Status());
        QVERIFY(ui_.ids.empty()); // no message box
        // The next good run clears it.
        dok_->piece.setLayout(gut);
        dok_->EinstellungGeaendert(-1, -1);
        warte();
        QVERIFY(f_->Status().isEmpty());
        QCOMPARE(f_->Bild(), vorher);
    }

    void neuereAenderungBrichtDenLaufAb() {
        const QImage vorher = f_->Bild();
        gezeigt_.clear();
        std::vector<NOTE> noten = *dok_->HoleNoten(0, 0);
        noten[4].setKind(2);
        dok_->SetzeNoten(0, 0, noten);
        f_->SetzeJetzt();
        const quint64 erster = f_->GestarteterLauf();
        noten[5].setKind(5);
        dok_->SetzeNoten(0, 0, noten);
        f_->SetzeJetzt();
        const quint64 zweiter = f_->GestarteterLauf();
        QVERIFY(zweiter > erster);
        warte();
        // The first never showed: no page older than the newest.
        QCOMPARE(gezeigt_, QList<quint64>{zweiter});
        const QImage neu = f_->Bild();
        QVERIFY(neu != vorher);
        // What shows is the newest state: set once more, the page is the same.
        f_->SetzeJetzt();
        warte();
        QCOMPARE(f_->Bild(), neu);
    }

    void seitenVorUndZurueck() {
        // Enough bars for a second page.
        std::vector<NOTE> noten = *dok_->HoleNoten(0, 0);
        for (int i = 0; i < 400; ++i) {
            noten.push_back(NeueNote(static_cast<unsigned>(i % 7), 0, 8, 4, 1, 4));
            if (i % 4 == 3) noten.push_back(NeuerTaktstrich(1, 0, 1));
        }
        dok_->SetzeNoten(0, 0, noten);
        warte();
        QVERIFY(f_->Seiten() >= 2);
        const QImage erste = f_->Bild();
        // Following the edit, the page turns to the entry being edited; not without.
        const NotenbildStelle hinten{0, 0, static_cast<long>(noten.size()) - 1};
        auto* folgen = f_->findChild<QCheckBox*>("folgen");
        QVERIFY(folgen->isChecked());
        folgen->setChecked(false);
        f_->MarkiereEintrag(hinten);
        QCOMPARE(f_->Seite(), 0);
        QCOMPARE(f_->Bild(), erste);
        folgen->setChecked(true);
        f_->MarkiereEintrag(hinten);
        QCOMPARE(f_->Seite(), f_->Seiten() - 1);
        QVERIFY(!f_->Rahmen(hinten).isEmpty());
        f_->MarkiereEintrag({});
        f_->ZeigeSeite(0);
        QCOMPARE(f_->Bild(), erste);
        auto* vor = f_->findChild<QPushButton*>("vor");
        auto* zurueck = f_->findChild<QPushButton*>("zurueck");
        QVERIFY(!zurueck->isEnabled() && vor->isEnabled());
        QTest::mouseClick(vor, Qt::LeftButton);
        QCOMPARE(f_->Seite(), 1);
        QVERIFY(f_->Bild() != erste);
        QTest::mouseClick(zurueck, Qt::LeftButton);
        QCOMPARE(f_->Seite(), 0);
        QCOMPARE(f_->Bild(), erste);
    }

    void klickUndRahmen() {
        // The second note of the voice: a click inside its frame means it.
        const NotenbildStelle note{0, 0, 5};
        const QRect rahmen = f_->Rahmen(note);
        QVERIFY(!rahmen.isEmpty());
        QVERIFY(QRect(QPoint(0, 0), f_->Bild().size()).contains(rahmen));
        QSignalSpy gewaehlt(f_, &NotenbildFenster::EintragGewaehlt);
        f_->Klicke(rahmen.center() + QPoint(0, rahmen.height() / 4));
        QCOMPARE(gewaehlt.count(), 1);
        QCOMPARE(gewaehlt[0][0].toInt(), 0);
        QCOMPARE(gewaehlt[0][1].toInt(), 0);
        QCOMPARE(gewaehlt[0][2].toLongLong(), 5LL);
        // Framed, the page shows the frame and nothing else changed beside it.
        const QImage ohne = f_->Bild();
        f_->MarkiereEintrag(note);
        QCOMPARE(f_->Markiert(), note);
        const QImage mit = f_->Bild();
        QVERIFY(mit != ohne);
        const auto [erste, letzte] = geaenderteZeilen(ohne, mit);
        QVERIFY(erste >= rahmen.top() - 2 && letzte <= rahmen.bottom() + 2);
        // The frame stays over a new run of the same notes.
        f_->SetzeJetzt();
        warte();
        QCOMPARE(f_->Bild(), mit);
        f_->MarkiereEintrag({});
        QCOMPARE(f_->Bild(), ohne);
    }

    void imHauptfensterWaehltDerKlickImTexteditor() {
        const QString pfad = umgebung_->pfad("lied.KVD");
        QCOMPARE(dok_->SichernAls(&ui_, pfad.toStdString(), true), 1);
        f_->close();
        Hauptfenster h(pfad.toStdString());
        h.Befehl(cmd::Notenbild);
        QPointer<NotenbildFenster> n = qobject_cast<NotenbildFenster*>(
            static_cast<QWidget*>(FensterVon(h.Dokument()).notenbildWindow));
        QVERIFY(n);
        QTRY_VERIFY_WITH_TIMEOUT(n->GezeigterLauf() >= 1 && !n->Setzt(), Frist);
        QVERIFY(!FensterVon(h.Dokument()).textEditorWindow);
        h.Liste()->SetzeKontext(0, 0);
        h.Befehl(cmd::GraphikEditor);
        auto* g = qobject_cast<GraphikEditorFenster*>(
            static_cast<QWidget*>(FensterVon(h.Dokument()).graphicEditorWindow));
        QVERIFY(g);
        QCOMPARE(g->editor().links(), (Zeitpunkt{0, 0}));
        n->Klicke(n->Rahmen({0, 0, 5}).center());
        // The graphical editor's left edge moved to the note's moment, half a bar in.
        const Zeitpunkt links = g->editor().links();
        const long ticks = links.ganze * 384 + links.ticks;
        QVERIFY2(ticks > 0 && ticks <= 192, qPrintable(QString::number(ticks)));
        auto* t = qobject_cast<TextEditorFenster*>(
            static_cast<QWidget*>(FensterVon(h.Dokument()).textEditorWindow));
        QVERIFY(t);
        QCOMPARE(t->editor().movement, 0);
        QCOMPARE(t->editor().voice, 0);
        QCOMPARE(t->editor().current, 5L);
        // The entry the text note editor stands on is framed; another one moves the frame.
        QCOMPARE(n->Markiert(), (NotenbildStelle{0, 0, 5}));
        t->liste()->setCurrentIndex(t->liste()->model()->index(4, 0));
        QCOMPARE(t->editor().current, 4L);
        QCOMPARE(n->Markiert(), (NotenbildStelle{0, 0, 4}));
        // The document goes (a new one replaces it): its view goes with it.
        h.Befehl(cmd::Neu);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(n.isNull());
    }

    void schliesstMitDemDokument() {
        QVERIFY(f_->isVisible());
        dok_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f_.isNull());
    }

    void positionWirdGemerkt() {
        f_->setGeometry(QRect(40, 50, 500, 600));
        const QRect rahmen = f_->geometry();
        f_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f_.isNull());
        f_ = ZeigeNotenbild(dok_.get(), &ui_);
        QVERIFY(f_);
        QCOMPARE(f_->geometry().size(), rahmen.size());
        warte();
    }
};

QTEST_MAIN(NotenbildTest)
#include "test_notenbild.moc"
