// A file that could not be loaded never names the document, and an import that
// produced nothing leaves the open document in place.
#include "midi/lade_midi.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "testumgebung.h"
#include "workspace/dateibefehle.h"

#include <gtest/gtest.h>

#include <fstream>

namespace klav {
namespace {

class Ladefehler : public test::Umgebung {
  protected:
    std::string datei(const std::string& name, const std::string& inhalt) {
        std::string p = pfad(name);
        std::ofstream(p, std::ios::binary) << inhalt;
        return p;
    }
    test::Aufzeichner ui;
};

TEST_F(Ladefehler, NurEinGeladenesDokumentTraegtDenDateinamen) {
    std::string gut = pfad("gut.KVD");
    {
        KVD k(nullptr);
        k.NeuerSatz(nullptr, 0);
        ASSERT_EQ(k.SichernAls(nullptr, gut, false), 1);
    }
    std::string kurz;
    {
        std::ifstream ein(gut, std::ios::binary);
        kurz.assign(std::istreambuf_iterator<char>(ein), {});
    }
    struct Fall {
        std::string datei;
        bool geladen;
    };
    for (const Fall& f :
         {Fall{gut, true}, Fall{datei("lied.mid", "MThd\0\0\0\6"), false},
          Fall{datei("kurz.KVD", kurz.substr(0, 100)), false}, Fall{pfad("fehlt.KVD"), false}}) {
        KVD k(&ui);
        EXPECT_EQ(Lade_KVD2(k, &ui, f.datei), f.geladen) << f.datei;
        EXPECT_EQ(k.StandardDateiName(), f.geladen ? 0 : 1) << f.datei;
    }
}

TEST_F(Ladefehler, ImportOhneErgebnisBehaeltDasDokument) {
    DateiBefehle befehle(&ui, AlleLader());
    std::unique_ptr<KVD> dok = befehle.Erzeuge("", Ladeart::KVD2);
    dok->NeuerSatz(&ui, 0);
    KVD* offen = dok.get();
    const std::string kaputt = datei("kaputt.mid", "kein MIDI");
    EXPECT_FALSE(befehle.Ersetze(dok, kaputt, Ladeart::MIDI));
    EXPECT_FALSE(befehle.Ersetze(dok, pfad("fehlt.KVD"), Ladeart::KVD1));
    EXPECT_EQ(dok.get(), offen);
    EXPECT_EQ(dok->HoleSatzAnzahl(), 1);
    EXPECT_EQ(ui.titel, "Klavaro - Keinname.Kvd");
    // Opening replaces the document also with a file it cannot read: an empty one
    // under the default name.
    EXPECT_FALSE(befehle.Ersetze(dok, kaputt, Ladeart::KVD2));
    EXPECT_NE(dok.get(), nullptr);
    EXPECT_EQ(dok->HoleSatzAnzahl(), 0);
    EXPECT_EQ(dok->StandardDateiName(), 1);
}

} // namespace
} // namespace klav
