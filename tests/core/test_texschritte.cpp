// The TeX commands on real files: the dialogs' extra parameters for each kind of program,
// the three steps with real TeX Live runs, the one-step chain to a PDF that the desktop's
// viewer receives, TeX's error lines, the cancel, and the printer after the chain. Small
// scripts stand in for xdg-open and the printer.
#include "common/bearbeit.h"
#include "common/befehlsids.h"
#include "common/pfad.h"
#include "common/verzeichnisse.h"
#include "sitzungsaufzeichner.h"
#include "tex_kette.h"
#include "tex_stueck.h"
#include "typeset/erzeugenwahl.h"
#include "typeset/programmsaetze.h"
#include "typeset/texausgabe.h"
#include "typeset/texschritte.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace klav {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// The type and preset index go in first, because SetzeTeXProgramme receives only this record and
// the directories to work from.
PROG_PAR AusSatz(int32_t typ, int satz) {
    PROG_PAR p;
    p.setProgramType(typ);
    p.setPresetIndex(static_cast<uint16_t>(satz));
    SetzeTeXProgramme(p, VERZEICHNISSE::Standard());
    return p;
}

TEST(TexDialoge, ExtraParameterDerProgramme) {
    const PROG_PAR emtex = AusSatz(programm::Drucker1, 10);
    const PROG_PAR dvips = AusSatz(programm::Drucker1, TexLiveSatz(programm::Drucker1));
    DruckWahl d;
    d.exemplare = "2";
    d.start = "3";
    d.ende = "4";
    d.seiten = 2;
    d.ausrichtung = 1;
    // Each field becomes one option: 2 copies give /nf2, pages 3 to 4 give /b3 /e4, seiten 2 gives
    // /do and turn 1 gives /tr1. For dvips the same choice reads -c 2, -p 3 -l 4, -A and -t
    // landscape.
    EXPECT_EQ(DruckExtras(emtex, d), " /nf2 /b3 /e4 /do /tr1");
    EXPECT_EQ(DruckExtras(dvips, d), " -c 2 -p 3 -l 4 -A -t landscape");
    // The extras start with a blank and are split at blanks into separate arguments, which follow
    // the record's own parameters and the DVI name.
    EXPECT_EQ(BaueProgrammAufruf(dvips, DruckExtras(dvips, d), "/t/STUECK", 1).argumente,
              (Args{"-o", "!lpr", "/t/STUECK.dvi", "-c", "2", "-p", "3", "-l", "4", "-A", "-t",
                    "landscape"}));
    // A fresh choice drops copies and page range, so empty fields must leave no option behind.
    d = DruckWahl{};
    d.seiten = 1;
    d.ausrichtung = 3; // dvips has no such turn: left out
    EXPECT_EQ(DruckExtras(emtex, d), " /de /tr3");
    EXPECT_EQ(DruckExtras(dvips, d), " -B");

    AnsehenWahl a;
    a.start = "2";
    a.ende = "5";
    a.ausrichtung = 7;
    EXPECT_EQ(AnsehenExtras(AusSatz(programm::Ansehen, 0), a), " /b2 /e5 /tr7");
    // The xdvi set takes the start page only, as +2; the end page 5 and turn 7 are dropped.
    EXPECT_EQ(AnsehenExtras(AusSatz(programm::Ansehen, 13), a), " +2");
    // A user-defined record naming xdvi gets xdvi's options.
    PROG_PAR eigen = AusSatz(programm::Ansehen, 0);
    // The record began as set 0, which gave /b2 above. With the user-defined index the program's
    // file name decides, even with the ending .bin.
    eigen.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    eigen.setProgramPath("/opt/bin/xdvi.bin");
    EXPECT_EQ(AnsehenExtras(eigen, a), " +2");
}

TEST(TexDialoge, GraphikExport) {
    GraphikWahl w;
    w.seite = "3";
    w.ausrichtung = 2;
    w.optionen = "/x1";
    w.graphikDatei = "/g/bild eins";
    w.format = 1;
    GraphikStart g = GraphikAufruf(AusSatz(programm::Graphik, 7), w, "/t/STUECK");
    EXPECT_EQ(g.satz.programParameters(), "bmpos2 @lj.cnf /fl=-1 /fb /fa-");
    EXPECT_EQ(g.extra, " /b3 /e3 /tr2 /x1");
    // This set gets the graphics file inside the file argument, after /po=, blank included, so
    // nothing is left for anhang.
    EXPECT_EQ(g.datei, "/t/STUECK/po=/g/bild eins");
    EXPECT_TRUE(g.anhang.empty());

    const PROG_PAR dvipng = AusSatz(programm::Graphik, 12);
    EXPECT_TRUE(GraphikNurPng(dvipng));
    EXPECT_FALSE(GraphikNurPng(AusSatz(programm::Graphik, 0)));
    w.optionen = "-T tight";
    g = GraphikAufruf(dvipng, w, "/t/STUECK");
    // w still holds format 1, which must not touch dvipng's parameters.
    EXPECT_EQ(g.satz.programParameters(), dvipng.programParameters());
    const ProgrammAufruf a = BaueProgrammAufruf(g.satz, g.extra, g.datei, 1, "", g.anhang);
    // Page 3 becomes both first and last page, and turn 2 has no counterpart here. The named file
    // travels in anhang, apart from the extras, so its blank does not split it. It comes as a
    // second -o at the end, where it overrides the preset's -o.
    EXPECT_EQ(a.argumente, (Args{"-D", "300", "-o", "/t/STUECK-%d.png", "/t/STUECK.dvi", "-p", "3",
                                 "-l", "3", "-T", "tight", "-o", "/g/bild eins-%d.png"}));
}

class TexBefehle : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        // Sitzungen::Alle() is shared by the whole process, so the recorder registered here has to
        // be taken out again in TearDown.
        Sitzungen::Alle().SetzeAnzeige(&anzeige);
        fs::create_directories(pfad("bin"));
        // Copied into a string at once: the setenv below may invalidate the pointer getenv
        // returns.
        altPfad = ::getenv("PATH");
        // The desktop's viewer, as the chain finds it on the PATH.
        skript("bin/xdg-open", "printf '%s\\n' \"$@\" > " + pfad("geoeffnet"));
        ::setenv("PATH", (pfad("bin") + ":" + altPfad).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", altPfad.c_str(), 1);
        // Must happen before the fixture's members are destroyed, or the sessions would keep a
        // pointer to a dead recorder.
        Sitzungen::Alle().SetzeAnzeige(nullptr);
        Umgebung::TearDown();
    }
    // The sample piece saved, and its job for the whole piece.
    AUSGABE stueck(test::TexStueck& t) {
        test::BeispielStueck(t);
        EXPECT_EQ(t.dok.SichernAls(&ui, pfad("stueck.kvd"), true), 1);
        return ErzeugenAuftragGanzesStueck(t.dok, &ui);
    }
    // A handle of 0 means nothing was started, so there is no end to wait for. n counts all ends
    // recorded in this test, not those of h: the three steps pass 1, 2 and 3.
    bool warte(ProgrammHandle h, std::size_t n) { return h != 0 && anzeige.WarteAufEnde(n); }
    test::SitzungsAufzeichner anzeige;
    std::string altPfad;
};

TEST_F(TexBefehle, DieDreiSchritteSetzenDieDvi) {
    test::TexStueck t(ui);
    AUSGABE a = stueck(t);
    // Writes the .tex file that the steps below work on.
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    const std::string basis = t.dok.texBase();
    // What an earlier run of musixflx left must not reach the first LaTeX run.
    std::ofstream(basis + ".mx2") << "alt";
    for (int schritt = 0; schritt < 3; ++schritt) {
        // Each step has to end before the next starts: musixflx reads what the first LaTeX run
        // wrote, and the second LaTeX run reads the .mx2 from musixflx.
        ASSERT_TRUE(warte(StarteTexSchritt(&ui, schritt, basis, anzeige.Melder()), schritt + 1u))
            << schritt;
        ASSERT_EQ(anzeige.enden.back().second.status, 0) << anzeige.out;
        if (schritt == 0) {
            EXPECT_FALSE(fs::exists(basis + ".mx2"));
        }
    }
    EXPECT_TRUE(fs::exists(basis + ".mx2"));
    EXPECT_GT(fs::file_size(basis + ".dvi"), 500u);
    // The output window showed LaTeX's own words; the environment file was made.
    EXPECT_NE(anzeige.out.find("Output written on stueck.dvi"), std::string::npos) << anzeige.out;
    EXPECT_TRUE(fs::exists(VERZEICHNISSE::Standard().texFilesDir() + "/TEXENV.DAT"));
    // The graphic export of TeX Live's set: page 1 into the graphics file the user named.
    GraphikWahl g;
    g.graphikDatei = pfad("bild eins");
    const ProgrammHandle h = StarteGraphik(&ui, g, basis);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(Sitzungen::Alle().Warte(h, std::chrono::seconds(60)));
    // A PNG file starts with the byte 0x89, followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(test::LiesText(pfad("bild eins-1.png")).substr(1, 3), "PNG");
    // Nothing may appear under the preset's own output name; only the later -o counts.
    EXPECT_FALSE(fs::exists(basis + "-1.png"));
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(TexBefehle, EinSchrittZumPdfImBetrachter) {
    test::TexStueck t(ui);
    AUSGABE a = stueck(t);
    auto k = NimmKettenAuftrag(&ui, a, ZielDesBefehls(cmd::TexBildschirm));
    ASSERT_TRUE(k);
    // No PDF exists yet, so the job has to generate the TeX file first.
    EXPECT_TRUE(k->erzeugen);
    Bearbeiten lauf;
    TexKettenErgebnis e;
    const KettenAuftrag& job = *k;
    // The worker holds job and e by reference; both outlive the run, and e is read only after it
    // has returned.
    lauf.worker = [&](Bearbeiten& b) { return KettenArbeiter(b, job, e); };
    ASSERT_TRUE(BearbeiteOhneDialog(lauf, &ui)) << KettenFehlerText(e);
    const std::string basis = t.dok.texBase();
    std::string dir = basis, name;
    // dir goes in as the full base path and comes out as the directory, with the last part in
    // name.
    Trenne_Pfad(dir, &name);
    const ProzessErgebnis info = test::Starte({"pdfinfo", name + ".pdf"}, dir);
    EXPECT_NE(info.ausgabe.find("Pages:           1\n"), std::string::npos) << info.ausgabe;
    // The file is now newer than the document: the next run sets it as it is.
    EXPECT_FALSE(NimmKettenAuftrag(&ui, a, TexZiel::Bildschirm)->erzeugen);

    ProgrammHandle h = NachDerKette(&ui, *k);
    ASSERT_NE(h, 0u);
    // The script writes its file while it runs, so reading before its end could find nothing.
    ASSERT_TRUE(Sitzungen::Alle().Warte(h, std::chrono::seconds(60)));
    EXPECT_EQ(test::LiesText(pfad("geoeffnet")), basis + ".pdf\n");

    // "~Drucker...": printer 1 on the DVI file the chain left.
    PROG_PAR drucker = k->m.programm(MUSICTEX::Drucker1);
    drucker.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    // Only index and path change, so the record's parameters -o and !lpr stay and the DVI file is
    // the script's third argument. The script adds "da" only if that file exists and is not empty.
    drucker.setProgramPath(skript("drucker", "printf '%s\\n' \"$@\" > " + pfad("gedruckt") +
                                                 "; test -s \"$3\" && echo da >> " +
                                                 pfad("gedruckt")));
    // drucker is a copy; the job sees the change only once it is put back.
    k->m.setProgramm(MUSICTEX::Drucker1, drucker);
    k->ziel = TexZiel::Drucker;
    h = NachDerKette(&ui, *k);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(Sitzungen::Alle().Warte(h, std::chrono::seconds(60)));
    EXPECT_EQ(test::LiesText(pfad("gedruckt")), "-o\n!lpr\n" + basis + ".dvi\nda\n");
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(TexBefehle, TeXFehlerZeigtSeineZeilen) {
    KettenAuftrag k;
    fs::create_directories(pfad("tex"));
    k.basis = pfad("tex/kaputt");
    // Makes the worker take the .tex file already on disk instead of generating one.
    k.erzeugen = false;
    std::ofstream(k.basis + ".tex")
        << "\\documentclass{article}\n\\begin{document}\nx\n\\nichtda{} danach\n\\end{document}\n";
    Bearbeiten lauf;
    TexKettenErgebnis e;
    lauf.worker = [&](Bearbeiten& b) { return KettenArbeiter(b, k, e); };
    EXPECT_FALSE(BearbeiteOhneDialog(lauf, nullptr));
    // The unknown command stands in the fourth line written above, hence :4: and l.4. TeX breaks
    // the line where it stopped reading: "l.4 " and the command take 12 columns, so the rest is
    // indented by 12.
    EXPECT_EQ(KettenFehlerText(e), "kaputt.tex:4: ! Undefined control sequence.\n\n"
                                   "! Undefined control sequence.\n"
                                   "l.4 \\nichtda\n"
                                   "            {} danach ");
}

TEST_F(TexBefehle, AbbruchBeendetDasLaufendeLaTeX) {
    KettenAuftrag k;
    fs::create_directories(pfad("tex"));
    k.basis = pfad("tex/endlos");
    k.erzeugen = false;
    // The macro expands to itself for ever, so the run can end only through the cancel.
    std::ofstream(k.basis + ".tex") << "\\def\\x{\\x}\\x\n";
    Bearbeiten lauf;
    TexKettenErgebnis e;
    lauf.worker = [&](Bearbeiten& b) { return KettenArbeiter(b, k, e); };
    // BearbeiteOhneDialog blocks this thread, so the cancel comes from a second one, after 300 ms
    // in which LaTeX can start.
    std::thread abbrechen([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lauf.cancelled = 1;
    });
    // EXPECT, not ASSERT: returning here with the thread not yet joined would end the whole test
    // program.
    EXPECT_FALSE(BearbeiteOhneDialog(lauf, nullptr));
    abbrechen.join();
    // A false result alone would also fit a TeX error; this flag tells the two apart.
    EXPECT_TRUE(e.abgebrochen);
}

} // namespace
} // namespace klav
