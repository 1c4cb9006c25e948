/*
 * Drives the options book without its dialogs: a test opens it, edits the records it holds,
 * refreshes what depends on them and closes it, which stores the records and may write the TeX
 * environment file. The text in b.umgebung is the state most tests watch, either generated from
 * the directories or read from a file the user names. Further tests cover the rules around the
 * pages, such as preset choice, printer defaults, row table and missing TeX packages. The fixture
 * fixes the process environment, because the generated text is built partly from it.
 */
#include "common/inifile.h"
#include "common/texte.h"
#include "common/umgebungsdatei.h"
#include "common/verzeichnisse.h"
#include "shell/optionenbuch.h"
#include "testumgebung.h"
#include "typeset/optionenseiten.h"
#include "typeset/programmsaetze.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace klav {
namespace {

// The final line end adds no empty entry, so a text of three ended lines gives three strings.
std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::istringstream in(text);
    for (std::string zeile; std::getline(in, zeile);)
        z.push_back(zeile);
    return z;
}

// A file that cannot be opened gives an empty string, so a comparison with expected text fails
// instead of throwing.
std::string lies(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a known PATH and no SHELL, and puts the caller's variables back afterwards.
// Tests may call setenv freely on the four saved names; others would leak into later tests.
class Optionen : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        // getenv returns a pointer that a later setenv may invalidate, so the values are copied
        // before anything is changed. nullopt keeps a variable that was not set apart from one set
        // to an empty string.
        for (const char* n : {"PATH", "SHELL", "HELP", "COMSPEC"}) {
            const char* w = std::getenv(n);
            alt_.emplace_back(n, w ? std::optional<std::string>(w) : std::nullopt);
        }
        ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
        ::unsetenv("SHELL");
        // Variables of the old system have no meaning for TeX Live.
        ::setenv("HELP", "D:\\HLP", 1);
        ::setenv("COMSPEC", "C:\\OS2\\CMD.EXE", 1);
    }
    void TearDown() override {
        // An unset variable has to be removed again; setting it to an empty string would leave it
        // visible to getenv.
        for (const auto& [n, w] : alt_)
            w ? ::setenv(n.c_str(), w->c_str(), 1) : ::unsetenv(n.c_str());
        test::Umgebung::TearDown();
    }
    std::string heim() const { return basis + "/home"; }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> alt_;
};

TEST_F(Optionen, ErzeugteUmgebungMitDenStandardverzeichnissen) {
    OptionenBuch b = OeffneOptionenBuch(&ui);
    const std::string tex = heim() + "/Klavaro/TEX";
    EXPECT_EQ(b.musicTeX.customEnvOn(), 0);
    EXPECT_EQ(b.musicTeX.envFilePath(), tex + "/TEXENV.DAT");
    // The bin directory of the TeX system goes in front of the inherited PATH, which is why
    // /usr/bin appears twice. In TEXINPUTS a double slash searches subdirectories and the trailing
    // colon adds TeX's default path. With SHELL unset, /bin/sh stands in. HELP and COMSPEC are set
    // in the process but must be missing here.
    const std::vector<std::string> erwartet{
        "PATH=/usr/bin:/usr/local/bin:/usr/bin:/bin",
        "TEXINPUTS=.:" + tex + "//:" + b.verzeichnisse.programDir() + "//:", "SHELL=/bin/sh"};
    EXPECT_EQ(zeilen(b.umgebung), erwartet);

    // Klavaro's own SHELL is taken; the file is written at the close, line by line.
    ::setenv("SHELL", "/bin/zsh", 1);
    // Changing the process environment does not touch the text already built; it takes this
    // refresh to pick up the new SHELL.
    Frische(b, FrischeUmgebung);
    EXPECT_EQ(zeilen(b.umgebung).back(), "SHELL=/bin/zsh");
    ASSERT_EQ(SchliesseOptionenBuch(&ui, b), 1);
    EXPECT_EQ(lies(tex + "/TEXENV.DAT"), b.umgebung);
    EXPECT_EQ(zeilen(lies(tex + "/TEXENV.DAT")).size(), 3u);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(Optionen, ErzeugteUmgebungMitDenGespeichertenVerzeichnissen) {
    // The Klavaro directory (TEXINPUTS) and the library path reach the copy only when the
    // pages store, just before the close: the written file names them all the same.
    OptionenBuch b = OeffneOptionenBuch(&ui);
    // setPfad goes straight to the record, without VerzeichnisEingabe or Frische, so the text
    // built at opening is out of date by now. The close has to build it again before writing.
    b.verzeichnisse.setPfad(VERZEICHNISSE::Programm, basis + "/neu klav");
    b.verzeichnisse.setPfad(VERZEICHNISSE::Bibliothek, basis + "/lib");
    ASSERT_EQ(SchliesseOptionenBuch(&ui, b), 1);
    const std::string datei = lies(heim() + "/Klavaro/TEX/TEXENV.DAT");
    // The line end in the pattern pins the program directory as the last entry of TEXINPUTS. The
    // blank in its name is kept without quoting.
    EXPECT_NE(datei.find(":" + basis + "/neu klav//:\n"), std::string::npos) << datei;
    EXPECT_NE(datei.find("\nLD_LIBRARY_PATH=" + basis + "/lib"), std::string::npos) << datei;
    // The close leaves the rebuilt text in the book too, so memory and file agree.
    EXPECT_EQ(datei, b.umgebung);
}

TEST_F(Optionen, NeuesTexVerzeichnisErreichtProgrammeUndUmgebungVorDemSchliessen) {
    OptionenBuch b = OeffneOptionenBuch(&ui);
    // These references are read again after Frische, so it must update the entries where they are.
    PROG_PAR& editor = b.programme[MUSICTEX::Editor];
    PROG_PAR& ansehen = b.programme[MUSICTEX::Ansehen];
    ansehen.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    ansehen.setProgramPath("/opt/mein/okular");
    ansehen.setProgramParameters("%1.dvi --unique");
    ansehen.setSessionType(322);
    const std::string editorVorher = editor.programPath();

    EXPECT_EQ(VerzeichnisEingabe(b.verzeichnisse, VERZEICHNISSE::TexSystem, "/opt/texlive"),
              FrischeProgramme);
    // FrischeProgramme is the wider refresh: it sets the program paths and also rebuilds the
    // environment text, as the PATH check below shows without a second call.
    Frische(b, FrischeProgramme);
    const struct {
        int programm;
        const char* pfad;
    } erwartet[] = {{MUSICTEX::LaTeX, "/opt/texlive/bin/latex"},
                    {MUSICTEX::MusiXflx, "/opt/texlive/bin/musixflx"},
                    {MUSICTEX::Drucker1, "/opt/texlive/bin/dvips"},
                    {MUSICTEX::Drucker2, "/opt/texlive/bin/dvips"},
                    {MUSICTEX::Graphik, "/opt/texlive/bin/dvipng"}};
    // The paths are the new directory plus /bin/ and the program name. Both printers share dvips.
    for (const auto& e : erwartet)
        EXPECT_EQ(b.programme[static_cast<std::size_t>(e.programm)].programPath(), e.pfad);
    EXPECT_EQ(editor.programPath(), editorVorher); // the editor is no TeX program
    // The user-defined page keeps program, parameters and session.
    EXPECT_EQ(ansehen.programPath(), "/opt/mein/okular");
    EXPECT_EQ(ansehen.programParameters(), "%1.dvi --unique");
    EXPECT_EQ(ansehen.sessionType(), 322);
    EXPECT_EQ(zeilen(b.umgebung).front(), "PATH=/opt/texlive/bin:/usr/local/bin:/usr/bin:/bin");

    // The TeX files directory moves the environment file, not the programs.
    EXPECT_EQ(VerzeichnisEingabe(b.verzeichnisse, VERZEICHNISSE::TexDateien, basis + "/tx"),
              FrischeUmgebung);
    Frische(b, FrischeUmgebung);
    EXPECT_EQ(b.musicTeX.envFilePath(), basis + "/tx/TEXENV.DAT");
    EXPECT_NE(b.umgebung.find("TEXINPUTS=.:" + basis + "/tx//:"), std::string::npos);
    EXPECT_EQ(b.programme[MUSICTEX::LaTeX].programPath(), "/opt/texlive/bin/latex");
    // Other entries have no immediate effect and do not reach the copy before storing.
    EXPECT_EQ(VerzeichnisEingabe(b.verzeichnisse, VERZEICHNISSE::Temp, "/x"), 0);
    EXPECT_NE(b.verzeichnisse.tempDir(), "/x");
}

TEST_F(Optionen, BenutzerUmgebungNieAbgeschnitten) {
    OptionenBuch b = OeffneOptionenBuch(&ui);
    const std::string datei = basis + "/meine.env";
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the book reads it.
    std::ofstream(datei) << "TEXMFHOME=/srv/tex\n";
    SetzeBenutzerUmgebung(&ui, b, true);
    EXPECT_EQ(b.umgebung, ""); // the generated file's place does not exist yet
    SetzeUmgebungsDatei(&ui, b, datei);
    EXPECT_EQ(b.umgebung, "TEXMFHOME=/srv/tex\n");
    // In user mode the refreshes change nothing.
    VerzeichnisEingabe(b.verzeichnisse, VERZEICHNISSE::TexSystem, "/opt/t");
    Frische(b, FrischeProgramme);
    EXPECT_EQ(b.umgebung, "TEXMFHOME=/srv/tex\n");

    // A file beyond what the reader accepts is refused with 507 and never overwritten.
    const std::string gross = basis + "/gross.env";
    std::string text;
    // The lines take 16, 17 or 18 bytes depending on the digits: 10 * 16 + 90 * 17 + 200 * 18 =
    // 5290 bytes. The assertion below guards the premise, should the limit be raised.
    for (int i = 0; i < 300; ++i)
        text += "VARIABLE_" + std::to_string(i) + "=wert\n";
    ASSERT_GT(text.size(), UmgebungsBlockGroesse);
    std::ofstream(gross) << text;
    SetzeUmgebungsDatei(&ui, b, gross);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::UmgebungZuLang});
    // The refused file leaves an empty text behind while the book still names that file. Storing
    // this text at the close would wipe the user's file, so the close has to succeed without
    // writing it.
    EXPECT_EQ(b.umgebung, "");
    ASSERT_EQ(SchliesseOptionenBuch(&ui, b), 1);
    EXPECT_EQ(lies(gross), text);

    // A file that cannot be read (a directory here) is not replaced either.
    std::filesystem::create_directories(basis + "/verzeichnis.env");
    // Unlesbar and Fehlt are kept apart: the directory exists but yields no text, while at the
    // second path there is nothing.
    EXPECT_EQ(LeseUmgebungsText(&ui, basis + "/verzeichnis.env", b.umgebung),
              UmgebungGelesen::Unlesbar);
    EXPECT_EQ(LeseUmgebungsText(&ui, basis + "/fehlt.env", b.umgebung), UmgebungGelesen::Fehlt);

    // A text too long for the reader is not written: 507, the old file stays.
    EXPECT_EQ(SchreibeUmgebungsText(&ui, datei, text), 0);
    // One message comes from reading the large file, the second from this write; the close in
    // between added none.
    EXPECT_EQ(ui.anzahl(txt::UmgebungZuLang), 2);
    EXPECT_EQ(lies(datei), "TEXMFHOME=/srv/tex\n");
    // A text within the limit is written as it is, including a line that is no NAME=value pair.
    EXPECT_EQ(SchreibeUmgebungsText(&ui, datei, "A=1\n+/b\n"), 1);
    EXPECT_EQ(lies(datei), "A=1\n+/b\n");

    // A place that cannot take the file is said, not passed over.
    EXPECT_EQ(SchreibeUmgebungsText(&ui, basis + "/fehlt/nicht/da.env", "A=1\n"), 0);
    EXPECT_EQ(ui.anzahl(txt::UmgebungSchreibFehler), 1);
}

TEST_F(Optionen, SchliessenSchreibtAlleZwoelfSaetze) {
    // True as long as no options have been stored; the close below changes the answer, which the
    // last line checks.
    EXPECT_TRUE(OeffnetAufAnsehen(&ui));
    OptionenBuch b = OeffneOptionenBuch(&ui);
    b.verzeichnisse.setPfad(VERZEICHNISSE::Dokumente, basis + "/noten");
    b.sichern.setAutoSaveMinutes(17);
    b.rtMidi.setProgramPath("/usr/bin/seq");
    b.pauseAbspielen = PAUSEABSPIELEN::Standard();
    b.programme[MUSICTEX::Drucker1].setProgramName("Flur");
    ASSERT_EQ(SchliesseOptionenBuch(&ui, b), 1);

    // The raw profile is checked first, because a reopened book could hide a missing record behind
    // its default values.
    auto profil = OeffneIni(&ui);
    ASSERT_TRUE(profil);
    for (const char* schluessel :
         {VERZEICHNISSE::Schluessel, LAYOUT::Schluessel, NOTENABSTAND::Schluessel,
          SYSTEME::Schluessel, MUSICTEX::Schluessel, KANAL_EINST::Schluessel, DYNAMIK::Schluessel,
          MIDIIMPORT::Schluessel, MIDIIMPORT::PausenSchluessel, PAUSEABSPIELEN::Schluessel,
          SICHERN::Schluessel, PROG_PAR::RTMidiSchluessel})
        EXPECT_TRUE(profil->Lies(IniApp, schluessel)) << schluessel;
    // The profile is given back before the book is opened again on the same data.
    SchliesseIni(std::move(profil));
    const OptionenBuch wieder = OeffneOptionenBuch(&ui);
    EXPECT_EQ(wieder.verzeichnisse.documentDir(), basis + "/noten");
    EXPECT_EQ(wieder.sichern.autoSaveMinutes(), 17);
    EXPECT_EQ(wieder.rtMidi.programPath(), "/usr/bin/seq");
    // The printer name has no key in the list above, so reopening is its check.
    EXPECT_EQ(wieder.programme[MUSICTEX::Drucker1].programName(), "Flur");
    EXPECT_FALSE(OeffnetAufAnsehen(&ui)); // the next start is no first start
}

TEST_F(Optionen, SatzlisteUndBenutzerdefiniert) {
    // A selection past the last preset, or -1 for no selection, means user-defined, stored as 255.
    // The cases sit on both sides of that edge: the editor has presets 0 to 2, the viewer 0 to 13,
    // the second printer 0 to 19.
    const struct {
        int32_t typ;
        int auswahl;
        uint16_t preset;
    } faelle[] = {{programm::Editor, 0, 0},     {programm::Editor, 2, 2},
                  {programm::Editor, 3, 255},   {programm::Editor, -1, 255},
                  {programm::Ansehen, 13, 13},  {programm::Ansehen, 14, 255},
                  {programm::Drucker2, 19, 19}, {programm::Drucker2, 20, 255}};
    for (const auto& f : faelle)
        EXPECT_EQ(PresetVonAuswahl(f.typ, f.auswahl), f.preset) << f.typ << " " << f.auswahl;
    PROG_PAR p;
    // The two answers are opposites here: user-defined opens the program fields and locks the
    // port, a fixed preset does the reverse.
    p.setPresetIndex(255);
    EXPECT_TRUE(ProgrammFelderFrei(p));
    EXPECT_FALSE(AnschlussFrei(p));
    p.setPresetIndex(3);
    EXPECT_FALSE(ProgrammFelderFrei(p));
    EXPECT_TRUE(AnschlussFrei(p));
}

TEST_F(Optionen, StandardMitDenDruckerregeln) {
    const VERZEICHNISSE v = VERZEICHNISSE::Standard();
    for (int i : {MUSICTEX::Drucker1, MUSICTEX::Drucker2}) {
        PROG_PAR p;
        p.setProgramType(i == MUSICTEX::Drucker1 ? programm::Drucker1 : programm::Drucker2);
        // Preset, port and path start with foreign values, so a field the default leaves alone
        // would show.
        p.setPresetIndex(PROG_PAR::Benutzerdefiniert);
        p.setPrinterPort(5);
        p.setProgramPath("/x");
        StandardProgramm(p, i, v);
        // Both printers get the preset found for the first printer type; they differ in the port,
        // 0 and 1.
        EXPECT_EQ(p.presetIndex(), TexLiveSatz(programm::Drucker1));
        EXPECT_EQ(p.printerPort(), i == MUSICTEX::Drucker1 ? 0 : 1);
        EXPECT_EQ(p.programPath(), "/usr/bin/dvips");
    }
    // Names are cut to 19 bytes: 16 up to the blank after "im", then "Flu".
    EXPECT_EQ(DruckerName("Laserdrucker im Flur oben"), "Laserdrucker im Flu");
    // "ü" takes two bytes and is not split at byte 19.
    EXPECT_EQ(DruckerName("Laserdrucker im Flür"), "Laserdrucker im Fl");
}

TEST_F(Optionen, ZweiundzwanzigZeilen) {
    const auto& z = OptionenZeilen();
    int haupt = 0;
    for (const OptionenZeile& r : z)
        haupt += r.haupt ? 1 : 0;
    EXPECT_EQ(haupt, 9);
    EXPECT_EQ(z[0].dialog, 8000);
    EXPECT_EQ(z[AnsehenZeile].text, 538);
    EXPECT_STREQ(Text(z[AnsehenZeile].text), "~Ansehen");
    EXPECT_EQ(z[static_cast<std::size_t>(ProgrammZeile(MUSICTEX::Editor))].text, 546);
    EXPECT_EQ(z[static_cast<std::size_t>(ProgrammZeile(MUSICTEX::Drucker1))].dialog, 8102);
    EXPECT_EQ(z[21].dialog, 14000);
    for (const OptionenZeile& r : z) {
        // Text number 0 marks a row without a text of its own, so there is nothing to look up.
        if (r.text != 0) {
            EXPECT_STRNE(Text(r.text), "") << r.text;
        }
    }
}

TEST_F(Optionen, FehlendesTexLiveNenntDiePakete) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    v.setPfad(VERZEICHNISSE::TexSystem, basis + "/leer");
    const std::string text = FehlendesTexLive(v);
    for (const char* teil : {"latex, musixflx", "texlive-latex-base texlive-music"})
        EXPECT_NE(text.find(teil), std::string::npos) << text;
    // Half an installation: latex is present, musixflx is not. The message must then name just the
    // package that is still needed.
    std::filesystem::create_directories(basis + "/halb/bin");
    { std::ofstream(basis + "/halb/bin/latex") << "#!/bin/sh\n"; }
    // A new file has no execute permission, so without this line the script would not count as a
    // runnable program. The braces above close the stream first.
    std::filesystem::permissions(basis + "/halb/bin/latex", std::filesystem::perms::owner_all);
    v.setPfad(VERZEICHNISSE::TexSystem, basis + "/halb");
    const std::string halb = FehlendesTexLive(v);
    EXPECT_NE(halb.find("texlive-music"), std::string::npos);
    EXPECT_EQ(halb.find("texlive-latex-base"), std::string::npos);
    v.setPfad(VERZEICHNISSE::TexSystem, "/usr");
    EXPECT_EQ(FehlendesTexLive(v), ""); // this machine has TeX Live
}

TEST_F(Optionen, SitzungenVerstaendlichBenannt) {
    std::vector<std::string> texte;
    for (int32_t s : SitzungsArten) {
        ASSERT_NE(SitzungsText(s), 0);
        texte.emplace_back(Text(SitzungsText(s)));
    }
    // The indexes follow the order of SitzungsArten: the third kind is the graphical one, the
    // other four speak of an output window.
    EXPECT_NE(texte[2].find("Graphisch"), std::string::npos);
    for (int i : {0, 1, 3, 4})
        EXPECT_NE(texte[static_cast<std::size_t>(i)].find("Ausgabefenster"), std::string::npos);
}

} // namespace
} // namespace klav
