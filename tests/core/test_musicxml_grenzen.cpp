// The MusicXML import at the edges of what it reads: every number of the file at and
// beyond its range, .mxl containers that would unpack to more than they hold, and a
// score of 10 000 parts.
#include "common/texte.h"
#include "common/textids.h"
#include "common/zahltext.h"
#include "kindprozess.h"
#include "musicxml/mxlcontainer.h"
#include "musicxml/mxlimport.h"
#include "testumgebung.h"
#include "zipbau.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace klav {
namespace {

// Builds tiny scores as strings, imports them from memory and compares the recorded messages and
// the resulting document with what each case expects. The free functions put a score together
// around the one value under test; the fixture runs the import and hands back its error text. Both
// work on the ui of the test environment, so the messages of one load have to be read before the
// next load. The container test packs the same score into zip archives and alters their headers,
// and the last test imports a huge score in a child process.
class MusicXmlGrenzen : public test::Umgebung {
  protected:
    // Clears the messages first, so that the counts checked afterwards belong to this load alone,
    // even when a loop or a test loads several times with the same ui. The length is passed along
    // with the bytes, which lets a text with a NUL inside arrive whole.
    bool lade(KVD& dok, const std::string& daten) {
        ui.meldungen.clear();
        return LadeMusicXMLDaten(dok, &ui, reinterpret_cast<const uint8_t*>(daten.data()),
                                 daten.size(), "datei");
    }
    // The one message of a failed import, or "" when there was none or more.
    std::string fehler() const {
        // A single message with another id gives "" as well. A test that compares with an expected
        // reason therefore fails on a wrong kind of message instead of accepting it.
        return ui.meldungen.size() == 1 && ui.meldungen[0].id == txt::MusicXmlUnlesbar
                   ? ui.meldungen[0].text
                   : std::string();
    }
};

// One part of one measure with what is given in its place (divisions 1 unless given).
std::string Partitur(const std::string& attribute, const std::string& note,
                     const std::string& midi = "", const std::string& richtung = "") {
    // The default divisions are added only when the attributes bring none, so a case about
    // divisions has exactly one such element. The text ends with </score-partwise>, 17 characters
    // long; the container test counts on that when it puts blanks before the end tag.
    return "<score-partwise version=\"4.0\"><part-list><score-part id=\"P\"><part-name>X"
           "</part-name><score-instrument id=\"I\"><instrument-name>I</instrument-name>"
           "</score-instrument><midi-instrument id=\"I\">" +
           midi + "</midi-instrument></score-part></part-list><part id=\"P\"><measure>" +
           "<attributes>" +
           (attribute.find("<divisions>") == std::string::npos ? "<divisions>1</divisions>" : "") +
           attribute + "</attributes>" + richtung + "<note>" + note +
           "</note></measure></part></score-partwise>";
}

// The numbers come as text so that a case can pass what is no number at all, such as "nan", "4.5"
// or nothing. With the defaults the note lasts one division, which at divisions 1 is the quarter
// its type names.
std::string Ton(const std::string& oktave, const std::string& alter = "0",
                const std::string& dauer = "1") {
    return "<pitch><step>C</step><alter>" + alter + "</alter><octave>" + oktave +
           "</octave></pitch><duration>" + dauer + "</duration><type>quarter</type>";
}

// Goes into the richtung argument of Partitur, which stands before the note. The value is text
// here too, for the cases on both sides of 65535.
std::string Metronom(const std::string& bpm) {
    return "<direction><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>" +
           bpm + "</per-minute></metronome></direction-type></direction>";
}

// A number out of range does not fail the import: the score loads, the number is named in one
// message and something usable takes its place. The cases go in groups, the last value accepted
// and then the first one refused, followed by values that would overflow or are no numbers.
TEST_F(MusicXmlGrenzen, JedeZahlAnUndJenseitsIhrerGrenzeOhneUndMitMeldung) {
    struct Fall {
        std::string xml;
        // Written as the message puts it in brackets: the element, or the element and its
        // attribute, as in "key number".
        const char* zahl; // the number named, null for none
        // The score counts octaves three higher than the file: 4 becomes 7, the lowest accepted -3
        // becomes 0 and the highest accepted 12 becomes 15.
        int oktave;       // the first note's octave in the score, -1 unchecked
    };
    // Octave 4 of the file is 7 in the score, and 7 is also what a refused octave ends up as. A 7
    // in the table thus means either that the note was left alone by a bad number elsewhere or
    // that its own octave fell back.
    const std::string C4 = Ton("4");
    // An example of a pair: octave 12 gives 12 + 3 = 15 without a word, while 13 is named and the
    // note stands in octave 7. Blanks and a line break around a number are accepted, as " 5\n"
    // shows, and so is "-2.0" for alter; "4.5" for an octave is not.
    const std::vector<Fall> faelle = {
        {Partitur("", Ton("12")), nullptr, 15},
        {Partitur("", Ton("-3")), nullptr, 0},
        {Partitur("", Ton("13")), "octave", 7},
        {Partitur("", Ton("-4")), "octave", 7},
        // Once an overflow of int: the note then stood in octave 0, without a word.
        {Partitur("", Ton("2147483647")), "octave", 7},
        {Partitur("", Ton("2147483648")), "octave", 7},
        {Partitur("", Ton("99999999999999999999999")), "octave", 7},
        {Partitur("", Ton("4.5")), "octave", 7},
        {Partitur("", Ton("")), "octave", 7},
        {Partitur("", Ton(" 5\n")), nullptr, 8},
        {Partitur("", "<unpitched><display-step>E</display-step><display-octave>-2147483648"
                      "</display-octave></unpitched><duration>1</duration>"),
         "display-octave", 7},
        {Partitur("", Ton("4", "2")), nullptr, 7},
        {Partitur("", Ton("4", "-2.0")), nullptr, 7},
        {Partitur("", Ton("4", "3")), "alter", 7},
        {Partitur("", Ton("4", "1e308")), "alter", 7},
        {Partitur("", Ton("4", "nan")), "alter", 7},
        {Partitur("", Ton("4", "inf")), "alter", 7},
        {Partitur("<divisions>1000000000</divisions>", C4), nullptr, 7},
        {Partitur("<divisions>1000000001</divisions>", C4), "divisions", 7},
        {Partitur("<divisions>0</divisions>", C4), "divisions", 7},
        {Partitur("<divisions>-1</divisions>", C4), "divisions", 7},
        {Partitur("", Ton("4", "0", "10000000")), nullptr, 7},
        {Partitur("", Ton("4", "0", "10000001")), "duration", 7},
        {Partitur("", Ton("4", "0", "-1")), "duration", 7},
        {Partitur("", Ton("4", "0", "1e400")), "duration", 7},
        {Partitur("<staves>255</staves>", C4 + "<staff>255</staff>"), nullptr, 7},
        {Partitur("<staves>256</staves>", C4), "staves", 7},
        {Partitur("", C4 + "<staff>0</staff>"), "staff", 7},
        {Partitur("", C4 + "<staff>256</staff>"), "staff", 7},
        {Partitur("<key><fifths>-7</fifths></key>", C4), nullptr, -1},
        {Partitur("<key><fifths>8</fifths></key>", C4), "fifths", 7},
        {Partitur("<key number=\"4294967297\"><fifths>1</fifths></key>", C4), "key number", 7},
        {Partitur("<time><beats>250</beats><beat-type>128</beat-type></time>", C4), nullptr, -1},
        {Partitur("<time><beats>251</beats><beat-type>4</beat-type></time>", C4), "beats", 7},
        {Partitur("<time><beats>2147483648</beats><beat-type>4</beat-type></time>", C4), "beats",
         7},
        {Partitur("<time><beats>3</beats><beat-type>129</beat-type></time>", C4), "beat-type", 7},
        {Partitur("<clef><sign>G</sign><line>6</line></clef>", C4), "line", 7},
        {Partitur("<clef><sign>G</sign><line>2</line><clef-octave-change>3</clef-octave-change>"
                  "</clef>",
                  C4),
         "clef-octave-change", 7},
        {Partitur("<clef number=\"-1\"><sign>G</sign><line>2</line></clef>", C4), "clef number", 7},
        {Partitur("", C4, "<midi-channel>16</midi-channel><midi-program>128</midi-program>"),
         nullptr, 7},
        {Partitur("", C4, "<midi-channel>17</midi-channel>"), "midi-channel", 7},
        // Once an overflow of int when one was taken off.
        {Partitur("", C4, "<midi-program>-2147483648</midi-program>"), "midi-program", 7},
        {Partitur("", C4, "", Metronom("65535")), nullptr, 7},
        {Partitur("", C4, "", Metronom("65536")), "per-minute", 7},
        {Partitur("", C4, "", "<sound tempo=\"0\"/>"), "sound tempo", 7},
        {Partitur("", C4 + "<time-modification><actual-notes>0</actual-notes><normal-notes>2"
                           "</normal-notes></time-modification>"),
         "actual-notes", 7},
        {Partitur("", C4 + "<notations><arpeggiate number=\"17\"/></notations>"),
         "arpeggiate number", 7},
    };
    // Each case gets a document of its own, so no voice or attribute of an earlier score can stand
    // in for a missing one.
    for (const Fall& f : faelle) {
        KVD dok(&ui);
        ASSERT_TRUE(lade(dok, f.xml)) << f.xml;
        // Other messages are allowed here. A value at its limit may still be something the piece
        // cannot hold for another reason; only the text about left-out numbers must not appear.
        if (!f.zahl) {
            for (const test::Meldung& m : ui.meldungen)
                EXPECT_EQ(m.text.find(Text(txt::AusgelassenZahlen)), std::string::npos)
                    << f.xml << ": " << m.text;
        } else {
            // The count is asserted before the first element is read. The searched text includes
            // both brackets around the name, so it matches only if this number is named and no
            // other one beside it.
            ASSERT_EQ(ui.meldungen.size(), 1u) << f.xml;
            EXPECT_EQ(ui.meldungen[0].id, txt::MusicXmlAusgelassen);
            EXPECT_NE(ui.meldungen[0].text.find(std::string(Text(txt::AusgelassenZahlen)) + " (" +
                                                f.zahl + ")"),
                      std::string::npos)
                << f.xml << ": " << ui.meldungen[0].text;
        }
        // For these cases only the messages count.
        if (f.oktave < 0) continue;
        const std::vector<NOTE>& noten = dok.HoleStimme(0, 0)->noten;
        // The voice may begin with entries that are no notes, such as a clef or a meter, so the
        // first sounding entry is searched for rather than taken from index 0.
        const auto ton =
            std::find_if(noten.begin(), noten.end(), [](const NOTE& n) { return n.istTon(); });
        // Keeps the next line from reading past the end when the import lost the note.
        ASSERT_NE(ton, noten.end()) << f.xml;
        EXPECT_EQ(ton->octave(), static_cast<unsigned>(f.oktave)) << f.xml;
    }
}

// Checks the two number readers directly, without a score around the text. Each text goes through
// both, since one may be a decimal number without being a whole one: "1.5" fails as the first and
// reads as 1.5 in the second.
TEST_F(MusicXmlGrenzen, ZahlenDerDateiUnabhaengigVomGebietsschema) {
    // Whole texts only, in the C locale's notation whatever the user's is.
    struct Fall {
        const char* text;
        bool ganz;
        int64_t ganzWert;
        bool dezimal;
        double dezimalWert;
    };
    // 9223372036854775807 is the largest int64_t; one more is refused as a whole number and still
    // read as a decimal. Blanks may surround a number but not split it, and a comma, an exponent,
    // a hexadecimal prefix or a second sign makes the text no number for either reader.
    const Fall faelle[] = {
        {"42", true, 42, true, 42.0},
        {" -7\n", true, -7, true, -7.0},
        {"+3", true, 3, true, 3.0},
        {"1.5", false, 0, true, 1.5},
        {"-.25", false, 0, true, -0.25},
        {"9223372036854775807", true, INT64_MAX, true, 9223372036854775807.0},
        {"9223372036854775808", false, 0, true, 9223372036854775808.0},
        {"1,5", false, 0, false, 0},
        {"1e3", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"+-1", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"4 4", false, 0, false, 0},
    };
    for (const Fall& f : faelle) {
        // -99 is no result in the table. If it is still there after a refused text, the reader
        // left its output untouched, which the comparisons below require.
        int64_t g = -99;
        double d = -99;
        EXPECT_EQ(GanzeZahl(f.text, g), f.ganz) << f.text;
        EXPECT_EQ(g, f.ganz ? f.ganzWert : -99) << f.text;
        EXPECT_EQ(Dezimalzahl(f.text, d), f.dezimal) << f.text;
        EXPECT_EQ(d, f.dezimal ? f.dezimalWert : -99) << f.text;
    }
}

// Puts a NUL after the X of the part name and expects the import to fail with the position of that
// byte, instead of taking the text as ending there.
TEST_F(MusicXmlGrenzen, NulImTitelWirdAlsSolchesGenannt) {
    const std::string xml = Partitur("", Ton("4"));
    // "<part-name>" has 11 characters and the X is the twelfth, so bei is the offset right behind
    // the X. The NUL is inserted at this very offset, counted from 0, and the message has to give
    // the same number.
    const std::size_t bei = xml.find("<part-name>X") + 12;
    std::string mitNul = xml;
    mitNul.insert(bei, 1, '\0');
    KVD dok(&ui);
    EXPECT_FALSE(lade(dok, mitNul));
    EXPECT_EQ(fehler(), TextMit(txt::MusicXmlUnlesbar,
                                TextMitZahl(txt::MusicXmlNulZeichen, static_cast<long>(bei))));
    // A NUL after the place of another error does not hide that one.
    std::string spaeter = "<score-partwise><a></b>";
    // Built with a count, because a literal holding the NUL would end at it when appended. The
    // wrong end tag </b> lies before the NUL, so its error has to win.
    spaeter += std::string(1, '\0') + "</score-partwise>";
    KVD dok2(&ui);
    EXPECT_FALSE(lade(dok2, spaeter));
    EXPECT_NE(fehler().find("Start-end tags mismatch"), std::string::npos) << fehler();
}

// The archive with the CRC of its entries changed.
std::string mitFalscherSumme(std::string zip) {
    // 46 bytes is the fixed part of a central directory header, so the offsets used below stay
    // inside the archive. The sum stands at offset 14 of a local header and at offset 16 of a
    // central one. Both get the same bit flipped: the headers still agree with each other, but no
    // longer with the content.
    for (std::size_t i = 0; i + 46 <= zip.size(); ++i) {
        if (zip.compare(i, 4, "PK\x03\x04") == 0) zip[i + 14] = static_cast<char>(zip[i + 14] ^ 1);
        if (zip.compare(i, 4, "PK\x01\x02") == 0) zip[i + 16] = static_cast<char>(zip[i + 16] ^ 1);
    }
    return zip;
}

// Refusals come with their reason, and a refused archive leaves no movement. The reasons overlap:
// 300 MiB from a tiny archive breaks the ratio as well as the size limit and is reported as too
// large, while 200 MiB is below the 256 MiB limit and is reported for its ratio.
TEST_F(MusicXmlGrenzen, ContainerDieMehrVersprechenAlsSieHalten) {
    // The padded variants cut this text 17 characters before its end and insert blanks there. They
    // land between the last part and </score-partwise>, where they change nothing in the score.
    const std::string xml = Partitur("", Ton("4"));
    // Blanks pack a thousand times: a score that unpacks far beyond its packed size.
    const std::string bombe = xml.substr(0, xml.size() - 17) +
                              std::string(std::size_t{16} << 20, ' ') + xml.substr(xml.size() - 17);
    // Also the base of the cases with a wrong size or a wrong sum: those change only header bytes
    // and leave the packed data as it is.
    const std::string gut = test::ZipBau().datei("score.musicxml", xml).bytes(pfad("gut.mxl"));
    struct Fall {
        const char* was;
        std::string archiv;
        std::string grund; // "" for a score read
    };
    // The padding of the small case is 1 MiB less the length of xml, so the score unpacks to
    // exactly 1 MiB. The short and long cases differ from the true size by 100 and 10 bytes,
    // little enough to pass the ratio check and be caught by comparing sizes.
    const std::vector<Fall> faelle = {
        {"plain", gut, ""},
        // A score of 1 MiB unpacks whatever its packed size.
        {"small but packed well",
         test::ZipBau()
             .datei("score.musicxml", xml.substr(0, xml.size() - 17) +
                                          std::string((std::size_t{1} << 20) - xml.size(), ' ') +
                                          xml.substr(xml.size() - 17))
             .bytes(pfad("klein.mxl")),
         ""},
        {"zip bomb", test::ZipBau().datei("score.musicxml", bombe).bytes(pfad("bombe.mxl")),
         TextMitZahl(txt::MusicXmlZipBombe, static_cast<long>(MaxEntpackFaktor))},
        // The header of a file of under a kilobyte announcing 200 MiB.
        {"lying size header", test::ZipBau::mitGroesse(gut, 200u << 20),
         TextMitZahl(txt::MusicXmlZipBombe, static_cast<long>(MaxEntpackFaktor))},
        {"larger than the limit", test::ZipBau::mitGroesse(gut, 300u << 20),
         TextMitZahl(txt::MusicXmlArchivZuGross, 256)},
        // Announcing more or less than it holds, within what the packed size allows.
        {"short", test::ZipBau::mitGroesse(gut, static_cast<uint32_t>(xml.size() + 100)),
         Text(txt::MusicXmlArchivGroesse)},
        {"long", test::ZipBau::mitGroesse(gut, static_cast<uint32_t>(xml.size() - 10)),
         Text(txt::MusicXmlArchivGroesse)},
        // A sum that does not match: libzip's words.
        {"damaged", mitFalscherSumme(gut), TextMit(txt::MusicXmlArchivKaputt, "")},
        {"encrypted",
         test::ZipBau().verschluesselt("score.musicxml", xml, "geheim").bytes(pfad("zu.mxl")),
         Text(txt::MusicXmlVerschluesselt)},
        {"no score", test::ZipBau().datei("liesmich.txt", xml).bytes(pfad("leer.mxl")),
         Text(txt::MusicXmlArchiv)},
    };
    for (const Fall& f : faelle) {
        KVD dok(&ui);
        const bool gelesen = lade(dok, f.archiv);
        // An empty reason doubles as the expectation that the archive loads. For the others the
        // message must begin with the reason; the "" that fehler returns for a wrong number of
        // messages cannot match it.
        EXPECT_EQ(gelesen, f.grund.empty()) << f.was;
        if (f.grund.empty()) {
            EXPECT_TRUE(ui.meldungen.empty()) << f.was;
            EXPECT_EQ(dok.HoleSatzAnzahl(), 1) << f.was;
            continue;
        }
        // The reason, with libzip's words after a damaged one's.
        EXPECT_EQ(fehler().rfind(TextMit(txt::MusicXmlUnlesbar, f.grund), 0), 0u)
            << f.was << ": " << fehler();
        // A failed import must not leave a half-built movement behind.
        EXPECT_EQ(dok.HoleSatzAnzahl(), 0) << f.was;
    }
}

// 10 000 parts of one note each: linear in the parts, the first 255 become voices
// and the rest are named. The import runs in a child whose data may not exceed 1 GiB;
// the sanitizers reserve more than that for themselves.
TEST_F(MusicXmlGrenzen, ZehntausendTeileMitDemAusgelassenenGenannt) {
    constexpr int Teile = 10000;
    // Ids and names count from 0, so the 255th part is T254 and the first one without a voice is
    // T255. The checks in the child rest on this numbering.
    std::string xml = "<score-partwise version=\"4.0\"><part-list>";
    for (int k = 0; k < Teile; ++k)
        xml += "<score-part id=\"P" + std::to_string(k) + "\"><part-name>T" + std::to_string(k) +
               "</part-name></score-part>";
    xml += "</part-list>";
    for (int k = 0; k < Teile; ++k)
        xml += "<part id=\"P" + std::to_string(k) +
               "\"><measure><attributes><divisions>1</divisions></attributes><note><pitch><step>"
               "C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>"
               "</measure></part>";
    xml += "</score-partwise>";
    std::vector<uint8_t> archiv;
    ASSERT_TRUE(PackeMXL(xml, archiv));
    const std::string gepackt(archiv.begin(), archiv.end());
    // The cast gives both pointers the same type, which the braced list needs: xml is not const,
    // gepackt is.
    for (const std::string* daten : {static_cast<const std::string*>(&xml), &gepackt}) {
        // All checks stand inside the lambda, because the document and the messages of the child
        // are not visible to the parent. Only the result comes back, as a status.
        const int status = test::ImKind([&] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            // Soft and hard limit are both 1 GiB. The shift is done in rlim_t, not in int.
            const rlimit grenze{rlim_t{1} << 30, rlim_t{1} << 30};
            if (setrlimit(RLIMIT_DATA, &grenze) != 0) return false;
#endif
            KVD dok(&ui);
            // The number of voices is checked before the last one is fetched by index.
            if (!lade(dok, *daten) || dok.HoleStimmenAnzahl(0) != MaxStimmen) return false;
            const std::string zuletzt = dok.HoleStimme(0, MaxStimmen - 1)->name();
            // 10000 - 255 = 9745 parts are left out, and one message has to give this number
            // together with the first name dropped.
            return zuletzt == "T254" && ui.meldungen.size() == 1 &&
                   ui.meldungen[0].text.find(
                       std::string(Text(txt::AusgelassenStimmen)) + " (" +
                       TextMitZahl(txt::AusgelassenStimmenAb, Teile - MaxStimmen, "T255") + ")") !=
                       std::string::npos;
        });
        EXPECT_EQ(status, 0) << (daten == &xml ? "plain" : ".mxl");
    }
}

} // namespace
} // namespace klav
