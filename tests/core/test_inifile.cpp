/*
 * Checks how settings records are read from and written to the profile KLAV.INI, a SQLite
 * database, and what happens when that file is damaged, locked, empty or not yet placed. The
 * readers start from a default image and lay a stored record over it, so many tests compare whole
 * byte images and not just accessors. The fixture supplies directories and a ui object that plays
 * back prepared answers and records the messages shown. Tests therefore queue answers before an
 * access and compare ui.ids() after it. The parameterised fixture DefektesProfil runs the same two
 * tests over a list of damaged files.
 */
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "dateistoerung.h"
#include "editors/graphikeinstellungen.h"
#include "kindprozess.h"
#include "midi/importeinstellungen.h"
#include "playback/abspieleinstellungen.h"
#include "score/klangeinstellungen.h"
#include "score/satzeinstellungen.h"
#include "testumgebung.h"
#include "typeset/programme.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sqlite3.h>

namespace klav {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the raw image of any record type with daten() and Groesse. Comparing it also covers bytes
// that no accessor in the test reads.
template <class R> Bytes bytesVon(const R& r) {
    return Bytes(r.daten(), r.daten() + R::Groesse);
}

// Lets a test write out only the leading bytes of an image: the 20 bytes given for SYSTEME below
// become 44 with 24 zeros behind them. The size must not be less than the bytes given, since
// resize would then cut them off.
Bytes mitNullen(Bytes anfang, std::size_t groesse) {
    anfang.resize(groesse, 0);
    return anfang;
}

class Einstellungen : public test::Umgebung {
  protected:
    std::string ini() const { return profilVerzeichnis() + "/KLAV.INI"; }
};

TEST_F(Einstellungen, StandardbilderOhneGespeicherteSaetze) {
    std::string h = basis + "/home/Klavaro";
    VERZEICHNISSE v;
    ASSERT_EQ(HoleIniVerzeichnisse(&ui, v), 1);
    EXPECT_EQ(v.documentDir(), h + "/KVD2");
    EXPECT_EQ(v.exchangeDir(), h + "/IMPEXP");
    EXPECT_EQ(v.tempDir(), h + "/TEMP");
    EXPECT_EQ(v.texFilesDir(), h + "/TEX");
    EXPECT_EQ(v.texSystemDir(), "/usr");
    EXPECT_EQ(v.libPath(), "");
    // The program directory is recognised by a file in it, as its path is not one the fixture
    // makes.
    EXPECT_TRUE(std::filesystem::exists(v.programDir() + "/texte.inc"));

    LAYOUT l;
    HoleIniLayout(&ui, l);
    // The texts lie at fixed offsets in a zeroed image. memcpy leaves out the terminator, and the
    // zeros already there end each text.
    Bytes layout(132, 0);
    std::memcpy(layout.data(), "a4paper", 7);
    std::memcpy(layout.data() + 50, "article", 7);
    std::memcpy(layout.data() + 59, "plain", 5);
    layout[73] = 2;
    layout[74] = 5;
    EXPECT_EQ(bytesVon(l), layout);

    SYSTEME sy;
    HoleIniSysteme(&ui, sy);
    EXPECT_EQ(bytesVon(sy), mitNullen({1, 0, 0, 0, 0x0F, 0,    1,    0x14, 1,    1,
                                       1, 1, 1, 1, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64},
                                      44));
    DYNAMIK d;
    HoleIniDynamik(&ui, d);
    EXPECT_EQ(bytesVon(d), (Bytes{127, 111, 95, 79, 63, 47, 28, 12, 4, 252}));
    // The last byte of the image, 252, is read as a signed number: 252 - 256 = -4.
    EXPECT_EQ(d.decrescendoStep(), -4);

    GRAPHIKEDIT g;
    HoleIniGraphikEdit(&ui, g);
    Bytes graphik = {8, 0, 0, 0, 0, 0, 1, 0, 0x0F, 0, 1, 0, 0, 0, 1, 0};
    // 16 leading bytes and nine groups of four make 52; mitNullen adds the last 12 to reach 64.
    for (int i = 0; i < 9; ++i)
        graphik.insert(graphik.end(), {0, 0, 1, 0});
    EXPECT_EQ(bytesVon(g), mitNullen(graphik, 64));

    PLAYINI p;
    HoleIniPlayINI(&ui, p, 1);
    EXPECT_EQ(bytesVon(p), (Bytes{100, 0, 1, 0, 0, 0}));
    MIDIIMPORT mi, pausen;
    HoleIniMIDIImport(&ui, mi);
    HoleIniPausen(&ui, pausen);
    Bytes import = {1, 0, 0, 0, 1, 0, 0,    0, 0,    0,  1,    0,    0,  0, 4,
                    4, 1, 0, 0, 0, 4, 0x78, 0, 0x1F, 12, 0x0E, 0x00, 16, 12};
    EXPECT_EQ(bytesVon(mi), import);
    EXPECT_EQ(bytesVon(pausen), import);
    PAUSEABSPIELEN pa;
    HoleIniPauseAbspielen(&ui, pa);
    EXPECT_EQ(bytesVon(pa), (Bytes{0, 0, 0, 0, 2, 1, 0, 0, 0, 2}));
    SICHERN s;
    HoleIniSichern(&ui, s);
    EXPECT_EQ(bytesVon(s), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 15, 1, 0, 0, 0}));
    RECALL r;
    // A value other than the default is set first, so the all-zero result shows that the reader
    // has overwritten the record. NOTENABSTAND below is prepared in the same way.
    r.setCount(3);
    HoleIniRecall(&ui, r);
    EXPECT_EQ(bytesVon(r), Bytes(1302, 0));
    NOTENABSTAND n;
    n.setFixed(1);
    HoleIniNotenAbstand(&ui, n);
    EXPECT_EQ(bytesVon(n), Bytes(5, 0));
    uint32_t klein = 7;
    // A missing record is no failure: the result is 1 although nothing was stored and nothing was
    // filled in.
    ASSERT_EQ(HoleIniContainer(&ui, klein), 1);
    EXPECT_EQ(klein, 7u) << "no default image: the caller's value stays";

    PROG_PAR rt;
    HoleIniRTMidi(&ui, rt);
    EXPECT_EQ(rt.supportsType2(), 1);
    EXPECT_EQ(rt.programPath(), "/usr/bin/rosegarden");
    EXPECT_EQ(rt.programParameters(), "");
    EXPECT_EQ(rt.sessionType(), 323);
}

TEST_F(Einstellungen, MusicTeXStandard) {
    MUSICTEX m;
    ASSERT_EQ(HoleIniMusicTeX(&ui, m), 1);
    EXPECT_EQ(m.customEnvOn(), 0);
    EXPECT_EQ(m.envFilePath(), basis + "/home/Klavaro/TEX/TEXENV.DAT");
    struct Satz {
        int typ, preset;
        const char *name, *programm, *parameter;
        int sitzung;
    };
    // The rows follow the slots of MUSICTEX, not the type numbers, so 157 stands second. The loop
    // below reads one row for each slot up to MUSICTEX::Anzahl, and a new slot needs its row here.
    const Satz erwartet[] = {
        {151, 2, "TeX Live - LaTeX", "/usr/bin/latex", "-interaction=nonstopmode -no-shell-escape",
         322},
        {157, 2, "TeX Live - MusiXflx", "/usr/bin/musixflx", "", 322},
        {152, 13, "TeX Live - xdvi", "/usr/bin/xdvi", "%1.dvi", 323},
        {153, 19, "TeX Live - dvips/lpr", "/usr/bin/dvips", "-o !lpr %1.dvi", 322},
        {154, 19, "TeX Live - dvips/lpr", "/usr/bin/dvips", "-o !lpr %1.dvi", 322},
        {155, 12, "TeX Live - dvipng", "/usr/bin/dvipng", "-D 300 -o %1-%d.png %1.dvi", 322},
        {156, 2, "Texteditor", "/usr/bin/xdg-open", "", 323},
    };
    for (int i = 0; i < MUSICTEX::Anzahl; ++i) {
        PROG_PAR p = m.programm(i);
        EXPECT_EQ(p.programType(), erwartet[i].typ) << i;
        EXPECT_EQ(p.presetIndex(), erwartet[i].preset) << i;
        EXPECT_EQ(p.printerPort(), 0) << i;
        EXPECT_EQ(p.programName(), erwartet[i].name) << i;
        EXPECT_EQ(p.programPath(), erwartet[i].programm) << i;
        EXPECT_EQ(p.programParameters(), erwartet[i].parameter) << i;
        EXPECT_EQ(p.sessionType(), erwartet[i].sitzung) << i;
    }
}

TEST_F(Einstellungen, KanaeleStandard) {
    KANAL_EINST k;
    // Set before reading to show that the defaults leave name 0 alone, while names 1, 9 and 12 are
    // filled in.
    k.setControllerName(0, "bleibt");
    ASSERT_EQ(HoleIniKanaele(&ui, k), 1);
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(k.program(c), 8 * c);
        EXPECT_EQ(k.coarseValue(c, 0), 64);
        // Each channel takes 97 bytes, so channel 2 begins at byte 194. Bytes 0 and 65 are left
        // out because the two values checked above are not zero throughout; the rest must be.
        for (int i = 1; i < 97; ++i)
            if (i != 65) {
                ASSERT_EQ(k.daten()[97 * c + i], 0) << c << " " << i;
            }
    }
    EXPECT_EQ(k.controllerName(0), "bleibt");
    EXPECT_EQ(k.controllerName(1), "Modulationsrad");
    EXPECT_EQ(k.controllerName(9), "Stützpedal");
    EXPECT_EQ(k.controllerName(12), "Softpedal");
    EXPECT_EQ(k.controllerName(13), "");
    Bytes schwanz(k.daten() + 2064, k.daten() + 2096);
    EXPECT_EQ(schwanz, mitNullen({0xFF, 0xFF, 1,    0x21, 2,    0x22, 4, 0x24, 5, 0x25, 6, 0x26, 7,
                                  0x27, 0x0A, 0x2A, 0x0B, 0x2B, 0x40, 0, 0x41, 0, 0x42, 0, 0x43, 0},
                                 32));
}

TEST_F(Einstellungen, GespeicherteSaetzeUndSchluessel) {
    DYNAMIK d = DYNAMIK::Standard();
    // 120 differs from the default 127, so reading it back proves that the stored record was used.
    d.setLevel(0, 120);
    ASSERT_EQ(SchreibeIniDynamik(&ui, d), 1);
    DYNAMIK gelesen;
    ASSERT_EQ(HoleIniDynamik(&ui, gelesen), 1);
    EXPECT_EQ(gelesen, d);

    // Only the exact key counts: another version is ignored.
    uint8_t fremd[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The current key is "SICHERN 2.02", so this record is present in the profile but must not be
    // found.
    ASSERT_EQ(SchreibeIni(&ui, "SICHERN 2.01", fremd, sizeof fremd, nullptr), 1);
    SICHERN s;
    HoleIniSichern(&ui, s);
    EXPECT_EQ(s, SICHERN::Standard());

    // A shorter stored record fills only what it holds over the default image.
    uint8_t kurz[2] = {0, 0};
    ASSERT_EQ(SchreibeIni(&ui, SICHERN::Schluessel, kurz, sizeof kurz, nullptr), 1);
    HoleIniSichern(&ui, s);
    // The default image begins with 1 and has 15 at byte 8. The two stored zeros replace bytes 0
    // and 1, and the 15 stays.
    EXPECT_EQ(bytesVon(s), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 15, 1, 0, 0, 0}));

    // Writing length 0 deletes; several records through one opened profile.
    ASSERT_EQ(SchreibeIni(&ui, SICHERN::Schluessel, nullptr, 0, nullptr), 1);
    auto profil = OeffneIni(&ui);
    ASSERT_TRUE(profil);
    EXPECT_FALSE(profil->Lies(IniApp, SICHERN::Schluessel));
    // Passing an open profile makes both calls work on that one. The test keeps ownership, so
    // profil has to outlive them.
    ASSERT_EQ(SchreibeIniContainer(&ui, 1, profil.get()), 1);
    uint32_t klein = 0;
    ASSERT_EQ(HoleIniContainer(&ui, klein, profil.get()), 1);
    EXPECT_EQ(klein, 1u);
    EXPECT_EQ(PlayIniSchluessel(2), "MMPM PLAY 2.5 DEVICE 2");
    EXPECT_EQ(PlayerPositionSchluessel(3), "POSITION MMPM PLAY 2.1 DEVICE 3");
    EXPECT_TRUE(ui.meldungen.empty());
}

// KLAV.INI is a real SQLite database with one table of BLOBs.
TEST_F(Einstellungen, ProfilIstSqliteDatei) {
    SICHERN s = SICHERN::Standard();
    s.setAutoSaveMinutes(30);
    ASSERT_EQ(SchreibeIniSichern(&ui, s), 1);
    sqlite3* db = nullptr;
    // Opened read-only, so SQLite does not create a file if the writer has put none there; the
    // test would fail at this line.
    ASSERT_EQ(sqlite3_open_v2(ini().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT daten FROM profil WHERE app='KLAVARO' AND "
                                 "schluessel='SICHERN 2.02'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    ASSERT_EQ(sqlite3_column_bytes(st, 0), 13);
    // Byte 8 holds the minutes, where the default image has 15. The blob pointer is valid only
    // until the statement is stepped again or finalized.
    EXPECT_EQ(static_cast<const uint8_t*>(sqlite3_column_blob(st, 0))[8], 30);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Runs SQL on a database file of its own, as another program would.
void MitDatenbank(const std::string& pfad, const char* sql) {
    sqlite3* db = nullptr;
    // Creates the file if there is none, which the cases below depend on. A failed ASSERT leaves
    // this helper only, not the test that called it.
    ASSERT_EQ(sqlite3_open(pfad.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One way of damaging a profile. The name becomes the last part of the test's name, so it may hold
// only letters, digits and underscores.
struct DefektFall {
    const char* name;
    // Makes the damaged file from the bytes of a sound profile.
    std::function<void(const std::string& ini, const Bytes& gesund)> mache;
};

class DefektesProfil : public Einstellungen, public ::testing::WithParamInterface<DefektFall> {
  protected:
    // Builds a sound profile, keeps its bytes, removes the file and lets the case put a damaged
    // one in its place. The order matters: damals is taken after the damage, and the messages are
    // cleared last, so that a test sees only its own.
    void SetUp() override {
        Einstellungen::SetUp();
        // A sound profile of several pages, whose bytes the cases cut and spoil.
        ASSERT_EQ(SchreibeIniMusicTeX(&ui, MUSICTEX::Standard("/tex")), 1);
        KANAL_EINST k;
        HoleIniKanaele(&ui, k);
        ASSERT_EQ(SchreibeIniKanaele(&ui, k), 1);
        ASSERT_EQ(SchreibeIniDynamik(&ui, DYNAMIK::Standard()), 1);
        const Bytes gesund = test::LiesDatei(ini());
        // The cases cut at byte 4096 and overwrite bytes from there on, so the profile must be
        // longer than that.
        ASSERT_GT(gesund.size(), 8192u);
        // The cases start without a file. Those using SQL need this, as their CREATE TABLE would
        // otherwise run inside the sound profile.
        std::filesystem::remove(ini());
        GetParam().mache(ini(), gesund);
        damals = test::LiesDatei(ini());
        ui.meldungen.clear();
    }
    // The question names the file and the name the damaged one will get.
    void erwarteFrage(const test::Meldung& m, const std::string& ablage) {
        EXPECT_EQ(m.id, txt::IniDefekt);
        EXPECT_EQ(m.symbol, Symbol::Frage);
        EXPECT_EQ(m.knoepfe, Knoepfe::JaNein);
        EXPECT_EQ(m.text,
                  "Die Ini-Datei " + ini() +
                      " ist beschädigt und kann nicht gelesen werden. Wollen Sie mit "
                      "einem neuen Profil beginnen? Die beschädigte Datei bleibt dann als " +
                      ablage + " im selben Verzeichnis erhalten.");
    }
    // The bytes of the damaged file, not of the sound one. The tests compare them later to show
    // that the file was left alone or moved unchanged.
    Bytes damals;
};

// No: every access asks again and fails as before, and the file stays as it is.
TEST_P(DefektesProfil, NeinLaesstDieDateiUnberuehrt) {
    // One answer for each of the three accesses below: two reads and one write.
    ui.antworten = {Antwort::Nein, Antwort::Nein, Antwort::Nein};
    KANAL_EINST k;
    EXPECT_EQ(HoleIniKanaele(&ui, k), 0);
    // The two readers differ on failure. This one returns 0 but has already filled in its
    // defaults, program 8 * 3 = 24 for channel 3, while the one for DYNAMIK leaves the record as
    // it was.
    EXPECT_EQ(k.program(3), 24) << "the channel reader has built its defaults";
    DYNAMIK d;
    d.setLevel(0, 1);
    EXPECT_EQ(HoleIniDynamik(&ui, d), 0);
    EXPECT_EQ(d.level(0), 1) << "the caller's record stays unchanged";
    EXPECT_EQ(SchreibeIniDynamik(&ui, DYNAMIK::Standard()), 0);
    ASSERT_EQ(ui.ids(), (std::vector<int>{660, 660, 660}));
    erwarteFrage(ui.meldungen[0], "KLAV.INI.defekt");
    EXPECT_EQ(test::LiesDatei(ini()), damals);
    EXPECT_EQ(test::Dateien(profilVerzeichnis()), std::vector<std::string>{"KLAV.INI"});
}

// Yes: the damaged bytes are kept under a free name, never over an earlier one, and
// the settings go on in a new profile.
TEST_P(DefektesProfil, JaBeginntEinNeuesProfil) {
    const Bytes frueher = {'a', 'l', 't'};
    // With the plain name and number 2 taken, the next free name is the one ending in 3. There is
    // no number 1 in the series.
    test::SchreibeDatei(ini() + ".defekt", frueher);
    test::SchreibeDatei(ini() + ".defekt.2", frueher);
    ui.antworten = {Antwort::Ja};
    DYNAMIK d;
    d.setLevel(0, 1);
    // After Yes the same call goes on with the new profile and returns 1, so the caller need not
    // try again.
    ASSERT_EQ(HoleIniDynamik(&ui, d), 1);
    EXPECT_EQ(d, DYNAMIK::Standard());
    ASSERT_EQ(ui.ids(), std::vector<int>{660});
    erwarteFrage(ui.meldungen[0], "KLAV.INI.defekt.3");
    EXPECT_EQ(test::LiesDatei(ini() + ".defekt.3"), damals);
    EXPECT_EQ(test::LiesDatei(ini() + ".defekt"), frueher);
    EXPECT_EQ(test::LiesDatei(ini() + ".defekt.2"), frueher);

    d.setLevel(0, 99);
    ASSERT_EQ(SchreibeIniDynamik(&ui, d), 1);
    DYNAMIK gelesen;
    ASSERT_EQ(HoleIniDynamik(&ui, gelesen), 1);
    EXPECT_EQ(gelesen.level(0), 99);
    // Still the one question from the first read: the new profile is accepted without asking.
    EXPECT_EQ(ui.ids(), std::vector<int>{660});
    EXPECT_EQ(test::Dateien(profilVerzeichnis()),
              (std::vector<std::string>{"KLAV.INI", "KLAV.INI.defekt", "KLAV.INI.defekt.2",
                                        "KLAV.INI.defekt.3"}));
}

// Cuts out the bytes from von up to, but not including, bis. Neither may lie beyond the end, which
// the size check in SetUp ensures for the cuts used here.
Bytes Teil(const Bytes& b, std::size_t von, std::size_t bis) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(von),
                 b.begin() + static_cast<std::ptrdiff_t>(bis));
}

// The cases run from files that are no database at all, through cut and overwritten ones, to sound
// databases with the wrong tables. All must lead to the same question.
INSTANTIATE_TEST_SUITE_P(
    Faelle, DefektesProfil,
    ::testing::Values(
        DefektFall{"Leer",
                   [](const std::string& ini, const Bytes&) { test::SchreibeDatei(ini, {}); }},
        DefektFall{"EinByte", [](const std::string& ini,
                                 const Bytes& g) { test::SchreibeDatei(ini, {g[0]}); }},
        DefektFall{"Muell", [](const std::string& ini,
                               const Bytes&) { test::SchreibeDatei(ini, Bytes(4096, 'x')); }},
        DefektFall{"KopfAbgeschnitten",
                   [](const std::string& ini, const Bytes& g) {
                       // The header of a SQLite file is 100 bytes long, so 60 ends inside it.
                       test::SchreibeDatei(ini, Teil(g, 0, 60));
                   }},
        DefektFall{"NachDerErstenSeite",
                   [](const std::string& ini, const Bytes& g) {
                       test::SchreibeDatei(ini, Teil(g, 0, 4096));
                   }},
        DefektFall{"InDerMitte",
                   [](const std::string& ini, const Bytes& g) {
                       // The extra 100 bytes keep the cut off a page boundary: a file of 16384
                       // bytes is cut at 8292, inside a page of 4096.
                       test::SchreibeDatei(ini, Teil(g, 0, g.size() / 2 + 100));
                   }},
        DefektFall{"SeiteVerdorben",
                   [](const std::string& ini, const Bytes& g) {
                       Bytes b = g;
                       // Spoils 64 bytes after the first 4096 and leaves the file's header and
                       // length as they were, so the damage shows only when that part is read.
                       for (std::size_t i = 4096; i < 4096 + 64; ++i)
                           b[i] = 0xA5;
                       test::SchreibeDatei(ini, b);
                   }},
        DefektFall{"FremdeTabellen",
                   [](const std::string& ini, const Bytes&) {
                       // A sound database of another kind: SQLite itself has nothing to object to,
                       // but the table profil is absent.
                       MitDatenbank(ini, "CREATE TABLE noten (x INTEGER); "
                                         "INSERT INTO noten VALUES (1)");
                   }},
        DefektFall{"ProfilTabelleFalschGebaut",
                   [](const std::string& ini, const Bytes&) {
                       // The table has the right name but lacks the column schluessel that the
                       // records are looked up by.
                       MitDatenbank(ini, "CREATE TABLE profil (app TEXT, daten BLOB)");
                   }}),
    [](const ::testing::TestParamInfo<DefektFall>& i) { return std::string(i.param.name); });

// A profile another program holds locked is no damaged one: message 4400 as before,
// no question, and the file is not touched.
TEST_F(Einstellungen, GesperrtesProfilBleibtBeiDerAltenMeldung) {
    ASSERT_EQ(SchreibeIniDynamik(&ui, DYNAMIK::Standard()), 1);
    // The bytes are read before the lock is taken and again after it is released. Keep it so: on
    // POSIX systems, closing any other descriptor of the file drops the locks this process holds
    // on it.
    const auto vorher = test::LiesDatei(ini());
    sqlite3* anderes = nullptr;
    ASSERT_EQ(sqlite3_open(ini().c_str(), &anderes), SQLITE_OK);
    // Takes the lock at once and not at the first write, so that even reading through another
    // connection fails.
    ASSERT_EQ(sqlite3_exec(anderes, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ui.meldungen.clear();
    DYNAMIK d;
    d.setLevel(0, 1);
    EXPECT_EQ(HoleIniDynamik(&ui, d), 0);
    EXPECT_EQ(d.level(0), 1);
    EXPECT_EQ(SchreibeIniDynamik(&ui, d), 0);
    ASSERT_EQ(ui.ids(), (std::vector<int>{4400, 4400}));
    EXPECT_EQ(ui.meldungen[0].text, Text(txt::IniOeffnen));
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
    sqlite3_exec(anderes, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(anderes);
    EXPECT_EQ(test::LiesDatei(ini()), vorher);
    EXPECT_EQ(test::Dateien(profilVerzeichnis()), std::vector<std::string>{"KLAV.INI"});
    // With the lock gone the same read succeeds, so the earlier failures have left nothing behind.
    EXPECT_EQ(HoleIniDynamik(&ui, d), 1);
}

// An empty database (no tables yet) is a profile to begin with, not a damaged one.
TEST_F(Einstellungen, LeereDatenbankWirdZumProfil) {
    // Setting the number makes SQLite write a header. Merely opening the file would leave it at 0
    // bytes, and that counts as damaged, as the case Leer shows.
    MitDatenbank(ini(), "PRAGMA user_version = 1");
    ASSERT_EQ(SchreibeIniDynamik(&ui, DYNAMIK::Standard()), 1);
    EXPECT_TRUE(ui.meldungen.empty());
}

// A damaged file whose name cannot be changed stays, and the user is told.
TEST_F(Einstellungen, DefektesProfilDasNichtUmbenanntWerdenKann) {
    test::SchreibeDatei(ini(), Bytes(100, 'x'));
    // Renaming fails with EACCES from here on. The object has to stay in scope during the access
    // below.
    test::DateiStoerungen stoerung({{DateiSchritt::Umbenennen, EACCES}});
    DYNAMIK d;
    EXPECT_EQ(HoleIniDynamik(&ui, d), 0);
    // 660 is the question, 661 the report that renaming failed. The second shows that the rename
    // was tried, although no answer was queued.
    ASSERT_EQ(ui.ids(), (std::vector<int>{660, 661}));
    EXPECT_EQ(ui.meldungen[1].text, "Die beschädigte Ini-Datei " + ini() +
                                        " konnte nicht umbenannt werden. Klavaro beginnt kein "
                                        "neues Profil.");
    EXPECT_EQ(test::LiesDatei(ini()), Bytes(100, 'x'));
    EXPECT_EQ(test::Dateien(profilVerzeichnis()), std::vector<std::string>{"KLAV.INI"});
}

TEST_F(Einstellungen, ProfilVerzeichnisDialog) {
    // A fresh system profile: the first access asks for the directory.
    std::filesystem::remove(SystemProfilPfad());
    // The first answer names a directory that does not exist: message 4401 follows, the dialog
    // comes again with that path as its proposal, and the second answer is taken. The rejected
    // directory is not created.
    ui.iniPfade = {std::string(basis + "/gibtsnicht"), std::string(basis)};
    DYNAMIK d;
    ASSERT_EQ(HoleIniDynamik(&ui, d), 1);
    EXPECT_EQ(ui.iniVorgaben,
              (std::vector<std::string>{basis + "/home/Klavaro", basis + "/gibtsnicht"}));
    EXPECT_EQ(ui.ids(), std::vector<int>{4401});
    EXPECT_FALSE(std::filesystem::exists(basis + "/gibtsnicht"));
    EXPECT_EQ(HoleIniOrt(), basis);
    EXPECT_TRUE(std::filesystem::exists(basis + "/KLAV.INI"));

    // The dialog starts from the stored value; a trailing "/" is not stored.
    std::string aus;
    ui.iniPfade = {std::string(profilVerzeichnis() + "/")};
    ASSERT_EQ(IniPfadDlg(&ui, &aus), 1);
    EXPECT_EQ(ui.iniVorgaben.back(), basis);
    EXPECT_EQ(aus, profilVerzeichnis());
    EXPECT_EQ(HoleIniOrt(), profilVerzeichnis());

    // Declined: nothing is opened.
    std::filesystem::remove(SystemProfilPfad());
    ui.meldungen.clear();
    EXPECT_EQ(HoleIniDynamik(&ui, d), 0);
    EXPECT_EQ(ui.ids(), std::vector<int>{4400});
}

TEST_F(Einstellungen, StandardProfilVerzeichnisWirdAngelegt) {
    // The proposed directory itself may be missing: it is created without a message, unlike the
    // other missing directory in the test above, which is refused.
    std::filesystem::remove_all(profilVerzeichnis());
    std::filesystem::remove(SystemProfilPfad());
    ui.iniPfade = {profilVerzeichnis()};
    DYNAMIK d;
    ASSERT_EQ(HoleIniDynamik(&ui, d), 1);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_TRUE(std::filesystem::exists(ini()));
}

TEST_F(Einstellungen, PositionenLoeschen) {
    FENSTERPOS pos;
    pos.setFlags(FENSTERPOS::Maximiert);
    pos.setX(10);
    pos.setY(20);
    pos.setCx(300);
    pos.setCy(200);
    const std::string schluessel[] = {
        ini::PosHauptfenster,        ini::PosNotebook,   ini::PosTextEdit,
        ini::PosGraphikEdit,         ini::PosToolbar,    PlayerPositionSchluessel(0),
        PlayerPositionSchluessel(4), ini::PosMidiImport, ini::PosLiedtext};
    for (const auto& k : schluessel)
        ASSERT_EQ(SchreibeIniPosition(&ui, k, pos), 1);
    FENSTERPOS gelesen;
    ASSERT_EQ(HoleIniPosition(&ui, ini::PosHauptfenster, gelesen), 1);
    EXPECT_EQ(gelesen, pos);
    // Reads the image directly to pin x to byte 16, besides the accessor.
    EXPECT_EQ(leseI32(gelesen.daten() + 16), 10);
    // A record that is no position, stored to show later that the deletion spares it.
    ASSERT_EQ(SchreibeIniSichern(&ui, SICHERN::Standard()), 1);

    ASSERT_EQ(LoescheIniPositionen(&ui), 1);
    for (const auto& k : schluessel)
        EXPECT_EQ(HoleIniPosition(&ui, k, gelesen), 0) << k;
    auto profil = OeffneIni(&ui);
    EXPECT_TRUE(profil->Lies(IniApp, SICHERN::Schluessel));
}

TEST(Recall, NeuesteZuerstOhneDoppelte) {
    RECALL r;
    // Entered from last to first, because each new name goes to the front.
    for (const char* p : {"/e", "/d", "/c", "/b", "/a"})
        SetzeRecallName(r, p);
    auto liste = [&] {
        std::vector<std::string> v;
        for (int k = 0; k < r.count(); ++k)
            v.push_back(r.eintrag(k));
        return v;
    };
    EXPECT_EQ(liste(), (std::vector<std::string>{"/a", "/b", "/c", "/d", "/e"}));
    // A name already in the list moves to the front and the others close up, so the list stays at
    // five.
    SetzeRecallName(r, "/c");
    EXPECT_EQ(liste(), (std::vector<std::string>{"/c", "/a", "/b", "/d", "/e"}));
    // A sixth name pushes out the one at the end, here "/e".
    SetzeRecallName(r, "/f");
    EXPECT_EQ(liste(), (std::vector<std::string>{"/f", "/c", "/a", "/b", "/d"}));
    // Names are compared with regard to case: "/F" is new beside "/f" and pushes out "/d".
    SetzeRecallName(r, "/F");
    EXPECT_EQ(liste(), (std::vector<std::string>{"/F", "/f", "/c", "/a", "/b"}));
    SetzeRecallName(r, "Keinname.Kvd");
    EXPECT_EQ(r.eintrag(0), "/F");
    RECALL kaputt;
    // A count far beyond the five entries, as a spoiled record might hold. Adding a name brings it
    // back to 5 and still puts the name first.
    kaputt.setCount(900);
    SetzeRecallName(kaputt, "/x");
    EXPECT_EQ(kaputt.count(), 5);
    EXPECT_EQ(kaputt.eintrag(0), "/x");
}

} // namespace
} // namespace klav
