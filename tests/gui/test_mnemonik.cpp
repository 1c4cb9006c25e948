// Every menu of every window reaches each of its items by the keyboard: within one menu
// (a menu bar, a menu, a pop-up menu or a submenu) no two items share a mnemonic. The
// windows are opened as a user opens them, then every menu there is walked.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "editors/texteditorfenster.h"
#include "playback/abspieleinstellungen.h"
#include "score/kvd.h"
#include "score/note.h"
#include "shell/befehlsmenues.h"
#include "shell/hauptfenster.h"
#include "workspace/arbeitsliste.h"
#include "workspace/fensterregister.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QtTest>

#include <map>

using namespace klav;
using klav::test::GuiUmgebung;

namespace {

// The letter Qt reads as the mnemonic of a text ("&&" is a literal "&"), or none.
QChar mnemonik(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// "menu: item A and item B share X" for every clash among the visible items.
QStringList zusammenstoesse(const QString& name, const QList<QAction*>& punkte) {
    QStringList r;
    std::map<QChar, QString> belegt;
    for (QAction* a : punkte) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QChar m = mnemonik(a->text());
        if (m.isNull()) continue;
        auto [it, neu] = belegt.emplace(m, a->text());
        if (!neu)
            r << QStringLiteral("%1: \"%2\" und \"%3\" teilen \"%4\"")
                     .arg(name, it->second, a->text(), QString(m));
    }
    return r;
}

// Every menu of every top-level window, each once: the bars and all menus the windows
// own, each opened (aboutToShow) first so that texts made on opening are seen as the
// user sees them.
QStringList alleZusammenstoesse(int* gezaehlt) {
    QStringList r;
    QSet<QObject*> gesehen;
    for (QWidget* fenster : QApplication::topLevelWidgets()) {
        const QString wer = fenster->objectName().isEmpty()
                                ? QString::fromLatin1(fenster->metaObject()->className())
                                : fenster->objectName();
        for (QMenuBar* leiste : fenster->findChildren<QMenuBar*>()) {
            if (gesehen.contains(leiste)) continue;
            gesehen.insert(leiste);
            r << zusammenstoesse(wer + QStringLiteral(" Menüleiste"), leiste->actions());
            ++*gezaehlt;
        }
        QList<QMenu*> menues = fenster->findChildren<QMenu*>();
        if (auto* m = qobject_cast<QMenu*>(fenster)) menues << m;
        for (QMenu* m : menues) {
            if (gesehen.contains(m)) continue;
            gesehen.insert(m);
            emit m->aboutToShow();
            r << zusammenstoesse(wer + QLatin1Char(' ') + m->title(), m->actions());
            ++*gezaehlt;
        }
    }
    return r;
}

} // namespace

class MnemonikTest : public QObject {
    Q_OBJECT
  private slots:
    void mnemonikErmittelt() {
        QCOMPARE(mnemonik(QStringLiteral("E&rstellen")), QChar(u'r'));
        QCOMPARE(mnemonik(QStringLiteral("A&&B &Cd")), QChar(u'c'));
        QVERIFY(mnemonik(QStringLiteral("Ohne")).isNull());
        auto* a = new QAction(QStringLiteral("&Rückgängig"), this);
        auto* b = new QAction(QStringLiteral("E&rstellen"), this);
        QCOMPARE(zusammenstoesse(QStringLiteral("x"), {a, b}).size(), 1);
    }

    void keineMenueTeiltEineMnemonik() {
        GuiUmgebung umgebung;
        KLANGDATEI k;
        k.setPfad(umgebung.pfad(QStringLiteral("m.wav")).toStdString());
        QVERIFY(SchreibeIniKlangdatei(nullptr, k));
        Hauptfenster f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Menues()->SetzeRecallEintraege({"/a.KVD", "/b.KVD", "/c.KVD", "/d.KVD", "/e.KVD"});
        f.Befehl(cmd::NeuerSatz);
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        f.Dokument()->HoleNoten(0, 0)->push_back(NeueNote(ArtC, 0, 7, 4));
        f.Liste()->SetzeKontext(0, 0);
        f.Befehl(cmd::GraphikEditor);
        f.Befehl(cmd::TextEditor);
        const DokumentFenster& offen = FensterVon(f.Dokument());
        QVERIFY(offen.graphicEditorWindow);
        QVERIFY(offen.textEditorWindow);
        test::Antworter dialoge;
        dialoge.uebergehen << QStringLiteral("340");
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_F5);
        QTRY_VERIFY(offen.playerWindows.size() > 1 && offen.playerWindows[1]);
        int gezaehlt = 0;
        QStringList fehler = alleZusammenstoesse(&gezaehlt);
        // The main window's bar, its five menus, both pop-up menus and the editors' menus.
        QVERIFY2(gezaehlt >= 12, qPrintable(QString::number(gezaehlt)));

        // The lyrics editor stands alone.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::LiedEditor);
        QVERIFY(offen.lyricsEditorWindow);
        fehler << alleZusammenstoesse(&gezaehlt);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(MnemonikTest)
#include "test_mnemonik.moc"
