// MusicXML export and import through klavtool: a corpus of pieces comes back with the
// same entries; damaged files and what the score cannot hold are reported.
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "musicxml_korpus.h"
#include "programmlauf.h"
#include "score/lader.h"
#include "testumgebung.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

namespace klav {
namespace {

// The dump lines with the fields a MusicXML round trip keeps (the README names the rest).
std::string Vergleichbar(const std::string& dump) {
    // For these line types just the listed fields are compared. Any other type except entry is
    // reduced to its bare name, so its number and order still count but its values do not.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> behalten = {
        {"piece", {"title", "composer", "movementCount"}},
        {"movement", {"title", "composer", "voiceCount", "noteText", "verseText"}},
        {"voice", {"name", "midiChannel", "system", "subSystem", "stemDirection", "noteCount"}},
    };
    std::istringstream in(dump);
    std::string zeile, aus;
    while (std::getline(in, zeile)) {
        const std::string typ = zeile.substr(0, zeile.find(' '));
        if (typ == "entry") {
            const auto m = zeile.find(" markV=");
            // Removes " markV=" and the one character of its value: 7 + 1 = 8. The rest of an
            // entry line is compared as it stands.
            if (m != std::string::npos) zeile.erase(m, 8);
            aus += zeile + "\n";
            continue;
        }
        // Fields are name=value; a value may hold blanks up to the next name=.
        std::vector<std::pair<std::string, std::string>> felder;
        std::istringstream w(zeile.substr(typ.size()));
        std::string wort;
        // A word with '=' starts a field, and a word without one is added to the value before it.
        // "title=Am Abend composer=X" gives title "Am Abend" and composer "X". Several blanks in a
        // row become one, on both sides of the comparison alike.
        while (w >> wort) {
            const auto gleich = wort.find('=');
            if (gleich != std::string::npos)
                felder.push_back({wort.substr(0, gleich), wort.substr(gleich + 1)});
            else if (!felder.empty())
                felder.back().second += " " + wort;
            else
                felder.push_back({wort, ""});
        }
        aus += typ;
        // Fields are written in the order of the dump, not of the list above, so a changed field
        // order would count as a difference.
        for (const auto& [t, namen] : behalten)
            if (t == typ)
                for (const auto& [name, wert] : felder)
                    if (std::find(namen.begin(), namen.end(), name) != namen.end())
                        aus += " " + name + "=" + wert;
        aus += "\n";
    }
    return aus;
}

// What the export leaves out, taken from the piece: dotted guide lines (they end no
// bar). Later entries keep their times. The tempo is written once and comes back in
// every voice, as each voice of the corpus has it.
void OhneAusgelassenes(KVD& dok) {
    SATZ& satz = *dok.HoleSatz(0);
    for (STIMME& st : satz.stimmen) {
        std::vector<std::pair<long, NOTE>> folge;
        long zeit = 0;
        for (const NOTE& n : st.noten) {
            zeit += OffsetTicks(n);
            if (!(n.kind() == ArtTaktstrich && n.barType() == 9)) folge.push_back({zeit, n});
        }
        st.noten = test::ZuZeiten(folge);
    }
}

// The parameter is one piece of the corpus: a function that builds it and a name that serves for
// the files and for the test.
class MusicXml : public test::Umgebung, public ::testing::WithParamInterface<test::KorpusStueck> {
  protected:
    test::KlavtoolLauf klavtool(const std::string& argumente) { return test::Klavtool(argumente); }
};

TEST_P(MusicXml, ExportUndImportGebenDieselbenEintraege) {
    const std::string name = GetParam().name;
    {
        KVD dok(&ui);
        GetParam().baue(dok);
        OhneAusgelassenes(dok);
        ASSERT_EQ(dok.SichernAls(&ui, pfad(name + ".KVD"), false), 1);
    }
    for (const char* endung : {".musicxml", ".mxl"}) {
        const std::string datei = pfad(name + endung);
        const std::string zurueck = pfad(name + endung + ".KVD");
        test::KlavtoolLauf l = klavtool("musicxml " + pfad(name + ".KVD") + " -o " + datei);
        ASSERT_EQ(l.status, 0) << l.fehler;
        l = klavtool("import-musicxml " + datei + " -o " + zurueck);
        ASSERT_EQ(l.status, 0) << l.fehler;
        const test::KlavtoolLauf vorher = klavtool("dump " + pfad(name + ".KVD"));
        const test::KlavtoolLauf nachher = klavtool("dump " + zurueck);
        ASSERT_EQ(vorher.status, 0);
        EXPECT_EQ(Vergleichbar(nachher.ausgabe), Vergleichbar(vorher.ausgabe)) << endung;
    }
}

// What other programs read from the export: each piece's MusicXML marks.
TEST(MusicXmlExport, DieStueckeTragenIhreZeichen) {
    const std::vector<std::pair<void (*)(KVD&), std::vector<std::string>>> faelle = {
        {test::Klavier,
         {"<staves>2</staves>", "<chord/>", "<backup>", "<accidental>natural</accidental>",
          "<wedge type=\"crescendo\"", "<wedge type=\"stop\"", "<p/>", "<f/>", "<trill-mark/>",
          "<staccato/>", "<slur type=\"start\"", "<dot/>", "<clef number=\"2\">",
          "<fifths>1</fifths>", "<per-minute>100</per-minute>", "<midi-channel>3</midi-channel>",
          "<instrument-name>Linke Hand</instrument-name>"}},
        {test::Chor,
         {"<voice>2</voice>", "<voice>4</voice>", "<time number=\"1\" symbol=\"common\">",
          "<clef-octave-change>-1</clef-octave-change>", "<rest/>", "<stem>up</stem>",
          "<stem>down</stem>"}},
        {test::Lied,
         {"<syllabic>begin</syllabic>", "<syllabic>end</syllabic>", "<text>Al</text>",
          "<credit-type>verses</credit-type>", "<words>Refrain</words>", "justify=\"left\""}},
        {test::Wiederholungen,
         {"<repeat direction=\"forward\"/>", "<repeat direction=\"backward\"/>",
          "<ending number=\"1\" type=\"start\">", "<ending number=\"1\" type=\"stop\"/>",
          "<ending number=\"2\" type=\"start\">", "<bar-style>light-light</bar-style>",
          "<fermata"}},
        {test::Wechsel,
         {"<measure number=\"0\" implicit=\"yes\">", "<mode>minor</mode>",
          "<beat-type>8</beat-type>", "<time symbol=\"cut\">", "<line>3</line>"}},
        {test::Triolen,
         {"<actual-notes>3</actual-notes>", "<tuplet type=\"start\" bracket=\"yes\"/>",
          "<tuplet type=\"stop\"/>", "<tie type=\"start\"/>", "<tied type=\"stop\"/>",
          "<tie type=\"stop\"/>"}},
        {test::Zeichen,
         {"<inverted-mordent long=\"yes\"/>", "<wavy-line type=\"start\" number=\"3\"/>",
          "<arpeggiate number=\"6\"/>", "<pedal type=\"start\" line=\"no\"/>", "<down-bow/>",
          "<detached-legato/>", "<ppp/>", "<fff/>"}},
    };
    for (const auto& [baue, marken] : faelle) {
        KVD dok(nullptr);
        baue(dok);
        // Empty elements as the marks are written here: "<chord/>".
        std::string xml = MusicXMLText(dok, 0);
        for (auto p = xml.find(" />"); p != std::string::npos; p = xml.find(" />", p))
            xml.erase(p, 1);
        for (const std::string& m : marken)
            EXPECT_NE(xml.find(m), std::string::npos) << dok.piece.title() << ": " << m;
    }
}

// The notes, attributes and pedal marks of a measure in their order: "C" a note, "R" a
// rest, "+" a chord member, then its ties and its lyrics; "K-1", "T3/4", "CG" the key,
// time and clef; "P" a pedal direction.
std::string Kurz(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    std::string k;
    for (pugi::xml_node takt : doc.child("score-partwise").child("part").children("measure"))
        for (pugi::xml_node e : takt.children()) {
            const std::string name = e.name();
            if (name == "attributes") {
                for (pugi::xml_node a : e.children()) {
                    const std::string art = a.name();
                    if (art == "key") k += " K" + std::string(a.child_value("fifths"));
                    if (art == "time")
                        k += " T" + std::string(a.child_value("beats")) + "/" +
                             a.child_value("beat-type");
                    if (art == "clef") k += " C" + std::string(a.child_value("sign"));
                }
            } else if (name == "direction" && e.child("direction-type").child("pedal")) {
                k += " P";
            } else if (name == "note") {
                k += " ";
                k += e.child("rest") ? "R" : e.child("pitch").child_value("step");
                if (e.child("chord")) k += "+";
                for (pugi::xml_node b : e.children("tie"))
                    k += std::string("~") + b.attribute("type").value();
                for (pugi::xml_node b : e.child("notations").children("slur"))
                    k += std::string(b.attribute("type").value()) == "start" ? "(" : ")";
                for (pugi::xml_node l : e.children("lyric"))
                    k += std::string(":") + l.child_value("text");
            }
        }
    return k;
}

// Entries that stand at one moment with many others find their ties, lyrics, pedal
// marks and places in the attributes as they would alone.
TEST(MusicXmlExport, DieEintraegeEinesAugenblicks) {
    const NOTE pedal = test::N(1, 7, 4, 0, 0, KeinBogen, KeineDynamik, 13);
    const std::vector<std::pair<std::vector<std::pair<long, NOTE>>, std::string>> faelle = {
        // Two c' begin a tie: the first one ties into the next c', the second finds it
        // taken; d' has no end to reach.
        {{{0, test::N(0, 7, 4, 0, 0, 0)},
          {0, test::N(0, 7, 4, 0, 0, 0)},
          {0, test::N(1, 7, 4, 0, 0, 0)},
          {96, test::N(0, 7, 4)},
          {96, test::N(1, 7, 4)},
          {192, test::N(0, 7, 4, 0, 0, 2)}},
         " CG C~start C+ D+ C~stop~start D+ C~stop"},
        // A slur where a start meets an end; the second start and the lone end pair
        // with nothing.
        {{{0, test::N(2, 7, 4, 0, 0, 0)},
          {96, test::N(3, 7, 4, 0, 0, 0)},
          {192, test::N(4, 7, 4, 0, 0, 2)},
          {288, test::N(5, 7, 4, 0, 0, 2)}},
         " CG E( F G) A"},
        // The lyric goes under the moment's first note, not under the rest or the chord.
        {{{0, test::P(4)},
          {0, test::N(1, 7, 4)},
          {0, test::N(2, 7, 4)},
          {0, test::L(1, 1)},
          {0, test::L(2, 1)}},
         " CG R D:Ky:rie E+"},
        // Each note or rest that starts on its own shows the moment's pedal mark from it on.
        {{{0, test::N(0, 7, 4)}, {0, test::P(4)}, {0, pedal}, {0, test::P(4)}},
         " CG P C P R P D R"},
        // Keys before times, times before clefs, each in the order entered.
        {{{0, NeuerTakt(3, 4)},
          {0, NeueTonart(-1)},
          {0, NeuerTakt(6, 8)},
          {0, NeueTonart(2)},
          {0, test::N(0, 7, 4)}},
         " K-1 K2 T3/4 T6/8 CG C"},
    };
    for (const auto& [folge, erwartet] : faelle) {
        KVD dok(nullptr);
        test::NeuerKorpusSatz(dok, "Augenblick", "");
        dok.HoleSatz(0)->noteText = "Ky rie";
        test::NeueKorpusStimme(dok, "S", 1, 1, test::Mit({{0, NeuerSchluessel(0)}}, folge));
        EXPECT_EQ(Kurz(MusicXMLText(dok, 0)), erwartet);
    }
}

// The piece's name becomes the end of the test name. GoogleTest accepts just letters, digits and
// underscores there, and the names must differ, so a new piece needs such a name.
INSTANTIATE_TEST_SUITE_P(Korpus, MusicXml, ::testing::ValuesIn(test::Korpus()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace klav
