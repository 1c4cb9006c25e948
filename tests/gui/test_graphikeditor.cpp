// The graphical note editor as the user meets it: opened from the workspace list on a
// real document, driven by its menu and keys, painting where the core's geometry says.
#include "guihilfe.h"

#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "editors/graphikeditorfenster.h"
#include "editors/symbolmaler.h"
#include "score/kvd.h"
#include "score/note.h"
#include "shell/befehle.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "shell/hilfepanels.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QAction>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace klav;
using klav::test::Antworter;
using klav::test::GuiUmgebung;

namespace {

GraphikEditorFenster* graphik(Hauptfenster& f) {
    return qobject_cast<GraphikEditorFenster*>(
        static_cast<QWidget*>(FensterVon(f.Dokument()).graphicEditorWindow));
}

// A movement with two voices of a bar of quarters and a bar line, and an empty
// movement after it.
void fuelle(Hauptfenster& f) {
    f.Befehl(cmd::NeuerSatz);
    f.Liste()->SetzeKontext(0, -1);
    f.Befehl(cmd::NeueStimme);
    f.Liste()->SetzeKontext(0, 0);
    f.Befehl(cmd::NeueStimme);
    f.Dokument()->SetzeSatzTitel(0, "Menuett");
    for (int v = 0; v < 2; ++v) {
        std::vector<NOTE> noten = *f.Dokument()->HoleNoten(0, v);
        for (int k = 0; k < 4; ++k)
            noten.push_back(
                NeueNote(static_cast<unsigned>(ArtC + k), 0, 7, 4, k ? 1 : 0, k ? 4 : 1));
        noten.push_back(NeuerTaktstrich(1, 1, 4));
        f.Dokument()->SetzeNoten(0, v, noten);
    }
    f.Liste()->SetzeKontext(0, -1);
    f.Befehl(cmd::NeuerSatz);
}

bool tinte(const QImage& bild, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (bild.rect().contains(x, y) && qGray(bild.pixel(x, y)) < 100) return true;
    return false;
}

// The window rectangle of a picture the core places, a part of its box (fractions).
QRect teil(const Zeichnung& z, int hoehe, double x0, double x1, double y0, double y1) {
    int w = z.x1 - z.x0, h = z.y1 - z.y0;
    return QRect(
        QPoint(z.x0 + static_cast<int>(w * x0), hoehe - z.y0 - static_cast<int>(h * y1)),
        QPoint(z.x0 + static_cast<int>(w * x1), hoehe - 1 - z.y0 - static_cast<int>(h * y0)));
}

// The box of what one entry of a drawing list inks, painted alone on white, from the
// music font's outlines or (without them) from the symbol files.
QRect tintenKasten(const SymbolPuffer& symbole, const Zeichnung& z, int breite, int hoehe,
                   SymbolUmrisse* umrisse = nullptr) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        SymbolMaler maler(symbole, umrisse);
        maler.Male(p, hoehe, Zeichnungen{z});
    }
    QRect kasten;
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x)
            if (bild.pixel(x, y) != qRgb(255, 255, 255)) kasten |= QRect(x, y, 1, 1);
    return kasten;
}

} // namespace

class TestGraphikEditor : public QObject {
    Q_OBJECT
  private slots:
    void oeffnenMenueTastenUndBild() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        fuelle(f);
        // Enter on the second voice: command 1011 with the context record.
        f.Liste()->SetzeKontext(0, 1);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QCOMPARE(g->objectName(), QString("GraphikKlasse"));
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QCOMPARE(g->windowTitle(), QString("Graphik Noteneditor - Menuett - Raster: 1/8  "));
        QCOMPARE(g->editor().anzeige.firstVoice, 1);
        QVERIFY(g->aktion(3308)->isChecked());
        QVERIFY(g->aktion(3221)->isChecked());
        QVERIFY(!g->aktion(3208)->isEnabled());
        QCOMPARE(g->vertikal()->maximum(), 1);
        QCOMPARE(g->vertikal()->value(), 1);

        // Double-click on the other voice of the same movement: the same window switches.
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        QCOMPARE(graphik(f), g);
        QCOMPARE(g->editor().anzeige.firstVoice, 0);
        QCOMPARE(g->vertikal()->value(), 0);

        // Zoom from the menu, scrolling with the keys.
        g->aktion(3203)->trigger();
        QCOMPARE(g->editor().einstellungen.visibleVoices(), 3);
        QCOMPARE(g->editor().einstellungen.columns(), 25);
        QCOMPARE(g->vertikal()->maximum(), 0);
        QCOMPARE(g->vertikal()->property("gesamt").toInt(), 1);
        QVERIFY(g->aktion(3208)->isEnabled());
        g->flaeche()->setFocus();
        QTest::keyClick(g->flaeche(), Qt::Key_Left);
        QCOMPARE(g->editor().links(), (Zeitpunkt{0, 0}));
        QTest::keyClick(g->flaeche(), Qt::Key_PageDown);
        QCOMPARE(g->editor().links(), (Zeitpunkt{2, 336}));
        QCOMPARE(g->horizontal()->value(), static_cast<int>((2 + 336.0 / 384) * 32767 / 27));
        QTest::keyClick(g->flaeche(), Qt::Key_PageUp);
        QCOMPARE(g->editor().links(), (Zeitpunkt{0, 0}));
        QTest::keyClick(g->flaeche(), Qt::Key_Minus);
        QCOMPARE(g->editor().einstellungen.columns(), 28);
        QTest::keyClick(g->flaeche(), Qt::Key_Plus);
        QTest::keyClick(g->flaeche(), Qt::Key_Plus);
        QCOMPARE(g->editor().einstellungen.columns(), 22);
        g->aktion(3211)->trigger();

        // Raster and triplets.
        g->aktion(3428)->trigger();
        QVERIFY(!g->aktion(3303)->isEnabled());
        QVERIFY(g->aktion(3428)->isChecked());
        QVERIFY(!g->aktion(3308)->isChecked());
        g->aktion(3364)->trigger();
        QVERIFY(g->aktion(3303)->isEnabled());
        QVERIFY(!g->aktion(3303)->isChecked());
        g->aktion(3303)->trigger();
        QCOMPARE(g->windowTitle(),
                 QString("Graphik Noteneditor - Menuett - Raster: 1/64, Triolen"));
        g->aktion(3308)->trigger();
        g->aktion(3303)->trigger();

        // The painted picture has ink where the core puts a note head, a bar line, a clef.
        g->resize(900, 600);
        QApplication::processEvents();
        QWidget* flaeche = g->flaeche();
        const QImage bild = flaeche->grab().toImage();
        const int hoehe = flaeche->height();
        g->editor().SetzeGroesse(flaeche->width(), hoehe);
        Zeichnungen liste;
        g->editor().Zeichne(liste);
        int geprueft = 0;
        for (const Zeichnung& z : liste) {
            if (z.art != Zeichnung::Art::Symbol) continue;
            if (z.slot == 2) { // stem-up note: the head in the cell's bottom left
                QVERIFY2(tinte(bild, teil(z, hoehe, 0.05, 0.4, 0.02, 0.15)), "note head");
                ++geprueft;
            } else if (z.slot == 18 || z.slot == 0) {
                QVERIFY2(tinte(bild, teil(z, hoehe, 0, 1, 0, 1)), "bar line or clef");
                ++geprueft;
            }
        }
        // Per row: 4 notes, the tempo's small note, a bar line, two clefs.
        QCOMPARE(geprueft, 2 * (4 + 1 + 1 + 2));
        // Hiding the notes takes their ink away (the staff lines stay).
        g->aktion(3221)->trigger();
        QVERIFY(!g->aktion(3221)->isChecked());
        QApplication::processEvents();
        const QImage ohne = flaeche->grab().toImage();
        const int zeile = hoehe / 3;
        for (const Zeichnung& z : liste)
            if (z.art == Zeichnung::Art::Symbol && z.slot == 2 && z.y1 - z.y0 > zeile / 4)
                QVERIFY(bild.copy(teil(z, hoehe, 0.05, 0.4, 0.02, 0.15)) !=
                        ohne.copy(teil(z, hoehe, 0.05, 0.4, 0.02, 0.15)));
        g->aktion(3221)->trigger();

        // The document changes elsewhere: a voice deleted closes nothing but is not
        // painted any more; the open movement's icon closes with the window.
        f.Dokument()->LoescheStimme(nullptr, 0, 1);
        QApplication::processEvents();
        QCOMPARE(graphik(f), g);
        g->close();
        QTRY_VERIFY(!graphik(f));
        GRAPHIKEDIT gespeichert;
        HoleIniGraphikEdit(nullptr, gespeichert);
        QCOMPARE(gespeichert.columns(), int16_t(25));
        QCOMPARE(gespeichert.visibleVoices(), int16_t(3));
    }

    // The editor's help item and F1, in the editor and in its tool bar, open the editor's
    // page, which the index lists too; it names every button of the tool bar with the
    // value and key its tooltip shows, and every value of every palette.
    void hilfeSeiteNenntJedeSchaltflaeche() {
        CloseHilfe();
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        fuelle(f);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QVERIFY(QTest::qWaitForWindowExposed(g));
        HilfeFenster* hilfe = HilfeInstanz();
        QVERIFY(hilfe);
        g->aktion(3385)->trigger();
        QCOMPARE(hilfe->aktuellesPanel(), int(hilfepanel::Graphikeditor));
        QVERIFY(hilfe->isVisible());
        const QString seite = hilfe->text()->toPlainText();
        QVERIFY(seite.startsWith(QStringLiteral("Der Graphikeditor")));
        QVERIFY(!seite.contains(QStringLiteral("noch nicht zur Verfügung")));

        hilfe->ZeigePanel(4);
        g->flaeche()->setFocus();
        QTest::keyClick(g->flaeche(), Qt::Key_F1);
        QCOMPARE(hilfe->aktuellesPanel(), int(hilfepanel::Graphikeditor));
        hilfe->ZeigePanel(4);
        WerkzeugleisteDialog* leiste = g->werkzeugleiste();
        QVERIFY(QTest::qWaitForWindowExposed(leiste));
        QTest::keyClick(leiste, Qt::Key_F1);
        QCOMPARE(hilfe->aktuellesPanel(), int(hilfepanel::Graphikeditor));

        hilfe->ZeigeIndex();
        QListWidgetItem* eintrag = nullptr;
        for (int i = 0; i < hilfe->index()->count(); ++i)
            if (hilfe->index()->item(i)->text() == QStringLiteral("Der Graphikeditor"))
                eintrag = hilfe->index()->item(i);
        QVERIFY(eintrag);
        emit hilfe->index()->itemClicked(eintrag);
        QCOMPARE(hilfe->aktuellesPanel(), int(hilfepanel::Graphikeditor));

        // "%s (Taste %s)": the key a tooltip names stands on the page as "Taste <key>".
        const QString format = QString::fromUtf8(Text(txt::WerkzeugMitTaste));
        const int a = format.indexOf(QStringLiteral("%s")), b = format.indexOf("%s", a + 2);
        const QString vorTaste = format.mid(a + 2, b - a - 2), nachTaste = format.mid(b + 2);
        const QString tasteWort = QString(vorTaste).remove(QLatin1Char('(')).trimmed();
        auto genannt = [&](const QString& tipp) {
            if (seite.contains(tipp)) return true;
            const int t = tipp.lastIndexOf(vorTaste);
            if (t < 0 || !tipp.endsWith(nachTaste)) return false;
            const QString taste =
                tipp.mid(t + vorTaste.size(), tipp.size() - t - vorTaste.size() - nachTaste.size());
            return seite.contains(tipp.left(t)) &&
                   seite.contains(tasteWort + QLatin1Char(' ') + taste);
        };
        // Each kind's panel (F4 .. F11), each button shown, each palette opened.
        int knoepfe = 0, werte = 0;
        for (int art = 0; art < 7; ++art) {
            g->Befehl(11502 + art);
            for (QToolButton* k : leiste->findChildren<QToolButton*>()) {
                if (k->window() != leiste || !k->isVisible()) continue;
                ++knoepfe;
                QVERIFY2(genannt(k->toolTip()), qPrintable(k->toolTip()));
                if (k->isCheckable() || !k->isEnabled()) continue;
                k->click();
                QDialog* palette = leiste->palette();
                QVERIFY(palette);
                for (QToolButton* w : palette->findChildren<QToolButton*>()) {
                    ++werte;
                    QVERIFY2(seite.contains(w->toolTip()), qPrintable(w->toolTip()));
                }
                k->click();
                QVERIFY(!leiste->palette());
            }
        }
        // The kind's row on each panel; the picture and "<" buttons of each.
        QCOMPARE(knoepfe, 7 * 2 + 12 + 2 + 3 + 2 + 2 + 2 + 6);
        QCOMPARE(werte, 7 * 7 + 14 + 5 + 4 + 3 + 11 + 36 + 7 + 15 + 8 + 10 + 7 + 3 + 3 + 3);
        g->close();
        CloseHilfe();
    }

    // The voice's first moment: clef, key, tempo, meter and the first note side by side,
    // none of their inks on another's; a click on that note's head changes it.
    void ersteSpalteUeberlapptNicht() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        struct Fall {
            int tonart;
            unsigned zaehler, nenner;
        };
        for (const Fall fall : {Fall{0, 4, 4}, Fall{3, 12, 8}, Fall{-4, TaktC, TaktC}}) {
            std::vector<NOTE> noten = {NeuerSchluessel(0),
                                       NeueTonart(fall.tonart),
                                       NeuesTempo(120, 4),
                                       NeuerTakt(fall.zaehler, fall.nenner),
                                       NeueNote(ArtA, TonartTabelle(fall.tonart)[ArtA], 7, 2),
                                       NeuePause(4, 1, 2)};
            f.Dokument()->SetzeNoten(0, 0, noten);
            f.Liste()->SetzeKontext(0, 0);
            f.Befehl(cmd::GraphikEditor);
            GraphikEditorFenster* g = graphik(f);
            QVERIFY(g);
            QVERIFY(QTest::qWaitForWindowExposed(g));
            for (int id : {3373, 3374})
                if (g->aktion(id)->isChecked()) g->aktion(id)->trigger();
            QWidget* w = g->flaeche();
            GraphikEditor& ed = g->editor();
            ed.SetzeGroesse(w->width(), w->height());
            const Flaeche fl = ed.flaeche();
            Zeichnungen liste;
            ed.Zeichne(liste);
            // Left of the rest (column 6): the moment at 0 alone, drawn from the font's
            // outlines and from the symbol files.
            SymbolUmrisse umrisse;
            QVERIFY(umrisse.Lade(SymbolVerzeichnis(nullptr)));
            std::vector<QRect> kaesten;
            for (SymbolUmrisse* u : {&umrisse, static_cast<SymbolUmrisse*>(nullptr)}) {
                kaesten.clear();
                for (const Zeichnung& z : liste) {
                    if (z.art != Zeichnung::Art::Symbol && z.art != Zeichnung::Art::Text) continue;
                    if (z.x0 < GitterX(fl, 2) || z.x0 >= GitterX(fl, 6)) continue;
                    kaesten.push_back(
                        tintenKasten(ed.anzeige.symbols, z, w->width(), w->height(), u));
                }
                // Clef, the key's accidentals, tempo note and text, meter, note.
                const int tonart = std::abs(fall.tonart);
                const int erwartet = 1 + tonart + 2 + (fall.zaehler == TaktC ? 1 : 2) + 1;
                QCOMPARE(int(kaesten.size()), erwartet);
                for (std::size_t i = 0; i < kaesten.size(); ++i) {
                    QVERIFY(!kaesten[i].isEmpty());
                    for (std::size_t j = i + 1; j < kaesten.size(); ++j)
                        QVERIFY2(!kaesten[i].intersects(kaesten[j]),
                                 qPrintable(QString("%1 %2: %3 und %4")
                                                .arg(u ? "Umrisse" : "Dateien")
                                                .arg(fall.tonart)
                                                .arg(i)
                                                .arg(j)));
                }
            }

            // The half note's head, wherever the moment's entries moved it: the click
            // gives it the tool's quarter length.
            const QRect kopf = kaesten.back();
            const int p = TonPosition(0, ArtA, 7);
            QTest::mouseClick(
                w, Qt::LeftButton, {},
                QPoint(kopf.left() + 4,
                       w->height() - 1 - static_cast<int>((p + 1.0) * w->height() / 30)));
            QCOMPARE(f.Dokument()->HoleNotenAnzahl(0, 0), noten.size());
            QCOMPARE(f.Dokument()->HoleNoten(0, 0)->at(4).duration(), 4u);
            g->close();
            QTRY_VERIFY(!graphik(f));
        }
    }

    // The symbols are filled from the font's outlines: a note head's edge has grey
    // levels between ink and paper; with "Symbole aus Dateien" its pixels are ink or
    // paper only, and the choice outlasts the window.
    void symboleGeglaettetOderAusDateien() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        fuelle(f);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        GraphikEditorFenster* g = graphik(f);
        QVERIFY(g);
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QAction* dateien = g->aktion(gcmd::SymboleAusDateien);
        QVERIFY(dateien && dateien->isCheckable());
        QVERIFY(!dateien->isChecked());
        QCOMPARE(dateien->text(), QString("Symbole aus &Dateien"));

        GraphikEditor& ed = g->editor();
        // The pale helper lines are grey themselves.
        if (g->aktion(gcmd::Hilfslinien)->isChecked()) g->aktion(gcmd::Hilfslinien)->trigger();
        const int breite = 900, hoehe = 600;
        ed.SetzeGroesse(breite, hoehe);
        Zeichnungen liste;
        ed.Zeichne(liste);
        // The first quarter's head (not the tempo's note): the stem-up quarter cell, in
        // the lower part of its box.
        const Zeichnung* kopf = nullptr;
        for (const Zeichnung& z : liste)
            if (z.art == Zeichnung::Art::Symbol && z.slot == 2 && z.zelle == 2 &&
                z.farbe == Farbe::Schwarz) {
                kopf = &z;
                break;
            }
        QVERIFY(kopf);
        const QRect kasten = teil(*kopf, hoehe, 0, 0.5, 0, 0.25);
        // Grey: equal channels strictly between ink and paper (the grid is coloured).
        auto grau = [&](const QImage& bild) {
            int n = 0;
            for (int y = kasten.top(); y <= kasten.bottom(); ++y)
                for (int x = kasten.left(); x <= kasten.right(); ++x) {
                    const QRgb p = bild.pixel(x, y);
                    if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 24 &&
                        qRed(p) < 232)
                        ++n;
                }
            return n;
        };
        const QImage glatt = MaleGraphikEditor(ed, breite, hoehe);
        QVERIFY(tinte(glatt, kasten));
        QVERIFY2(grau(glatt) >= 8, qPrintable(QString::number(grau(glatt))));

        dateien->trigger();
        QVERIFY(dateien->isChecked());
        QVERIFY(ed.symbole.ausDateien());
        const QImage hart = MaleGraphikEditor(ed, breite, hoehe);
        QVERIFY(tinte(hart, kasten));
        QCOMPARE(grau(hart), 0);
        QVERIFY(glatt != hart);

        g->close();
        QTRY_VERIFY(!graphik(f));
        GRAPHIKSYMBOLE gespeichert;
        QVERIFY(HoleIniRecord(nullptr, gespeichert));
        QCOMPARE(gespeichert.ausDateien(), 1);
        f.Befehl(cmd::GraphikEditor);
        QVERIFY(graphik(f));
        QVERIFY(graphik(f)->aktion(gcmd::SymboleAusDateien)->isChecked());
        graphik(f)->aktion(gcmd::SymboleAusDateien)->trigger();
        graphik(f)->close();
        QTRY_VERIFY(!graphik(f));
    }

    // The plan the files were drawn from is the one the outlines come from: the same
    // cells, sizes and names.
    void planUndDateienStimmenUeberein() {
        for (int s = 0; s < SymbolDateiAnzahl; ++s) {
            const symbolplan::Blatt& b = symbolplan::Blaetter[s];
            const SymbolDatei& d = SymbolDateien[static_cast<std::size_t>(s)];
            QCOMPARE(QString("/") + b.name, QString(d.name));
            QCOMPARE(b.breite, d.breite);
            QCOMPARE(b.hoehe, d.hoehe);
        }
        QCOMPARE(symbolplan::BlattAnzahl, SymbolDateiAnzahl);
    }

    void keineStimmeUndAndereEditoren() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        fuelle(f);
        Antworter dialoge;
        dialoge.knopf(QMessageBox::Cancel);
        f.Liste()->SetzeKontext(1, -1);
        f.Befehl(cmd::GraphikEditor);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(dialoge.gesehen, QStringList{"503"});
        QVERIFY(!graphik(f));
        // Deleting the movement elsewhere closes the editor.
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        QVERIFY(graphik(f));
        f.Dokument()->LoescheSatz(nullptr, 0);
        QTRY_VERIFY(!graphik(f));
    }

    void fehlendeSymboldateiGibt3400() {
        GuiUmgebung umgebung;
        Hauptfenster f;
        f.show();
        fuelle(f);
        // The program directory without its last symbol file, read when the editor opens.
        QTemporaryDir prog;
        VERZEICHNISSE v = VERZEICHNISSE::Standard();
        for (int s = 0; s < SymbolDateiAnzahl - 1; ++s) {
            const SymbolDatei& d = SymbolDateien[static_cast<std::size_t>(s)];
            QFile::copy(QString::fromStdString(v.programDir() + d.name),
                        prog.path() + QString(d.name));
        }
        v.setPfad(VERZEICHNISSE::Programm, prog.path().toStdString());
        SchreibeIniVerzeichnisse(nullptr, v);
        Antworter dialoge;
        dialoge.knopf(QMessageBox::Ok);
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        QTRY_VERIFY(dialoge.fertig());
        QCOMPARE(dialoge.gesehen, QStringList{"3400"});
        QTRY_VERIFY(!graphik(f));
    }

    void leereDateiZeichnetNichts() {
        const std::vector<uint8_t> leer(3840, 0), voll(3840, 0xFF);
        QImage bild(100, 100, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            ZeichneBitmap(p, 100, leer, 10, 10, 90, 90, 1, 1, Qt::blue);
        }
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                QCOMPARE(bild.pixel(x, y), qRgb(255, 255, 255));
        // Ink over a black line stays black (AND), over white takes the colour.
        {
            QPainter p(&bild);
            p.fillRect(0, 50, 100, 1, Qt::black);
            ZeichneBitmap(p, 100, voll, 10, 10, 90, 90, 1, 1, Qt::blue);
        }
        QCOMPARE(bild.pixel(50, 50), qRgb(0, 0, 0));
        QCOMPARE(bild.pixel(50, 40), qRgb(0, 0, 255));
        QCOMPARE(bild.pixel(50, 5), qRgb(255, 255, 255));  // above the box (y from the bottom)
        QCOMPARE(bild.pixel(50, 90), qRgb(255, 255, 255)); // y1 excluded
        QCOMPARE(bild.pixel(50, 10), qRgb(0, 0, 255));
    }

    void hoheBilderStehenZeileFuerZeile() {
        // Taller than a painting strip: every row lands where the stretched picture has it.
        std::vector<uint8_t> muster(3840);
        for (std::size_t i = 0; i < muster.size(); ++i)
            muster[i] = static_cast<uint8_t>(i * 37 % 251);
        QImage bild(60, 300, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            ZeichneBitmap(p, 300, muster, 5, 20, 45, 290, 1, 1, Qt::blue);
        }
        const QImage soll =
            SymbolBild(muster, BlattBreite(1), BlattHoehe(1), 1, 40, 270, qRgb(0, 0, 255));
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(bild.pixel(5 + x, 10 + y), soll.pixel(x, y));
    }

    void strecktDurchWeglassen() {
        // A cell whose columns alternate: halved, every second column is dropped.
        std::vector<uint8_t> streifen(192 / 8 * 160, 0xAA);
        QImage b = SymbolBild(streifen, 192, 160, 0, 32, 80, qRgb(0, 0, 0));
        for (int x = 0; x < 32; ++x)
            QCOMPARE(b.pixel(x, 40), qRgb(0, 0, 0));
        QImage breit = SymbolBild(streifen, 192, 160, 0, 128, 160, qRgb(0, 0, 0));
        QCOMPARE(breit.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(breit.pixel(1, 0), qRgb(0, 0, 0));
        QCOMPARE(breit.pixel(2, 0), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(TestGraphikEditor)
#include "test_graphikeditor.moc"
