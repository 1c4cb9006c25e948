// Writing beside the target on the real file system: no-replace saves, devices,
// backups, and the MIDI and TeX writers on a full disk.
#include "common/inifile.h"
#include "common/sicheresschreiben.h"
#include "common/verzeichnisse.h"
#include "dateistoerung.h"
#include "kindprozess.h"
#include "midi/midi_exp.h"
#include "midi/mididat.h"
#include "testumgebung.h"
#include "tex_stueck.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {
namespace {

using test::Dateien;
using test::DateiStoerungen;
using test::ImKind;
using test::LiesDatei;
using test::SchreibeDatei;

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class SicheresSchreiben : public test::Umgebung {
  protected:
    Abschluss schreibe(const std::string& ziel, const std::string& text, Ersetzen art) {
        SichereDatei d(ziel);
        if (!d.Oeffne()) return Abschluss::Fehler;
        d.Schreibe(text.data(), text.size());
        return d.Abschliessen(art);
    }
};

// Without replacing: renameat2, and the link where the file system lacks it.
TEST_F(SicheresSchreiben, OhneErsetzenBleibtEineVorhandeneDatei) {
    for (int fehler : {0, EINVAL}) {
        SCOPED_TRACE(fehler);
        std::filesystem::remove_all(pfad("d"));
        std::filesystem::create_directory(pfad("d"));
        DateiStoerungen s({{DateiSchritt::Umbenennen, fehler}});
        SchreibeDatei(pfad("d/da.kvd"), Bytes("alt"));
        EXPECT_EQ(schreibe(pfad("d/da.kvd"), "neu", Ersetzen::Nie), Abschluss::Existiert);
        EXPECT_EQ(LiesDatei(pfad("d/da.kvd")), Bytes("alt"));
        EXPECT_EQ(schreibe(pfad("d/neu.kvd"), "neu", Ersetzen::Nie), Abschluss::Ok);
        EXPECT_EQ(LiesDatei(pfad("d/neu.kvd")), Bytes("neu"));
        EXPECT_EQ(Dateien(pfad("d")), (std::vector<std::string>{"da.kvd", "neu.kvd"}));
    }
}

TEST_F(SicheresSchreiben, ErsetzenBehaeltDieRechteDerAltenDatei) {
    SchreibeDatei(pfad("r.mid"), Bytes("alt"));
    ASSERT_EQ(::chmod(pfad("r.mid").c_str(), 0604), 0);
    EXPECT_EQ(schreibe(pfad("r.mid"), "neu", Ersetzen::Ja), Abschluss::Ok);
    EXPECT_EQ(LiesDatei(pfad("r.mid")), Bytes("neu"));
    struct stat st {};
    ASSERT_EQ(::stat(pfad("r.mid").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

// A file the user made read-only is not replaced behind the user's back, though the
// directory would allow it. Run as an ordinary user: the super-user may write any file.
TEST_F(SicheresSchreiben, SchreibgeschuetzteDateiBleibt) {
    SchreibeDatei(pfad("fest.tex"), Bytes("alt"));
    ASSERT_EQ(::chmod(pfad("fest.tex").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(basis.c_str(), 0777), 0);
    const int kind = ImKind([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
        return schreibe(pfad("fest.tex"), "neu", Ersetzen::Ja) == Abschluss::Fehler;
    });
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(LiesDatei(pfad("fest.tex")), Bytes("alt"));
    EXPECT_EQ(Dateien(basis), std::vector<std::string>{"fest.tex"});
}

// A device is no file to put a temporary one beside: it is written directly.
TEST_F(SicheresSchreiben, GeraeteWerdenDirektBeschrieben) {
    EXPECT_EQ(schreibe("/dev/null", "x", Ersetzen::Ja), Abschluss::Ok);
    EXPECT_EQ(schreibe("/dev/full", "x", Ersetzen::Ja), Abschluss::Fehler);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A failed save left the backup as a second link to the document; making the backup
// again, with links and copies failing, must not touch either file.
TEST_F(SicheresSchreiben, SicherungDieSchonDasOriginalIst) {
    SchreibeDatei(pfad("s.kvd"), Bytes("Inhalt"));
    ASSERT_EQ(::link(pfad("s.kvd").c_str(), pfad("s.BAK").c_str()), 0);
    {
        DateiStoerungen s(
            {{DateiSchritt::SicherungVerweis, EMLINK}, {DateiSchritt::SicherungKopie, ENOSPC}});
        EXPECT_TRUE(SichereKopie(pfad("s.kvd"), pfad("s.BAK")));
    }
    EXPECT_EQ(LiesDatei(pfad("s.kvd")), Bytes("Inhalt"));
    EXPECT_EQ(LiesDatei(pfad("s.BAK")), Bytes("Inhalt"));
}

TEST_F(SicheresSchreiben, SicherungOhneVerweisIstEineKopie) {
    SchreibeDatei(pfad("s.kvd"), Bytes("neu"));
    ASSERT_EQ(::chmod(pfad("s.kvd").c_str(), 0640), 0);
    SchreibeDatei(pfad("s.BAK"), Bytes("ganz alt"));
    {
        DateiStoerungen s({{DateiSchritt::SicherungVerweis, EMLINK}});
        EXPECT_TRUE(SichereKopie(pfad("s.kvd"), pfad("s.BAK")));
    }
    EXPECT_EQ(LiesDatei(pfad("s.BAK")), Bytes("neu"));
    struct stat d = {};
    struct stat b = {};
    ASSERT_EQ(::stat(pfad("s.kvd").c_str(), &d), 0);
    ASSERT_EQ(::stat(pfad("s.BAK").c_str(), &b), 0);
    EXPECT_NE(d.st_ino, b.st_ino);
    EXPECT_EQ(b.st_mode & 0777, 0640u);
    {
        DateiStoerungen s(
            {{DateiSchritt::SicherungVerweis, EMLINK}, {DateiSchritt::SicherungKopie, ENOSPC}});
        SchreibeDatei(pfad("s.kvd"), Bytes("neuer"));
        EXPECT_FALSE(SichereKopie(pfad("s.kvd"), pfad("s.BAK")));
    }
    EXPECT_EQ(LiesDatei(pfad("s.BAK")), Bytes("neu"));
    EXPECT_FALSE(SichereKopie(pfad("fehlt.kvd"), pfad("fehlt.BAK")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(Dateien(basis), (std::vector<std::string>{"s.BAK", "s.kvd"}));
}

// A MIDI export onto an existing file with the disk full: the old file stays byte for
// byte, the failure is reported, and no temporary file is left.
TEST_F(SicheresSchreiben, MidiExportAufVollePlatteBehaeltAlteDatei) {
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    dok.NeueStimme(&ui, 0, 0);
    AUSGABE a;
    a.document = &dok;
    a.window = &ui;
    a.fileName = pfad("alt.mid");
    const std::vector<ExportSatz> auswahl{{0, {0}}};
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    const auto vorher = LiesDatei(a.fileName);
    auto* noten = dok.HoleNoten(0, 0);
    for (int i = 0; i < 3000; ++i)
        noten->push_back(NeueNote(static_cast<unsigned>(i % 7), 0, 7, 4, 1, 4));
    const int kind = ImKind(
        [&] {
            test::Aufzeichner stumm;
            a.window = &stumm;
            return MidiExportAuswahl(&a, auswahl, nullptr) == 0 &&
                   stumm.ids() == std::vector<int>{txt::MidiSchreibFehler};
        },
        vorher.size() + 200);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(LiesDatei(a.fileName), vorher);
    EXPECT_EQ(Dateien(basis), std::vector<std::string>{"alt.mid"});
    // Without the limit the same export replaces the file.
    ASSERT_EQ(MidiExportAuswahl(&a, auswahl, nullptr), 1);
    EXPECT_GT(LiesDatei(a.fileName).size(), vorher.size() + 200);
}

// The TeX writer on a full disk, writing anew and appending: the old file stays.
TEST_F(SicheresSchreiben, TexAufVollePlatteBehaeltAlteDatei) {
    const auto alt = Bytes("alt\n\\end{document}\n");
    // The profile exists before the limit, so reading it needs no room; the limit
    // leaves room for the profile's journal, not for the piece.
    ASSERT_EQ(SchreibeIniVerzeichnisse(&ui, VERZEICHNISSE::Standard()), 1);
    const rlim_t grenze = 256 * 1024;
    test::TexStueck t(ui);
    std::vector<NOTE> noten;
    for (unsigned i = 0; i < 20000; ++i)
        noten.push_back(test::Ton(i % 7, 7, 4, 1, 4));
    t.stimme(t.satz(), "A", 1, 1, test::Violin(noten));
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("stueck");
    for (bool anhaengen : {false, true}) {
        SCOPED_TRACE(anhaengen);
        SchreibeDatei(pfad("stueck.tex"), alt);
        SetzeAnhaengeModus(a, anhaengen);
        const int kind = ImKind(
            [&] {
                ui.meldungen.clear();
                return ErzeugeTeX(&a) == 0 && ui.ids() == std::vector<int>{16410};
            },
            grenze);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(LiesDatei(pfad("stueck.tex")), alt);
        EXPECT_EQ(Dateien(basis), std::vector<std::string>{"stueck.tex"});
        EXPECT_FALSE(std::filesystem::exists(profilVerzeichnis() + "/TEMP/erzeugen.tmp"));
    }
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_GT(LiesDatei(pfad("stueck.tex")).size(), grenze);
}

} // namespace
} // namespace klav
