// Other programs and MusicXML: LilyPond reads what the export writes, and files that
// MuseScore 3 writes import and typeset. A program that is not installed skips only
// its own step.
#include "common/texte.h"
#include "common/textids.h"
#include "musicxml/mxlcontainer.h"
#include "musicxml/mxlexport.h"
#include "musicxml_korpus.h"
#include "programmlauf.h"
#include "score/lader.h"
#include "testumgebung.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

namespace klav {
namespace {

// Walks the PATH entries by hand and asks whether an executable of that name is there, so a test
// can skip without having to start the program first.
bool ProgrammDa(const std::string& name) {
    const char* pfad = std::getenv("PATH");
    // An unset PATH falls back to a single directory. A PATH that is set but empty leaves nothing
    // to search, and the answer is false.
    std::string rest = pfad ? pfad : "/usr/bin";
    while (!rest.empty()) {
        const auto ende = rest.find(':');
        const std::string dir = rest.substr(0, ende);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        // The last entry has no colon after it. Without this break, npos + 1 would wrap to 0,
        // erase would remove nothing and the loop would never end. With "/a:/b" the first pass
        // finds the colon at 2 and erases three characters, the second tests "/b" and stops here.
        if (ende == std::string::npos) break;
        rest.erase(0, ende + 1);
    }
    return false;
}

// Shared by the tests that hand exported files to other programs. The MuseScore tests below export
// for themselves, one because it changes the movement title first, the other because it builds its
// own piece.
class MusicXmlFremd : public test::Umgebung {
  protected:
    // Every piece of the corpus exported into the test directory.
    std::vector<std::string> exportiere() {
        std::vector<std::string> dateien;
        for (const test::KorpusStueck& k : test::Korpus()) {
            KVD dok(&ui);
            k.baue(dok);
            const std::string datei = pfad(std::string(k.name) + ".musicxml");
            // EXPECT and not ASSERT, since a googletest ASSERT needs a function returning void.
            // The path is added to the list even when the export fails, so the steps that follow
            // meet that file too.
            EXPECT_EQ(MusicXML_Export(dok, &ui, datei), 1);
            dateien.push_back(datei);
        }
        return dateien;
    }
};

TEST_F(MusicXmlFremd, LilyPondLiestUndSetztJedenExport) {
    // Exported before the programs are looked for, so a failing export shows up even where
    // LilyPond is not installed.
    const std::vector<std::string> dateien = exportiere();
    if (!ProgrammDa("musicxml2ly") || !ProgrammDa("lilypond"))
        GTEST_SKIP() << "musicxml2ly oder lilypond fehlt: nur der Schritt mit LilyPond entfällt";
    std::vector<std::string> ly;
    for (const std::string& d : dateien) {
        // Nine characters are the length of ".musicxml": "x.musicxml" gives "x", from which come
        // "x.ly" here and "x.pdf" after the LilyPond run.
        std::string basis = d.substr(0, d.size() - 9);
        const ProzessErgebnis e = test::Programm("musicxml2ly", {"-o", basis + ".ly", d});
        ASSERT_EQ(e.art, ProzessErgebnis::Beendet);
        EXPECT_EQ(e.status, 0) << d << "\n" << e.fehlerausgabe;
        // The missing first letter lets the search match both "Error" and "error". It catches
        // messages that musicxml2ly writes although it ends with status 0.
        EXPECT_EQ(e.fehlerausgabe.find("rror"), std::string::npos) << e.fehlerausgabe;
        ly.push_back(basis + ".ly");
    }
    // One LilyPond run for all files: its start-up is the slow part.
    // In the directory of the files: each PDF is named after its file.
    std::vector<std::string> argumente = {"-dno-point-and-click"};
    argumente.insert(argumente.end(), ly.begin(), ly.end());
    const ProzessErgebnis e = test::Programm("lilypond", argumente, AusgabeArt::Getrennt, pfad(""));
    EXPECT_EQ(e.status, 0) << e.fehlerausgabe;
    for (const std::string& l : ly)
        EXPECT_TRUE(std::filesystem::exists(l.substr(0, l.size() - 3) + ".pdf")) << l;
}

// Works in two steps: xmllint first checks that each export is well-formed, which needs no schema,
// and then validates against a schema if one is found. The option --nonet keeps xmllint from
// fetching anything over the network.
TEST_F(MusicXmlFremd, ExportIstWohlgeformtUndGegenDasSchemaGeprueft) {
    const std::vector<std::string> dateien = exportiere();
    if (!ProgrammDa("xmllint")) GTEST_SKIP() << "xmllint fehlt";
    for (const std::string& d : dateien) {
        const ProzessErgebnis e = test::Programm("xmllint", {"--noout", "--nonet", d});
        EXPECT_EQ(e.status, 0) << d << "\n" << e.fehlerausgabe;
    }
    // No Debian package ships the MusicXML 4.0 schema; a system that has one installed
    // where XML catalogues put schemas gets the check.
    const char* const schemas[] = {"/usr/share/xml/musicxml/4.0/musicxml.xsd",
                                   "/usr/share/xml/musicxml/musicxml.xsd"};
    for (const char* schema : schemas) {
        // The first path that exists is the one used; the loop does not go on to a second schema.
        if (!std::filesystem::exists(schema)) continue;
        for (const std::string& d : dateien) {
            const ProzessErgebnis e =
                test::Programm("xmllint", {"--noout", "--nonet", "--schema", schema, d});
            EXPECT_EQ(e.status, 0) << d << "\n" << e.fehlerausgabe;
        }
        // Leaves the test after one full validation. The skip below is therefore reached only when
        // neither path exists.
        return;
    }
    GTEST_SKIP()
        << "kein MusicXML-4.0-Schema aus einem Debian-Paket: nur die Schemaprüfung entfällt";
}

// MuseScore 3 reads every export with the piece's title above the movement's, one
// tempo mark, the beams, and each voice's name in its part, without complaint about
// bar lines.
TEST_F(MusicXmlFremd, MuseScoreLiestTitelNamenTempoUndBalken) {
    if (!ProgrammDa("mscore3"))
        GTEST_SKIP() << "mscore3 fehlt: nur der Schritt mit MuseScore entfällt";
    // The offscreen platform lets the Qt program run without a display. HOME and XDG_CONFIG_HOME
    // point into the test directory, so the user's own MuseScore settings neither affect the
    // result nor get changed.
    const std::vector<std::string> umgebung = ProgrammUmgebung(
        {"QT_QPA_PLATFORM=offscreen", "HOME=" + pfad(""), "XDG_CONFIG_HOME=" + pfad("")});
    for (const test::KorpusStueck& k : test::Korpus()) {
        KVD dok(&ui);
        k.baue(dok);
        // Set before the export, with a text of its own, so that the movement's title can be told
        // from the piece's title in the checks below.
        dok.HoleSatz(0)->setTitle("Erster Satz");
        const std::string datei = pfad(std::string(k.name) + ".musicxml");
        ASSERT_EQ(MusicXML_Export(dok, &ui, datei), 1);
        const std::string mscx = pfad(std::string(k.name) + ".mscx");
        const ProzessErgebnis e =
            test::Programm("mscore3", {"-o", mscx, datei}, AusgabeArt::Getrennt, {}, umgebung);
        // Stops here on failure, because the checks that follow need the .mscx file this run
        // writes.
        ASSERT_EQ(e.status, 0) << k.name << "\n" << e.fehlerausgabe;
        EXPECT_EQ(e.fehlerausgabe.find("empty bar type"), std::string::npos) << e.fehlerausgabe;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(mscx.c_str())) << mscx;
        const pugi::xml_node score = doc.child("museScore").child("Score");
        // Frame texts are keyed by their style and meta tags by their name. If a key occurs twice,
        // the later text replaces the earlier. Looking up a missing key gives an empty string, so
        // a missing title fails its comparison instead of crashing.
        std::map<std::string, std::string> texte, meta;
        for (pugi::xpath_node t : score.select_nodes(".//VBox/Text"))
            texte[t.node().child_value("style")] = t.node().child("text").text().get();
        for (pugi::xml_node m : score.children("metaTag"))
            meta[m.attribute("name").value()] = m.text().get();
        EXPECT_NE(texte["Title"].find(dok.piece.title()), std::string::npos) << k.name;
        EXPECT_NE(texte["Subtitle"].find("Erster Satz"), std::string::npos) << k.name;
        EXPECT_EQ(meta["workTitle"], dok.piece.title());
        EXPECT_EQ(meta["movementTitle"], "Erster Satz");
        EXPECT_EQ(score.select_nodes(".//Tempo").size(), 1u) << k.name;
        // Each track name ends with a newline, so a voice's name cannot match across the end of
        // one name and the start of the next.
        std::string namen;
        for (pugi::xml_node p : score.children("Part"))
            namen += std::string(p.child_value("trackName")) + "\n";
        // Becomes true once some voice has a sounding note whose duration is at least 8 and not
        // divisible by 3: 8 and 16 count, while 4, 12 and 24 do not.
        bool achtel = false;
        for (int v = 0; v < dok.HoleStimmenAnzahl(0); ++v) {
            const STIMME& st = *dok.HoleStimme(0, v);
            EXPECT_NE(namen.find(st.name()), std::string::npos) << k.name << ": " << st.name();
            for (const NOTE& n : st.noten)
                achtel = achtel || (n.istTon() && n.duration() >= 8 && n.duration() % 3 != 0);
        }
        // Beams are demanded only of pieces with such a note. For the others nothing is checked,
        // not even that beams are absent.
        if (achtel) {
            EXPECT_FALSE(score.select_nodes(".//Beam").empty()) << k.name;
        }
    }
}

// A trill line on one note ends where the note ends: MuseScore 3 reads each line with
// its start and its stop, without complaint.
TEST_F(MusicXmlFremd, MuseScoreLiestDieTrillerlinieEinerNote) {
    if (!ProgrammDa("mscore3"))
        GTEST_SKIP() << "mscore3 fehlt: nur der Schritt mit MuseScore entfällt";
    KVD dok(&ui);
    test::NeuerKorpusSatz(dok, "Triller", "");
    // The entries lie 96 apart, from 0 to the bar line at 384. The notes at 0 and 192 carry an
    // extra last argument, 14 and 18, and give the two trill lines counted at the end; the note at
    // 96 and the entry at 288 have none.
    test::NeueKorpusStimme(dok, "Flöte", 1, 1,
                           test::Mit(test::Anfang(0, 0, 4, 4),
                                     {{0, test::N(ArtG, 7, 4, 0, 0, KeinBogen, KeineDynamik, 14)},
                                      {96, test::N(ArtA, 7, 4)},
                                      {192, test::N(ArtG, 7, 4, 0, 0, KeinBogen, KeineDynamik, 18)},
                                      {288, test::P(4)},
                                      {384, NeuerTaktstrich(3)}}));
    const std::string datei = pfad("triller.musicxml");
    ASSERT_EQ(MusicXML_Export(dok, &ui, datei), 1);
    const std::vector<std::string> umgebung = ProgrammUmgebung(
        {"QT_QPA_PLATFORM=offscreen", "HOME=" + pfad(""), "XDG_CONFIG_HOME=" + pfad("")});
    const std::string mscx = pfad("triller.mscx");
    const ProzessErgebnis e =
        test::Programm("mscore3", {"-o", mscx, datei}, AusgabeArt::Getrennt, {}, umgebung);
    ASSERT_EQ(e.status, 0) << e.fehlerausgabe;
    // wavy-line is the MusicXML element for a trill line, so its name in the error output means
    // that MuseScore stumbled over one.
    EXPECT_EQ(e.fehlerausgabe.find("wavy-line"), std::string::npos) << e.fehlerausgabe;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(mscx.c_str())) << mscx;
    // Each line's start holds the trill; its end only points back.
    EXPECT_EQ(doc.select_nodes("//Spanner[@type='Trill']/Trill").size(), 2u);
    EXPECT_EQ(doc.select_nodes("//Spanner[@type='Trill']/prev").size(), 2u);
}

// MuseScore 3 writes its own demo scores once for all tests of the suite.
class MuseScoreDateien : public test::Umgebung, public ::testing::WithParamInterface<const char*> {
  protected:
    // Runs once before the suite's tests. Without mscore3 the directory name stays empty, and the
    // tests take that as their sign to skip. Results of the runs are not checked here; each test
    // asserts that its own file exists.
    static void SetUpTestSuite() {
        if (!ProgrammDa("mscore3")) return;
        // A writable array, because mkdtemp replaces the six X in place with the characters of the
        // name it creates.
        char vorlage[] = "/tmp/klav-musescore-XXXXXX";
        verzeichnis_ = ::mkdtemp(vorlage);
        const std::vector<std::string> umgebung =
            ProgrammUmgebung({"QT_QPA_PLATFORM=offscreen", "HOME=" + verzeichnis_,
                              "XDG_CONFIG_HOME=" + verzeichnis_});
        for (const auto& [demo, aus] : Demos()) {
            test::Programm("mscore3",
                           {"-o", verzeichnis_ + "/" + aus, "/usr/share/mscore3-3.2/demos/" + demo},
                           AusgabeArt::Getrennt, {}, umgebung);
        }
    }
    static void TearDownTestSuite() {
        // With an error_code, remove_all reports a failed deletion through it instead of throwing.
        // The name is empty when the set-up returned early, and then there is nothing to delete.
        std::error_code ec;
        if (!verzeichnis_.empty()) std::filesystem::remove_all(verzeichnis_, ec);
    }
    // Pairs of demo score and output name. MuseScore picks the format by the output's ending, so
    // one file is plain MusicXML and the other a compressed container. The output names must match
    // the parameters at the end of the file.
    static std::vector<std::pair<std::string, std::string>> Demos() {
        return {{"Reunion.mscz", "reunion.musicxml"}, {"Unclaimed_Gift.mscx", "gift.mxl"}};
    }
    // Static, because the set-up and tear-down of the suite are static and googletest makes a new
    // fixture object for each test.
    static std::string verzeichnis_;
};

std::string MuseScoreDateien::verzeichnis_;

TEST_P(MuseScoreDateien, ImportJederStimmeAufIhremSystemUndSatz) {
    if (verzeichnis_.empty())
        GTEST_SKIP() << "mscore3 fehlt: nur der Schritt mit MuseScore entfällt";
    const std::string datei = verzeichnis_ + "/" + GetParam();
    ASSERT_TRUE(std::filesystem::exists(datei)) << "mscore3 hat " << datei << " nicht geschrieben";
    test::KlavtoolLauf l = test::Klavtool("import-musicxml " + datei + " -o " + pfad("m.KVD"));
    // What MuseScore writes beyond the score's marks is named, the piece is saved.
    if (l.status != 0) {
        const std::string hinweis = Text(txt::MusicXmlAusgelassen);
        // A nonzero status is accepted only if the error text holds the notice up to its first
        // '%', where the placeholder starts. Without a '%' the whole notice is searched for.
        EXPECT_NE(l.fehler.find(hinweis.substr(0, hinweis.find('%'))), std::string::npos)
            << l.fehler;
    }
    KVD dok(&ui);
    ASSERT_TRUE(Lade_KVD2(dok, &ui, pfad("m.KVD")));

    std::vector<uint8_t> roh = test::LiesDatei(datei);
    std::string xml(roh.begin(), roh.end());
    // A compressed file is unpacked into xml, replacing the raw bytes, so that the searches below
    // see text in both cases.
    if (IstMXL(roh.data(), roh.size())) {
        std::string grund;
        ASSERT_TRUE(EntpackeMXL(roh.data(), roh.size(), xml, grund)) << grund;
    }
    std::size_t teile = 0;
    // The blank after the tag name keeps "<score-partwise" from being counted as a part.
    for (auto p = xml.find("<score-part "); p != std::string::npos;
         p = xml.find("<score-part ", p + 1))
        ++teile;
    // A set, so voices that share a system count once, and its size can be compared with the
    // number of parts in the file.
    std::set<int> systeme;
    for (int v = 0; v < dok.HoleStimmenAnzahl(0); ++v)
        systeme.insert(dok.HoleStimme(0, v)->system());
    EXPECT_EQ(systeme.size(), teile);
    // A part of two staves (the piano) has voices on both.
    if (xml.find("<staves>2</staves>") != std::string::npos) {
        bool zweite = false;
        for (int v = 0; v < dok.HoleStimmenAnzahl(0); ++v)
            zweite = zweite || dok.HoleStimme(0, v)->subSystem() == 2;
        EXPECT_TRUE(zweite);
    }

    // Typesets the file the import saved, which shows that the piece can be used beyond loading.
    l = test::Klavtool("typeset " + pfad("m.KVD") + " -o " + pfad("m.pdf"));
    EXPECT_EQ(l.status, 0) << l.fehler;
    EXPECT_TRUE(std::filesystem::exists(pfad("m.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Demos, MuseScoreDateien, ::testing::Values("reunion.musicxml", "gift.mxl"),
    [](const auto& info) {
        // Cuts the parameter at its first dot, "reunion.musicxml" to "reunion", since googletest
        // allows only letters, digits and underscores in test names.
        return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

} // namespace
} // namespace klav
