// The TeX commands as the user meets them: the output window of a text program, the file
// name field of the dialogs, the print and graphic dialogs with their remembered values,
// and "~Bildschirm..." from the main window typesetting the piece into a PDF that the
// desktop's viewer receives. Small scripts stand in for the printer and the viewer.
#include "einsatz.h"
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/programmstart.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "score/note.h"
#include "shell/hauptfenster.h"
#include "typeset/ausgabefenster.h"
#include "typeset/programmsaetze.h"
#include "typeset/texdialoge.h"
#include "workspace/arbeitsliste.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace klav;
using namespace klav::test;

namespace {

// Finds a child widget by type and object name. The result is null if either does not match, and
// the tests use it without a check, so the names here must agree with those the dialogs set.
template <class T> T* kind(QWidget& w, const QString& name) {
    return w.findChild<T*>(name);
}

// Stands in for the user interface of the core: it notes the id of each message and answers
// Abbruch, so nothing waits for a user. An empty ids then means that no message was raised.
struct Stumm : Oberflaeche {
    std::vector<int> ids;
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids.push_back(id);
        return Antwort::Abbruch;
    }
};

// Writes an executable shell script below the test's directory and returns its path, or an empty
// string if the file cannot be opened. A name may contain a directory, as in "bin/xdg-open", but
// that directory must already exist. The file object closes on return, so the text is completely
// written before anyone runs the script.
QString skript(const GuiUmgebung& u, const QString& name, const QByteArray& text) {
    const QString p = u.pfad(name);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("#!/bin/sh\n" + text + "\n");
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return p;
}

// A file that is missing or unreadable reads as empty text, so a script that never ran shows up as
// a failed comparison.
QString lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Builds a program set with its own path and parameters, marked as user defined instead of taken
// from a preset.
PROG_PAR eigenerSatz(int32_t typ, const QString& programm, const std::string& parameter) {
    PROG_PAR p;
    p.setProgramType(typ);
    p.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    p.setProgramPath(programm.toStdString());
    p.setProgramParameters(parameter);
    p.setSessionType(txt::SitzungOs2Fenster);
    return p;
}

// Replaces one program in the profile and keeps the others: the defaults are overlaid with what is
// stored, one record is exchanged, and the whole is written back. It has to run before the dialog
// or window that is to use the program is created.
void setzeProgramm(int record, const PROG_PAR& p) {
    MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
    HoleIniMusicTeX(nullptr, m);
    m.setProgramm(record, p);
    SchreibeIniMusicTeX(nullptr, m);
}

} // namespace

// The slots share ui_ and none of them clears it, so a message noted in one slot would also fail
// the later checks that ids is empty.
class TestTexBefehle : public QObject {
    Q_OBJECT
    Stumm ui_;

  private slots:
    void ausgabefensterZeigtUndStoppt() {
        GuiUmgebung u;
        QWidget haupt;
        // Must exist before the first program starts, because it is what opens an output window
        // for each handle.
        SitzungsFenster anzeige(&haupt);
        QSignalSpy geoeffnet(&anzeige, &SitzungsFenster::fensterGeoeffnet);
        // The script writes one line to each output stream and ends with 4, so a single run shows
        // that both streams reach the window and that the exit code reaches the status line.
        const PROG_PAR p =
            eigenerSatz(programm::LaTeX,
                        skript(u, "latex", "echo 'Ausgabe ä'; echo '! Fehler' >&2; exit 4"), "");
        const ProgrammHandle h =
            TeX_Aufrufen(&ui_, {}, p, nullptr, "", u.pfad("x").toStdString(), 0);
        QVERIFY(h != 0);
        QCOMPARE(geoeffnet.size(), 1);
        AusgabeFenster* f = anzeige.Fenster(h);
        QVERIFY(f && f->isVisible());
        QVERIFY(f->windowTitle().startsWith("Programmausgabe - " + u.pfad("latex")));
        // The program runs beside the test, so status and text are final only after it has ended.
        QTRY_VERIFY(!f->Laeuft());
        QCOMPARE(kind<QLabel>(*f, "status")->text(),
                 QString::fromUtf8("Programm beendet, Rückgabewert 4"));
        QVERIFY(f->Text().contains(QString::fromUtf8("Ausgabe ä\n")));
        QVERIFY(f->Text().contains("! Fehler\n"));
        QVERIFY(!kind<QPushButton>(*f, "stoppen")->isEnabled());

        // The script prints "los" so the test can tell that it is really running. With exec, sleep
        // takes the place of the shell, so the signal sent by the button reaches the sleeping
        // process itself and not just a parent shell.
        const ProgrammHandle h2 = TeX_Aufrufen(
            &ui_, {},
            eigenerSatz(programm::LaTeX, skript(u, "haengt", "echo los; exec sleep 60"), ""),
            nullptr, "", u.pfad("x").toStdString(), 0);
        AusgabeFenster* g = anzeige.Fenster(h2);
        QVERIFY(g);
        QTRY_VERIFY(g->Text().contains("los"));
        // A program that does not end shows so, and the button ends it.
        QCOMPARE(kind<QLabel>(*g, "status")->text(), QString::fromUtf8("Das Programm läuft ..."));
        QVERIFY(Sitzungen::Alle().Laeuft(h2));
        kind<QPushButton>(*g, "stoppen")->click();
        QTRY_VERIFY(!g->Laeuft());
        // Signal 15 is SIGTERM, the request to end that a program could still handle.
        QCOMPARE(kind<QLabel>(*g, "status")->text(), QString("Programm abgebrochen (Signal 15)"));
        // Closing the window of a running program ends it: none runs on unseen.
        const ProgrammHandle h3 =
            TeX_Aufrufen(&ui_, {}, eigenerSatz(programm::LaTeX, u.pfad("haengt"), ""), nullptr, "",
                         u.pfad("x").toStdString(), 0);
        QVERIFY(anzeige.Fenster(h3));
        anzeige.Fenster(h3)->close();
        // The script would sleep for 60 seconds, so an end within 20 can only come from closing
        // the window.
        QVERIFY(Sitzungen::Alle().Warte(h3, std::chrono::seconds(20)));
        QTRY_VERIFY(!anzeige.Fenster(h3));
        QVERIFY(ui_.ids.empty());
    }

    void schrittDialogUndDateifeld() {
        GuiUmgebung u;
        SitzungsFenster anzeige(nullptr);
        // The step works beside the named file, so the directory has to be there before the dialog
        // starts it.
        QDir().mkpath(u.pfad("tex"));
        // The script logs its working directory and then its arguments. The first redirection
        // overwrites and the second appends, so the log holds only the latest run.
        setzeProgramm(MUSICTEX::LaTeX,
                      eigenerSatz(programm::LaTeX,
                                  skript(u, "latex",
                                         "pwd > " + u.pfad("ort").toUtf8() + "; echo \"$@\" >> " +
                                             u.pfad("ort").toUtf8()),
                                  "-interaction=nonstopmode"));
        KVD dok(&ui_);
        AUSGABE a;
        a.document = &dok;
        {
            TexSchrittDialog d(0, a, &ui_);
            // Steps count from 0 in the code and from 1 in the title: step 0 shows "1." and step 2
            // below shows "3.".
            QCOMPARE(d.windowTitle(), QString("Note setzen - 1. LaTeX"));
            auto* feld = kind<QLineEdit>(d, "dateiname");
            QCOMPARE(feld->text(), QString::fromStdString(dok.texBase()));
            QVERIFY(feld->isEnabled());
            feld->setText(u.pfad("tex/anders"));
            kind<QPushButton>(d, "ok")->click();
            QVERIFY(d.Gestartet() != 0);
            QVERIFY(Sitzungen::Alle().Warte(d.Gestartet(), std::chrono::seconds(20)));
        }
        // The name typed into the field became the document's own base name when OK was pressed.
        QCOMPARE(QString::fromStdString(dok.texBase()), u.pfad("tex/anders"));
        // The step ran in a job directory of its own beside the file.
        const QString ort = lies(u.pfad("ort"));
        // The canonical path has symbolic links resolved, as the directory reported by the script
        // is expected to be.
        QVERIFY2(ort.startsWith(QFileInfo(u.pfad("tex")).canonicalFilePath() + "/.kvsatz-"),
                 qPrintable(ort));
        // The line break ends the directory name, then the arguments follow: the fixed
        // -no-shell-escape, the parameters of the program set, and the file name without its
        // directory, since the job runs in a directory of its own.
        QVERIFY(ort.endsWith("\n-no-shell-escape -interaction=nonstopmode anders\n"));
        // A job with its own file shows it fixed and leaves texBase alone.
        a.fileName = u.pfad("tex/fest").toStdString();
        TexSchrittDialog d(2, a, &ui_);
        QCOMPARE(d.windowTitle(), QString("Note setzen - 3. LaTeX"));
        QCOMPARE(kind<QLineEdit>(d, "dateiname")->text(), u.pfad("tex/fest"));
        QVERIFY(!kind<QLineEdit>(d, "dateiname")->isEnabled());
        kind<QPushButton>(d, "ok")->click();
        QVERIFY(Sitzungen::Alle().Warte(d.Gestartet(), std::chrono::seconds(20)));
        QCOMPARE(QString::fromStdString(dok.texBase()), u.pfad("tex/anders"));
        QVERIFY(lies(u.pfad("ort")).endsWith(" fest\n"));
        QVERIFY(ui_.ids.empty());
    }

    void druckDialogMerktSichSeineWerte() {
        GuiUmgebung u;
        SitzungsFenster anzeige(nullptr);
        // A printer named as TeX Live's gets dvips's options.
        PROG_PAR dvips = eigenerSatz(
            programm::Drucker1, skript(u, "dvips", "echo \"$@\" > " + u.pfad("gedruckt").toUtf8()),
            "-o !lpr %1.dvi");
        // The name given here is what the dialog shows beside the radio button of this printer.
        dvips.setProgramName("Mein Drucker");
        setzeProgramm(MUSICTEX::Drucker1, dvips);
        KVD dok(&ui_);
        AUSGABE a;
        a.document = &dok;
        a.fileName = u.pfad("stueck").toStdString();
        {
            DruckDialog d(a, &ui_);
            QCOMPARE(d.windowTitle(), QString("Noten Drucken"));
            QCOMPARE(kind<QLineEdit>(d, "exemplare")->text(), QString("1"));
            QCOMPARE(kind<QRadioButton>(d, "drucker0")->text(), QString("Mein Drucker"));
            QVERIFY(kind<QRadioButton>(d, "seiten0")->isChecked());
            QVERIFY(kind<QRadioButton>(d, "lage0")->isChecked());
            kind<QLineEdit>(d, "exemplare")->setText("2");
            kind<QLineEdit>(d, "start")->setText("3");
            kind<QRadioButton>(d, "seiten2")->setChecked(true);
            kind<QRadioButton>(d, "lage1")->setChecked(true);
            QCOMPARE(kind<QRadioButton>(d, "lage4")->text(), QString("An \\-Diagonale gespiegelt"));
            kind<QPushButton>(d, "ok")->click();
            QVERIFY(Sitzungen::Alle().Warte(d.Gestartet(), std::chrono::seconds(20)));
        }
        // The placeholder %1 became the file name of the job, and the dialog's choices follow as
        // options: 2 copies give -c 2, start page 3 gives -p 3, seiten2 gives -A for odd pages,
        // and lage1 gives -t landscape. The exclamation mark arrives unchanged because no shell
        // has interpreted the parameters.
        QCOMPARE(lies(u.pfad("gedruckt")),
                 "-o !lpr " + u.pfad("stueck") + ".dvi -c 2 -p 3 -A -t landscape\n");
        // Neither the job nor the test sets these values again, so what the new dialog shows was
        // remembered when OK was pressed in the first one.
        DruckDialog wieder(a, &ui_);
        QCOMPARE(kind<QLineEdit>(wieder, "exemplare")->text(), QString("2"));
        QCOMPARE(kind<QLineEdit>(wieder, "start")->text(), QString("3"));
        QVERIFY(kind<QRadioButton>(wieder, "seiten2")->isChecked());
        QVERIFY(kind<QRadioButton>(wieder, "lage1")->isChecked());
    }

    void graphikDialogZeigtDasFormatDesProgramms() {
        GuiUmgebung u;
        KVD dok(&ui_);
        AUSGABE a;
        a.document = &dok;
        {
            GraphikDialog d(a, &ui_);
            QCOMPARE(kind<QLabel>(d, "aufloesung")->text(), QString("TeX Live - dvipng"));
            QCOMPARE(kind<QLineEdit>(d, "graphikdatei")->text(),
                     QString::fromStdString(dok.texBase()));
            // With no program chosen in the profile the dialog offers dvipng, which leaves PNG as
            // the only format that can be selected.
            QVERIFY(kind<QRadioButton>(d, "format3")->isChecked());
            QCOMPARE(kind<QRadioButton>(d, "format3")->text(), QString("PNG-Datei"));
            for (const char* n : {"format0", "format1", "format2"})
                QVERIFY(!kind<QRadioButton>(d, n)->isEnabled());
        }
        PROG_PAR emtex;
        emtex.setProgramType(programm::Graphik);
        emtex.setPresetIndex(0);
        // Type and preset index have to be set first, since they select which preset is filled in.
        SetzeTeXProgramme(emtex, VERZEICHNISSE::Standard());
        setzeProgramm(MUSICTEX::Graphik, emtex);
        // A new dialog is needed to see the changed program, now with format0 selected and the PNG
        // choice hidden.
        GraphikDialog d(a, &ui_);
        QVERIFY(kind<QRadioButton>(d, "format0")->isChecked());
        QVERIFY(kind<QRadioButton>(d, "format0")->isEnabled());
        QVERIFY(kind<QRadioButton>(d, "format3")->isHidden());
    }

    // A chain whose LaTeX fails tells what it said, and nothing is opened.
    void bildschirmZeigtDenFehler() {
        GuiUmgebung u;
        setzeProgramm(
            MUSICTEX::LaTeX,
            eigenerSatz(programm::LaTeX, skript(u, "latex", "echo '! Kaputt.'; exit 1"), ""));
        Hauptfenster f;
        f.show();
        f.Befehl(cmd::NeuerSatz);
        // Selects movement 0 without a voice, so that the next command adds its voice to that
        // movement.
        f.Liste()->SetzeKontext(0, -1);
        f.Befehl(cmd::NeueStimme);
        QString text;
        Antworter antworter;
        antworter.uebergehen << "340";
        // The box has to be closed here for the test to go on, so its text is copied out first.
        antworter.dann([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        f.Befehl(cmd::TexBildschirm);
        // The command only starts the chain; the failure is reported later, when the script has
        // ended.
        QTRY_VERIFY(antworter.fertig());
        QCOMPARE(antworter.beantwortet(), QStringList{"16466"});
        QCOMPARE(text, QString::fromUtf8("Der Notensatz ist fehlgeschlagen:\n\nlatex: ! Kaputt."));
        QVERIFY(antworter.unerwartet.isEmpty());
    }

    // As a user does it: a piece in the main window, "~Bildschirm..." from the menu, and
    // the PDF reaches the desktop's viewer.
    void bildschirmSetztUndZeigtDasPdf() {
        GuiUmgebung u;
        const QString bin = u.pfad("bin");
        QDir().mkpath(bin);
        // Stands in for the desktop's opener and writes down the path it is given.
        skript(u, "bin/xdg-open", "echo \"$1\" > " + u.pfad("geoeffnet").toUtf8());
        const QByteArray altPfad = qgetenv("PATH");
        // Placed in front, the directory makes this xdg-open win over an installed one, while the
        // rest of PATH stays so that the real typesetting programs are still found.
        qputenv("PATH", bin.toUtf8() + ":" + altPfad);
        {
            Hauptfenster f;
            f.show();
            FuelleEinenSatz(f);
            Antworter antworter;
            antworter.uebergehen << "340";
            f.Befehl(cmd::TexBildschirm);
            // Waits for content and not just for the file, because the shell creates it empty
            // before echo writes the path. The long limit leaves time for a complete typesetting
            // run.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(u.pfad("geoeffnet")).size() > 0, 60000);
            const QString pdf = QString::fromStdString(f.Dokument()->texBase()) + ".pdf";
            QCOMPARE(lies(u.pfad("geoeffnet")), pdf + "\n");
            // The script only notes the path, so the size is checked separately to show that a
            // real PDF was written there.
            QVERIFY(QFileInfo(pdf).size() > 1000);
            QVERIFY(antworter.unerwartet.isEmpty());
        }
        // The environment belongs to the whole process, so it is put back once the main window is
        // gone.
        qputenv("PATH", altPfad);
    }
};

QTEST_MAIN(TestTexBefehle)
#include "test_texbefehle.moc"
