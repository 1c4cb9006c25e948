// Every load and import opens only a regular file of at most the limit: a FIFO, a
// device behind a link, a directory or a huge file is refused with a message before
// anything is read, and nothing blocks.
#include "common/importdatei.h"
#include "common/texte.h"
#include "common/umgebungsdatei.h"
#include "editors/symboldateien.h"
#include "midi/lade_midi.h"
#include "musicxml/mxlimport.h"
#include "playback/smfinhalt.h"
#include "programmlauf.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "shell/hilfedatei.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {
namespace {

class Eingabedatei : public test::Umgebung {
  protected:
    struct Art {
        std::string name;
        std::string pfad;
        Oeffnung oeffnung;
        int meldung;
    };
    // The kinds of file no load may read, made as a user would make them.
    std::vector<Art> verweigerte() {
        const std::string fifo = pfad("rohr.mid");
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string null = pfad("null.mid");
        EXPECT_EQ(::symlink("/dev/zero", null.c_str()), 0);
        const std::string verzeichnis = pfad("ordner.mid");
        std::filesystem::create_directory(verzeichnis);
        const std::string gross = pfad("gross.mid");
        EXPECT_TRUE(test::Programm("truncate", {"-s", "513M", gross}).Erfolg());
        return {
            {"FIFO", fifo, Oeffnung::KeineDatei, txt::KeineGewoehnlicheDatei},
            {"/dev/zero über einen Verweis", null, Oeffnung::KeineDatei,
             txt::KeineGewoehnlicheDatei},
            {"Verzeichnis", verzeichnis, Oeffnung::KeineDatei, txt::KeineGewoehnlicheDatei},
            {"dünne Datei über der Grenze", gross, Oeffnung::ZuGross, txt::DateiZuGross},
            {"fehlende Datei", pfad("fehlt.mid"), Oeffnung::Fehlt, txt::NichtGefunden},
        };
    }
};

TEST_F(Eingabedatei, JederLaderVerweigertWasKeineGewoehnlicheDateiIst) {
    const std::vector<std::pair<const char*, Lader>> lader = {
        {"KVD2", Lade_KVD2},
        {"KVD1", Lade_KVD1},
        {"MIDI", Lade_MIDI},
        {"MusicXML", Lade_MusicXML},
    };
    for (const Art& a : verweigerte()) {
        EingabeDatei datei(a.pfad);
        EXPECT_FALSE(datei.offen()) << a.name;
        EXPECT_EQ(datei.oeffnung(), a.oeffnung) << a.name;
        for (const auto& [name, lade] : lader) {
            ui.meldungen.clear();
            KVD dok(&ui);
            EXPECT_FALSE(lade(dok, &ui, a.pfad)) << a.name << " " << name;
            ASSERT_EQ(ui.ids(), std::vector<int>{a.meldung}) << a.name << " " << name;
            EXPECT_EQ(ui.meldungen[0].text, TextMit(a.meldung, a.pfad));
            EXPECT_EQ(dok.HoleSatzAnzahl(), 0) << a.name << " " << name;
        }
    }
    EXPECT_EQ(Text(txt::DateiZuGross), std::string("%s ist größer als ") +
                                           std::to_string(GroessteEingabe >> 20) +
                                           " MB und wird nicht gelesen.");
}

// The files the program reads besides documents and imports: a FIFO in their place
// is not read, and nothing waits for a writer.
TEST_F(Eingabedatei, AuchDieEigenenDateienNurGewoehnlich) {
    const std::string rohr = pfad("rohr");
    ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
    EXPECT_FALSE(HilfeDatei::Lies(rohr));
    std::string text;
    EXPECT_EQ(LeseUmgebungsBytes(rohr, text), UmgebungGelesen::Unlesbar);
    SmfInhalt inhalt;
    EXPECT_FALSE(LadeSmf(rohr, inhalt));
    const std::string symbole = pfad("symbole");
    std::filesystem::create_directory(symbole);
    ASSERT_EQ(::mkfifo((symbole + SymbolDateien[0].name).c_str(), 0600), 0);
    SymbolPuffer puffer;
    EXPECT_EQ(LadeSymbolDateien(symbole, puffer), 0);
}

TEST_F(Eingabedatei, GewoehnlicheDateiAuchUeberEinenVerweis) {
    test::SchreibeDatei(pfad("zehn"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(::symlink(pfad("zehn").c_str(), pfad("verweis").c_str()), 0);
    struct Fall {
        std::string pfad;
        std::uint64_t grenze;
        Oeffnung oeffnung;
    };
    for (const Fall& f : {Fall{pfad("zehn"), 10, Oeffnung::Offen},
                          Fall{pfad("verweis"), GroessteEingabe, Oeffnung::Offen},
                          Fall{pfad("zehn"), 9, Oeffnung::ZuGross}}) {
        EingabeDatei datei(f.pfad, f.grenze);
        EXPECT_EQ(datei.oeffnung(), f.oeffnung) << f.pfad << " " << f.grenze;
        std::vector<uint8_t> daten;
        EXPECT_TRUE(datei.LiesGanz(daten));
        EXPECT_EQ(daten.size(), f.oeffnung == Oeffnung::Offen ? 10u : 0u);
    }

    // A file that grows after it was opened is read up to its size at the opening.
    EingabeDatei datei(pfad("zehn"));
    std::ofstream(pfad("zehn"), std::ios::app | std::ios::binary) << "mehr";
    std::vector<uint8_t> daten;
    ASSERT_TRUE(datei.LiesGanz(daten));
    EXPECT_EQ(daten, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
} // namespace klav
