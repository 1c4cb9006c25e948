// The MusicXML commands of the file menu: the import replaces the document through
// the file dialog, the export writes the piece where the user chose.
#include "common/textids.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "musicxml_korpus.h"
#include "shell/befehle.h"
#include "testumgebung.h"
#include "workspace/dateibefehle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace klav {
namespace {

class Dialog : public test::Aufzeichner {
  public:
    std::optional<std::string> FrageDatei(int titelId, const std::string& vorgabe,
                                          bool sichern) override {
        // Recorded before the answer is looked at, so a cancelled dialog counts as a question too.
        fragen.push_back({titelId, vorgabe, sichern});
        // An empty answer stands for the user cancelling.
        if (antwort.empty()) return std::nullopt;
        return antwort;
    }
    struct Frage {
        int titel;
        std::string vorgabe;
        bool sichern;
    };
    std::vector<Frage> fragen;
    std::string antwort;
};

class MusicXmlBefehle : public test::Umgebung {
  protected:
    // Declared before befehle, which is given its address on construction.
    Dialog d;
    DateiBefehle befehle{&d, LaderAllerFormate()};
};

TEST_F(MusicXmlBefehle, ExportUndImportUeberDieMenues) {
    befehle.SetzeMusicXmlExport(MusicXML_Export);
    std::unique_ptr<KVD> dok = befehle.Erzeuge("", Ladeart::KVD2);
    test::Lied(*dok);
    d.antwort = pfad("lied.musicxml");
    befehle.Befehl(cmd::ExportMusicXml, dok);
    ASSERT_EQ(d.fragen.size(), 1u);
    EXPECT_EQ(d.fragen[0].titel, txt::MusicXmlExportTitel);
    EXPECT_TRUE(d.fragen[0].sichern);
    // The document has no file yet, so the suggestion is the stand-by name in the profile's IMPEXP
    // directory.
    EXPECT_EQ(d.fragen[0].vorgabe, profilVerzeichnis() + "/IMPEXP/Keinname.musicxml");
    ASSERT_TRUE(std::filesystem::exists(pfad("lied.musicxml")));

    // Kept for comparing addresses; it must not be followed once the import has replaced the
    // document.
    KVD* alt = dok.get();
    // A changed document makes the import ask about saving first. "Nein" lets it go on, and no
    // save dialog appears: the second question below is already the import's.
    alt->SetzeVeraendert();
    d.antworten = {Antwort::Nein};
    befehle.Befehl(cmd::ImportMusicXml, dok);
    ASSERT_EQ(d.fragen.size(), 2u);
    EXPECT_EQ(d.fragen[1].titel, txt::MusicXmlImportTitel);
    EXPECT_FALSE(d.fragen[1].sichern);
    EXPECT_EQ(d.fragen[1].vorgabe, profilVerzeichnis() + "/IMPEXP/*.musicxml");
    EXPECT_NE(dok.get(), alt);
    // These come from the file, as the answer still names the one just exported.
    EXPECT_EQ(dok->HoleSatz(0)->title(), "Lied");
    EXPECT_EQ(dok->HoleStimme(0, 0)->name(), "Gesang");
}

TEST_F(MusicXmlBefehle, DerExportOhneStimmenWarntUndEinKaputterImportLaesstDasDokument) {
    befehle.SetzeMusicXmlExport(MusicXML_Export);
    std::unique_ptr<KVD> dok = befehle.Erzeuge("", Ladeart::KVD2);
    befehle.Befehl(cmd::ExportMusicXml, dok);
    // The missing voice is noticed before the file dialog opens, so no question is recorded.
    EXPECT_EQ(d.ids(), std::vector<int>{txt::KeineStimme});
    EXPECT_TRUE(d.fragen.empty());

    // A tag that breaks off after two bytes. The load must fail before the open document is given
    // up.
    test::SchreibeDatei(pfad("kaputt.musicxml"), {'<', 'a'});
    d.antwort = pfad("kaputt.musicxml");
    KVD* alt = dok.get();
    befehle.Befehl(cmd::ImportMusicXml, dok);
    EXPECT_EQ(dok.get(), alt);
    EXPECT_EQ(d.meldungen.back().id, txt::MusicXmlUnlesbar);
}

TEST_F(MusicXmlBefehle, DieBefehleStehenInDenMenuesUndGehenAnDieDateibefehle) {
    EXPECT_EQ(BefehlsBereich(cmd::ImportMusicXml), Bereich::Datei);
    EXPECT_EQ(BefehlsBereich(cmd::ExportMusicXml), Bereich::Datei);
    std::vector<int> ids;
    // A std::function, because the lambda calls itself by name to reach the submenus.
    const std::function<void(const std::vector<MenuPunkt>&)> sammle =
        [&](const std::vector<MenuPunkt>& punkte) {
            for (const MenuPunkt& p : punkte) {
                ids.push_back(p.id);
                sammle(p.unter);
            }
        };
    sammle(Menueleiste());
    // Exactly one: neither missing nor listed in two menus.
    for (int id : {cmd::ImportMusicXml, cmd::ExportMusicXml})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
}

} // namespace
} // namespace klav
