// The symbol files: their names and sizes, the generator that draws them, and the
// loader's rules for missing, short and long files.
#include "editors/graphikeditor.h"
#include "editors/symboldateien.h"
#include "programmlauf.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace klav {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, with no text translation. A file that cannot be opened gives an
// empty string and no error, so two equal results do not by themselves prove that either file
// exists.
std::string lies(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

const fs::path Ressourcen = fs::path(KLAV_QUELLEN_DIR) / "resources";

TEST(SymbolDateien, JedeDateiHatIhreGroesse) {
    // The sizes stand in slot order, the order the loader tests below rely on: slot 2 is
    // hnoten.grp, slot 15 dynamik.grp and slot 18 taktstr.grp.
    const long erwartet[SymbolDateiAnzahl] = {3840, 5120,  7168,  7168, 7168, 7168, 7168,
                                              7168, 7168,  7168,  7168, 7168, 7168, 7168,
                                              3072, 10240, 35840, 2048, 10240};
    for (int s = 0; s < SymbolDateiAnzahl; ++s) {
        const SymbolDatei& d = SymbolDateien[static_cast<std::size_t>(s)];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.bytes(), erwartet[s]);
        EXPECT_EQ(d.breite % 64, 0);
        // The names begin with a slash and are joined as strings here. The / operator of fs::path
        // would take such a name as absolute and drop the directory in front of it.
        EXPECT_EQ(static_cast<long>(fs::file_size(Ressourcen.string() + d.name)), d.bytes());
    }
}

TEST(SymbolDateien, BlaetterNennenIhreBilder) {
    struct Fall {
        int blatt, breite, hoehe;
    };
    // The pictures hold one bit per pixel, which ties these measures to the file sizes above:
    // sheet 1 has 192 x 160 / 8 = 3840 bytes, sheet 13 has 2240 x 128 / 8 = 35840.
    const Fall faelle[] = {{1, 192, 160},  {2, 320, 128},  {3, 448, 128},   {10, 448, 128},
                           {11, 192, 128}, {12, 640, 128}, {13, 2240, 128}, {14, 128, 128},
                           {15, 640, 128}, {16, 448, 128}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(BlattBreite(f.blatt), f.breite) << f.blatt;
        EXPECT_EQ(BlattHoehe(f.blatt), f.hoehe) << f.blatt;
    }
    // Sheet 16 has no file of its own: it shares slot 2, whose 7168 bytes are 448 x 128 / 8. A
    // number without a sheet gives -1.
    EXPECT_EQ(BlattSlot(16), 2);
    EXPECT_EQ(BlattSlot(0), -1);
}

TEST(SymbolDateien, DerGeneratorZeichnetDieselbenBytes) {
    // The process id keeps test runs that overlap in time out of each other's directory.
    const fs::path ziel =
        fs::temp_directory_path() / ("klav_symbole_" + std::to_string(::getpid()));
    fs::create_directories(ziel / "icons");
    ProzessErgebnis e = test::Programm(
        KLAV_SYMBOLGENERATOR, {KLAV_MUSIKSCHRIFT, ziel.string(), (ziel / "icons").string()});
    ASSERT_EQ(e.art, ProzessErgebnis::Beendet);
    ASSERT_EQ(e.status, 0) << e.fehlerausgabe;
    for (const SymbolDatei& d : SymbolDateien) {
        std::string neu = lies(ziel.string() + d.name);
        // Checking the length against the table keeps two unreadable files, both read as empty,
        // from passing as equal.
        EXPECT_EQ(static_cast<long>(neu.size()), d.bytes()) << d.name;
        EXPECT_TRUE(neu == lies(Ressourcen.string() + d.name)) << d.name;
        // Every picture has ink: an empty file would look like a failed drawing.
        EXPECT_NE(neu.find_first_not_of('\0'), std::string::npos) << d.name;
    }
    for (int id : {3000, 3100, 3103, 3114}) {
        std::string name = "icons/" + std::to_string(id) + ".png";
        EXPECT_TRUE(lies(ziel / name) == lies(Ressourcen / name)) << name;
    }
    fs::remove_all(ziel);
}

class SymbolLaden : public test::Umgebung {
  protected:
    // Gives each test its own copy of the symbol files, so that it can remove, cut or extend them
    // without touching the source tree.
    void SetUp() override {
        test::Umgebung::SetUp();
        dir = pfad("prog");
        fs::create_directories(dir);
        // copy_file throws when the target exists, so dir has to be fresh at each SetUp, including
        // the repeated calls inside a test.
        for (const SymbolDatei& d : SymbolDateien)
            fs::copy_file(Ressourcen.string() + d.name, dir + d.name);
    }
    std::string dir;
};

TEST_F(SymbolLaden, AlleDateienWerdenGanzGelesen) {
    SymbolPuffer p;
    ASSERT_EQ(LadeSymbolDateien(dir, p), 1);
    for (int s = 0; s < SymbolDateiAnzahl; ++s)
        EXPECT_EQ(static_cast<long>(p[static_cast<std::size_t>(s)].size()),
                  SymbolDateien[static_cast<std::size_t>(s)].bytes());
    const std::string taktstriche = lies(dir + "/taktstr.grp");
    EXPECT_EQ(p[18], std::vector<uint8_t>(taktstriche.begin(), taktstriche.end()));
}

TEST_F(SymbolLaden, FehlendeOderKurzeDateiGibt3400) {
    struct Fall {
        const char* datei;
        long kuerzen;    // -1: removed
        int slotGelesen; // the slots before it are read
    };
    // Loading stops at the first bad file. Without taktstr.grp the slots 0 to 17 are filled, and
    // with schluess.grp gone there is no earlier slot to look at.
    const Fall faelle[] = {
        {"/taktstr.grp", -1, 18}, {"/hnoten.grp", 1, 2}, {"/schluess.grp", -1, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        // Each case needs undamaged files again. This call pairs with the TearDown at the end of
        // the loop body, while the framework's own pair encloses the whole loop.
        SetUp();
        if (f.kuerzen < 0)
            fs::remove(dir + f.datei);
        else
            fs::resize_file(dir + f.datei, fs::file_size(dir + f.datei) - f.kuerzen);
        GraphikEditor ed(&ui);
        EXPECT_EQ(ed.LadeSymbole(dir), 0);
        EXPECT_EQ(ui.ids(), std::vector<int>{3400});
        ASSERT_EQ(ui.meldungen.size(), 1u);
        EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
        EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Ok);
        if (f.slotGelesen > 0) {
            // The last slot before the bad file must have its full size; for taktstr.grp that is
            // slot 17 with 2048 bytes.
            const std::size_t vorher = static_cast<std::size_t>(f.slotGelesen - 1);
            EXPECT_EQ(ed.anzeige.symbols[vorher].size(),
                      static_cast<std::size_t>(SymbolDateien[vorher].bytes()));
        }
        // The check on ids() expects exactly one message, so those of this case must not reach the
        // next.
        ui.meldungen.clear();
        TearDown();
    }
}

TEST_F(SymbolLaden, UeberzaehligeBytesWerdenNichtGelesen) {
    {
        // Opened for appending, the file keeps its 10240 bytes and grows by four, which the loader
        // must leave out.
        std::ofstream f(dir + "/dynamik.grp", std::ios::binary | std::ios::app);
        f << "mehr";
    }
    SymbolPuffer p;
    ASSERT_EQ(LadeSymbolDateien(dir, p), 1);
    EXPECT_EQ(p[15].size(), 10240u);
}

TEST_F(SymbolLaden, DasProgrammverzeichnisKommtAusDemProfil) {
    SymbolPuffer p;
    // The default program directory is the source tree's resources for a build tree.
    EXPECT_EQ(LadeSymbolDateien(&ui, p), 1);
    EXPECT_TRUE(ui.meldungen.empty());
}

} // namespace
} // namespace klav
