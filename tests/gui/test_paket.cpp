// From the build to a working installation, as a user gets it: scripts/package makes the
// archives and the Debian package from this build; the installer's dialog (offscreen)
// installs them into a fresh home; the installed programs start from the installed tree
// and typeset the sample piece; the Debian package shows its files and dependencies and,
// unpacked, typesets as well.
#include "guihilfe.h"

#include "common/prozess.h"
#include "common/steuerid.h"
#include "installer/installdialog.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <chrono>

using namespace klav;

namespace {

// Packages the build once in initTestCase and lets both test slots work from the result, whose
// directory is kept in verteilung_. If packaging fails, Qt Test skips the slots. Each slot sets up
// a home of its own, so neither depends on what the other installed. Command-line programs run to
// their end through starte, whose result carries success and output, and istPdf judges what was
// typeset; the editor alone is started as a Prozess, because it has to be watched while it runs.
ProzessErgebnis starte(const std::string& programm, const std::vector<std::string>& argumente,
                       const std::vector<std::string>& darueber = {}) {
    ProzessAuftrag a;
    a.programm = programm;
    a.argumente = argumente;
    // The entries have the form NAME=value and go to this one program; the test's own environment
    // is not changed by them.
    a.umgebung = ProgrammUmgebung(darueber);
    a.ausgabe = AusgabeArt::Zusammen;
    return FuehreAus(a);
}

bool istPdf(const QString& pfad) {
    QFile f(pfad);
    // A PDF starts with these four bytes. The size check turns away a file that has the header but
    // hardly any content.
    return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF" && f.size() > 1000;
}

} // namespace

class TestPaket : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void installationAusDenArchiven();
    void debianPaket();

  private:
    // Removes its whole tree when the test object is destroyed, so everything written below it is
    // temporary.
    QTemporaryDir dir_;
    std::string verteilung_;
};

void TestPaket::initTestCase() {
    verteilung_ = dir_.path().toStdString() + "/verteilung";
    auto e = starte(KLAV_QUELLEN_DIR "/scripts/package", {KLAV_BUILD_DIR, verteilung_});
    QVERIFY2(e.Erfolg(), e.ausgabe.c_str());
    for (const char* name : {"klav26.zip", "kv_musix.zip", "kv_tdoc.zip", "install"})
        QVERIFY2(QFile::exists(QString::fromStdString(verteilung_ + "/" + name)), name);
}

void TestPaket::installationAusDenArchiven() {
    test::GuiUmgebung u(false);
    const QString daten = u.heim + QStringLiteral("/.local/share");
    // The installer dialog runs inside this process, so the variable is set here and not handed to
    // a child. The desktop entries are looked for below this directory later.
    qputenv("XDG_DATA_HOME", daten.toUtf8());
    const std::string heim = u.heim.toStdString();
    // TeX Live's personal tree is ~/texmf by default, so kpsewhich searches here once HOME points
    // to this home.
    const std::string tex = heim + "/texmf";

    InstallDialog d(HoleInstallVorgabe(verteilung_));
    QCOMPARE(FindeId<QLineEdit>(&d, 30004)->text(), u.heim + QStringLiteral("/Klavaro"));
    FindeId<QLineEdit>(&d, 30006)->setText(QString::fromStdString(tex));
    FindeId<QCheckBox>(&d, 30013)->setChecked(true);
    FindeId<QCheckBox>(&d, 30014)->setChecked(true);
    d.show();
    test::Antworter a;
    // 30020 needs no answer from the queue but can still be noted in gesehen, so it is taken out
    // there before the comparison.
    a.uebergehen << QStringLiteral("30020");
    QString meldung;
    // Keeps the message and, if the parent window has field 30021, its text as well, so a failed
    // installation explains itself in the test output.
    a.dann([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        meldung = box->text();
        if (auto* feld = FindeId<QPlainTextEdit>(box->parentWidget(), 30021))
            meldung += QLatin1Char('\n') + feld->toPlainText();
        box->button(QMessageBox::Ok)->click();
    });
    // A spare answer: the expected run shows 30402 alone and leaves it unused, while a further box
    // would be cancelled.
    a.knopf(QMessageBox::Cancel);
    FindeId<QPushButton>(&d, 1)->click();
    a.gesehen.removeAll(QStringLiteral("30020"));
    QVERIFY2(a.gesehen == QStringList{QStringLiteral("30402")}, qPrintable(meldung));
    QCOMPARE(d.result(), int(QDialog::Accepted));

    const std::string baum = heim + "/Klavaro";
    QVERIFY(QFileInfo(QString::fromStdString(baum + "/bin/klav")).isExecutable());
    QVERIFY(QFileInfo(QString::fromStdString(baum + "/bin/install")).isExecutable());
    QVERIFY(QFile::exists(QString::fromStdString(baum + "/share/klavaro/klav.hlp")));
    // Every file the program reads from its data directory is there, whatever it is named.
    const QDir quellen(QStringLiteral(KLAV_QUELLEN_DIR "/resources"));
    for (const QString& datei : quellen.entryList(
             {QStringLiteral("*.grp"), QStringLiteral("*.hlp"), QStringLiteral("*.sty")},
             QDir::Files))
        QVERIFY2(
            QFile::exists(QString::fromStdString(baum) + QStringLiteral("/share/klavaro/") + datei),
            qPrintable(datei));
    // The TEXMF tree of the user: TeX finds the package without TEXINPUTS.
    auto tex_fund = starte("kpsewhich", {"kv_musix.sty"}, {"HOME=" + heim, "TEXINPUTS="});
    // kpsewhich ends its answer with a line break, which trimmed removes before the paths are
    // compared.
    QCOMPARE(QString::fromStdString(tex_fund.ausgabe).trimmed(),
             QString::fromStdString(tex + "/tex/latex/klavaro/kv_musix.sty"));
    // The sample comes from the installed tree, so typesetting it also shows that the examples
    // were installed in usable form.
    const std::string probe = tex + "/share/doc/klavaro/beispiele/melodie.KVD";
    QVERIFY(QFile::exists(QString::fromStdString(probe)));
    QCOMPARE(HoleIniOrt(), baum);

    // The desktop entries of the user are valid.
    std::vector<std::string> eintraege;
    for (const char* n : {"klavaro", "klavaro-installation", "klavaro-handbuch", "klavaro-kvd2",
                          "klavaro-homepage"})
        eintraege.push_back(daten.toStdString() + "/applications/" + n + ".desktop");
    auto pruefung = starte("desktop-file-validate", eintraege);
    QVERIFY2(pruefung.Erfolg(), pruefung.ausgabe.c_str());

    // The installed programs run from the installed tree with the settings written.
    const std::vector<std::string> umgebung = {"HOME=" + heim, "QT_QPA_PLATFORM=offscreen",
                                               "XDG_CONFIG_HOME=" + heim + "/.config"};
    const std::string pdf = heim + "/melodie.pdf";
    auto satz = starte(baum + "/bin/klavtool", {"typeset", probe, "-o", pdf}, umgebung);
    QVERIFY2(satz.Erfolg(), satz.ausgabe.c_str());
    QVERIFY(istPdf(QString::fromStdString(pdf)));

    // starte would wait for the editor to end, so the job is filled in by hand and given to a
    // Prozess that can be watched and stopped.
    ProzessAuftrag editor;
    editor.programm = baum + "/bin/klav";
    editor.argumente = {probe};
    editor.umgebung = ProgrammUmgebung(umgebung);
    editor.ausgabe = AusgabeArt::Zusammen;
    Prozess klav(editor);
    QVERIFY(klav.Gestartet());
    // The editor waits in its start-up box: still running after a while means it started.
    const bool beendet = klav.Warte(std::chrono::milliseconds(1500));
    // The order matters: the editor is stopped first, because the Warte without a limit would
    // otherwise wait for a program that does not end by itself. The result is checked last, so a
    // failure leaves no editor running.
    klav.Beende(std::chrono::milliseconds(500));
    const std::string ausgabe = klav.Warte().ausgabe;
    QVERIFY2(!beendet, ausgabe.c_str());
}

void TestPaket::debianPaket() {
    const std::string deb = verteilung_ + "/klavaro_2.6_amd64.deb";
    auto info = starte("dpkg-deb", {"--info", deb});
    QVERIFY2(info.Erfolg(), info.ausgabe.c_str());
    for (const char* abh : {"libqt6widgets6", "libsqlite3-0", "libfluidsynth3", "libasound2",
                            "libzip4", "libpugixml1v5", "texlive-music", "texlive-latex-base",
                            "texlive-fonts-recommended", "timgm6mb-soundfont"})
        QVERIFY2(info.ausgabe.find(abh) != std::string::npos, abh);
    auto inhalt = starte("dpkg-deb", {"--contents", deb});
    QVERIFY(inhalt.Erfolg());
    // The line break closes each path, so "./usr/bin/klavtool" cannot be satisfied by
    // klavtool-play or klavtool-render.
    for (const char* datei :
         {"./usr/bin/klav\n", "./usr/bin/klavtool\n", "./usr/bin/klavtool-play\n",
          "./usr/bin/klavtool-render\n", "./usr/share/klavaro/klav.hlp\n",
          "./usr/share/klavaro/kv_musix.sty\n", "./usr/share/applications/klavaro.desktop\n",
          "./usr/share/mime/packages/klavaro.xml\n"})
        QVERIFY2(inhalt.ausgabe.find(datei) != std::string::npos, datei);
    // Never coreutils' install on a PATH.
    QVERIFY(inhalt.ausgabe.find("./usr/bin/install\n") == std::string::npos);

    const std::string wurzel = dir_.path().toStdString() + "/wurzel";
    // -x only unpacks the files: nothing is registered with the system, no package scripts run and
    // no root rights are needed.
    QVERIFY(starte("dpkg-deb", {"-x", deb, wurzel}).Erfolg());
    const std::string heim = dir_.path().toStdString() + "/debheim";
    // The home must exist before klavtool runs, since the PDF is written straight into it.
    QDir().mkpath(QString::fromStdString(heim));
    const std::string pdf = heim + "/melodie.pdf";
    auto satz = starte(wurzel + "/usr/bin/klavtool",
                       {"typeset", KLAV_QUELLEN_DIR "/docs/beispiele/melodie.KVD", "-o", pdf},
                       {"HOME=" + heim, "XDG_CONFIG_HOME=" + heim + "/.config"});
    QVERIFY2(satz.Erfolg(), satz.ausgabe.c_str());
    QVERIFY(istPdf(QString::fromStdString(pdf)));
}

QTEST_MAIN(TestPaket)
#include "test_paket.moc"
