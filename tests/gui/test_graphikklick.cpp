// Writing music with the mouse and the tool keys in the graphical editor: real mouse
// events on its client area, the entries the document then holds.
#include "guihilfe.h"

#include "analysis/satzplan.h"
#include "common/steuerid.h"
#include "editors/graphikeditorfenster.h"
#include "editors/texteditorfenster.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/note.h"
#include "shell/befehle.h"
#include "shell/hauptfenster.h"
#include "shell/qtoberflaeche.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QAction>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

// The onsets in 384ths, from the voice's plan.
std::vector<long> Einsaetze(const std::vector<NOTE>& n) {
    std::vector<long> e;
    for (Zeit t : PlaneStimme(n).beginn)
        e.push_back(ZeitTicks(t));
    return e;
}

GraphikEditorFenster* graphik(Hauptfenster& f) {
    return qobject_cast<GraphikEditorFenster*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).graphicEditorWindow));
}

// The widget point of grid column k (from the left edge) at staff position p.
QPoint punkt(QWidget* w, int spalten, int k, int p) {
    const double c = static_cast<double>(w->width()) / spalten;
    const int yUnten = static_cast<int>((p + 1.0) * w->height() / 30);
    return {static_cast<int>(k * c + c / 3), w->height() - 1 - yUnten};
}

// A saved piece of one movement with one new voice, so only clicks modify it.
QString schreibeStueck(const GuiUmgebung& u) {
    const QString pfad = u.pfad(QStringLiteral("klick.KVD"));
    KVD dok(nullptr);
    dok.NeuerSatz(nullptr, 0);
    dok.NeueStimme(nullptr, 0, 0);
    return dok.SichernAls(nullptr, pfad.toStdString(), false) == 1 ? pfad : QString();
}

// The graphical editor on a new movement with one voice, spacing and bar lines by
// hand, so every click stays where it is made.
GraphikEditorFenster* neuerEditor(Hauptfenster& f) {
    f.show();
    f.Befehl(cmd::NeuerSatz);
    f.Liste()->SetzeKontext(0, -1);
    f.Befehl(cmd::NeueStimme);
    f.Liste()->SetzeKontext(0, 0);
    f.Befehl(cmd::GraphikEditor);
    GraphikEditorFenster* g = graphik(f);
    if (!g || !QTest::qWaitForWindowExposed(g)) return nullptr;
    g->aktion(3373)->trigger();
    g->aktion(3374)->trigger();
    g->flaeche()->setFocus();
    return g;
}

} // namespace

class TestGraphikKlick : public QObject {
    Q_OBJECT
  private slots:
    void taktMitMausUndTastenEingeben() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QVERIFY(QTest::qWaitForWindowExposed(g));
        // Spacing and bar lines by hand here, so every click stays where it is made.
        g->aktion(3373)->trigger();
        g->aktion(3374)->trigger();
        QWidget* w = g->flaeche();
        w->setFocus();
        const int z = g->editor().einstellungen.columns();
        const std::size_t vorher = f.Dokument()->HoleNotenAnzahl(0, 0);

        // Raster 1/8: columns 2, 4, 6, 8 are the four quarters of the bar.
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 2, 10)); // e'
        QTest::keyClick(w, '#');
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 4, 11)); // fis'
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 6, 12)); // g', the sharp gone
        QTest::keyClick(w, Qt::Key_R);
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 8, 12)); // a quarter rest
        QTest::keyClick(w, Qt::Key_F8);
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 10, 14)); // the bar line
        QCOMPARE(g->editor().werkzeug.pointerId, 3100);

        std::vector<NOTE> n = *f.Dokument()->HoleNoten(0, 0);
        QCOMPARE(n.size(), vorher + 5);
        const std::vector<long> ein = Einsaetze(n);
        struct Soll {
            unsigned kind;
            int accidental;
            long einsatz;
        };
        const Soll soll[] = {{ArtE, 0, 0},
                             {ArtF, 1, 96},
                             {ArtG, 0, 192},
                             {ArtPause, 0, 288},
                             {ArtTaktstrich, 0, 384}};
        for (std::size_t i = 0; i < 5; ++i) {
            const NOTE& e = n[vorher + i];
            QCOMPARE(e.kind(), soll[i].kind);
            QCOMPARE(ein[vorher + i], soll[i].einsatz);
            if (e.kind() <= ArtPause) {
                QCOMPARE(e.accidental(), soll[i].accidental);
                QCOMPARE(e.duration(), 4u);
            }
        }
        QCOMPARE(f.Dokument()->modified(), 1);

        // The note tool again, a right click on the g': the rest takes its time.
        QTest::keyClick(w, Qt::Key_F4);
        QTest::mouseClick(w, Qt::RightButton, {}, punkt(w, z, 6, 20));
        n = *f.Dokument()->HoleNoten(0, 0);
        QCOMPARE(n.size(), vorher + 4);
        QCOMPARE(n[vorher + 2].kind(), static_cast<unsigned>(ArtPause));
        QCOMPARE(Einsaetze(n)[vorher + 2], 288L);
        QCOMPARE(n[vorher + 2].offsetNum(), 1u);
        QCOMPARE(n[vorher + 2].offsetDen(), 2u);
        g->close();
    }

    // The text note editor and the main window on the same document show a click at
    // once, without any event processed; closing asks about the change and saves it.
    void andereFensterFolgenDemKlick() {
        GuiUmgebung umgebung;
        const QString datei = schreibeStueck(umgebung);
        QVERIFY(!datei.isEmpty());
        Hauptfenster f(datei.toStdString());
        f.show();
        QVERIFY(!f.Dokument()->modified());
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QPointer<TextEditorFenster> t = OeffneTextEditor(f.Dokument(), 0, 0, f.Ui());
        QVERIFY(t);
        QVERIFY(g->isVisible());
        const QString titel = test::sichtbarerTitel(f);
        QVERIFY(!titel.endsWith('*'));
        const std::size_t vorher = f.Dokument()->HoleNotenAnzahl(0, 0);
        g->aktion(3373)->trigger(); // spacing and bar lines by hand: one entry more
        g->aktion(3374)->trigger();
        QAbstractItemModel* zeilen = t->liste()->model();
        QCOMPARE(zeilen->rowCount(), int(vorher));

        QWidget* w = g->flaeche();
        const int z = g->editor().einstellungen.columns();
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 2, 10)); // a quarter e'
        QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), vorher + 1);
        QCOMPARE(zeilen->rowCount(), int(vorher + 1));
        QCOMPARE(zeilen->index(int(vorher), 0).data().toString(),
                 QString("%1      0/2   e1   1/ 4   ").arg(vorher + 1));
        QCOMPARE(test::sichtbarerTitel(f), titel + '*');

        Antworter antworter;
        antworter.knopf(QMessageBox::Yes);
        QVERIFY(f.close());
        QCOMPARE(antworter.gesehen, QStringList{QStringLiteral("557")});
        QVERIFY(antworter.unerwartet.isEmpty());
        QTRY_VERIFY(!t);
        KVD wieder(nullptr);
        Lade_KVD2(wieder, nullptr, datei.toStdString());
        QCOMPARE(wieder.HoleNotenAnzahl(0, 0), vorher + 1);
        QCOMPARE(wieder.HoleNoten(0, 0)->back().kind(), unsigned(ArtE));
    }

    // With a mark armed, a click on a placed note marks it; a click on a note the view
    // moved under the pointer by scrolling itself changes that note too. Never a second
    // note of one pitch at one moment.
    void klickAufNoteMarkiertSie() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        GraphikEditorFenster* g = neuerEditor(f);
        QVERIFY(g);
        QWidget* w = g->flaeche();
        const int z = g->editor().einstellungen.columns();
        const std::size_t vorher = f.Dokument()->HoleNotenAnzahl(0, 0);
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 2, 10)); // e'
        QTest::keyClick(w, '#');
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 4, 11)); // fis'
        QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), vorher + 2);

        struct Fall {
            const char* name;
            char taste;
            int spalte, position;
        };
        const Fall faelle[] = {
            {"Bogen", '(', 2, 10},
            {"Dynamik", 'f', 4, 11},
            {"Bogenende", ')', 4, 11},
        };
        for (const Fall& fall : faelle) {
            QTest::keyClick(w, fall.taste);
            QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, fall.spalte, fall.position));
            QVERIFY2(f.Dokument()->HoleNotenAnzahl(0, 0) == vorher + 2, fall.name);
        }
        std::vector<NOTE> n = *f.Dokument()->HoleNoten(0, 0);
        QCOMPARE(n[vorher].slur(), 0u);
        QCOMPARE(n[vorher + 1].dynamic(), 7u); // mf
        QCOMPARE(n[vorher + 1].slur(), 2u);
        QCOMPARE(n[vorher + 1].accidental(), 1); // the written sharp stays
        QCOMPARE(n[vorher + 1].duration(), 4u);

        // A plain click on a head gives it the tool's length; the same click again
        // changes nothing.
        QTest::keyClick(w, '8');
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 2, 10));
        QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), vorher + 2);
        QCOMPARE(f.Dokument()->HoleNoten(0, 0)->at(vorher).duration(), 8u);
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, 2, 10));
        QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), vorher + 2);

        // A note in the right quarter scrolls the view by its length: the next click at
        // the same spot lands on it and marks it.
        QTest::keyClick(w, '4');
        const long links = g->editor().links().gesamt();
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, z - 1, 12));
        QVERIFY(g->editor().links().gesamt() > links);
        const std::size_t danach = f.Dokument()->HoleNotenAnzahl(0, 0);
        const long schritt = g->editor().links().gesamt() - links;
        QCOMPARE(schritt % 48, 0L);
        const int zurueck = static_cast<int>(schritt / 48);
        QTest::keyClick(w, 'p');
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt(w, z, z - 1 - zurueck, 12));
        QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), danach);
        QCOMPARE(f.Dokument()->HoleNoten(0, 0)->back().dynamic(), 3u); // mp
        g->close();
    }

    // Far above the staff, below its fourth ledger line (the lyrics) and in the other
    // staff's half of the gap the note tool refuses the click; nothing moves.
    void fernerKlickWirdAbgelehnt() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::NeueStimme);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QVERIFY(QTest::qWaitForWindowExposed(g));
        g->aktion(3373)->trigger();
        g->aktion(3374)->trigger();
        g->aktion(3209)->trigger(); // two rows
        QWidget* w = g->flaeche();
        w->setFocus();
        const int z = g->editor().einstellungen.columns();
        const int hoehe = w->height() / 2;
        // Row 1 (the lower one) at staff position p.
        auto unten = [&](int spalte, double p) {
            const double c = static_cast<double>(w->width()) / z;
            return QPoint(static_cast<int>(spalte * c + c / 3),
                          w->height() - 1 - static_cast<int>((p + 0.7) * hoehe / 30));
        };
        for (int k : {6, 8, 10})
            QTest::mouseClick(w, Qt::LeftButton, {}, unten(k, 12));
        const std::vector<NOTE> vorher = *f.Dokument()->HoleNoten(0, 1);
        const int geaendert = f.Dokument()->modified();
        for (double p : {0.0, 28.0, 29.0}) {
            QTest::mouseClick(w, Qt::LeftButton, {}, unten(7, p));
            QTest::mouseClick(w, Qt::RightButton, {}, unten(8, p));
            QVERIFY2(*f.Dokument()->HoleNoten(0, 1) == vorher, QByteArray::number(p));
        }
        QCOMPARE(f.Dokument()->modified(), geaendert);
        // Four ledger lines out are still notes: c under the treble staff.
        QTest::mouseClick(w, Qt::LeftButton, {}, unten(7, 1));
        QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 1), vorher.size() + 1);
        QCOMPARE(f.Dokument()->HoleNoten(0, 1)->at(vorher.size() - 2).kind(), unsigned(ArtC));
        g->close();
    }

    // Every button and palette entry names its symbol and key; Escape closes a palette;
    // a latched button is seen to be latched.
    void werkzeugleisteNenntUndZeigt() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        GraphikEditorFenster* g = neuerEditor(f);
        QVERIFY(g);
        QPointer<WerkzeugleisteDialog> d = g->werkzeugleiste();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QList<QToolButton*> knoepfe = d->findChildren<QToolButton*>();
        QVERIFY(knoepfe.size() > 20);
        for (QToolButton* k : knoepfe)
            QVERIFY2(!k->toolTip().isEmpty(), QByteArray::number(IdVon(k)));
        QCOMPARE(FindeId<QToolButton>(d, 11302)->toolTip(), QString("Note (Taste F4)"));
        QCOMPARE(FindeId<QToolButton>(d, 11304)->toolTip(), QString("Viertelnote (Taste 4)"));
        QCOMPARE(FindeId<QToolButton>(d, 11314)->toolTip(), QString("Triller (tr) (Taste o)"));

        // Latched and released look apart; "#" latches the accidental button.
        QWidget* w = g->flaeche();
        QToolButton* vorzeichen = FindeId<QToolButton>(d, 11306);
        QVERIFY(!vorzeichen->isChecked());
        const QImage los = vorzeichen->grab().toImage();
        QTest::keyClick(w, '#');
        QVERIFY(vorzeichen->isChecked());
        QCOMPARE(vorzeichen->toolTip(), QString("Kreuz (Taste #)"));
        const QImage fest = vorzeichen->grab().toImage();
        int anders = 0;
        for (int y = 0; y < los.height(); ++y)
            for (int x = 0; x < los.width(); ++x) {
                const QColor a = los.pixelColor(x, y), b = fest.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue()) >
                    120)
                    ++anders;
            }
        QVERIFY2(anders > los.width() * 4, QByteArray::number(anders));

        // The dynamics palette names each value; Escape there closes it, keeping the
        // value, and the tool bar stays.
        const int16_t dynamik = g->editor().werkzeug.dynamicValue;
        QTest::mouseClick(FindeId<QToolButton>(d, 11311), Qt::LeftButton);
        QDialog* p = d->palette();
        QVERIFY(p);
        QCOMPARE(FindeId<QToolButton>(p, 11407)->toolTip(), QString("mf (Taste f)"));
        QCOMPARE(FindeId<QToolButton>(p, 11406)->toolTip(), QString("Crescendo (Taste <)"));
        for (QToolButton* k : p->findChildren<QToolButton*>())
            QVERIFY(!k->toolTip().isEmpty());
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(!d->palette());
        QCOMPARE(g->editor().werkzeug.dynamicValue, dynamik);
        QVERIFY(d->isVisible());

        // Escape on the tool bar closes the open ornament palette, then does nothing.
        QTest::mouseClick(FindeId<QToolButton>(d, 11313), Qt::LeftButton);
        QVERIFY(d->palette());
        QCOMPARE(FindeId<QToolButton>(d->palette(), 11400)->toolTip(), QString("Keine Verzierung"));
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->palette());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());

        // The close button of the palette's frame closes it as Escape does, and the
        // next click on its "<" opens it again.
        QTest::mouseClick(FindeId<QToolButton>(d, 11311), Qt::LeftButton);
        QPointer<QDialog> offen = d->palette();
        QVERIFY(QTest::qWaitForWindowExposed(offen));
        const Qt::WindowFlags rahmen = offen->windowFlags();
        QVERIFY(rahmen.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!rahmen.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!rahmen.testFlag(Qt::WindowMaximizeButtonHint));
        offen->close();
        QVERIFY(!d->palette());
        QTRY_VERIFY(!offen);
        QCOMPARE(g->editor().werkzeug.dynamicValue, dynamik);
        QVERIFY(d->isVisible());
        QTest::mouseClick(FindeId<QToolButton>(d, 11311), Qt::LeftButton);
        QVERIFY(d->palette() && d->palette()->isVisible());
        QTest::mouseClick(FindeId<QToolButton>(d->palette(), 11408), Qt::LeftButton);
        QVERIFY(!d->palette());
        QCOMPARE(g->editor().werkzeug.dynamicValue, int16_t{8});
        g->close();
    }

    // Both editors of a voice stand side by side; reopened, each stands where it was.
    void editorenNebeneinanderUndWieder() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        GraphikEditorFenster* g = neuerEditor(f);
        QVERIFY(g);
        std::vector<NOTE> noten = *f.Dokument()->HoleNoten(0, 0);
        for (int k = 0; k < 80; ++k)
            noten.push_back(NeueNote(ArtC + k % 7, 0, 7, 4, k ? 1 : 0, 4));
        f.Dokument()->SetzeNoten(0, 0, noten);

        f.Befehl(cmd::TextEditor);
        QPointer<TextEditorFenster> t = qobject_cast<TextEditorFenster*>(
            static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow));
        QVERIFY(t);
        QVERIFY(QTest::qWaitForWindowExposed(t));
        QCOMPARE(graphik(f), g);
        QVERIFY(g->isVisible());
        f.Befehl(cmd::GraphikEditor);
        QCOMPARE(graphik(f), g);
        QVERIFY(t && t->isVisible());

        // The graphical editor: an eighth, two pages on; closed and opened again.
        QWidget* w = g->flaeche();
        g->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(g));
        w->setFocus();
        QTest::keyClick(w, '8');
        QTest::keyClick(w, Qt::Key_PageDown);
        QTest::keyClick(w, Qt::Key_PageDown);
        const Zeitpunkt links = g->editor().links();
        QVERIFY(links.gesamt() > 0);
        g->close();
        QTRY_VERIFY(!graphik(f));
        QVERIFY(t && t->isVisible());
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::GraphikEditor);
        g = graphik(f);
        QVERIFY(g);
        QCOMPARE(g->editor().links(), links);
        QCOMPARE(g->editor().werkzeug.durationIndex, int16_t{3});
        QCOMPARE(g->editor().werkzeug.pointerId, int16_t{3104});
        QVERIFY(FindeId<QToolButton>(g->werkzeugleiste(), 11304)->isChecked());
        QCOMPARE(g->horizontal()->value(), g->editor().HorizontalerBalken().pos);
        QVERIFY(t && t->isVisible());

        // The text note editor: an entry far down chosen with the mouse, closed, opened.
        QListView* liste = t->liste();
        liste->scrollToBottom();
        const QModelIndex zeile = liste->model()->index(60, 0);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(zeile).center());
        const long eintrag = t->editor().current;
        const int rollen = liste->verticalScrollBar()->value();
        QVERIFY(eintrag > 50);
        QVERIFY(rollen > 0);
        t->done(QDialog::Accepted);
        QTRY_VERIFY(!t);
        QVERIFY(graphik(f));
        f.Befehl(cmd::TextEditor);
        t = qobject_cast<TextEditorFenster*>(
            static_cast<QWidget*>(FensterVon(f.Dokument()).textEditorWindow));
        QVERIFY(t);
        QCOMPARE(t->editor().current, eintrag);
        QCOMPARE(t->liste()->verticalScrollBar()->value(), rollen);
        QCOMPARE(graphik(f), g);
        g->close();
        t->done(QDialog::Accepted);
    }

    void werkzeugleisteMitPalette() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QPointer<WerkzeugleisteDialog> d = g->werkzeugleiste();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->windowTitle(), QString("Toolbar"));
        QCOMPARE(IdVon(d), 11300);
        QVERIFY(FindeId<QWidget>(d, 11304)->isVisible());
        QVERIFY(!FindeId<QWidget>(d, 11316)->isVisible());
        QVERIFY(FindeId<QToolButton>(d, 11304)->isChecked());

        // The length palette: notes above, rests below; the quarter rest chosen.
        QTest::mouseClick(FindeId<QToolButton>(d, 11303), Qt::LeftButton);
        QDialog* p = d->palette();
        QVERIFY(p && IdVon(p) == 11331);
        QVERIFY(p->isVisible());
        QVERIFY(p->frameGeometry().right() <= d->frameGeometry().left());
        QCOMPARE(p->findChildren<QToolButton*>().size(), 14);
        QVERIFY(FindeId<QToolButton>(p, 11402)->isChecked());
        QTest::mouseClick(FindeId<QToolButton>(p, 11409), Qt::LeftButton);
        QVERIFY(!d->palette());
        QCOMPARE(g->editor().werkzeug.durationIndex, int16_t{9});
        QCOMPARE(g->editor().werkzeug.pointerId, int16_t{3110});

        // The key-mode palette shows its texts; the same "<" again closes it.
        g->Befehl(11504);
        QVERIFY(FindeId<QWidget>(d, 11319)->isVisible());
        QVERIFY(!FindeId<QWidget>(d, 11304)->isVisible());
        QTest::mouseClick(FindeId<QToolButton>(d, 11319), Qt::LeftButton);
        QVERIFY(d->palette());
        QCOMPARE(FindeId<QToolButton>(d->palette(), 11407)->text(), QString("äolisch"));
        QTest::mouseClick(FindeId<QToolButton>(d, 11319), Qt::LeftButton);
        QVERIFY(!d->palette());

        // Its own keys: "n" gives the note back; the digits are the editor's alone.
        g->Befehl(11502);
        d->activateWindow();
        QTest::keyClick(d, Qt::Key_N);
        QCOMPARE(g->editor().werkzeug.durationIndex, int16_t{2});
        QCOMPARE(g->editor().werkzeug.pointerId, int16_t{3103});
        QVERIFY(!FindeId<QAction>(d, 11511));
        QVERIFY(FindeId<QAction>(d, 11510));

        // Neither a close request nor Escape closes it; its editor does. Its frame
        // offers no button that would do nothing or hide it.
        const Qt::WindowFlags rahmen = d->windowFlags();
        QVERIFY(rahmen.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(rahmen.testFlag(Qt::WindowTitleHint));
        QVERIFY(!rahmen.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!rahmen.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!rahmen.testFlag(Qt::WindowMaximizeButtonHint));
        d->close();
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        g->close();
        QTRY_VERIFY(!d);
    }
};

QTEST_MAIN(TestGraphikKlick)
#include "test_graphikklick.moc"
