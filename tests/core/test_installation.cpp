// The installation's order of steps, its prompts and results, and the settings it writes,
// with a recording unpacker (and the real one where files matter).
#include "installer/installation.h"

#include "common/inifile.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "testumgebung.h"
#include "typeset/programme.h"
#include "zipbau.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace klav {
namespace {

// The progress dialog 30020 as a recorder: its message field and its cancel command.
class FortschrittProtokoll : public BearbeitenDialog {
  public:
    FortschrittProtokoll(Bearbeiten& lauf, Oberflaeche& ui) : lauf_(lauf), ui_(ui) {}
    void SetzeTexte(const std::string&, const std::string&, const std::string&) override {}
    void Fortschritt(int) override {}
    // Passes a cancel on to the run, as the dialog's button would; other commands are ignored. The
    // cancel test calls this from inside the unpacker.
    void Befehl(int id) override {
        if (id == BefehlAbbruch) lauf_.HebeAbbruch(&ui_);
    }
    Oberflaeche* Meldungen() override { return &ui_; }
    void Meldungstext(const std::string& text) override { feld += text; }
    std::string feld;

  private:
    Bearbeiten& lauf_;
    Oberflaeche& ui_;
};

class InstallUi : public test::Aufzeichner {
  public:
    // Replaces the modal window by a synchronous run: the work is finished when this returns, so
    // the tests need no event loop. The counters and texts stay behind for the checks.
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool modal) override {
        EXPECT_TRUE(modal);
        ++dialoge;
        dialogId = lauf.dialogId;
        laufend = &lauf;
        FortschrittProtokoll dialog(lauf, *this);
        // The run points at a local object from here, so the pointer must be cleared again before
        // this returns, as must laufend. The recorded text is copied out for the same reason.
        lauf.dialogWindow = &dialog;
        bool ok = BearbeiteOhneDialog(lauf, this);
        lauf.dialogWindow = nullptr;
        laufend = nullptr;
        feld += dialog.feld;
        return ok;
    }
    Antwort Nachricht(int textId, const std::string& text, Symbol symbol,
                      Knoepfe knoepfe) override {
        // The hook runs before the scripted answer is given, so a test can change files while the
        // prompt counts as open.
        if (beiMeldung) beiMeldung(textId);
        return Aufzeichner::Nachricht(textId, text, symbol, knoepfe);
    }
    std::function<void(int)> beiMeldung;
    int dialoge = 0;
    uint32_t dialogId = 0;
    Bearbeiten* laufend = nullptr;
    std::string feld;
};

// Runs the installer against empty archives and a recording unpacker. The lists and counters show
// which steps ran and in which order; the scripted results and hooks steer them.
class Installation : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        quelle = pfad("quelle");
        fs::create_directories(quelle);
        // Empty files are enough, because the recorder never opens an archive and only its
        // presence matters. kv_tex.zip and kv_mf.zip are left out on purpose, so choosing to
        // install TeX leads to the prompt for a missing archive.
        for (const char* a : {archiv::Programm, archiv::TexDoku, archiv::MusixTex})
            test::ZipBau::schreibeDatei(quelle + "/" + a, "");
        auswahl.job.sourceDir = quelle;
        auswahl.job.editorTarget = pfad("ziel");
        auswahl.job.texTarget = pfad("tex");
    }
    // Records each archive and answers with the next result (0 when none is left).
    Entpacker aufzeichner() {
        // The archive is noted before the hook and the result, so a failed or cancelled one is
        // still counted. The lambda holds this fixture's pointer and must not outlive the test.
        return [this](const std::string& archiv, const std::string& ziel, const EntpackMeldung& m) {
            entpackt.push_back(archiv + " -> " + ziel);
            m("Archiv " + archiv + "\n");
            if (beimEntpacken) beimEntpacken();
            if (ergebnisse.empty()) return 0;
            int rc = ergebnisse.front();
            ergebnisse.erase(ergebnisse.begin());
            return rc;
        };
    }
    bool installiere() {
        // The last argument stands for the step that creates the desktop entries; counting its
        // calls shows whether the run got that far.
        return Installiere(&iui, auswahl, aufzeichner(), [this](const INSTALLJOB&) { ++objekte; });
    }
    // Reads the profile in the standard directory, not in the installation target, and needs it to
    // open. An empty result means that no record lies under the key, which proves that a stopped
    // run wrote no settings there.
    std::string geschrieben(const char* schluessel) {
        auto profil = ProfilDatei::Oeffne(profilVerzeichnis() + "/" + IniDateiName);
        auto bild = profil->Lies(IniApp, schluessel);
        return bild ? std::string(bild->begin(), bild->end()) : "";
    }

    InstallUi iui;
    InstallAuswahl auswahl;
    std::string quelle;
    std::vector<std::string> entpackt;
    std::vector<int> ergebnisse;
    std::function<void()> beimEntpacken;
    int objekte = 0;
};

TEST_F(Installation, ASourceWithATrailingSlashNamesEachArchiveWithOneSlash) {
    EXPECT_EQ(OhneSchraegstrich(quelle + "/"), quelle);
    EXPECT_EQ(OhneSchraegstrich(quelle), quelle);
    // The root keeps a valid path: the result is "/klav26.zip", with neither a doubled nor a
    // missing slash.
    EXPECT_EQ(ArchivPfad(OhneSchraegstrich("/"), archiv::Programm), "/klav26.zip");
    auswahl.job.sourceDir = OhneSchraegstrich(quelle + "/");
    auswahl.job.installMusixTeX = 1;
    ASSERT_TRUE(installiere());
    EXPECT_EQ(entpackt, (std::vector<std::string>{
                            quelle + "/klav26.zip -> " + pfad("ziel"),
                            quelle + "/kv_musix.zip -> " + pfad("tex"),
                        }));
    EXPECT_EQ(iui.dialoge, 1);
    EXPECT_EQ(iui.dialogId, 30020u);
    // The unpacker's messages reach the dialog's field 30021.
    EXPECT_EQ(iui.feld, "Archiv " + quelle + "/klav26.zip\nArchiv " + quelle + "/kv_musix.zip\n");
    EXPECT_EQ(iui.ids().back(), txt::InstallationErfolgreich);
    EXPECT_EQ(MeldungsTitel(txt::InstallationErfolgreich), "Klavaro Installation");
}

TEST_F(Installation, OnlyDesktopEntriesShowNoProgressDialog) {
    auswahl.job.installProgram = 0;
    // With no archive to unpack and no settings to write, the progress window is left out
    // altogether, yet the desktop entries and the closing message still come.
    auswahl.konfigurieren = false;
    ASSERT_TRUE(installiere());
    EXPECT_EQ(iui.dialoge, 0);
    EXPECT_TRUE(entpackt.empty());
    EXPECT_EQ(objekte, 1);
    EXPECT_EQ(iui.ids(), std::vector<int>{txt::InstallationErfolgreich});
}

TEST_F(Installation, OtherTexSystemUnpacksNeitherDocsNorMusixTeX) {
    EXPECT_FALSE(TexZusaetzeMoeglich(installdlg::AnderesTex));
    EXPECT_TRUE(TexZusaetzeMoeglich(installdlg::TexVorhanden));
    // The choice of another TeX system outranks both options set below it, so the program archive
    // alone is unpacked.
    auswahl.job.texChoice = installdlg::AnderesTex;
    auswahl.job.installMusixTeX = 1;
    auswahl.job.installTexDocs = 1;
    ASSERT_TRUE(installiere());
    EXPECT_EQ(entpackt, std::vector<std::string>{quelle + "/klav26.zip -> " + pfad("ziel")});
}

TEST_F(Installation, CancelInTheArchivePromptForDisk2StopsWithoutSettings) {
    auswahl.job.texChoice = installdlg::TexInstallieren; // kv_tex.zip is missing
    std::string vorher = HoleIniOrt();
    // Ok looks for the archive again, finds it still missing and brings the second prompt; Abbruch
    // answers that one and ends the run.
    iui.antworten = {Antwort::Ok, Antwort::Abbruch}; // Enter tries again, then Cancel
    EXPECT_FALSE(installiere());
    EXPECT_EQ(iui.ids(), (std::vector<int>{txt::ArchivEinlegen, txt::ArchivEinlegen,
                                           txt::InstallationAbgebrochen}));
    EXPECT_EQ(iui.meldungen[0].text, "Bitte 'Klavaro Diskette 2' (Diskette mit Datei " + quelle +
                                         "/kv_tex.zip) in Quelllaufwerk einlegen!");
    EXPECT_EQ(iui.meldungen[0].knoepfe, Knoepfe::OkAbbruch);
    EXPECT_EQ(iui.meldungen[2].text, "Installation abgebrochen!");
    // The program archive had been unpacked before the prompt and is not undone. What the cancel
    // prevents are the later steps: desktop entries, the profile location and the settings
    // records.
    EXPECT_EQ(entpackt.size(), 1u);
    EXPECT_EQ(objekte, 0);
    EXPECT_EQ(HoleIniOrt(), vorher);
    EXPECT_EQ(geschrieben(VERZEICHNISSE::Schluessel), "");
    EXPECT_EQ(geschrieben(MUSICTEX::Schluessel), "");
}

TEST_F(Installation, ThePromptEndsWhenTheArchiveAppears) {
    auswahl.job.texChoice = installdlg::TexInstallieren;
    // This archive is present from the start, so the one prompt can only be for kv_tex.zip.
    test::ZipBau::schreibeDatei(quelle + "/kv_mf.zip", "");
    // The user brings the archive while the prompt is shown, then presses Enter.
    iui.beiMeldung = [this](int id) {
        if (id == txt::ArchivEinlegen) test::ZipBau::schreibeDatei(quelle + "/kv_tex.zip", "");
    };
    iui.antworten = {Antwort::Ok};
    ASSERT_TRUE(installiere());
    EXPECT_EQ(iui.anzahl(txt::ArchivEinlegen), 1);
    // Installing TeX brings two archives after the program, both unpacked into the TeX target.
    ASSERT_EQ(entpackt.size(), 3u);
    EXPECT_EQ(entpackt[1], quelle + "/kv_tex.zip -> " + pfad("tex"));
    EXPECT_EQ(entpackt[2], quelle + "/kv_mf.zip -> " + pfad("tex"));
}

// One return code of the unpacker and what must follow from it; text counts only when meldung is
// set.
struct Ergebnis {
    int rc;
    bool erfolg;
    int meldung; // 0: none
    const char* text;
};

class Ergebnisse : public Installation, public ::testing::WithParamInterface<Ergebnis> {};

TEST_P(Ergebnisse, OfTheUnpackerDecideTheStep) {
    // Just the first archive gets this code, since the recorder answers 0 once the list is empty.
    ergebnisse = {GetParam().rc};
    EXPECT_EQ(installiere(), GetParam().erfolg);
    if (GetParam().meldung) {
        // A failure gives two messages in fixed order, the cause and then the abort. The size is
        // asserted first because both are indexed below.
        ASSERT_GE(iui.meldungen.size(), 2u);
        EXPECT_EQ(iui.meldungen[0].id, GetParam().meldung);
        EXPECT_EQ(iui.meldungen[0].text, GetParam().text);
        EXPECT_EQ(iui.meldungen[0].knoepfe, Knoepfe::Ok);
        EXPECT_EQ(MeldungsTitel(GetParam().meldung), "Klavaro Installation");
        EXPECT_EQ(iui.meldungen[1].id, txt::InstallationAbgebrochen);
        EXPECT_EQ(geschrieben(VERZEICHNISSE::Schluessel), "");
    } else {
        EXPECT_EQ(iui.ids(), std::vector<int>{txt::InstallationErfolgreich});
    }
}

// Codes 0 and 1 both let the installation go on. 50 has its own message for a full target, and the
// others, negative ones included, share a text that names the code.
INSTANTIATE_TEST_SUITE_P(
    Rc, Ergebnisse,
    ::testing::Values(Ergebnis{0, true, 0, ""}, Ergebnis{1, true, 0, ""},
                      Ergebnis{50, false, txt::ZielVoll, "Ziellaufwerk ist voll!"},
                      Ergebnis{3, false, txt::AuspackFehler,
                               "Fehler beim Auspacken der ZIP-Dateien (rc = 3)!"},
                      Ergebnis{-1, false, txt::AuspackFehler,
                               "Fehler beim Auspacken der ZIP-Dateien (rc = -1)!"}));

TEST_F(Installation, ACancelIsSeenBetweenArchives) {
    auswahl.job.installTexDocs = 1;
    auswahl.job.installMusixTeX = 1;
    // The cancel arrives while the first of three archives is being unpacked. That archive still
    // ends with 0, and the request takes effect before the second one starts, with the abort
    // message alone and no error.
    beimEntpacken = [this] {
        if (iui.laufend) iui.laufend->dialogWindow->Befehl(BefehlAbbruch);
    };
    EXPECT_FALSE(installiere());
    EXPECT_EQ(entpackt.size(), 1u);
    EXPECT_EQ(iui.ids(), std::vector<int>{txt::InstallationAbgebrochen});
}

TEST_F(Installation, SettingsNameTheInstalledTreeAndTheTexLiveSets) {
    // Without the program archive nothing unpacked can supply directories, so the document
    // directory found below must have been created while the settings were written.
    auswahl.job.installProgram = 0;
    auswahl.job.editorTarget = pfad("ziel");
    auswahl.job.texTarget = "/opt/texlive";
    ASSERT_TRUE(installiere());
    EXPECT_EQ(HoleIniOrt(), pfad("ziel"));
    auto profil = ProfilDatei::Oeffne(pfad("ziel") + "/KLAV.INI");
    ASSERT_TRUE(profil);
    VERZEICHNISSE v;
    // No ui is needed when an opened profile is passed. This reads the profile in the target, the
    // place HoleIniOrt now names.
    ASSERT_EQ(HoleIniVerzeichnisse(nullptr, v, profil.get()), 1);
    EXPECT_EQ(v.programDir(), pfad("ziel") + "/share/klavaro");
    EXPECT_EQ(v.documentDir(), pfad("ziel") + "/KVD2");
    EXPECT_EQ(v.exchangeDir(), pfad("ziel") + "/IMPEXP");
    EXPECT_EQ(v.tempDir(), pfad("ziel") + "/TEMP");
    EXPECT_EQ(v.texFilesDir(), pfad("ziel") + "/TEX");
    EXPECT_EQ(v.texSystemDir(), "/opt/texlive");
    EXPECT_EQ(v.libPath(), "");
    EXPECT_TRUE(IstVerzeichnis(v.documentDir()));
    MUSICTEX m;
    ASSERT_EQ(HoleIniMusicTeX(nullptr, m, profil.get()), 1);
    EXPECT_EQ(m.envFilePath(), pfad("ziel") + "/TEX/TEXENV.DAT");
    const MUSICTEX texLive = MUSICTEX::Standard(v.texFilesDir());
    // The chosen TeX directory is stored as the system directory but does not enter the program
    // paths: LaTeX stays at /usr/bin/latex although the target is /opt/texlive. The editor ends
    // the range and is checked separately.
    for (int i = MUSICTEX::LaTeX; i < MUSICTEX::Editor; ++i)
        EXPECT_EQ(m.programm(i).programPath(), texLive.programm(i).programPath()) << i;
    EXPECT_EQ(m.programm(MUSICTEX::LaTeX).programPath(), "/usr/bin/latex");
    EXPECT_EQ(m.programm(MUSICTEX::Editor).programPath(), "/usr/bin/xdg-open");
    // Nothing else is written: the first start asks for the rest.
    EXPECT_FALSE(profil->Lies(IniApp, PROG_PAR::RTMidiSchluessel));
}

TEST_F(Installation, OtherTexSystemKeepsTheStoredSets) {
    MUSICTEX eigene = MUSICTEX::Standard("/alt");
    PROG_PAR latex = eigene.programm(MUSICTEX::LaTeX);
    latex.setProgramPath("/meins/latex");
    eigene.setProgramm(MUSICTEX::LaTeX, latex);
    // The installer has not run yet, so the directory must be made before a profile can be created
    // in it.
    fs::create_directories(pfad("ziel"));
    {
        // The inner block closes this profile before the installer opens the same file.
        auto profil = ProfilDatei::Oeffne(pfad("ziel") + "/KLAV.INI");
        ASSERT_TRUE(profil);
        ASSERT_EQ(SchreibeIniMusicTeX(nullptr, eigene, profil.get()), 1);
    }
    auswahl.job.installProgram = 0;
    auswahl.job.texChoice = installdlg::AnderesTex;
    ASSERT_TRUE(installiere());
    auto profil = ProfilDatei::Oeffne(pfad("ziel") + "/KLAV.INI");
    MUSICTEX m;
    ASSERT_EQ(HoleIniMusicTeX(nullptr, m, profil.get()), 1);
    EXPECT_EQ(m.programm(MUSICTEX::LaTeX).programPath(), "/meins/latex");
    // Keeping the user's programs does not keep the whole record: the environment file, set up for
    // "/alt" above, now points into the new target.
    EXPECT_EQ(m.envFilePath(), pfad("ziel") + "/TEX/TEXENV.DAT");
}

TEST_F(Installation, DefaultsComeFromTheEarlierInstallation) {
    // None yet: the profile directory holds no record of directories.
    InstallVorgabe v = HoleInstallVorgabe("/medien/klavaro");
    EXPECT_EQ(v.quelle, "/medien/klavaro");
    EXPECT_EQ(v.ziel, StandardProfilVerzeichnis());
    EXPECT_EQ(v.texZiel, "/usr");
    VERZEICHNISSE frueher = VERZEICHNISSE::Standard();
    frueher.setPfad(VERZEICHNISSE::Programm, "/opt/klavaro/share/klavaro");
    frueher.setPfad(VERZEICHNISSE::TexSystem, "/opt/tex");
    ASSERT_EQ(SchreibeIniVerzeichnisse(nullptr, frueher), 1);
    v = HoleInstallVorgabe("/medien/klavaro");
    // The target is the stored program directory without its "/share/klavaro" tail, so a new run
    // proposes the same tree. A path without that tail is taken unchanged, as "/x" shows.
    EXPECT_EQ(v.ziel, "/opt/klavaro");
    EXPECT_EQ(v.texZiel, "/opt/tex");
    EXPECT_EQ(BaumVonProgrammDaten("/x"), "/x");
    EXPECT_EQ(VerzeichnisVon("/medien/klavaro/install"), "/medien/klavaro");
}

TEST_F(Installation, RealArchivesInstallAndTheInstallerIsCopied) {
    // Overwrites the empty archive from SetUp with a real one. The mode 0100755 marks a regular,
    // executable file.
    test::ZipBau()
        .datei("bin/klav", "programm", 0100755)
        .datei("share/klavaro/klav.hlp", "hilfe")
        .schreibe(quelle + "/klav26.zip");
    test::ZipBau()
        .datei("tex/latex/klavaro/kv_musix.sty", "sty")
        .schreibe(quelle + "/kv_musix.zip");
    test::ZipBau::schreibeDatei(quelle + "/install", "installer");
    ::chmod((quelle + "/install").c_str(), 0755);
    auswahl.job.installMusixTeX = 1;
    // The real unpacker runs here, and the step for desktop entries is passed empty, which the
    // installation must accept. The installer lying beside the archives ends up in the target's
    // bin directory.
    ASSERT_TRUE(Installiere(&iui, auswahl, Entpacke, {}));
    EXPECT_EQ(test::ZipBau::liesDatei(pfad("ziel/bin/klav")), "programm");
    EXPECT_EQ(test::ZipBau::liesDatei(pfad("ziel/bin/install")), "installer");
    EXPECT_EQ(test::ZipBau::liesDatei(pfad("tex/tex/latex/klavaro/kv_musix.sty")), "sty");
    EXPECT_NE(iui.feld.find(TextMit(txt::EntpackDatei, "bin/klav")), std::string::npos);
}

} // namespace
} // namespace klav
