// The unpacker on real archives in real directories: what an honest archive brings,
// and hostile archives that must not write outside the target nor harm what is inside.
#include "installer/entpacken.h"

#include "common/texte.h"
#include "zipbau.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using klav::test::ZipBau;

namespace klav {
namespace {

// Gives each test a fresh directory with the target ziel inside it. The level above the target
// belongs to the test as well, so something written one step too high is seen and cleaned up.
class Entpacken : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be a writable array, since mkdtemp replaces the X characters in place with the
        // name it has chosen.
        char vorlage[] = "/tmp/klav-entpacken-XXXXXX";
        ASSERT_NE(::mkdtemp(vorlage), nullptr);
        basis = vorlage;
        ziel = basis + "/ziel";
        fs::create_directories(ziel);
        // The witness of many tests: it must still read "alt" when an archive is refused or
        // broken, and also when an archive simply does not contain it.
        ZipBau::schreibeDatei(ziel + "/behalten.txt", "alt");
    }
    void TearDown() override { fs::remove_all(basis); }

    int entpacke(const ZipBau& bau) {
        std::string archiv = basis + "/a.zip";
        bau.schreibe(archiv);
        // Messages are appended, so after a second call the texts of both are found here.
        return Entpacke(archiv, ziel, [this](const std::string& t) { meldungen += t; });
    }
    // Everything below basis except the archive: what an unpacking left behind.
    std::vector<std::string> baum() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::recursive_directory_iterator(basis))
            if (e.path().filename() != "a.zip")
                namen.push_back(e.path().string().substr(basis.size()));
        // A directory is listed in no fixed order; sorted, two snapshots can be compared with ==.
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    std::string lies(const std::string& name) const { return ZipBau::liesDatei(ziel + "/" + name); }

    std::string basis, ziel, meldungen;
};

TEST_F(Entpacken, HonestArchiveKeepsModesReplacesFilesAndLinksInside) {
    // The old file is write-protected, so for an ordinary user it cannot simply be opened and
    // overwritten. The entry has to take its place.
    ZipBau::schreibeDatei(ziel + "/bin.txt", "alt");
    ::chmod((ziel + "/bin.txt").c_str(), 0444);
    ZipBau bau;
    bau.ordner("share")
        .datei("bin/klav", "#!/bin/sh\n", 0100755)
        .datei("bin.txt", "neu")
        .datei("share/klavaro/klav.hlp", std::string(100000, 'h'))
        .datei("ohne/modus.txt", "x", 0)
        .verweis("share/klavaro/verweis.hlp", "klav.hlp")
        .verweis("bin/hoch", "../share/klavaro/klav.hlp");
    // Two things are left to the unpacker here: the folders of bin/klav and ohne/modus.txt have no
    // entries before them and must be created on the way, and an entry with mode 0 gets 0644.
    ASSERT_EQ(entpacke(bau), entpackrc::Ok) << meldungen;
    struct stat st {};
    ASSERT_EQ(::stat((ziel + "/bin/klav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat((ziel + "/ohne/modus.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(lies("bin.txt"), "neu");
    EXPECT_EQ(lies("behalten.txt"), "alt");
    // Reading goes through the links. The full 100000 bytes show that a link's target counts from
    // the folder of the link and not from ziel.
    EXPECT_EQ(lies("share/klavaro/verweis.hlp").size(), 100000u);
    EXPECT_EQ(lies("bin/hoch").size(), 100000u);
    EXPECT_TRUE(fs::is_symlink(ziel + "/bin/hoch"));
    EXPECT_NE(meldungen.find(TextMit(txt::EntpackArchiv, basis + "/a.zip")), std::string::npos);
    EXPECT_NE(meldungen.find(TextMit(txt::EntpackDatei, "bin/klav")), std::string::npos);
    // No temporary file is left.
    for (const auto& n : baum())
        EXPECT_EQ(n.find(".klav-entpacken"), std::string::npos) << n;
    // A second run overwrites without a question.
    EXPECT_EQ(entpacke(bau), entpackrc::Ok) << meldungen;
}

// The archive's modes less the umask, as every program creates files; a directory
// that is already there keeps its mode, whatever the archive says.
TEST_F(Entpacken, ModesLessTheUmaskAndExistingDirectoriesKeepTheirs) {
    fs::create_directory(ziel + "/KVD2");
    ASSERT_EQ(::chmod((ziel + "/KVD2").c_str(), 0700), 0);
    ZipBau bau;
    bau.ordner("KVD2", 040777)
        .datei("KVD2/stueck.KVD", "KVD020", 0100666)
        .ordner("neu", 040777)
        .ordner("privat", 040500)
        .datei("bin/klav", "#!/bin/sh\n", 0100777)
        .datei("nur-lesen.txt", "r", 0100444)
        .datei("ohne/modus.txt", "x", 0);
    struct Fall {
        mode_t umask;
        std::map<std::string, mode_t> rechte;
    };
    // With umask 027 a file of 0666 becomes 0640 and one of 0777 becomes 0750. The folder privat
    // asks for 0500 but ends as 0700, as the owner gets write permission in it. The second run,
    // with umask 0, replaces the files with their full modes, while folders from the first run
    // stay as they are.
    const Fall faelle[] = {
        {027,
         {{"KVD2", 0700},
          {"KVD2/stueck.KVD", 0640},
          {"neu", 0750},
          {"privat", 0700},
          {"bin", 0750},
          {"bin/klav", 0750},
          {"nur-lesen.txt", 0440},
          {"ohne", 0750},
          {"ohne/modus.txt", 0640}}},
        {0,
         {{"KVD2", 0700},
          {"KVD2/stueck.KVD", 0666},
          {"neu", 0750}, // there since the first run
          {"bin/klav", 0777},
          {"nur-lesen.txt", 0444},
          {"ohne/modus.txt", 0644}}},
    };
    // The umask holds for the whole process. It is 0 between the runs, set to the tested value
    // just for the unpacking, and the former value comes back after the loop.
    const mode_t vorher = ::umask(0);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.umask);
        ::umask(fall.umask);
        const int rc = entpacke(bau);
        ::umask(0);
        ASSERT_EQ(rc, entpackrc::Ok) << meldungen;
        for (const auto& [name, rechte] : fall.rechte) {
            struct stat st {};
            ASSERT_EQ(::stat((ziel + "/" + name).c_str(), &st), 0) << name;
            // The mask 07777 also takes in the setuid, setgid and sticky bits, so one of these
            // appearing would fail too.
            EXPECT_EQ(st.st_mode & 07777, rechte) << name;
        }
    }
    ::umask(vorher);
    EXPECT_EQ(lies("KVD2/stueck.KVD"), "KVD020");
}

TEST_F(Entpacken, EntriesOfOtherKindsAreSkippedWithAWarning) {
    ZipBau bau;
    // The type bits 010000 mark a FIFO, where a regular file has 0100000. Such an entry costs a
    // warning, but the entries after it are still unpacked.
    bau.datei("fifo", "", 010644).datei("gut.txt", "ja");
    EXPECT_EQ(entpacke(bau), entpackrc::Warnung);
    EXPECT_FALSE(fs::exists(ziel + "/fifo"));
    EXPECT_EQ(lies("gut.txt"), "ja");
    EXPECT_NE(meldungen.find(TextMit(txt::EntpackUebersprungen, "fifo")), std::string::npos);
}

// One way to break out of the target. The function receives basis because some cases need an
// absolute path that is known only once the directory has been made.
struct Feindlich {
    const char* fall;
    std::function<void(ZipBau&, const std::string& basis)> bau;
};

class FeindlicheArchive : public Entpacken, public ::testing::WithParamInterface<Feindlich> {};

// Every hostile archive is refused before anything of it is written: the tree is
// exactly what it was.
TEST_P(FeindlicheArchive, AreRefusedAndWriteNothing) {
    ZipBau bau;
    // Harmless entries stand before and after the hostile one. An unpacker that checked entries
    // only as it reached them would already have written erst.txt.
    bau.datei("erst.txt", "vorher");
    GetParam().bau(bau, basis);
    bau.datei("behalten.txt", "neu");
    auto vorher = baum();
    EXPECT_EQ(entpacke(bau), entpackrc::Verweigert) << meldungen;
    EXPECT_EQ(baum(), vorher);
    EXPECT_EQ(lies("behalten.txt"), "alt");
    EXPECT_FALSE(fs::exists("/etc/klavaro-entpacken-x"));
    // Looks for just the first 10 bytes of the message, so the part that names the entry stays
    // open.
    EXPECT_NE(meldungen.find(Text(txt::EntpackVerweigert), 0, 10), std::string::npos) << meldungen;
}

// The cases climb out by name, by absolute path or through a link. In a/../../x the path goes down
// one level and up two, which ends beside ziel; the last link, seen from d, likewise ends in
// basis. An absolute path is refused even when it points into the target. The case names become
// part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Namen, FeindlicheArchive,
    ::testing::Values(
        Feindlich{"Eltern", [](ZipBau& b, const std::string&) { b.datei("../x", "raus"); }},
        Feindlich{"Absolut",
                  [](ZipBau& b, const std::string&) { b.datei("/etc/klavaro-entpacken-x", "r"); }},
        Feindlich{"AbsolutInsZiel",
                  [](ZipBau& b, const std::string& basis) { b.datei(basis + "/ziel/x", "r"); }},
        Feindlich{"UmwegHinaus",
                  [](ZipBau& b, const std::string&) { b.datei("a/../../x", "raus"); }},
        Feindlich{"VerweisHinausDannDatei",
                  [](ZipBau& b, const std::string&) { b.verweis("l", "..").datei("l/x", "raus"); }},
        Feindlich{"VerweisAbsolut",
                  [](ZipBau& b, const std::string& basis) {
                      // The link points to basis by absolute path, so a followed link would let
                      // l/x land outside ziel.
                      b.verweis("l", basis).datei("l/x", "raus");
                  }},
        Feindlich{
            "VerweisUeberNamen",
            [](ZipBau& b, const std::string&) { b.ordner("d").verweis("d/l", "e/../../.."); }}),
    [](const auto& info) { return std::string(info.param.fall); });

TEST_F(Entpacken, ALinkAlreadyInTheTargetIsNeverFollowed) {
    fs::create_directories(basis + "/draussen");
    // This link was there before and is in no archive entry, so checking the archive's own names
    // and links does not reveal it. The target itself has to be looked at.
    fs::create_directory_symlink(basis + "/draussen", ziel + "/l");
    ZipBau bau;
    bau.datei("l/x", "raus");
    EXPECT_EQ(entpacke(bau), entpackrc::Verweigert) << meldungen;
    EXPECT_TRUE(fs::is_empty(basis + "/draussen"));
    // A file entry of the link's own name replaces the link, not what it points to.
    ZipBau ersetzt;
    ersetzt.datei("l", "datei");
    EXPECT_EQ(entpacke(ersetzt), entpackrc::Ok) << meldungen;
    EXPECT_FALSE(fs::is_symlink(ziel + "/l"));
    EXPECT_EQ(lies("l"), "datei");
    EXPECT_TRUE(fs::is_empty(basis + "/draussen"));
}

TEST_F(Entpacken, TruncatedArchiveIsAnErrorWithLibzipsMessage) {
    ZipBau bau;
    bau.datei("a.txt", std::string(5000, 'a')).datei("b.txt", std::string(5000, 'b'));
    std::string voll = bau.bytes(basis + "/voll.zip");
    // Cut near the end, the archive loses part of its closing record; then half of it, the length
    // of one local file header, and an empty file. No a.txt may appear, even where its data is
    // still whole.
    for (std::size_t laenge :
         {voll.size() - 10, voll.size() / 2, std::size_t(30), std::size_t(0)}) {
        meldungen.clear();
        std::string archiv = basis + "/kurz.zip";
        ZipBau::schreibeDatei(archiv, voll.substr(0, laenge));
        EXPECT_EQ(Entpacke(archiv, ziel, [this](const std::string& t) { meldungen += t; }),
                  entpackrc::Archivfehler)
            << laenge;
        EXPECT_NE(meldungen.find(Text(txt::EntpackBeschaedigt), 0, 15), std::string::npos);
        EXPECT_FALSE(fs::exists(ziel + "/a.txt"));
        EXPECT_EQ(lies("behalten.txt"), "alt");
    }
    fs::remove(basis + "/voll.zip");
    fs::remove(basis + "/kurz.zip");
}

TEST_F(Entpacken, DamagedDataIsAnErrorAndLeavesTheOldFile) {
    ZipBau bau;
    // The last argument false stores the data uncompressed, so the run of n can be found again in
    // the archive's bytes below.
    bau.datei("behalten.txt", std::string(4000, 'n'), 0100644, false);
    std::string zip = bau.bytes(basis + "/a.zip");
    // Position 50 of the run lies inside the data, so the headers stay intact and the damage shows
    // only when the content is read.
    zip[zip.find(std::string(100, 'n')) + 50] = 'X'; // the CRC no longer fits
    std::string archiv = basis + "/kaputt.zip";
    ZipBau::schreibeDatei(archiv, zip);
    EXPECT_EQ(Entpacke(archiv, ziel, {}), entpackrc::Archivfehler);
    EXPECT_EQ(lies("behalten.txt"), "alt");
    fs::remove(archiv);
}

TEST_F(Entpacken, BombBeyondTheFreeSpaceAnswersFullDiskBeforeWriting) {
    ZipBau bau;
    // A single entry could fit on an ordinary disk; it takes the sum over all of them to exceed
    // the free space, which the test assumes is smaller. The announced size stays just below
    // 0xffffffff, which in ZIP refers to a separate 64-bit size field.
    for (int i = 0; i < 300; ++i)
        bau.datei("b" + std::to_string(i), "x", 0100644, false);
    std::string archiv = basis + "/bombe.zip";
    // Each entry announces almost 4 GiB: 1.2 TB in all.
    ZipBau::schreibeDatei(archiv, ZipBau::mitGroesse(bau.bytes(basis + "/a.zip"), 0xfffffff0u));
    // Taken after bombe.zip was written, so that file is in both snapshots and does not count as a
    // difference.
    auto vorher = baum();
    EXPECT_EQ(Entpacke(archiv, ziel, [this](const std::string& t) { meldungen += t; }),
              entpackrc::Voll);
    EXPECT_EQ(baum(), vorher);
    EXPECT_NE(meldungen.find(TextMit(txt::EntpackPlatz, ziel)), std::string::npos);
}

TEST_F(Entpacken, EntryBiggerThanAnnouncedIsStopped) {
    ZipBau bau;
    // One MiB of content, announced as 1000 bytes. Unpacking has to stop at the announced size,
    // and neither the old file may be touched nor a half-written temporary one remain.
    bau.datei("behalten.txt", std::string(1 << 20, 0));
    std::string archiv = basis + "/luege.zip";
    ZipBau::schreibeDatei(archiv, ZipBau::mitGroesse(bau.bytes(basis + "/a.zip"), 1000));
    EXPECT_EQ(Entpacke(archiv, ziel, {}), entpackrc::Archivfehler);
    EXPECT_EQ(lies("behalten.txt"), "alt");
    for (const auto& n : baum())
        EXPECT_EQ(n.find(".klav-entpacken"), std::string::npos) << n;
}

TEST_F(Entpacken, MissingArchiveIsNotFound) {
    EXPECT_EQ(Entpacke(basis + "/fehlt.zip", ziel, {}), entpackrc::NichtGefunden);
}

TEST(ZielKomponenten, ResolveDotsInsideAndRefuseTheRest) {
    using V = std::vector<std::string>;
    // The empty list for "./" is a valid answer and means the target itself; a refusal is an empty
    // optional.
    EXPECT_EQ(*ZielKomponenten("a/./b//c"), (V{"a", "b", "c"}));
    EXPECT_EQ(*ZielKomponenten("a/../b/"), (V{"b"}));
    EXPECT_EQ(*ZielKomponenten("./"), V{});
    // The last case goes down to depth 2 and then up three times, so it leaves the target before c
    // is reached. What counts is the depth at every step, not just at the end.
    for (const char* boese : {"", "/a", "..", "../a", "a/../..", "a/b/../../../c"})
        EXPECT_FALSE(ZielKomponenten(boese)) << boese;
}

TEST(VerweisBleibtInnen, LeadingClimbsOnlyAndNeverAboveTheTarget) {
    using V = std::vector<std::string>;
    // The first argument is the folder of the link below the target. From a/b two climbs reach the
    // target itself and are allowed; a third would leave it.
    EXPECT_TRUE(VerweisBleibtInnen(V{}, "x"));
    EXPECT_TRUE(VerweisBleibtInnen(V{"a", "b"}, "../../x/y"));
    EXPECT_FALSE(VerweisBleibtInnen(V{"a", "b"}, "../../../x"));
    // By its text this stays inside a, but it is refused: if x were itself a link, the climb would
    // start from wherever x leads.
    EXPECT_FALSE(VerweisBleibtInnen(V{"a"}, "x/../y"));
    EXPECT_FALSE(VerweisBleibtInnen(V{"a"}, "/a"));
    EXPECT_FALSE(VerweisBleibtInnen(V{"a"}, ""));
}

} // namespace
} // namespace klav
