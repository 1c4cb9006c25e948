// What the MusicXML export writes: well-formed XML whatever bytes the piece's texts
// hold (checked with xmllint), and the files of one export all in place or none.
#include "common/texte.h"
#include "common/textids.h"
#include "dateistoerung.h"
#include "musicxml/mxlexport.h"
#include "musicxml/xmltext.h"
#include "musicxml_korpus.h"
#include "programmlauf.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace klav {
namespace {

namespace fs = std::filesystem;

const std::string Ersatz = "\xEF\xBF\xBD";

TEST(XmlTexte, WasXmlNichtHaeltWirdErsetztUndGenannt) {
    const struct {
        std::string ein, aus, namen;
    } faelle[] = {
        {"Flöte\t1\n2\r", "Flöte\t1\n2\r", ""},
        {"\xF0\x9F\x8E\xB5 \xEE\x80\x80", "\xF0\x9F\x8E\xB5 \xEE\x80\x80", ""},
        {"a\x01"
         "b\x1F",
         "a" + Ersatz + "b" + Ersatz, "U+0001, U+001F"},
        {std::string("a\0b", 3), "a" + Ersatz + "b", "U+0000"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF", Ersatz + Ersatz, "U+FFFE, U+FFFF"},
        // Latin-1, a cut sequence, an encoded surrogate, an overlong slash: byte by byte.
        {"K\xF6ln", "K" + Ersatz + "ln", "Byte 0xF6"},
        {"ab\xC3", "ab" + Ersatz, "Byte 0xC3"},
        {"\xED\xA0\x80", Ersatz + Ersatz + Ersatz, "Byte 0x80, Byte 0xA0, Byte 0xED"},
        {"\xC0\xAF", Ersatz + Ersatz, "Byte 0xAF, Byte 0xC0"},
    };
    for (const auto& f : faelle) {
        XmlTexte t;
        const std::string aus = t.Text(f.ein);
        EXPECT_EQ(aus, f.aus) << f.ein;
        EXPECT_TRUE(IstXmlText(aus)) << f.ein;
        EXPECT_EQ(IstXmlText(f.ein), f.namen.empty()) << f.ein;
        EXPECT_EQ(t.Ersetzt(), !f.namen.empty()) << f.ein;
        EXPECT_EQ(t.Namen(), f.namen) << f.ein;
    }
    // A long list is cut short.
    XmlTexte viele;
    std::string alle;
    for (char c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') alle += c;
    viele.Text(alle);
    EXPECT_EQ(viele.Namen(), "U+0001, U+0002, U+0003, U+0004, U+0005, U+0006, U+0007, U+0008, "
                             "U+000B, U+000C, U+000E, U+000F, ...");
}

bool XmllintDa() {
    return test::Programm("xmllint", {"--version"}).art == ProzessErgebnis::Beendet;
}

class MusicXmlAusgabe : public test::Umgebung {
  protected:
    // Movements of one voice each; the texts as a damaged file or an import may hold them.
    static void Baue(KVD& dok, int saetze) {
        for (int s = 0; s < saetze; ++s) {
            dok.NeuerSatz(nullptr, s);
            dok.NeueStimme(nullptr, s, 0);
            dok.SetzeNoten(s, 0, test::ZuZeiten({{0, test::N(ArtC + s, 7, 4)}}));
        }
    }

    std::set<std::string> dateien() const {
        std::set<std::string> namen;
        for (const auto& e : fs::directory_iterator(basis))
            if (e.is_regular_file()) namen.insert(e.path().filename().string());
        return namen;
    }
};

// Through the real program: the files are written, every one well-formed for xmllint,
// the replaced characters named once, and the run ends with status 1 for the message.
TEST_F(MusicXmlAusgabe, KaputteTexteGebenWohlgeformteDateien) {
    {
        KVD dok(&ui);
        Baue(dok, 2);
        dok.piece.setTitle("Ti\x01tel");
        dok.piece.setComposer("Kom\xFFponist");
        dok.HoleSatz(1)->setTitle("Satz \xEF\xBF\xBE");
        dok.HoleStimme(0, 0)->setName("Stim\x1Fme");
        SATZ& satz = *dok.HoleSatz(0);
        // The third word is in no lyrics entry: it is not written, and not named.
        satz.noteText = "Al- \x02le unbenutzt\x03";
        satz.verseText = "Stro\x1Bphe";
        std::vector<NOTE> noten = dok.HoleStimme(0, 0)->noten;
        noten.insert(noten.begin(), test::L(1, 2));
        dok.SetzeNoten(0, 0, noten);
        ASSERT_EQ(dok.SichernAls(&ui, pfad("kaputt.kvd"), false), 1);
    }
    const test::KlavtoolLauf l =
        test::Klavtool("musicxml " + pfad("kaputt.kvd") + " -o " + pfad("k.musicxml"));
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "klavtool: " +
                            TextMit(txt::MusicXmlZeichenErsetzt,
                                    "U+0001, U+0002, U+001B, U+001F, U+FFFE, Byte 0xFF") +
                            "\n");
    for (const char* datei : {"k.musicxml", "k-2.musicxml"}) {
        const auto bytes = test::LiesDatei(pfad(datei));
        const std::string xml(bytes.begin(), bytes.end());
        EXPECT_TRUE(IstXmlText(xml)) << datei;
        EXPECT_EQ(xml.find("&#"), std::string::npos) << datei;
        if (!XmllintDa()) continue;
        const ProzessErgebnis e = test::Programm("xmllint", {"--noout", "--nonet", pfad(datei)});
        EXPECT_EQ(e.status, 0) << datei << "\n" << e.fehlerausgabe;
    }
    if (!XmllintDa()) GTEST_SKIP() << "xmllint fehlt: nur die Prüfung mit xmllint entfällt";
}

// A failure at any step of any file leaves every file as it was: the old movements
// next to each other, or no file where there was none, and no temporary file.
TEST_F(MusicXmlAusgabe, AllesOderNichts) {
    using test::Fehlschlag;
    const struct {
        Fehlschlag fehlschlag;
        bool vorhanden;
    } faelle[] = {
        {{DateiSchritt::Schreiben, ENOSPC, 2}, true}, {{DateiSchritt::Fsync, EIO, 3}, true},
        {{DateiSchritt::Umbenennen, EIO, 2}, true},   {{DateiSchritt::Umbenennen, EIO, 3}, true},
        {{DateiSchritt::Umbenennen, EIO, 3}, false},  {{DateiSchritt::Spuelen, EIO, 1}, false},
    };
    KVD dok(nullptr);
    Baue(dok, 3);
    const std::vector<std::string> namen = {"s.musicxml", "s-2.musicxml", "s-3.musicxml"};
    for (const auto& f : faelle) {
        for (const std::string& n : namen)
            if (f.vorhanden)
                test::SchreibeDatei(pfad(n), {'a', 'l', 't'});
            else
                fs::remove(pfad(n));
        const std::set<std::string> vorher = dateien();
        test::Aufzeichner u;
        {
            test::DateiStoerungen stoerung({f.fehlschlag});
            EXPECT_EQ(MusicXML_Export(dok, &u, pfad("s.musicxml")), 0);
        }
        const int schritt = static_cast<int>(f.fehlschlag.schritt);
        EXPECT_EQ(u.ids(), std::vector<int>{txt::MusicXmlSchreibFehler}) << schritt;
        EXPECT_EQ(dateien(), vorher) << schritt;
        for (const std::string& n : namen) {
            if (!f.vorhanden) continue;
            EXPECT_EQ(test::LiesDatei(pfad(n)), (std::vector<uint8_t>{'a', 'l', 't'}))
                << schritt << " " << n;
        }
    }
    // Without a failure every file has its movement.
    test::Aufzeichner u;
    ASSERT_EQ(MusicXML_Export(dok, &u, pfad("s.musicxml")), 1);
    EXPECT_TRUE(u.meldungen.empty());
    for (int s = 0; s < 3; ++s) {
        const auto bytes = test::LiesDatei(pfad(namen[static_cast<std::size_t>(s)]));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), MusicXMLText(dok, s));
    }
}

// Onto names that must be new: one that has come to exist stops the whole export.
TEST_F(MusicXmlAusgabe, NurNeueNamenSchreibenNichtsWennEinerEntstand) {
    KVD dok(nullptr);
    Baue(dok, 3);
    test::SchreibeDatei(pfad("s-3.musicxml"), {'a', 'l', 't'});
    EXPECT_EQ(MusicXML_ExportNurNeu(dok, &ui, pfad("s.musicxml")), 0);
    ASSERT_EQ(ui.ids(), std::vector<int>{txt::DateiEntstanden});
    EXPECT_EQ(ui.meldungen[0].text, TextMit(txt::DateiEntstanden, pfad("s-3.musicxml")));
    EXPECT_EQ(dateien(), std::set<std::string>{"s-3.musicxml"});
    EXPECT_EQ(test::LiesDatei(pfad("s-3.musicxml")), (std::vector<uint8_t>{'a', 'l', 't'}));
}

} // namespace
} // namespace klav
