// Saving a document when things go wrong, on the real file system: every step of a
// save failing, saves killed at random moments, two saves racing for one new name or
// making the backup side by side, and the temporary files killed saves leave behind.
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "dateistoerung.h"
#include "kindprozess.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace klav {
namespace {

using test::Dateien;
using test::DateiStoerungen;
using test::Fehlschlag;
using test::ImKind;
using test::LiesDatei;
using test::SchreibeDatei;

class DokumentSichern : public test::Umgebung {
  protected:
    // A movement with one voice of n entries, so documents differ in size and content.
    static void NeuerSatzMitNoten(KVD& dok, Oberflaeche* ui, unsigned long n) {
        const int s = dok.HoleSatzAnzahl();
        dok.NeuerSatz(ui, s);
        dok.NeueStimme(ui, s, 0);
        auto* noten = dok.HoleNoten(s, 0);
        for (unsigned long i = 0; i < n; ++i)
            noten->push_back(NeueNote(static_cast<unsigned>(i % 7), 0, 7, 4, 1, 4));
    }
};

struct SchrittFall {
    const char* name;
    std::vector<Fehlschlag> ersteSicherung;
    std::vector<Fehlschlag> zweiteSicherung;
    bool ersteGelingt;
    bool sicherungGemacht; // the failed save had made the backup before it failed
};

// Each step of a save fails once; a second save follows. The document is the old or
// the new content byte for byte, and the backup the version before it.
TEST_F(DokumentSichern, JederSchrittKannScheitern) {
    using S = DateiSchritt;
    const std::vector<SchrittFall> faelle = {
        {"Verweis", {{S::SicherungVerweis, EMLINK}}, {}, true, true},
        {"VerweisUndKopie",
         {{S::SicherungVerweis, EPERM}, {S::SicherungKopie, ENOSPC}},
         {},
         false,
         false},
        {"ErstesSchreiben", {{S::Schreiben, ENOSPC, 1}}, {}, false, true},
        {"DrittesSchreiben", {{S::Schreiben, EIO, 3}}, {}, false, true},
        {"Spuelen", {{S::Spuelen, ENOSPC}}, {}, false, true},
        {"Fsync", {{S::Fsync, EIO}}, {}, false, true},
        {"Umbenennen", {{S::Umbenennen, EXDEV}}, {}, false, true},
        // The backup is then a second link to the document; the next save can make
        // neither a link nor a copy, and must keep both files.
        {"UmbenennenDannOhneVerweis",
         {{S::Umbenennen, EXDEV}},
         {{S::SicherungVerweis, EMLINK}, {S::SicherungKopie, ENOSPC}},
         false,
         true},
    };
    for (const SchrittFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string verzeichnis = pfad(f.name);
        std::filesystem::create_directory(verzeichnis);
        const std::string datei = verzeichnis + "/werk.kvd";
        const std::string sicherung = verzeichnis + "/werk.BAK";
        ui.meldungen.clear();
        KVD dok(&ui);
        NeuerSatzMitNoten(dok, &ui, 10);
        ASSERT_EQ(dok.SichernAls(&ui, datei, true), 1);
        const auto v1 = LiesDatei(datei);
        NeuerSatzMitNoten(dok, &ui, 20);
        ASSERT_EQ(dok.Sichern(true), 1);
        const auto v2 = LiesDatei(datei);
        ASSERT_EQ(LiesDatei(sicherung), v1);

        NeuerSatzMitNoten(dok, &ui, 30);
        {
            DateiStoerungen stoerung(f.ersteSicherung);
            EXPECT_EQ(dok.Sichern(true), f.ersteGelingt ? 1 : 0);
        }
        if (f.ersteGelingt) {
            EXPECT_TRUE(ui.meldungen.empty());
            EXPECT_EQ(LiesDatei(sicherung), v2);
            EXPECT_EQ(dok.modified(), 0);
            dok.SetzeVeraendert();
        } else {
            EXPECT_EQ(ui.ids(), std::vector<int>{558});
            EXPECT_EQ(LiesDatei(datei), v2);
            EXPECT_EQ(LiesDatei(sicherung), f.sicherungGemacht ? v2 : v1);
            EXPECT_EQ(dok.modified(), 1);
        }
        EXPECT_EQ(Dateien(verzeichnis), (std::vector<std::string>{"werk.BAK", "werk.kvd"}));

        ui.meldungen.clear();
        const auto neu = f.ersteGelingt ? LiesDatei(datei) : std::vector<uint8_t>{};
        {
            DateiStoerungen stoerung(f.zweiteSicherung);
            ASSERT_EQ(dok.Sichern(true), 1);
        }
        EXPECT_TRUE(ui.meldungen.empty());
        EXPECT_EQ(LiesDatei(sicherung), f.ersteGelingt ? neu : v2);
        KVD wieder(&ui);
        Lade_KVD2(wieder, &ui, datei);
        ASSERT_EQ(wieder.HoleSatzAnzahl(), 3);
        EXPECT_EQ(wieder.HoleNotenAnzahl(2, 0), dok.HoleNotenAnzahl(2, 0));
        EXPECT_EQ(Dateien(verzeichnis), (std::vector<std::string>{"werk.BAK", "werk.kvd"}));
    }
}

// A child saves two versions in turn until it is killed at a random moment; the
// document and its backup are always one whole version. A later save removes the
// temporary files the killed ones left.
TEST_F(DokumentSichern, GetoeteteSicherungLaesstNurGanzeDateien) {
    auto version = [&](int saetze, const std::string& name) {
        KVD dok(&ui);
        for (int s = 0; s < saetze; ++s)
            NeuerSatzMitNoten(dok, &ui, 40000);
        EXPECT_EQ(dok.SichernAls(&ui, pfad(name), true), 1);
        return LiesDatei(pfad(name));
    };
    const auto a = version(1, "a.kvd");
    const auto b = version(2, "b.kvd");
    std::filesystem::copy_file(pfad("a.kvd"), pfad("x.kvd"));

    std::mt19937 zufall(20261222);
    std::uniform_int_distribution<int> warte(0, 30000);
    for (int runde = 0; runde < 20; ++runde) {
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            test::Aufzeichner stumm;
            KVD da(&stumm), db(&stumm);
            Lade_KVD2(da, &stumm, pfad("a.kvd"));
            Lade_KVD2(db, &stumm, pfad("b.kvd"));
            da.SichernAls(&stumm, pfad("x.kvd"), true); // the recorder agrees to overwrite
            db.SichernAls(&stumm, pfad("x.kvd"), true);
            for (;;) {
                da.SetzeVeraendert();
                da.Sichern(true);
                db.SetzeVeraendert();
                db.Sichern(true);
            }
        }
        ::usleep(static_cast<useconds_t>(warte(zufall)));
        ::kill(kind, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        const auto x = LiesDatei(pfad("x.kvd"));
        ASSERT_TRUE(x == a || x == b) << "round " << runde << ": " << x.size() << " bytes";
        if (std::filesystem::exists(pfad("x.BAK"))) {
            const auto bak = LiesDatei(pfad("x.BAK"));
            ASSERT_TRUE(bak == a || bak == b) << "round " << runde;
        }
    }
    KVD dok(&ui);
    Lade_KVD2(dok, &ui, pfad("x.kvd"));
    dok.SetzeVeraendert();
    ASSERT_EQ(dok.Sichern(true), 1);
    EXPECT_EQ(Dateien(basis), (std::vector<std::string>{"a.kvd", "b.kvd", "x.BAK", "x.kvd"}));
}

// Stale temporary files of the document go; one that a running save holds, those of
// other documents and other hidden files stay.
TEST_F(DokumentSichern, VerwaisteTemporaereDateienWerdenEntfernt) {
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    ASSERT_EQ(dok.SichernAls(&ui, pfad("x.kvd"), true), 1);
    for (const char* name : {".x.kvd.Ab12Cd", ".x.kvd.Zz99Yy", ".x.kvd.kurz", ".x.kvd.Ab12Cd~",
                             ".y.kvd.Ab12Cd", ".x.BAK.Qq11Rr"})
        SchreibeDatei(pfad(name), {1, 2, 3});
    const int laufend = ::open(pfad(".x.kvd.Zz99Yy").c_str(), O_RDONLY);
    ASSERT_GE(laufend, 0);
    ASSERT_EQ(::flock(laufend, LOCK_EX), 0);

    // The backup is then a second link to the document, as a failed save leaves it.
    ASSERT_EQ(::link(pfad("x.kvd").c_str(), pfad("x.BAK").c_str()), 0);
    dok.SetzeVeraendert();
    ASSERT_EQ(dok.Sichern(true), 1);
    EXPECT_EQ(Dateien(basis),
              (std::vector<std::string>{".x.kvd.Ab12Cd~", ".x.kvd.Zz99Yy", ".x.kvd.kurz",
                                        ".y.kvd.Ab12Cd", "x.BAK", "x.kvd"}));
    ::close(laufend);
    dok.SetzeVeraendert();
    ASSERT_EQ(dok.Sichern(true), 1);
    EXPECT_FALSE(std::filesystem::exists(pfad(".x.kvd.Zz99Yy")));
}

// Two processes save onto one new name; both found it free, and both reach the last
// step together. Exactly one wins; the other reports the file and keeps its name.
TEST_F(DokumentSichern, ZweiSicherungenAufEinenNeuenNamen) {
    // The profile exists before the two processes read it.
    ASSERT_EQ(SchreibeIniSichern(&ui, SICHERN::Standard()), 1);
    for (int umbenennen : {0, EINVAL}) { // renameat2, or the link where it is missing
        SCOPED_TRACE(umbenennen);
        const std::string ziel = pfad("neu" + std::to_string(umbenennen) + ".kvd");
        int an[2], los[2];
        ASSERT_EQ(::pipe(an), 0);
        ASSERT_EQ(::pipe(los), 0);
        pid_t kinder[2];
        for (int i = 0; i < 2; ++i) {
            kinder[i] = ::fork();
            ASSERT_GE(kinder[i], 0);
            if (kinder[i] != 0) continue;
            test::Aufzeichner stumm;
            KVD dok(&stumm);
            for (int s = 0; s <= i; ++s)
                NeuerSatzMitNoten(dok, &stumm, 5);
            SetzeDateiStoerung([&](DateiSchritt s) {
                if (s != DateiSchritt::Umbenennen) return 0;
                char c = 0;
                if (::write(an[1], "x", 1) != 1 || ::read(los[0], &c, 1) != 1) ::_exit(3);
                return umbenennen;
            });
            const int r = dok.SichernAls(&stumm, ziel, true);
            if (r == 1 && stumm.meldungen.empty() && dok.fileName() == ziel) ::_exit(0);
            if (r == 0 && stumm.ids() == std::vector<int>{txt::DateiEntstanden} &&
                stumm.meldungen[0].text == ziel + " existiert bereits und wurde nicht "
                                                  "überschrieben." &&
                dok.StandardDateiName() == 1 && dok.modified() == 1)
                ::_exit(1);
            ::_exit(2);
        }
        char c = 0;
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(::read(an[0], &c, 1), 1);
        ASSERT_EQ(::write(los[1], "xx", 2), 2);
        int ende[2];
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ASSERT_EQ(::waitpid(kinder[i], &status, 0), kinder[i]);
            ASSERT_TRUE(WIFEXITED(status));
            ende[i] = WEXITSTATUS(status);
        }
        for (int fd : {an[0], an[1], los[0], los[1]})
            ::close(fd);
        ASSERT_TRUE((ende[0] == 0 && ende[1] == 1) || (ende[0] == 1 && ende[1] == 0))
            << ende[0] << " " << ende[1];
        KVD gewonnen(&ui);
        Lade_KVD2(gewonnen, &ui, ziel);
        EXPECT_EQ(gewonnen.HoleSatzAnzahl(), ende[0] == 0 ? 1 : 2);
    }
    EXPECT_EQ(Dateien(basis),
              (std::vector<std::string>{"neu0.kvd", "neu" + std::to_string(EINVAL) + ".kvd"}));
}

// Two saves of one document with backup, side by side, round after round: both
// backup links may stand for one file, and the rename of the second then changes
// nothing. No hidden name is left, and document and backup are each one version.
TEST_F(DokumentSichern, ZweiGleichzeitigeSicherungenLassenKeinenVerweis) {
    // Each document reports to a recorder of its own thread.
    test::Aufzeichner ua, ub;
    KVD da(&ua), db(&ub);
    NeuerSatzMitNoten(da, &ua, 3);
    NeuerSatzMitNoten(db, &ub, 3);
    NeuerSatzMitNoten(db, &ub, 3);
    ASSERT_EQ(da.SichernAls(&ua, pfad("a.kvd"), false), 1);
    ASSERT_EQ(db.SichernAls(&ub, pfad("b.kvd"), false), 1);
    const auto a = LiesDatei(pfad("a.kvd"));
    const auto b = LiesDatei(pfad("b.kvd"));
    std::filesystem::create_directory(pfad("d"));
    ASSERT_EQ(da.SichernAls(&ua, pfad("d/x.kvd"), true), 1);
    ASSERT_EQ(db.SichernAls(&ub, pfad("d/x.kvd"), true), 1); // the recorder agrees to overwrite

    for (int runde = 0; runde < 100; ++runde) {
        std::atomic<int> bereit{0};
        int ergebnis[2] = {0, 0};
        auto sichere = [&](KVD& dok, int i) {
            dok.SetzeVeraendert();
            bereit.fetch_add(1);
            while (bereit.load() < 2) {
            }
            ergebnis[i] = dok.Sichern(true);
        };
        std::thread t([&] { sichere(da, 0); });
        sichere(db, 1);
        t.join();
        ASSERT_EQ(ergebnis[0], 1) << "round " << runde;
        ASSERT_EQ(ergebnis[1], 1) << "round " << runde;
        ASSERT_EQ(Dateien(pfad("d")), (std::vector<std::string>{"x.BAK", "x.kvd"}))
            << "round " << runde;
        const auto x = LiesDatei(pfad("d/x.kvd"));
        const auto bak = LiesDatei(pfad("d/x.BAK"));
        ASSERT_TRUE(x == a || x == b) << "round " << runde;
        ASSERT_TRUE(bak == a || bak == b) << "round " << runde;
    }
}

} // namespace
} // namespace klav
