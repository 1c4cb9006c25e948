// A file that could not be loaded never names the document, and neither it nor an
// import that produced nothing replaces the open document.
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
    // The bytes are written unchanged in binary mode. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before a loader sees its path.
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
        // This document ends with the block. The cases below load into fresh ones, so no name can
        // be left over from the save.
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
        // The result is 0 for the fully loaded file and stays 1 for the foreign, the cut and the
        // missing one.
        EXPECT_EQ(k.StandardDateiName(), f.geladen ? 0 : 1) << f.datei;
    }
}

// Neither a load that failed nor an import that gave nothing replaces the open
// document: it keeps its piece, its name, its modified mark and its timer.
TEST_F(Ladefehler, MisslungenesLadenBehaeltDasDokument) {
    DateiBefehle befehle(&ui, AlleLader());
    std::unique_ptr<KVD> dok = befehle.Erzeuge("", Ladeart::KVD2);
    dok->NeuerSatz(&ui, 0);
    const std::string offen = pfad("offen.KVD");
    ASSERT_EQ(dok->SichernAls(&ui, offen, false), 1);
    // Added after the save, so the document is modified and holds two movements while its file
    // holds one. Rereading that file would show in the count.
    dok->NeuerSatz(&ui, 1);
    // The raw address shows whether Ersetze swapped the object, even for one with equal content.
    KVD* alt = dok.get();
    std::string kurz;
    {
        std::ifstream ein(offen, std::ios::binary);
        kurz.assign(std::istreambuf_iterator<char>(ein), {});
    }
    struct Fall {
        std::string datei;
        Ladeart art;
        int meldung;
    };
    // Both cut files give 509, whether 100 bytes are left or just the last 20 are missing. A
    // missing file gives 502 with either KVD kind.
    const std::vector<Fall> faelle = {
        {datei("lied.KVD", "MThd\0\0\0\6"), Ladeart::KVD2, 515},
        {datei("leer.KVD", ""), Ladeart::KVD2, 515},
        {datei("kurz.KVD", kurz.substr(0, 100)), Ladeart::KVD2, 509},
        {datei("halb.KVD", kurz.substr(0, kurz.size() - 20)), Ladeart::KVD2, 509},
        {pfad("fehlt.KVD"), Ladeart::KVD2, 502},
        {datei("kaputt.mid", "kein MIDI"), Ladeart::MIDI, 609},
        {pfad("fehlt.KVD"), Ladeart::KVD1, 502},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        ui.meldungen.clear();
        // Cleared for each case, so the title checked below must have been set again during the
        // failed attempt.
        ui.titel.clear();
        EXPECT_FALSE(befehle.Ersetze(dok, f.datei, f.art));
        ASSERT_EQ(ui.meldungen.size(), 1u);
        EXPECT_EQ(ui.meldungen[0].id, f.meldung);
        EXPECT_EQ(dok.get(), alt);
        EXPECT_EQ(dok->HoleSatzAnzahl(), 2);
        EXPECT_EQ(dok->fileName(), offen);
        EXPECT_EQ(ui.titel, "Klavaro - " + offen);
        EXPECT_TRUE(dok->modified());
        EXPECT_EQ(ui.timer.count(AutoSicherungsTimer), 1u);
    }
}

} // namespace
} // namespace klav
