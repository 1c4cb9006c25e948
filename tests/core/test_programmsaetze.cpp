// The built-in program sets: their lists, the TeX Live sets at the end, filling a record
// from a set, and what an options page shows of a record.
#include "common/programmstart.h"
#include "common/verzeichnisse.h"
#include "typeset/programme.h"
#include "typeset/programmsaetze.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

using Args = std::vector<std::string>;

// Type, set index and port are written first because SetzeTeXProgramme picks the set by them and
// fills in the rest. t replaces just the TeX directory; the other directories keep their standard
// values.
PROG_PAR AusSatz(int32_t typ, uint16_t satz, uint16_t port, const std::string& t) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    v.setPfad(VERZEICHNISSE::TexSystem, t);
    PROG_PAR p;
    p.setProgramType(typ);
    p.setPresetIndex(satz);
    p.setPrinterPort(port);
    SetzeTeXProgramme(p, v);
    return p;
}

TEST(Programmsaetze, ListenUndTeXLiveAmEnde) {
    struct Fall {
        int32_t typ;
        int anzahl;
        const char* texLive;
        int record;
    };
    // The last name in each list is pinned because the default is found by position: a set added
    // at the end would change it. The editor list is the exception to the TeX Live naming and ends
    // in "Texteditor".
    const Fall faelle[] = {
        {programm::LaTeX, 3, "TeX Live - LaTeX", MUSICTEX::LaTeX},
        {programm::MusiXflx, 3, "TeX Live - MusiXflx", MUSICTEX::MusiXflx},
        {programm::Ansehen, 14, "TeX Live - xdvi", MUSICTEX::Ansehen},
        {programm::Drucker1, 20, "TeX Live - dvips/lpr", MUSICTEX::Drucker1},
        {programm::Drucker2, 20, "TeX Live - dvips/lpr", MUSICTEX::Drucker2},
        {programm::Graphik, 13, "TeX Live - dvipng", MUSICTEX::Graphik},
        {programm::Editor, 3, "Texteditor", MUSICTEX::Editor},
    };
    const MUSICTEX standard = MUSICTEX::Standard("/t");
    for (const Fall& f : faelle) {
        EXPECT_EQ(AnzahlSaetze(f.typ), f.anzahl) << f.typ;
        ASSERT_EQ(SatzNamen(f.typ).size(), static_cast<std::size_t>(f.anzahl));
        EXPECT_EQ(SatzNamen(f.typ).back(), f.texLive);
        // The default image is the TeX Live set under the default TeX directory.
        const PROG_PAR p = standard.programm(f.record);
        // Indexes start at 0, so the last of the 14 viewer sets has index 13.
        EXPECT_EQ(p.presetIndex(), f.anzahl - 1);
        // The whole record is compared, so a field filled differently on either way shows up. The
        // image was made with "/t", yet its programs lie under "/usr": the argument of Standard is
        // not the TeX directory.
        EXPECT_EQ(p, AusSatz(f.typ, static_cast<uint16_t>(f.anzahl - 1), 0, "/usr"));
    }
    EXPECT_EQ(SatzNamen(programm::Ansehen)[12], "OS/2TeX - Ansehen");
    EXPECT_EQ(SatzNamen(programm::Drucker1)[9], "emTeX - HP Deskjet (300x300 DPI)");
    // 0 is none of the program types in the table; the answer is an empty count, not a failure.
    EXPECT_EQ(AnzahlSaetze(0), 0);
}

TEST(Programmsaetze, SatzFuelltDenRecord) {
    struct Fall {
        int32_t typ;
        uint16_t satz, port;
        const char *programm, *parameter;
        int32_t sitzung;
    };
    // Port 3 becomes COM1 in the first row, since ports count from 0 through LPT1 to LPT3. The two
    // Drucker2 rows carry the same port but their sets do not name one, so it leaves no trace.
    // "%1" stays in the record and is replaced at the start of the program.
    const Fall faelle[] = {
        {programm::Drucker1, 2, 3, "/T/BIN/DVIDOT.EXE", "fx80 @fx.cnf /h=12 /fb /fa- /po=COM1",
         322},
        {programm::Drucker2, 18, 3, "/T/OS2TEX/BIN/DVI.EXE", "%1.DVI", 323},
        {programm::Drucker2, 19, 3, "/T/bin/dvips", "-o !lpr %1.dvi", 322},
        {programm::Ansehen, 7, 0, "/T/BIN/DVIPM.EXE",
         "@lj.cnf /o3 /pt /h11.75 /w8.25 /fl=-1 /fb /fa-", 323},
        {programm::Graphik, 0, 0, "/T/BIN/DVIDOT.EXE", "@bj.cnf /fl=-1 /fb /fa-", 322},
        {programm::Editor, 1, 0, "E.EXE", "", 323},
        {programm::Editor, 2, 0, "/usr/bin/xdg-open", "", 323},
        {programm::LaTeX, 1, 0, "/T/OS2TEX/BIN/TEX.EXE",
         "-r -ff latex.fmt -pf /T/OS2TEX/BIN -pi .;/T/TEX -pt /T/FONTS/TFM", 322},
    };
    for (const Fall& f : faelle) {
        const PROG_PAR p = AusSatz(f.typ, f.satz, f.port, "/T");
        // The name shown for a record comes from the same list and index as its path.
        EXPECT_EQ(p.programName(), SatzNamen(f.typ)[f.satz]);
        EXPECT_EQ(p.programPath(), f.programm);
        EXPECT_EQ(p.programParameters(), f.parameter);
        EXPECT_EQ(p.sessionType(), f.sitzung);
    }
    // A user-defined record keeps what the user gave it.
    PROG_PAR eigen;
    eigen.setProgramType(programm::LaTeX);
    // With this index SetzeTeXProgramme has no set to copy from and must leave the path alone.
    eigen.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    eigen.setProgramPath("/mein/latex");
    const PROG_PAR vorher = eigen;
    SetzeTeXProgramme(eigen, VERZEICHNISSE::Standard());
    // Comparing with a full copy also catches a change to a field the test never set.
    EXPECT_EQ(eigen, vorher);
}

TEST(Programmsaetze, TeXVerzeichnisInAllenArgumenten) {
    // The OS/2TeX LaTeX set names the TeX directory three times; one with a blank stays
    // one argument in each place.
    const PROG_PAR p = AusSatz(programm::LaTeX, 1, 0, "/mein tex");
    // The record's parameter text already contains the directory and is split at blanks only here,
    // so "/mein tex" has to survive that split. The parameters have no "%1", so the name part
    // STUECK is added at the end, and "-no-shell-escape" is put in front.
    EXPECT_EQ(BaueProgrammAufruf(p, "", "/d/STUECK", PfadDateiVerzeichnis).argumente,
              (Args{"-no-shell-escape", "-r", "-ff", "latex.fmt", "-pf", "/mein tex/OS2TEX/BIN",
                    "-pi", ".;/mein tex/TEX", "-pt", "/mein tex/FONTS/TFM", "STUECK"}));
}

TEST(Programmsaetze, OptionsseiteZeigtDenRecord) {
    ProgrammSeite s = InitTeXProgramme(AusSatz(programm::Drucker1, 4, 5, "/T"));
    EXPECT_EQ(s.beschriftung, 0);
    EXPECT_TRUE(s.mitName);
    EXPECT_EQ(s.name, "emTeX - Epson LQ (360x360 DPI)");
    // The 20 printer sets plus one entry for a user-defined program.
    ASSERT_EQ(s.saetze.size(), 21u);
    EXPECT_EQ(s.saetze.back(), "Benutzerdefiniert");
    EXPECT_EQ(s.auswahl, 4);
    EXPECT_EQ(s.anschluesse, (Args{"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"}));
    // Like the record's port, this is an index into the list above: 5 is COM3.
    EXPECT_EQ(s.anschluss, 5);

    PROG_PAR eigen;
    eigen.setProgramType(programm::MusiXflx);
    eigen.setPresetIndex(PROG_PAR::Benutzerdefiniert);
    s = InitTeXProgramme(eigen);
    EXPECT_EQ(s.beschriftung, 8401);
    EXPECT_FALSE(s.mitName);
    // A user-defined record selects the extra entry behind the sets: three MusiXflx sets take 0 to
    // 2, so it is 3, whatever number the record itself holds.
    EXPECT_EQ(s.auswahl, 3);
    // Ports are offered for a printer record, not for a typesetting step such as this one.
    EXPECT_TRUE(s.anschluesse.empty());
    EXPECT_EQ(InitTeXProgramme(AusSatz(programm::LaTeX, 0, 0, "/T")).beschriftung, 8400);
    EXPECT_EQ(InitTeXProgramme(AusSatz(programm::Editor, 0, 0, "/T")).beschriftung, 8402);
}

} // namespace
} // namespace klav
