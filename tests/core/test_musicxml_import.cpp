// The MusicXML import of files other programs write: timewise scores, backups and
// forwards, divisions, chords; what the score cannot hold and damaged files.
#include "analysis/satzplan.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi_werkzeug.h"
#include "musicxml/mxlcontainer.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "musicxml_korpus.h"
#include "score/lader.h"
#include "testumgebung.h"
#include "tools/brueche.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

// Imports hand-written scores from memory and compares the voices they become, mostly as a short
// text of onsets and kinds. Some tests go further: one plans the voice to get its exact times, one
// saves the piece and runs the command line tool to hear it as MIDI, and two export it and import
// the result again. Others look at what is named when the piece cannot hold something, at damaged
// input and at the packed container. Messages collect in the ui of the test environment, which all
// loads of a test share.
class MusicXmlImport : public test::Umgebung {
  protected:
    // Messages are not cleared here. A test that loads more than once and counts them has to empty
    // ui.meldungen itself before the load in question.
    bool lade(KVD& dok, const std::string& xml) {
        return LadeMusicXMLDaten(dok, &ui, reinterpret_cast<const uint8_t*>(xml.data()), xml.size(),
                                 "datei");
    }
    // Onset and kind of every entry of a voice, "t:kind" blank-separated.
    static std::string zeiten(const KVD& dok, int v) {
        // Each entry stores its distance from the one before it, so the sum has to run over every
        // entry, clefs and bar lines included. A quarter is 96 ticks and a whole 384. Kinds 0 to 6
        // are the steps C to B, 7 is a rest, 8 a clef, 10 a meter and 11 a bar line; a chord of C
        // and E at the start thus reads "0:0 0:2".
        std::string s;
        long t = 0;
        for (const NOTE& n : dok.HoleStimme(0, v)->noten) {
            t += OffsetTicks(n);
            s += (s.empty() ? "" : " ") + std::to_string(t) + ":" + std::to_string(n.kind());
        }
        return s;
    }
};

// Part A changes its divisions from 2 to 6 in the second measure, so the same duration 2 is first
// a quarter and then a triplet eighth. Its backups, 4 and then 12 divisions, both go back two
// quarters to the start of the measure. Part B counts in divisions of its own. The container test
// packs this text as well, so a change here reaches both.
const char* const Teilweise = R"(<?xml version="1.0"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.0 Partwise//EN" "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="3.0">
 <work><work-title>Probe</work-title></work>
 <identification><creator type="composer">Jemand</creator></identification>
 <part-list>
  <score-part id="A"><part-name>Klavier</part-name></score-part>
  <score-part id="B"><part-name>Flöte</part-name></score-part>
 </part-list>
 <part id="A">
  <measure number="1">
   <attributes><divisions>2</divisions><staves>2</staves>
    <time><beats>2</beats><beat-type>4</beat-type></time>
    <clef number="1"><sign>G</sign><line>2</line></clef>
    <clef number="2"><sign>F</sign><line>4</line></clef></attributes>
   <note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type><staff>1</staff></note>
   <note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type><staff>1</staff></note>
   <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type><staff>1</staff></note>
   <backup><duration>4</duration></backup>
   <forward><duration>2</duration><voice>2</voice><staff>2</staff></forward>
   <note><pitch><step>G</step><octave>2</octave></pitch><duration>2</duration><voice>2</voice><type>quarter</type><staff>2</staff></note>
  </measure>
  <measure number="2">
   <attributes><divisions>6</divisions></attributes>
   <note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><staff>1</staff></note>
   <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><staff>1</staff></note>
   <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><staff>1</staff></note>
   <note><rest/><duration>6</duration><voice>1</voice><type>quarter</type><staff>1</staff></note>
   <backup><duration>12</duration></backup>
   <note><pitch><step>C</step><octave>3</octave></pitch><duration>12</duration><voice>2</voice><type>half</type><staff>2</staff></note>
   <barline location="right"><bar-style>light-heavy</bar-style></barline>
  </measure>
 </part>
 <part id="B">
  <measure number="1">
   <attributes><divisions>1</divisions></attributes>
   <note><pitch><step>A</step><alter>-1</alter><octave>5</octave></pitch><duration>2</duration><type>half</type></note>
  </measure>
  <measure number="2">
   <note><pitch><step>B</step><octave>5</octave></pitch><duration>2</duration><type>half</type></note>
  </measure>
 </part>
</score-partwise>
)";

// Follows one score from the file's running position to the offsets between entries of a voice.
// The forward of voice 2 has to turn into an entry too, as the voice would otherwise start without
// anything before its first note.
TEST_F(MusicXmlImport, BackupsForwardsDivisionsUndAkkordeWerdenZuOffsets) {
    KVD dok(&ui);
    ASSERT_TRUE(lade(dok, Teilweise));
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(dok.piece.title(), "Probe");
    EXPECT_EQ(dok.piece.composer(), "Jemand");
    // Asserted before the voices are fetched by index: two from the two voices of part A and one
    // from part B.
    ASSERT_EQ(dok.HoleStimmenAnzahl(0), 3);
    // Part A: voice 1 on staff 1, voice 2 on staff 2; part B on a system of its own.
    EXPECT_EQ(dok.HoleStimme(0, 0)->system(), 1);
    // The staff decides the place within the system: both voices of part A share system 1, on
    // staves 1 and 2.
    EXPECT_EQ(dok.HoleStimme(0, 0)->subSystem(), 1);
    EXPECT_EQ(dok.HoleStimme(0, 1)->subSystem(), 2);
    EXPECT_EQ(dok.HoleStimme(0, 2)->system(), 2);
    EXPECT_EQ(dok.HoleStimme(0, 2)->name(), "Flöte");
    // Clef, meter, the chord, the bar after two quarters (192), the triplets in 32ths.
    EXPECT_EQ(zeiten(dok, 0), "0:8 0:10 0:0 0:2 96:1 192:11 192:0 224:1 256:2 288:7 384:11");
    // The forward is a quarter rest.
    EXPECT_EQ(zeiten(dok, 1), "0:8 0:10 0:7 96:4 192:11 192:0 384:11");
    // Entry 6 is the first triplet note, after clef, meter, C, E, D and the bar line. The duration
    // is the fraction of a whole: three in the time of two eighths make a twelfth, 384 / 12 = 32
    // ticks.
    EXPECT_EQ(dok.HoleStimme(0, 0)->noten[6].duration(), 12u);
    // The type that the light-heavy bar line at the end of the last measure turns into.
    EXPECT_EQ(dok.HoleStimme(0, 0)->noten.back().barType(), 3u);
    // Part B gives no clef and no meter, so its first entry is already the note. Its octave 5 is
    // stored as 8, three higher than in the file.
    EXPECT_EQ(dok.HoleStimme(0, 2)->noten[0].accidental(), -1);
    EXPECT_EQ(dok.HoleStimme(0, 2)->noten[0].octave(), 8u);
}

// A tempo holds for the movement: each voice of every part gets the tempo marks, from
// whichever part or voice the file gives them (the first part at a time holds).
TEST_F(MusicXmlImport, JedeStimmeBekommtDieTempi) {
    // The first mark belongs to voice 2 of part A, the others to part B after its first quarter.
    // There the sound tempo of 132 and the metronome mark of 50 halves fall on the same moment, so
    // that only one of them can hold.
    const std::string xml = R"(<score-partwise version="4.0">
 <part-list><score-part id="A"><part-name>A</part-name></score-part>
  <score-part id="B"><part-name>B</part-name></score-part></part-list>
 <part id="A"><measure number="1"><attributes><divisions>1</divisions></attributes>
  <direction><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>80</per-minute></metronome></direction-type><voice>2</voice></direction>
  <note><pitch><step>C</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><type>half</type></note>
  <backup><duration>2</duration></backup>
  <note><pitch><step>E</step><octave>4</octave></pitch><duration>2</duration><voice>2</voice><type>half</type></note>
 </measure></part>
 <part id="B"><measure number="1"><attributes><divisions>1</divisions></attributes>
  <note><pitch><step>G</step><octave>3</octave></pitch><duration>1</duration><type>quarter</type></note>
  <direction><direction-type><words>Allegro</words></direction-type><sound tempo="132"/></direction>
  <direction><direction-type><metronome><beat-unit>half</beat-unit><per-minute>50</per-minute></metronome></direction-type></direction>
  <note><pitch><step>A</step><octave>3</octave></pitch><duration>1</duration><type>quarter</type></note>
 </measure></part>
</score-partwise>
)";
    KVD dok(&ui);
    ASSERT_TRUE(lade(dok, xml));
    ASSERT_EQ(dok.HoleStimmenAnzahl(0), 3);
    // All three voices are checked, also voice 1 of part A, for which the file gives no tempo at
    // all.
    for (int v = 0; v < 3; ++v) {
        std::string tempi;
        long t = 0;
        for (const NOTE& n : dok.HoleStimme(0, v)->noten) {
            // Added for every entry, not only for tempo marks, since a mark's place is the sum of
            // all offsets up to it.
            t += OffsetTicks(n);
            if (n.kind() == ArtTempo)
                tempi += " " + std::to_string(t) + ":" + std::to_string(n.tempoBpm()) + "/" +
                         std::to_string(n.tempoUnit());
        }
        // The sound tempo counts in quarters, hence 132/4. It comes first in the file and wins at
        // tick 96; the half note at 50 leaves no second mark there. The leading blank comes from
        // the way the list is built.
        EXPECT_EQ(tempi, " 0:80/4 96:132/4") << v;
    }
}

// Durations finer than the editors' 384 ticks (a double-dotted 64th is 7/256) keep
// their exact onsets, and ties come in as the chains the plan reads; a tie that reaches
// no note is no slur.
TEST_F(MusicXmlImport, ZeitenGenauUndBindungenAlsKetten) {
    // Collects the first measure: sixteen groups of 7 + 7 + 2 divisions. With 64 divisions to the
    // quarter a group is 16/256, a sixteenth of a whole, and the sixteen fill a 4/4 measure
    // exactly. In ticks a note of 7/256 would be 10.5, so rounding would show in the onsets.
    std::string noten;
    const std::string doppelt =
        "<duration>7</duration><voice>1</voice><type>64th</type><dot/><dot/></note>";
    for (int k = 0; k < 16; ++k)
        noten += "<note><pitch><step>C</step><octave>5</octave></pitch>" + doppelt +
                 "<note><pitch><step>D</step><octave>5</octave></pitch>" + doppelt +
                 "<note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration>"
                 "<voice>1</voice><type>128th</type></note>";
    // Ends a note that is tied onward. The third measure uses it only from <voice> on, behind a
    // tie of type stop: the start element is cut off there and the onward tie is given by the tied
    // notation alone.
    const std::string gebunden = "<tie type=\"start\"/><voice>1</voice><type>whole</type>"
                                 "<notations><tied type=\"start\"/></notations></note>";
    const std::string xml = R"(<score-partwise version="4.0">
 <part-list><score-part id="P"><part-name>X</part-name></score-part></part-list>
 <part id="P"><measure number="1"><attributes><divisions>64</divisions>
  <time><beats>4</beats><beat-type>4</beat-type></time></attributes>)" +
                            noten + R"(</measure>
 <measure number="2">
  <note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>256</duration>)" +
                            gebunden + R"(</measure>
 <measure number="3">
  <note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>256</duration><tie type="stop"/>)" +
                            gebunden.substr(gebunden.find("<voice>")) + R"(</measure>
 <measure number="4">
  <note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>128</duration><tie type="stop"/><voice>1</voice><type>half</type><notations><tied type="stop"/></notations></note>
  <note><pitch><step>G</step><octave>4</octave></pitch><duration>64</duration><tie type="start"/><voice>1</voice><type>quarter</type><notations><tied type="start"/></notations></note>
  <note><pitch><step>A</step><octave>4</octave></pitch><duration>32</duration><voice>1</voice><type>eighth</type></note>
  <note><pitch><step>B</step><octave>4</octave></pitch><duration>32</duration><voice>1</voice><type>eighth</type><notations><slur type="stop"/></notations></note>
 </measure></part>
</score-partwise>
)";
    KVD dok(&ui);
    ASSERT_TRUE(lade(dok, xml));
    const std::vector<NOTE>& n = dok.HoleStimme(0, 0)->noten;
    // The plan turns the entries back into exact times, in units of ZeitProGanze to the whole.
    // None may be marked as inexact.
    const StimmenPlan plan = PlaneStimme(n);
    EXPECT_EQ(plan.ungenau, 0u);
    // Keeps the onsets of the sounding notes only, so that they can be counted off in threes below
    // whatever meters and bar lines lie between them.
    std::vector<Zeit> toene;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i].istTon()) toene.push_back(plan.beginn[i]);
    // 48 short notes, the three F sharps, then G, A and B. The loop below reads up to index 47 and
    // needs this count to hold.
    ASSERT_EQ(toene.size(), 48u + 3u + 3u);
    // Within a group the notes start at 0, 7 and 14 parts of 256. For k = 1 that makes 16/256,
    // 23/256 and 30/256 of a whole.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(toene[3 * k], k * ZeitProGanze / 16) << k;
        EXPECT_EQ(toene[3 * k + 1], k * ZeitProGanze / 16 + 7 * ZeitProGanze / 256) << k;
        EXPECT_EQ(toene[3 * k + 2], k * ZeitProGanze / 16 + 14 * ZeitProGanze / 256) << k;
    }
    // Bars of a whole each, the first ending after the 48 notes.
    ASSERT_GE(plan.takte.size(), 4u);
    for (std::size_t m = 0; m < 4; ++m)
        EXPECT_EQ(plan.takte[m].beginn, static_cast<Zeit>(m) * ZeitProGanze) << m;
    // The three F sharps are one chain; the G's tie reaches no G and its mark is gone.
    ASSERT_EQ(plan.ketten.size(), 1u);
    EXPECT_EQ(plan.ketten[0].noten.size(), 3u);
    // A whole, a whole and a half sound as one note: 1 + 1 + 1/2 = 5/2 of a whole.
    EXPECT_EQ(plan.ketten[0].klingt, ZeitProGanze * 5 / 2);
    // Neither the tie of the G nor the slur stop on the B, which has no start, may come out as a
    // slur.
    EXPECT_TRUE(plan.boegen.empty());
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i].istTon() && n[i].kind() == ArtG) {
            // An opening mark left on the note would be read as a slur by whatever goes through
            // the voice later.
            EXPECT_EQ(n[i].slur(), KeinBogen);
        }
}

// A B-flat trumpet: the page keeps the written pitch, the MIDI file sounds a whole tone
// lower, and the export writes the interval again. An interval the voice cannot hold
// is named.
TEST_F(MusicXmlImport, TranspositionKlingtUndBleibtGeschrieben) {
    // The first argument goes into the attributes of measure 1 and the second into those of
    // measure 2, so an interval can be given at the start, later or both. Empty strings leave the
    // attributes without a transpose element.
    const auto datei = [](const std::string& transpose, const std::string& spaeter) {
        return R"(<score-partwise version="4.0">
 <part-list><score-part id="P"><part-name>Trompete in B</part-name></score-part></part-list>
 <part id="P"><measure number="1"><attributes><divisions>1</divisions>
  <time><beats>2</beats><beat-type>4</beat-type></time>
  <clef><sign>G</sign><line>2</line></clef>)" +
               transpose + R"(</attributes>
  <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><type>half</type></note>
 </measure><measure number="2"><attributes>)" +
               spaeter + R"(</attributes>
  <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><type>half</type></note>
 </measure></part>
</score-partwise>)";
    };
    // Ends with </transpose>, 12 characters, which the doubling case below cuts off to place
    // another element inside.
    const std::string inB =
        "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>";
    {
        KVD dok(&ui);
        ASSERT_TRUE(lade(dok, datei(inB, "")));
        EXPECT_TRUE(ui.meldungen.empty());
        const STIMME& st = *dok.HoleStimme(0, 0);
        // The interval is kept with the voice, in semitones. The entries themselves stay as
        // written: steps 1 and 2, D and E, in octave 5 + 3 = 8.
        EXPECT_EQ(st.transpose(), -2);
        EXPECT_EQ(zeiten(dok, 0), "0:8 0:10 0:1 192:11 192:2 384:11");
        EXPECT_EQ(st.noten[2].octave(), 8u);
        // Both the command line tool and the export below read this file, so the interval has to
        // survive saving as well.
        ASSERT_EQ(dok.SichernAls(&ui, pfad("trompete.KVD"), false), 1);
    }
    test::KlavtoolLauf l =
        test::Klavtool("midi " + pfad("trompete.KVD") + " -o " + pfad("trompete.mid"));
    // The MIDI file is read next; without a successful run there would be nothing to read, and the
    // tool's own error is printed instead.
    ASSERT_EQ(l.status, 0) << l.fehler;
    // Written d'' and e'' (MIDI 74 and 76) sound c'' and d''.
    std::vector<int> an;
    for (const std::string& e :
         test::CsvEreignisse(test::MidiCsv(pfad("trompete.mid")), {"Note_on_c"})) {
        // "time, Note_on_c, channel, key, velocity"
        std::istringstream felder(e);
        // The fields are taken strictly in order. Only key and velocity are used, but the ones
        // before them have to be read to get there.
        std::string zeit, typ, kanal, taste, staerke;
        std::getline(felder, zeit, ',');
        std::getline(felder, typ, ',');
        std::getline(felder, kanal, ',');
        std::getline(felder, taste, ',');
        std::getline(felder, staerke, ',');
        // In MIDI a note-on with velocity 0 ends a note, so counting it would list a key twice.
        if (std::stoi(staerke) > 0) an.push_back(std::stoi(taste));
    }
    // 74 - 2 = 72 and 76 - 2 = 74: the tool applies the two semitones that the page does not show.
    EXPECT_EQ(an, (std::vector<int>{72, 74}));
    // The export writes the interval, and its import gives it back.
    {
        // Starts from the saved file in a fresh document, not from the one imported above, and so
        // covers saving, loading, export and import in one round.
        KVD dok(&ui);
        ASSERT_TRUE(Lade_KVD2(dok, &ui, pfad("trompete.KVD")));
        const std::string xml = MusicXMLText(dok, 0);
        EXPECT_NE(xml.find("<transpose>\n"), std::string::npos);
        // Two semitones down go out together with the step they span: one step diatonically, two
        // chromatically.
        EXPECT_NE(xml.find("<diatonic>-1</diatonic>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<chromatic>-2</chromatic>"), std::string::npos);
        KVD zurueck(&ui);
        ASSERT_TRUE(lade(zurueck, xml));
        EXPECT_EQ(zurueck.HoleStimme(0, 0)->transpose(), -2);
    }
    // Beyond an octave, a change within the piece, a doubling: named, the first interval
    // within an octave kept.
    const std::vector<std::pair<std::pair<std::string, std::string>, int>> faelle = {
        {{"<transpose><diatonic>-8</diatonic><chromatic>-14</chromatic></transpose>", ""}, 0},
        {{"<transpose><diatonic>0</diatonic><chromatic>0</chromatic><octave-change>-1"
          "</octave-change></transpose>",
          ""},
         -12},
        {{inB, "<transpose><diatonic>-5</diatonic><chromatic>-9</chromatic></transpose>"}, -2},
        {{inB.substr(0, inB.size() - 12) + "<double/></transpose>", ""}, -2},
    };
    // The first of each pair holds the two attribute texts for datei, the second the interval the
    // voice should end up with. An interval of 14 semitones is dropped and leaves 0; in the last
    // two cases -2 stays.
    for (const auto& [xml, weg] : faelle) {
        // Needed because lade adds to the messages, and the loads before this loop used the same
        // ui.
        ui.meldungen.clear();
        KVD dok(&ui);
        ASSERT_TRUE(lade(dok, datei(xml.first, xml.second)));
        EXPECT_EQ(dok.HoleStimme(0, 0)->transpose(), weg) << xml.first;
        // The pure octave down, -12, is the one case that fits the voice whole and so brings no
        // message. The others each bring exactly one.
        const bool genannt = weg != -12;
        ASSERT_EQ(ui.meldungen.size(), genannt ? 1u : 0u) << xml.first;
        if (genannt) {
            EXPECT_NE(ui.meldungen[0].text.find(Text(txt::AusgelassenTransposition)),
                      std::string::npos);
        }
    }
}

// The tempo marks of every voice go out once, with the first part's first voice, and
// come back to every voice: one within a note of that voice sounds at its own moment.
TEST_F(MusicXmlImport, DieTempiJederStimmeGehenHinUndZurueck) {
    KVD dok(&ui);
    test::NeuerKorpusSatz(dok, "Tempi", "");
    // c is a whole note on step 0 and g a quarter on step 4. The upper voice thus holds one note
    // through each bar, while the lower one has tempo marks within that time.
    const NOTE c = NeueNote(0, 0, 7, 1), g = NeueNote(4, 0, 6, 4);
    // Each entry comes with its tick from the start of the piece. At 384 ticks to the 4/4 bar the
    // second bar begins at 384 and the piece ends at 768.
    test::NeueKorpusStimme(dok, "Oben", 1, 1,
                           {{0, NeuerSchluessel(0)},
                            {0, NeuesTempo(100, 4)},
                            {0, NeuerTakt(4, 4)},
                            {0, c},
                            {384, NeuerTaktstrich(1)},
                            {384, c},
                            {768, NeuerTaktstrich(3)}});
    // A different tempo at the start (the first voice's holds), one with the second
    // bar, one on its second beat.
    test::NeueKorpusStimme(dok, "Unten", 2, 1,
                           {{0, NeuerSchluessel(6)},
                            {0, NeuesTempo(90, 4)},
                            {0, NeuerTakt(4, 4)},
                            {0, NeuePause(1)},
                            {384, NeuerTaktstrich(1)},
                            {384, NeuesTempo(60, 4)},
                            {384, g},
                            {480, NeuesTempo(30, 2)},
                            {480, g},
                            {576, NeuePause(2)},
                            {768, NeuerTaktstrich(3)}});
    const std::string xml = MusicXMLText(dok, 0);
    // Matches the body of the second part, not its entry in the part list, which starts with
    // "<score-part". Everything before it belongs to the first part or to the head.
    const std::size_t zweiterTeil = xml.find("<part id=\"P2\"");
    ASSERT_NE(zweiterTeil, std::string::npos);
    // Three of the four marks go out: 100 at the start, 60 at the second bar and 30 on its second
    // beat. The 90 of the lower voice meets the 100 at tick 0 and is dropped.
    EXPECT_EQ(test::Zaehle(xml.substr(0, zweiterTeil), "<metronome>"), 3) << xml;
    EXPECT_EQ(test::Zaehle(xml.substr(zweiterTeil), "<metronome>"), 0);
    // The mark at 480 falls inside the upper voice's whole note, which lasts from 384 to 768. From
    // the end of the note it lies 288 ticks back, three quarters, and is written as -3.
    EXPECT_NE(xml.find("<offset sound=\"yes\">-3</offset>"), std::string::npos) << xml;
    KVD zurueck(&ui);
    ASSERT_TRUE(lade(zurueck, xml));
    EXPECT_TRUE(ui.meldungen.empty());
    // The expected list is the same for both voices, so the upper one has gained the two marks
    // that only the lower one had before.
    for (int v = 0; v < 2; ++v) {
        std::string tempi;
        long t = 0;
        for (const NOTE& n : zurueck.HoleStimme(0, v)->noten) {
            t += OffsetTicks(n);
            if (n.kind() == ArtTempo)
                tempi += " " + std::to_string(t) + ":" + std::to_string(n.tempoBpm()) + "/" +
                         std::to_string(n.tempoUnit());
        }
        EXPECT_EQ(tempi, " 0:100/4 384:60/4 480:30/2") << v;
    }
}

// Here each measure contains the parts, while in the other form each part contains its measures.
// The importer has to gather a part from all measures; the second measure gives no divisions, so
// those of the first must carry over for each part.
TEST_F(MusicXmlImport, ZeitweisePartiturWieTeilweise) {
    std::string zeitweise = R"(<?xml version="1.0"?>
<score-timewise version="3.1">
 <work><work-title>Probe</work-title></work>
 <part-list>
  <score-part id="A"><part-name>Oben</part-name></score-part>
  <score-part id="B"><part-name>Unten</part-name></score-part>
 </part-list>
 <measure number="1">
  <part id="A"><attributes><divisions>1</divisions></attributes>
   <note><pitch><step>C</step><octave>4</octave></pitch><duration>2</duration><type>half</type></note></part>
  <part id="B"><attributes><divisions>1</divisions></attributes>
   <note><pitch><step>E</step><octave>3</octave></pitch><duration>2</duration><type>half</type></note></part>
 </measure>
 <measure number="2">
  <part id="A"><note><pitch><step>D</step><octave>4</octave></pitch><duration>2</duration><type>half</type></note></part>
  <part id="B"><note><pitch><step>F</step><octave>3</octave></pitch><duration>2</duration><type>half</type></note></part>
 </measure>
</score-timewise>
)";
    KVD dok(&ui);
    ASSERT_TRUE(lade(dok, zeitweise));
    EXPECT_TRUE(ui.meldungen.empty());
    ASSERT_EQ(dok.HoleStimmenAnzahl(0), 2);
    EXPECT_EQ(dok.HoleStimme(0, 0)->name(), "Oben");
    // Without a clef or meter in the file the voice starts with its note. The bar line at 192
    // follows from the measure's two quarters, and the second note comes from the second measure
    // element.
    EXPECT_EQ(zeiten(dok, 0), "0:0 192:11 192:1 384:11");
    EXPECT_EQ(zeiten(dok, 1), "0:2 192:11 192:3 384:11");
    // Each part gets its own system here as well.
    EXPECT_EQ(dok.HoleStimme(0, 1)->system(), 2);
}

// One measure brings together several things that the piece cannot take, and they have to come out
// as a single message with several entries. What can be kept still has to be in its place.
TEST_F(MusicXmlImport, WasDasStueckNichtHaltenKannWirdEinmalGenannt) {
    // One voice appears on both staves, and two grace notes come before it without a duration. The
    // last note is a quintuplet sixteenth with a fingering, and the words hold one sign with a
    // glyph and one without.
    const std::string xml = R"(<score-partwise version="4.0">
 <part-list><score-part id="P"><part-name>X</part-name></score-part></part-list>
 <part id="P"><measure number="1">
  <attributes><divisions>4</divisions><staves>2</staves></attributes>
  <note><grace/><pitch><step>D</step><octave>4</octave></pitch><voice>1</voice><type>eighth</type></note>
  <note><grace/><pitch><step>E</step><octave>4</octave></pitch><voice>1</voice><type>eighth</type></note>
  <note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice><type>quarter</type><staff>1</staff></note>
  <note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice><type>quarter</type><staff>2</staff></note>
  <note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>16th</type><time-modification><actual-notes>5</actual-notes><normal-notes>4</normal-notes></time-modification><staff>1</staff>
   <notations><technical><fingering>3</fingering></technical></notations></note>
  <direction><direction-type><words>B♭ ♩ = 60</words></direction-type></direction>
 </measure></part>
</score-partwise>)";
    KVD dok(&ui);
    ASSERT_TRUE(lade(dok, xml));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0].id, txt::MusicXmlAusgelassen);
    const std::string& text = ui.meldungen[0].text;
    // Grace notes, tuplets, signs and characters, each under its own heading. The sign and the
    // character are also given by name, which the checks after the loop look for.
    for (int id : {txt::AusgelassenVorschlaege, txt::AusgelassenTuplets, txt::AusgelassenZeichen,
                   txt::AusgelassenSchriftzeichen})
        EXPECT_NE(text.find(Text(id)), std::string::npos) << Text(id);
    EXPECT_NE(text.find("fingering"), std::string::npos);
    // The quarter-note sign has no glyph; the flat has one and stays in the text.
    EXPECT_NE(text.find("(U+2669)"), std::string::npos) << text;
    // With the sign one of the two blanks around it goes too, so no gap is left in the text.
    EXPECT_EQ(dok.HoleSatz(0)->noteText.value_or(""), "B♭ = 60");
    // The note on the other staff arrived, on its voice's staff: it is named as changed,
    // after what was left out.
    const std::size_t angepasst = text.find(TextMit(txt::MusicXmlAngepasst, ""));
    // The search text is the heading of the second part of the message with nothing filled in. Its
    // position divides the left-out things before it from the changed ones after it.
    ASSERT_NE(angepasst, std::string::npos) << text;
    EXPECT_GT(text.find(Text(txt::AngepasstStaffwechsel)), angepasst);
    EXPECT_LT(text.find(Text(txt::AusgelassenZeichen)), angepasst);
    // The grace notes are gone, the others stay in their voice at their times; the
    // measure ends with a bar line, the text after it.
    EXPECT_EQ(zeiten(dok, 0), "0:0 96:0 192:0 216:11 216:13");
}

// Three ways to fail: XML that breaks off, sound XML that is no score, and bytes that start like a
// zip archive. Each has to end in one error message with its own detail.
TEST_F(MusicXmlImport, KaputteDateienSindEineKlareMeldung) {
    struct Fall {
        std::string daten;
        std::string detail;
    };
    // The length 10 covers the four bytes of the zip signature and the six letters after it. The
    // signature alone sends the data down the path for archives, so the reason is about the
    // archive and not about XML.
    const std::vector<Fall> faelle = {
        {"<score-partwise><part id=\"P\"><measure>", "Start-end tags mismatch"},
        {"<html><body/></html>", Text(txt::MusicXmlKeinePartitur)},
        {std::string("PK\x03\x04kaputt", 10), Text(txt::MusicXmlArchiv)},
    };
    for (const Fall& f : faelle) {
        // Clears what the case before has left, as lade does not do it and exactly one message is
        // expected.
        ui.meldungen.clear();
        KVD dok(&ui);
        EXPECT_FALSE(lade(dok, f.daten));
        ASSERT_EQ(ui.meldungen.size(), 1u);
        EXPECT_EQ(ui.meldungen[0].id, txt::MusicXmlUnlesbar);
        EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Fehler);
        EXPECT_NE(ui.meldungen[0].text.find(f.detail), std::string::npos) << ui.meldungen[0].text;
        // Checked for every case: a refused file adds no movement to the document.
        EXPECT_EQ(dok.HoleSatzAnzahl(), 0);
    }
}

// Packs the partwise sample and unpacks it again; the text has to come back byte for byte. The
// last call repeats the unpacking with a limit of 100 bytes, far below the length of the sample,
// while the first one uses the default limit.
TEST_F(MusicXmlImport, ContainerOhneContainerXmlNimmtDiePartitur) {
    std::vector<uint8_t> archiv;
    ASSERT_TRUE(PackeMXL(Teilweise, archiv));
    std::string xml, grund;
    // On failure grund holds the reason, which is printed with the assertion.
    ASSERT_TRUE(EntpackeMXL(archiv.data(), archiv.size(), xml, grund)) << grund;
    EXPECT_EQ(xml, Teilweise);
    // A score larger than the limit is refused, not read.
    EXPECT_FALSE(EntpackeMXL(archiv.data(), archiv.size(), xml, grund, 100));
}

} // namespace
} // namespace klav
