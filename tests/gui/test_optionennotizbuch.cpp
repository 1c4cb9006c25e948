// The options notebook as a user meets it: its tabs, the directory changes that reach the
// program and environment pages before anything is stored, "Benutzerdefiniert" and
// "~Widerrufen", the close button storing every page; and a fresh home from the first
// start (605, the notebook on "~Ansehen") to the next start, with klavtool typesetting
// through the stored records.
#include "guihilfe.h"

#include "common/befehlsids.h"
#include "common/einstellungen.h"
#include "common/prozess.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "playback/pausenseite.h"
#include "playback/rtmidiseite.h"
#include "shell/hauptfenster.h"
#include "shell/optionennotizbuch.h"
#include "shell/optionenseiten.h"
#include "typeset/programmsaetze.h"
#include "workspace/sichernseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace klav;
using namespace klav::test;

namespace {

// Most tests here build OptionenNotizbuch directly, change fields through its page accessors, and
// then read the profile back with the HoleIni functions, which tells what is merely on a page from
// what has been stored. Tests that need the main window queue their answers in an Antworter first,
// because a modal dialog holds up the calling line until it is answered. Each test makes its
// GuiUmgebung before it touches a window or the profile. The notebooks built directly report to
// the shared ui_, whose ids must stay empty where a test expects silence.
QString lies(const QString& pfad) {
    QFile f(pfad);
    // A file that cannot be opened reads as empty, so a missing file fails a comparison with real
    // text just as a wrong one does.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Stands in for a TeX program under a TeX directory of its own: notes its call and runs
// TeX Live's program.
void wrapper(const QString& tex, const QString& name, const QString& protokoll) {
    QDir().mkpath(tex + QStringLiteral("/bin"));
    QFile f(tex + QStringLiteral("/bin/") + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Both arguments are filled in by one arg call, so a percent sign inside the path is not taken
    // for a place marker. For latex the script appends the line "latex" to the log and then execs
    // /usr/bin/latex, which replaces the shell: the caller gets the real program's arguments,
    // output and exit code.
    f.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\nexec /usr/bin/%1 \"$@\"\n")
                .arg(name, protokoll)
                .toUtf8());
    // Without the execute bit the script could not be started by its path. The text is flushed
    // when f goes out of scope, before a test runs the script.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Starts from the standard records and reads the profile into them, so the result never depends on
// what an open notebook shows. Tests call it both before and after storing.
PROG_PAR gespeichert(int programm) {
    MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
    HoleIniMusicTeX(nullptr, m);
    return m.programm(programm);
}

} // namespace

// Qt Test runs all slots on one object, so ui_ lives through the whole run: a test that expects
// ui_.ids to be empty also relies on the earlier ones having left no message.
class TestOptionenNotizbuch : public QObject {
    Q_OBJECT
    Meldungen ui_;

  private slots:
    // Qt Test calls init before every test function, so a test that sets the switch to false
    // changes it for itself alone.
    void init() { NotizbuecherSchliessen() = true; }

    void reiterInIhrerOrdnung() {
        GuiUmgebung u;
        OptionenNotizbuch buch(&ui_);
        QCOMPARE(buch.objectName(), QStringLiteral("8100"));
        QCOMPARE(buch.windowTitle(), QStringLiteral("Einstellungen"));
        QTabWidget* haupt = buch.notizbuch();
        QStringList texte;
        for (int i = 0; i < haupt->count(); ++i)
            texte << haupt->tabText(i);
        // Comparing the whole list checks number and order together. The ampersand belongs to the
        // tab text and marks the shortcut letter, which may stand inside a word as in "Pausen
        // aus&r.".
        QCOMPARE(texte, (QStringList{"&Verzeichnisse", "&Layout/TeX", "&Notensysteme",
                                     "&Einstellungen", "&MIDI-Import", "&Int. MIDI-Sp.",
                                     "&Ext. MIDI-Sp.", "Pausen aus&r.", "&Sichern"}));
        auto* tex = qobject_cast<QTabWidget*>(haupt->widget(1));
        QVERIFY(tex);
        QCOMPARE(tex->count(), 9);
        QCOMPARE(tex->tabText(3), QStringLiteral("&MusiXflx"));
        QCOMPARE(tex->tabText(4), QStringLiteral("&Ansehen"));
        // Channels count from 0 in the code and from 1 on the tab, so channel 15 is labelled 16.
        // kanalReiter turns the channel into the index of its tab.
        QCOMPARE(buch.kanalReihe()->tabText(buch.kanalReiter(15)), QStringLiteral("MIDI-Kanal 16"));
        // Every row can be turned to, and is found where it was put.
        for (int r = 0; r < OptionenZeilenAnzahl; ++r) {
            buch.ZeigeZeile(r);
            QCOMPARE(buch.zeile(), r);
        }
        // Not the first start: the notebook opens on its first page.
        OptionenNotizbuch zweites(&ui_);
        // The loop left buch on its last row while it is still alive, so 0 here shows that a new
        // notebook does not take over the place of another.
        QCOMPARE(zweites.zeile(), 0);
        QVERIFY(ui_.ids.empty());
    }

    // Follows one change of directory across the pages: records with a preset move along, a
    // user-defined one keeps its values, and the profile stays as it was until the notebook is
    // closed.
    void neuesTexVerzeichnisVorDemSchliessen() {
        GuiUmgebung u;
        OptionenNotizbuch buch(&ui_);
        ProgrammOptionenSeite* ansehen = buch.programm(MUSICTEX::Ansehen);
        // The user-defined entry is the last of the list. setCurrentIndex does not emit activated,
        // which Qt sends only for a choice by the user, so the test emits it itself to make the
        // page react.
        ansehen->saetze()->setCurrentIndex(ansehen->saetze()->count() - 1);
        emit ansehen->saetze()->activated(ansehen->saetze()->count() - 1);
        QVERIFY(ansehen->programm()->isEnabled());
        ansehen->programm()->setText(QStringLiteral("/opt/okular"));
        ansehen->sitzung(322)->click();

        // The directory is only named, never created, and that is why the pages below report their
        // programs as missing.
        const QString tex = u.pfad(QStringLiteral("texlive"));
        buch.verzeichnisse()->eintrag(VERZEICHNISSE::TexSystem)->setText(tex);
        for (int i : {MUSICTEX::LaTeX, MUSICTEX::MusiXflx, MUSICTEX::Drucker1, MUSICTEX::Drucker2,
                      MUSICTEX::Graphik}) {
            // Only the start of the path is compared, since each program has its own file name
            // after it. The hint is asked for isHidden and not isVisible, because this notebook is
            // never shown and isVisible would be false in any case.
            QVERIFY2(buch.programm(i)->programm()->text().startsWith(tex + QStringLiteral("/bin/")),
                     qPrintable(buch.programm(i)->programm()->text()));
            // The program is not there: the page says so.
            QVERIFY(!buch.programm(i)->fehlt()->isHidden());
        }
        // The viewer was made user-defined above, so neither its path nor its session choice may
        // follow the new TeX directory.
        QCOMPARE(ansehen->programm()->text(), QStringLiteral("/opt/okular"));
        QVERIFY(ansehen->sitzung(322)->isChecked());
        // The colon after /bin shows that the new directory is put in front of further entries and
        // does not replace the search path.
        QVERIFY(buch.umgebung()->text()->toPlainText().startsWith(QStringLiteral("PATH=") + tex +
                                                                  QStringLiteral("/bin:")));
        buch.verzeichnisse()
            ->eintrag(VERZEICHNISSE::TexDateien)
            ->setText(u.pfad(QStringLiteral("texdateien")));
        QCOMPARE(buch.umgebung()->datei()->text(), u.pfad(QStringLiteral("texdateien/TEXENV.DAT")));
        // The path follows the directory while the field itself is locked. The test that stores a
        // file of its own ticks benutzer() before it fills this field.
        QVERIFY(!buch.umgebung()->datei()->isEnabled());
        // Nothing has reached the profile yet.
        QVERIFY(gespeichert(MUSICTEX::LaTeX).programPath() == "/usr/bin/latex");
    }

    void benutzerdefiniertUndWiderrufen() {
        GuiUmgebung u;
        OptionenNotizbuch buch(&ui_);
        ProgrammOptionenSeite* editor = buch.programm(MUSICTEX::Editor);
        const int gespeicherterSatz = editor->saetze()->currentIndex();
        QCOMPARE(gespeicherterSatz, TexLiveSatz(programm::Editor));
        QVERIFY(!editor->programm()->isEnabled());
        // The index is taken from the count, so the test holds however many presets stand before
        // the user-defined entry.
        const int benutzer = editor->saetze()->count() - 1;
        QCOMPARE(editor->saetze()->itemText(benutzer), QStringLiteral("Benutzerdefiniert"));
        editor->saetze()->setCurrentIndex(benutzer);
        emit editor->saetze()->activated(benutzer);
        // buch() gives the notebook's working records. A user-defined record carries the constant
        // Benutzerdefiniert there, not its position in the list.
        QCOMPARE(buch.buch().programme[MUSICTEX::Editor].presetIndex(),
                 PROG_PAR::Benutzerdefiniert);
        QVERIFY(editor->programm()->isEnabled());
        QVERIFY(editor->sitzung(323)->isEnabled());
        // Nothing has been stored since the notebook opened, so taking back leads to the preset
        // remembered at the start, in the list and in the working record alike, and locks the path
        // again.
        FindeId<QPushButton>(editor, 30)->click();
        QCOMPARE(editor->saetze()->currentIndex(), gespeicherterSatz);
        QCOMPARE(int(buch.buch().programme[MUSICTEX::Editor].presetIndex()), gespeicherterSatz);
        QVERIFY(!editor->programm()->isEnabled());

        // "~Standard" on a printer: its TeX Live set on its own port.
        ProgrammOptionenSeite* drucker = buch.programm(MUSICTEX::Drucker2);
        QVERIFY(drucker->anschluss());
        QVERIFY(drucker->anschluss()->isEnabled());
        FindeId<QPushButton>(drucker, 31)->click();
        QCOMPARE(drucker->anschluss()->currentText(), QStringLiteral("LPT2"));
        QCOMPARE(drucker->programm()->text(), QStringLiteral("/usr/bin/dvips"));
    }

    void schliessknopfSpeichertJedeSeite() {
        GuiUmgebung u;
        const QString noten = u.pfad(QStringLiteral("noten"));
        {
            // The notebook lives in a block of its own, so it is closed and destroyed before the
            // profile is read, and the checks below can see stored values only.
            OptionenNotizbuch buch(&ui_);
            buch.show();
            buch.verzeichnisse()->eintrag(VERZEICHNISSE::Dokumente)->setText(noten);
            ProgrammOptionenSeite* drucker = buch.programm(MUSICTEX::Drucker1);
            drucker->saetze()->setCurrentIndex(drucker->saetze()->count() - 1);
            emit drucker->saetze()->activated(drucker->saetze()->count() - 1);
            drucker->name()->setText(QStringLiteral("Laserdrucker im Flur oben"));
            drucker->parameter()->setText(QStringLiteral("-P flur %1.dvi"));
            buch.findChild<SichernSeite*>()->minuten()->setValue(23);
            buch.findChild<RTMidiSeite*>()->programm()->setText(QStringLiteral("/usr/bin/seq24"));
            buch.findChild<PauseAbspielenSeite*>()->vorStart()->setChecked(true);
            buch.umgebung()->benutzer()->setChecked(true);
            buch.umgebung()->datei()->setText(u.pfad(QStringLiteral("eigene.env")));
            // setText does not emit textEdited, which Qt keeps for typing, so the signal is sent
            // by hand to make the page take the path as the user's entry.
            emit buch.umgebung()->datei()->textEdited(u.pfad(QStringLiteral("eigene.env")));
            buch.umgebung()->text()->setPlainText(QStringLiteral("TEXMFHOME=/srv/tex\n"));
            // close() returns false when a window refuses to close, so this also shows that no
            // page held the notebook back.
            QVERIFY(buch.close());
        }
        VERZEICHNISSE v;
        HoleIniVerzeichnisse(nullptr, v);
        QCOMPARE(QString::fromStdString(v.documentDir()), noten);
        const PROG_PAR drucker = gespeichert(MUSICTEX::Drucker1);
        QCOMPARE(drucker.presetIndex(), PROG_PAR::Benutzerdefiniert);
        // The name typed has 25 characters and comes back with 19: "Laserdrucker im Flur oben"
        // ends after "Flu". The parameters are short enough to return whole.
        QCOMPARE(QString::fromStdString(drucker.programName()),
                 QStringLiteral("Laserdrucker im Flu"));
        QCOMPARE(QString::fromStdString(drucker.programParameters()),
                 QStringLiteral("-P flur %1.dvi"));
        SICHERN s;
        HoleIniSichern(nullptr, s);
        QCOMPARE(int(s.autoSaveMinutes()), 23);
        PROG_PAR rt;
        HoleIniRTMidi(nullptr, rt);
        QCOMPARE(QString::fromStdString(rt.programPath()), QStringLiteral("/usr/bin/seq24"));
        PAUSEABSPIELEN p;
        HoleIniPauseAbspielen(nullptr, p);
        QVERIFY(p != PAUSEABSPIELEN::Standard());
        MUSICTEX m = MUSICTEX::Standard("");
        HoleIniMusicTeX(nullptr, m);
        QCOMPARE(m.customEnvOn(), 1);
        QCOMPARE(QString::fromStdString(m.envFilePath()), u.pfad(QStringLiteral("eigene.env")));
        // The page's text goes to the named file and not into the profile, so it is read from
        // disk, with its line end unchanged.
        QCOMPARE(lies(u.pfad(QStringLiteral("eigene.env"))),
                 QStringLiteral("TEXMFHOME=/srv/tex\n"));
        QVERIFY(ui_.ids.empty());
    }

    void fensterpositionenLoeschenNachFrage() {
        GuiUmgebung u;
        Hauptfenster f;
        FENSTERPOS pos;
        pos.setCx(300);
        // A record must exist first, or its absence at the end would prove nothing.
        QVERIFY(SchreibeIniPosition(nullptr, ini::PosNotebook, pos));
        Antworter a;
        // The answers are used in order, one for each run of the command: after No the record can
        // still be read, after Yes reading it returns false.
        a.knopf(QMessageBox::No);
        a.knopf(QMessageBox::Yes);
        f.Befehl(cmd::Positionen);
        QVERIFY(HoleIniPosition(nullptr, ini::PosNotebook, pos));
        f.Befehl(cmd::Positionen);
        QCOMPARE(a.gesehen, (QStringList{"611", "611"}));
        QVERIFY(!HoleIniPosition(nullptr, ini::PosNotebook, pos));
    }

    void ohneTexLiveNenntDerErsteStartDiePakete() {
        GuiUmgebung u(false);
        NotizbuecherSchliessen() = false;
        QDir().mkpath(u.heim + QStringLiteral("/Klavaro"));
        // The place of the profile is settled beforehand, so the start does not ask for it: 4000,
        // which comes first in the next test, is missing from the list seen here.
        FesterIniPfad ort((u.heim + QStringLiteral("/Klavaro")).toStdString());
        IniPfadDlg(&ort, nullptr);
        VERZEICHNISSE v = VERZEICHNISSE::Standard();
        v.setPfad(VERZEICHNISSE::TexSystem, u.pfad(QStringLiteral("keintex")).toStdString());
        SchreibeIniVerzeichnisse(nullptr, v);
        QString text;
        Antworter a;
        a.knopf(QMessageBox::Ok); // 605
        // The text is copied while the box is open, since the box is gone by the time the test
        // compares it.
        a.dann([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
            static_cast<QDialog*>(w)->accept();
        });
        a.dann([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }); // the notebook
        Hauptfenster f;
        f.show();
        QTRY_VERIFY(a.fertig());
        QCOMPARE(a.gesehen, (QStringList{"605", "8151", "8100"}));
        // "latex, musixflx" is searched as one piece, so both programs must be named together and
        // in this order.
        for (const char* teil : {"latex, musixflx", "texlive-latex-base", "texlive-music"})
            QVERIFY2(text.contains(QLatin1String(teil)), qPrintable(text));
    }

    void vomErstenStartZumNaechsten() {
        GuiUmgebung u(false);
        NotizbuecherSchliessen() = false;
        const QString tex = u.pfad(QStringLiteral("texlive"));
        const QString protokoll = u.pfad(QStringLiteral("aufrufe.txt"));
        wrapper(tex, QStringLiteral("latex"), protokoll);
        wrapper(tex, QStringLiteral("musixflx"), protokoll);
        // Stays -1 if the notebook never comes, which no row matches.
        int zeile = -1;
        {
            Antworter a;
            a.dann([](QWidget* w) { static_cast<QDialog*>(w)->accept(); }); // the profile place
            a.knopf(QMessageBox::Ok);                                       // 605
            a.dann([&](QWidget* w) {
                auto* buch = qobject_cast<OptionenNotizbuch*>(w);
                // A dialog other than the notebook is dismissed, so a wrong order ends in a failed
                // comparison and not in a hanging test.
                if (!buch) return static_cast<QDialog*>(w)->reject();
                zeile = buch->zeile();
                buch->verzeichnisse()->eintrag(VERZEICHNISSE::TexSystem)->setText(tex);
                buch->close();
            });
            Hauptfenster f;
            f.show();
            QTRY_VERIFY(a.fertig());
            // The last answer runs while the notebook is still open, so the test waits until no
            // modal window is left before f is destroyed.
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(a.gesehen, (QStringList{"4000", "605", "8100"}));
            QVERIFY(a.unerwartet.isEmpty());
        }
        QCOMPARE(zeile, int(AnsehenZeile));
        {
            Antworter a;
            Hauptfenster f;
            f.show();
            // Runs the event loop for a moment, so that a dialog the second start might open has
            // time to appear and be noted.
            QTest::qWait(50);
            QVERIFY2(a.gesehen.isEmpty(), qPrintable(a.gesehen.join(' ')));
        }
        // The TeX commands' environment file and klavtool both follow the stored records.
        const QString umgebung = lies(u.heim + QStringLiteral("/Klavaro/TEX/TEXENV.DAT"));
        QVERIFY2(umgebung.startsWith(QStringLiteral("PATH=") + tex + QStringLiteral("/bin:")),
                 qPrintable(umgebung));
        // klavtool is a process of its own and learns of the TeX directory only from the profile.
        // Each wrapper it reaches adds a line to the log, so the log shows which programs ran and
        // in what order.
        ProzessAuftrag auftrag;
        auftrag.programm = KLAVTOOL_PFAD;
        const QString pdf = u.pfad(QStringLiteral("melodie.pdf"));
        auftrag.argumente = {"typeset", KLAV_QUELLEN_DIR "/docs/beispiele/melodie.KVD", "-o",
                             pdf.toStdString()};
        auftrag.ausgabe = AusgabeArt::Zusammen;
        const ProzessErgebnis e = FuehreAus(auftrag);
        QVERIFY2(e.Erfolg(), e.ausgabe.c_str());
        QVERIFY(QFile::exists(pdf));
        // The first typesetting asks latex for its version and makes the preloaded format
        // before the chain's two runs.
        QCOMPARE(lies(protokoll), QStringLiteral("latex\nlatex\nlatex\nmusixflx\nlatex\n"));
    }
};

QTEST_MAIN(TestOptionenNotizbuch)
#include "test_optionennotizbuch.moc"
