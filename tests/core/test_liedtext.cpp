/*
 * Checks how the words of a movement's text are spread over the tones or beats of a voice, and how
 * that work is run for the marked voices of a job. The distribution tests build a voice with
 * Stimme, run Text through Verteile and compare the result as a list of onsets in ticks, 384 to a
 * whole note. Later tests run LiedtextVerteilen on a snapshot with progress and cancel, write
 * edited text back into an optional field, and hand a whole job to VerteileLiedtext.
 */
#include "editors/liedtext.h"

#include "common/bearbeit.h"
#include "editors/eingabe.h"
#include "editors/woerter.h"
#include "score/kvd.h"
#include "testumgebung.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

// What a voice looks like to a listener: every tone and lyric with its onset.
struct Ereignis {
    // Ticks from the start of the voice: a quarter is 96, an eighth 48.
    long long zeit;
    std::string
        was; // "N" a tone, "P" a rest, "A:<word>" an automatic lyric, "F:<word>" a fixed one
    bool operator==(const Ereignis& o) const { return zeit == o.zeit && was == o.was; }
};
std::ostream& operator<<(std::ostream& os, const Ereignis& e) {
    return os << e.zeit << ":" << e.was;
}

// Entries store their distance from the entry before, so the onset is a running sum that clefs and
// bar lines advance as well. Anchor 2 marks an automatic lyric; other anchors count as fixed. The
// lookup uses at(), so a lyric that points past the word list throws instead of reading outside
// it.
std::vector<Ereignis> Ereignisse(const std::vector<NOTE>& noten,
                                 const std::vector<std::string>& words) {
    std::vector<Ereignis> r;
    long long t = 0;
    for (const NOTE& e : noten) {
        t += EintragTicks(e);
        if (e.istTon()) r.push_back({t, "N"});
        if (e.kind() == ArtPause) r.push_back({t, "P"});
        if (e.kind() == ArtLiedtext)
            r.push_back(
                {t, std::string(e.lyricAnchor() == 2 ? "A:" : "F:") + words.at(e.firstWord())});
    }
    return r;
}

// The fraction num/den is the distance from the previous entry in whole notes: 1/4 moves on by 96
// ticks, and 0/1 puts the tone on the same onset, which makes a chord.
NOTE ton(unsigned num, unsigned den, unsigned dauer = 4) {
    return NeueNote(ArtC, 0, 7, dauer, num, den);
}

// Without an offset the lyric stands on the onset of the entry before it, which is how a fixed
// text is tied to its tone here.
NOTE lied(unsigned anker, unsigned erstes, unsigned anzahl, unsigned num = 0, unsigned den = 1) {
    NOTE n;
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    n.setKind(ArtLiedtext);
    n.setLyricAnchor(anker);
    n.setFirstWord(erstes);
    n.setWordCount(anzahl);
    return n;
}

class Liedtext : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        ASSERT_EQ(dok->NeuerSatz(&ui, 0), 1);
        ASSERT_EQ(dok->NeueStimme(&ui, 0, 0), 1);
        ASSERT_EQ(dok->NeueStimme(&ui, 0, 1), 1);
        job.document = dok.get();
        parameter.job = &job;
    }
    // The voice: the four entries of a new voice and then these.
    void Stimme(int v, std::vector<NOTE> danach) {
        std::vector<NOTE> noten = *dok->HoleNoten(0, v);
        noten.insert(noten.end(), danach.begin(), danach.end());
        dok->SetzeNoten(0, v, noten);
    }
    // The words are kept in the fixture because the lyric entries hold positions in that list,
    // counted from 1, and Ereignisse needs the same list to turn them back into text.
    std::vector<Ereignis> Verteile(const std::string& text, int v = 0) {
        dok->HoleSatz(0)->noteText = text;
        words = WortListe(text);
        Text(0, static_cast<short>(v), &parameter, static_cast<int>(words.size()), words);
        return Ereignisse(*dok->HoleNoten(0, v), words);
    }

    std::unique_ptr<KVD> dok;
    AUSGABE job;
    TEXTAUSGABE parameter;
    std::vector<std::string> words;
};

TEST_F(Liedtext, TonModusMitPlatzhalterAkkordUndPause) {
    // Tones at 0, 96 (a chord) and 288; a rest at 192.
    Stimme(0, {ton(0, 1), ton(1, 4), ton(0, 1), NeuePause(4, 1, 4), ton(1, 4)});
    // The chord at 96 counts as one tone and uses up the placeholder, so it gets no lyric. The
    // rest takes no word, which leaves B for the tone at 288.
    std::vector<Ereignis> erwartet = {{0, "N"},   {0, "A:A"}, {96, "N"},   {96, "N"},
                                      {192, "P"}, {288, "N"}, {288, "A:B"}};
    EXPECT_EQ(Verteile("A {} B"), erwartet);
}

TEST_F(Liedtext, JederZweiteTon) {
    parameter.toneStep = 2;
    std::vector<NOTE> sechs = {ton(0, 1)};
    for (int i = 1; i < 6; ++i)
        sechs.push_back(ton(1, 4));
    Stimme(0, sechs);
    // The step skips tones, not words: tones 1, 3 and 5 take a, b and c, and the other words stay
    // unused.
    std::vector<Ereignis> erwartet = {{0, "N"},   {0, "A:a"},   {96, "N"},
                                      {192, "N"}, {192, "A:b"}, {288, "N"},
                                      {384, "N"}, {384, "A:c"}, {480, "N"}};
    EXPECT_EQ(Verteile("a b c d e f"), erwartet);
}

TEST_F(Liedtext, FixierterTextAufDemDrittenTon) {
    Stimme(0, {ton(0, 1), ton(1, 4), ton(1, 4), lied(0, 4, 2), ton(1, 4)});
    // The fixed lyric starts at word 4 and covers two words. The automatic count goes on behind it
    // with w6, so w3 is passed over and w5 belongs to the fixed entry.
    std::vector<Ereignis> erwartet = {{0, "N"},   {0, "A:w1"},   {96, "N"},  {96, "A:w2"},
                                      {192, "N"}, {192, "F:w4"}, {288, "N"}, {288, "A:w6"}};
    EXPECT_EQ(Verteile("w1 w2 w3 w4 w5 w6 w7"), erwartet);
}

TEST_F(Liedtext, SchlagModusJederZweiteSchlagIm4_4Takt) {
    parameter.perTone = 0;
    parameter.perBeat = 1;
    parameter.beatStep = 2;
    Stimme(0, {NeueNote(ArtC, 0, 7, 1), ton(1, 1)});
    auto e = Verteile("eins zwei drei");
    // Beats fall at 0, 96, 192 and 288, and a step of 2 keeps 0 and 192. The last tone at 384 gets
    // no word although "drei" is still free.
    std::vector<Ereignis> erwartet = {{0, "N"}, {0, "A:eins"}, {192, "A:zwei"}, {384, "N"}};
    EXPECT_EQ(e, erwartet);
    const auto& noten = *dok->HoleNoten(0, 0);
    // Four initial entries, two tones and two lyrics. The second tone stood 1/1 after the first;
    // with a lyric put in at 1/2 its own distance must shrink to 1/2, or it would sound too late.
    ASSERT_EQ(noten.size(), 8u);
    EXPECT_EQ(noten[5].offsetNum(), 0u); // at bar time 0
    EXPECT_EQ(noten[6].offsetNum(), 1u); // 192 ticks after the first
    EXPECT_EQ(noten[6].offsetDen(), 2u);
    EXPECT_EQ(noten[6].lyricPlace(), 2u);
    EXPECT_EQ(noten[7].offsetNum(), 1u); // the next note keeps its onset
    EXPECT_EQ(noten[7].offsetDen(), 2u);
}

TEST_F(Liedtext, SchlagModusMitNenner0ZaehltViertel) {
    parameter.perTone = 0;
    parameter.perBeat = 1;
    Stimme(0, {NeuerTakt(3, 0), NeueNote(ArtC, 0, 7, 2), ton(1, 2)});
    std::vector<Ereignis> erwartet = {{0, "N"}, {0, "A:a"}, {96, "A:b"}, {192, "N"}};
    EXPECT_EQ(Verteile("a b c"), erwartet);
}

// Every line that ends a bar starts the count of beats again, the double bar and the
// repeats too: after a pickup of an eighth the beats fall on the bar's quarters.
TEST_F(Liedtext, SchlagModusZaehltAbJedemTaktende) {
    parameter.perTone = 0;
    parameter.perBeat = 1;
    const std::vector<NOTE> neu = *dok->HoleNoten(0, 0);
    for (unsigned typ : {1u, 2u, 4u, 5u}) {
        // Stimme appends, so without this reset each bar line type would be tested behind the
        // entries of the one before.
        dok->SetzeNoten(0, 0, neu);
        Stimme(0, {NeuerTakt(3, 4), NeueNote(ArtC, 0, 7, 8), NeuerTaktstrich(typ, 1, 8),
                   ton(0, 1, 2), ton(3, 4)});
        // The eighth ends at tick 48 and the count restarts there, giving 48, 144 and 240.
        // Counting on from 0 would give 96, 192 and 288 instead.
        std::vector<Ereignis> erwartet = {{0, "N"},     {0, "A:a"},   {48, "N"}, {48, "A:b"},
                                          {144, "A:c"}, {240, "A:d"}, {336, "N"}};
        EXPECT_EQ(Verteile("a b c d e"), erwartet) << typ;
    }
}

TEST_F(Liedtext, BeideModiAusEntferntNurAutoTexte) {
    Stimme(0, {ton(0, 1), lied(2, 1, 1, 1, 8), ton(1, 8), lied(0, 2, 1), lied(2, 3, 1, 1, 16),
               lied(2, 3, 1, 1, 16), ton(1, 8), lied(1, 1, 1)});
    std::vector<NOTE> vorher = *dok->HoleNoten(0, 0);
    parameter.perTone = 0;
    parameter.perBeat = 0;
    auto e = Verteile("a b c");
    // The three entries with anchor 2 go and those with anchors 0 and 1 stay. The removed entries
    // carried part of the distance, such as 1/8 before the second tone, so it must pass to the
    // next entry to keep the tones at 96 and 192.
    std::vector<Ereignis> erwartet = {{0, "N"}, {96, "N"}, {96, "F:b"}, {192, "N"}, {192, "F:a"}};
    EXPECT_EQ(e, erwartet);
    EXPECT_EQ(dok->HoleNoten(0, 0)->size(), vorher.size() - 3);
}

TEST_F(Liedtext, ErneuteVerteilungErsetztDieAlte) {
    // The tone mode is on by default, so both modes run together here.
    parameter.perBeat = 1;
    Stimme(0, {ton(0, 1), ton(1, 4), NeuerTaktstrich(1, 1, 4), ton(0, 1), ton(3, 8)});
    auto erste = Verteile("a b c d e f g h");
    auto zweite = Verteile("a b c d e f g h");
    EXPECT_EQ(erste, zweite);
    // Without removal the old automatic entries stay and new ones are added.
    parameter.deleteAuto = 0;
    EXPECT_GT(Verteile("a b c d e f g h").size(), zweite.size());
}

TEST_F(Liedtext, WortJenseitsDerListeSetztNichts) {
    Stimme(0, {ton(0, 1), ton(1, 4), ton(1, 4)});
    std::vector<Ereignis> erwartet = {{0, "N"}, {0, "A:x"}, {96, "N"}, {192, "N"}};
    EXPECT_EQ(Verteile("x"), erwartet);
    // A voice without tones and a movement without text stay as they are.
    Stimme(1, {NeuePause(4, 0, 1)});
    EXPECT_EQ(Verteile("", 1), (std::vector<Ereignis>{{0, "P"}}));
}

// The progress dialog as the worker sees it, counting what it was told.
class Protokoll : public BearbeitenDialog {
  public:
    void SetzeTexte(const std::string& t, const std::string& k, const std::string& s) override {
        texte.push_back(t + "|" + k + "|" + s);
    }
    void Fortschritt(int p) override {
        fortschritt.push_back(p);
        if (abbrechenNach && fortschritt.size() == abbrechenNach) lauf->cancelled = 1;
    }
    std::vector<std::string> texte;
    std::vector<int> fortschritt;
    std::size_t abbrechenNach = 0;
    Bearbeiten* lauf = nullptr;
};

TEST_F(Liedtext, ArbeiterGehtDieMarkiertenStimmenDurch) {
    dok->SetzeTitel("Messe");
    dok->SetzeSatzTitel(0, "Kyrie");
    ASSERT_EQ(dok->NeueStimme(&ui, 0, 2), 1);
    for (int v = 0; v < 3; ++v)
        Stimme(v, {ton(0, 1), ton(1, 4)});
    dok->HoleSatz(0)->noteText = "Ky- rie";
    job.marks[0][0] = 1;
    job.marks[0][2] = 1;

    Protokoll protokoll;
    Bearbeiten lauf;
    protokoll.lauf = &lauf;
    lauf.dialogWindow = &protokoll;
    AufSchnappschuss(job, [&](Schnappschuss& bild) {
        EXPECT_TRUE(LiedtextVerteilen(lauf, bild, parameter));
        // The worker works on the copy; the document changes only when it is written back.
        EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 6u);
    });
    // The percentage counts every voice of the movement, marked or not: voice 2 of 3 gives 200 / 3
    // = 66, where counting the two marked voices would give 50.
    EXPECT_EQ(protokoll.fortschritt, (std::vector<int>{0, 66, 100}));
    ASSERT_FALSE(protokoll.texte.empty());
    EXPECT_EQ(protokoll.texte.back(), "Messe||Kyrie");
    // Four initial entries and two tones make 6. Both words add a lyric each in the marked voices,
    // and voice 1 stays as it was.
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 8u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 6u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 2), 8u);

    // A cancel is honoured before the next voice; the handled ones keep their lyrics.
    dok->HoleSatz(0)->noteText = "Ky-";
    Protokoll zweites;
    Bearbeiten abgebrochen;
    zweites.lauf = &abgebrochen;
    // The first report, made before voice 0, sets the flag. Voice 0 is still finished: its two old
    // lyrics go and the one word "Ky-" comes in, so 8 entries become 7. Voice 2 keeps its 8.
    zweites.abbrechenNach = 1;
    abgebrochen.dialogWindow = &zweites;
    AufSchnappschuss(job, [&](Schnappschuss& bild) {
        EXPECT_FALSE(LiedtextVerteilen(abgebrochen, bild, parameter));
    });
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 0), 7u);
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 2), 8u);
}

TEST(LiedtextEinstellungen, StartWerte) {
    const TEXTAUSGABE& t = TexterEinstellungen();
    EXPECT_EQ(t.job, nullptr);
    EXPECT_EQ(t.deleteAuto, 1);
    EXPECT_EQ(t.perTone, 1);
    EXPECT_EQ(t.perBeat, 0);
    EXPECT_EQ(t.toneStep, 1);
    EXPECT_EQ(t.beatStep, 1);
}

} // namespace
} // namespace klav

namespace klav {
namespace {

// An empty text and no text count as the same. The result tells whether the field changed, so
// storing equal text again gives false.
TEST(LiedtextSeite, ZurueckschreibenNurBeiAenderung) {
    std::optional<std::string> feld;
    EXPECT_FALSE(UebernimmLiedtext(feld, ""));
    EXPECT_FALSE(feld);
    EXPECT_TRUE(UebernimmLiedtext(feld, "Ky- ri- e"));
    EXPECT_EQ(feld, "Ky- ri- e");
    EXPECT_FALSE(UebernimmLiedtext(feld, "Ky- ri- e"));
    EXPECT_TRUE(UebernimmLiedtext(feld, "Glo- ria\n"));
    EXPECT_EQ(feld, "Glo- ria\n");
    EXPECT_TRUE(UebernimmLiedtext(feld, ""));
    EXPECT_FALSE(feld); // clearing a page sets the text to none
}

class Texter : public test::Umgebung {};

TEST_F(Texter, OkLaeuftDenArbeiterUndGibtDenAuftragFrei) {
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    dok.NeueStimme(&ui, 0, 0);
    dok.HoleSatz(0)->noteText = "la";
    dok.HoleNoten(0, 0)->push_back(NeueNote(ArtC, 0, 7, 4));
    auto job = std::make_unique<AUSGABE>();
    job->document = &dok;
    job->marks[0][0] = 1;
    TEXTAUSGABE kept;
    // Values unlike the start values, so that the checks after the call can see deleteAuto and
    // toneStep put back to 1.
    kept.deleteAuto = 0;
    kept.toneStep = 0;
    EXPECT_TRUE(VerteileLiedtext(std::move(job), kept, nullptr));
    EXPECT_EQ(kept.job, nullptr);
    EXPECT_EQ(kept.deleteAuto, 1);
    EXPECT_EQ(kept.toneStep, 1);
    EXPECT_NE(dok.modified(), 0);
    // Four initial entries, the tone and its lyric, which stands behind the tone at the end of the
    // voice.
    ASSERT_EQ(dok.HoleNotenAnzahl(0, 0), 6u);
    EXPECT_EQ(dok.HoleNoten(0, 0)->back().kind(), unsigned{ArtLiedtext});
}

} // namespace
} // namespace klav
