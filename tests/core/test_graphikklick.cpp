// Editing with the mouse: a tool record filled by hand, clicks at window positions,
// and the voice the document then holds.
#include "analysis/planspeicher.h"
#include "editors/werkzeugleiste.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "testumgebung.h"
#include "tools/brueche.h"
#include "tools/graphikklick.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace klav {
namespace {

// 15 columns of 50 pixels, one row of 600: position p lies at y = 20 (p + 1).
constexpr int Breite = 750, Hoehe = 600, Spalte = 50;
// Ten pixels into column k, so in its left half. Columns 0 and 1 hold clef and key, hence column k
// stands for k - 2 grid steps after the scroll position: column 5 at raster 8 is 3 * 48 = 144
// ticks.
int xSpalte(int k) {
    return k * Spalte + 10;
}
int yPosition(int p) {
    return 20 * (p + 1);
}

// An offset is the distance from the entry before, in parts of a whole note, not a time from the
// start; 0 puts the entry into the same moment as its predecessor.
NOTE mitOffset(NOTE n, unsigned num, unsigned den) {
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}
NOTE viertel(unsigned num = 0, unsigned den = 1) {
    return NeueNote(ArtC, 0, 7, 4, num, den);
}
// The onsets in 384ths, from the voice's plan.
std::vector<long> Einsaetze(const std::vector<NOTE>& n) {
    // Adds up the offsets through the plan, so tests can check where an entry stands even when its
    // own offset was rewritten; 1/4 followed by 1/4 gives 96 and 192.
    std::vector<long> e;
    for (Zeit t : PlaneStimme(n).beginn)
        e.push_back(ZeitTicks(t));
    return e;
}
// Clef, key and tempo at time 0. They take indices 0 to 2, so the tests find their own first entry
// at index 3.
std::vector<NOTE> kopf() {
    return {NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4)};
}
std::vector<NOTE> mit(std::vector<NOTE> rest) {
    std::vector<NOTE> n = kopf();
    n.insert(n.end(), rest.begin(), rest.end());
    return n;
}

// Holds a document with one voice, the view settings and the tool record that a click reads. A
// test sets the voice with setze, adjusts g, w or a, clicks, and reads the result through noten.
class GraphikKlick : public test::Umgebung {
  protected:
    // The automatic spacing and bar lines are switched off, so that a click leaves the other
    // onsets alone unless a test turns them on. Saving comes last because creating movement and
    // voice would otherwise count as changes, and tests compare modified() with 0 and 1.
    void SetUp() override {
        test::Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        ASSERT_EQ(dok->NeuerSatz(&ui, 0), 1);
        ASSERT_EQ(dok->NeueStimme(&ui, 0, 0), 1);
        a.target = {dok.get(), 0, 0};
        g = GRAPHIKEDIT::Standard();
        g.setAutoSpacing(0);
        g.setAutoBarLines(0);
        Werkzeugleiste leiste(w, &ui, {" "});
        ASSERT_EQ(dok->SichernAls(&ui, pfad("klick.kvd"), false), 1); // not modified now
    }
    void setze(std::vector<NOTE> n) { dok->SetzeNoten(0, 0, std::move(n)); }
    const std::vector<NOTE>& noten() const { return dok->HoleStimme(0, 0)->noten; }
    // Builds the drawing area anew from g for each click, so a changed number of visible rows
    // takes effect at once.
    KlickWirkung klick(int x, int y, Maustaste t = Maustaste::Links) {
        return BearbeiteKlick(a, g, w, Flaeche{Breite, Hoehe, g.columns(), g.visibleVoices()}, x, y,
                              t, woerter, plaene);
    }
    std::unique_ptr<KVD> dok;
    const SatzPlan* plaene = nullptr; // the movement's plan handed in, if any
    ANZEIGEN a;
    GRAPHIKEDIT g;
    WERKZEUG w;
    std::vector<std::string> woerter{" ", "la"};
};

// The clicked column alone gives the onset: 3/8 lies inside the half note, which lasts to 192
// ticks, and the new quarter does not wait for its end. Its offset is counted from the half note
// at 0, the entry before it.
TEST_F(GraphikKlick, SpalteFuenfIst144TicksUndHaengtAn) {
    setze(mit({NeueNote(ArtG, 0, 7, 2)}));
    KlickWirkung k = klick(xSpalte(5), yPosition(12));
    ASSERT_TRUE(k.geaendert);
    ASSERT_EQ(noten().size(), 5u);
    const NOTE& n = noten()[4];
    EXPECT_EQ(n.offsetNum(), 3u);
    EXPECT_EQ(n.offsetDen(), 8u);
    EXPECT_EQ(n.duration(), 4u);
    EXPECT_EQ(n.kind(), ArtG); // position 12 under the treble clef: g'
    EXPECT_EQ(n.octave(), 7u);
    EXPECT_EQ(n.slur(), KeinBogen);
    EXPECT_EQ(n.dynamic(), KeineDynamik);
    EXPECT_EQ(dok->modified(), 1);
}

// The click time by the grid: raster, triplets and scroll position.
TEST_F(GraphikKlick, KlickZeit) {
    struct Fall {
        uint16_t raster;
        int triolen;
        long ganze, ticks;
        int spalte;
        unsigned num, den;
    };
    // Triplets divide the step by three: 384 / 8 / 3 = 16 ticks, times 3 is 48, or 1/8. The
    // scrolled case adds 384 + 48 = 432 ticks, or 9/8. A span of one whole at raster 2 is expected
    // as 2/2, so the table fixes the form of the fraction as well as its value.
    const Fall faelle[] = {{8, 0, 0, 0, 5, 3, 8},   {8, 1, 0, 0, 5, 1, 8},  {4, 0, 0, 0, 3, 1, 4},
                           {16, 1, 0, 0, 3, 1, 48}, {8, 0, 1, 48, 2, 9, 8}, {2, 0, 0, 0, 4, 2, 2}};
    for (const Fall& f : faelle) {
        setze(mit({}));
        g.setRaster(f.raster);
        g.setTriplets(f.triolen);
        a.scrollWhole = f.ganze;
        a.scrollTicks = f.ticks;
        ASSERT_TRUE(klick(xSpalte(f.spalte), yPosition(10)).geaendert) << f.raster;
        EXPECT_EQ(noten().back().offsetNum(), f.num) << f.raster << " " << f.spalte;
        EXPECT_EQ(noten().back().offsetDen(), f.den) << f.raster << " " << f.spalte;
    }
}

TEST_F(GraphikKlick, AkkordnoteFolgtDenZeichenDesMoments) {
    // At 1/4: a bar line, a lyrics entry and a note; the click adds a chord note.
    NOTE text;
    text.setKind(ArtLiedtext);
    setze(mit({viertel(), NeuerTaktstrich(0, 1, 4), text, viertel()}));
    g.setRaster(4);
    ASSERT_TRUE(klick(xSpalte(3), yPosition(14)).geaendert);
    const auto& n = noten();
    ASSERT_EQ(n.size(), 8u);
    EXPECT_EQ(n[4].kind(), ArtTaktstrich);
    EXPECT_EQ(n[4].offsetNum(), 1u);
    EXPECT_EQ(n[4].offsetDen(), 4u);
    EXPECT_EQ(n[5].kind(), ArtLiedtext);
    EXPECT_EQ(n[6].kind(), ArtH); // the new one, inserted before the moment (stable order)
    EXPECT_EQ(n[7].kind(), ArtC);
    // A second non-zero offset here would split the moment and shift all that follows.
    for (std::size_t i = 5; i < 8; ++i)
        EXPECT_EQ(n[i].offsetNum(), 0u) << i;
}

TEST_F(GraphikKlick, TaktstrichGeaendertOderSchlusszeichenDazu) {
    struct Fall {
        int16_t barValue;
        std::vector<unsigned> typen;
    };
    // Type 2 replaces the type 0 line that stands there, while 7 and 8 are added behind it as
    // entries of their own.
    const Fall faelle[] = {{2, {2}}, {7, {0, 7}}, {8, {0, 8}}};
    for (const Fall& f : faelle) {
        setze(mit({viertel(), NeuerTaktstrich(0, 1, 4)}));
        g.setRaster(4);
        w.toolKind = 4;
        w.barValue = f.barValue;
        ASSERT_TRUE(klick(xSpalte(3), yPosition(10)).geaendert);
        std::vector<unsigned> typen;
        for (std::size_t i = 4; i < noten().size(); ++i)
            typen.push_back(noten()[i].barType());
        EXPECT_EQ(typen, f.typen) << f.barValue;
        EXPECT_EQ(noten()[4].offsetNum(), 1u);
    }
}

TEST_F(GraphikKlick, ZweiterTaktImMomentGeht) {
    struct Fall {
        int16_t werkzeug;
        std::size_t anzahl;
    };
    // The voice starts with 8 entries. The meter tool changes one meter and the surplus one is
    // dropped, leaving 7; the note tool adds a note and the surplus meter goes all the same, 8 + 1
    // - 1 = 8.
    const Fall faelle[] = {{3, 7}, {0, 8}};
    for (const Fall& f : faelle) {
        setze(mit({viertel(), mitOffset(NeuerTakt(3, 4), 1, 4), NeuerTakt(2, 4), viertel(),
                   viertel(1, 4)}));
        g.setRaster(4);
        w.toolKind = f.werkzeug;
        w.meterNumValue = 6;
        w.meterDenValue = 8;
        ASSERT_TRUE(klick(xSpalte(3), yPosition(10)).geaendert) << f.werkzeug;
        int takte = 0;
        for (const NOTE& n : noten())
            takte += n.kind() == ArtTakt;
        EXPECT_EQ(takte, 1) << f.werkzeug;
        EXPECT_EQ(noten().size(), f.anzahl) << f.werkzeug;
        EXPECT_EQ(Einsaetze(noten()).back(), 192) << f.werkzeug;
    }
}

TEST_F(GraphikKlick, LoeschenGibtDieZeitWeiter) {
    setze(mit({viertel(), viertel(1, 4), viertel(1, 4)}));
    g.setRaster(4);
    KlickWirkung k = klick(xSpalte(3), yPosition(10), Maustaste::Rechts);
    ASSERT_TRUE(k.geaendert);
    ASSERT_EQ(noten().size(), 5u);
    EXPECT_EQ(noten()[4].offsetNum(), 1u);
    EXPECT_EQ(noten()[4].offsetDen(), 2u);
}

TEST_F(GraphikKlick, RechtsklickNimmtAlleDerArt) {
    NOTE oben, unten;
    oben.setKind(ArtLiedtext);
    oben.setLyricPlace(1);
    unten.setKind(ArtLiedtext);
    struct Fall {
        int16_t werkzeug;
        std::vector<NOTE> moment;
        std::size_t bleiben;
    };
    // The lyrics case sets tool place 2 against an entry at place 1, and both lyrics still go. The
    // bar line tool takes types 0, 7 and 8 together, and the note tool takes both chord notes but
    // spares the bar line.
    const Fall faelle[] = {
        {6, {mitOffset(oben, 1, 4), unten, viertel()}, 1},
        {4, {NeuerTaktstrich(0, 1, 4), NeuerTaktstrich(7), NeuerTaktstrich(8), viertel()}, 1},
        {0, {NeuerTaktstrich(0, 1, 4), viertel(), NeueNote(ArtE, 0, 7, 4)}, 1},
    };
    for (const Fall& f : faelle) {
        std::vector<NOTE> n = mit({viertel()});
        n.insert(n.end(), f.moment.begin(), f.moment.end());
        setze(n);
        g.setRaster(4);
        w.toolKind = f.werkzeug;
        w.lyricPlaceValue = 2;
        ASSERT_TRUE(klick(xSpalte(3), yPosition(10), Maustaste::Rechts).geaendert);
        EXPECT_EQ(noten().size(), 4u + f.bleiben) << f.werkzeug;
        // Where the first entry of the moment is deleted, the survivor must inherit its 1/4 to
        // stay at 96.
        EXPECT_EQ(Einsaetze(noten()).back(), 96) << f.werkzeug;
    }
}

TEST_F(GraphikKlick, TriolePunktZweimal) {
    setze(mit({viertel(), viertel(1, 4)}));
    g.setRaster(4);
    w.insertMode = 0;
    w.noteValueOn = 0;
    w.dotsOn = 1;
    w.dotsIndex = 0;
    // The triplet setting turns 4 into 6, three in the time of two. The second click must leave it
    // at 6 rather than give 9, and the pitch stays c although position 10 means e'.
    for (int mal = 0; mal < 2; ++mal) {
        ASSERT_TRUE(klick(xSpalte(3), yPosition(10)).geaendert);
        EXPECT_EQ(noten()[4].duration(), 6u) << mal;
        EXPECT_EQ(noten()[4].kind(), ArtC) << mal;
    }
    w.dotsIndex = 1;
    klick(xSpalte(3), yPosition(10));
    EXPECT_EQ(noten()[4].duration(), 4u);
    EXPECT_EQ(noten()[4].dots(), 1u);
}

TEST_F(GraphikKlick, WerteDerWerkzeuge) {
    struct Fall {
        int16_t art;
        unsigned kind;
        uint64_t (*feld)(const NOTE&);
        uint64_t wert;
    };
    w.clefValue = 3;
    w.keyValue = 9;
    w.modeValue = 1;
    w.commonTimeOn = 1;
    w.tempoUnitIndex = 3;
    w.tempoValue = 88;
    w.firstWordValue = 1;
    w.wordCountValue = 2;
    w.lyricAnchorValue = 1;
    // Key value 9 arrives as 2 accidentals and mode 1, packed 2 + 10 = 12. Common time fills
    // numerator and denominator with 254 and gives 254254; tempo index 3 becomes unit 8, so 88 *
    // 100 + 8 = 8808.
    const Fall faelle[] = {
        {1, ArtSchluessel, [](const NOTE& n) -> uint64_t { return n.clefType(); }, 3},
        {2, ArtTonart,
         [](const NOTE& n) -> uint64_t { return n.keyAccidentals() + 10 * n.keyMode(); }, 12},
        {3, ArtTakt, [](const NOTE& n) -> uint64_t { return n.meterNum() * 1000 + n.meterDen(); },
         254254},
        {5, ArtTempo, [](const NOTE& n) -> uint64_t { return n.tempoBpm() * 100 + n.tempoUnit(); },
         8808},
        {6, ArtLiedtext,
         [](const NOTE& n) -> uint64_t {
             return n.firstWord() * 100 + n.wordCount() * 10 + n.lyricAnchor();
         },
         121},
    };
    for (const Fall& f : faelle) {
        setze(mit({viertel()}));
        w.toolKind = f.art;
        ASSERT_TRUE(klick(xSpalte(5), yPosition(10)).geaendert) << f.art;
        EXPECT_EQ(noten().back().kind(), f.kind) << f.art;
        EXPECT_EQ(f.feld(noten().back()), f.wert) << f.art;
    }
}

TEST_F(GraphikKlick, VorzeichenNachTonartOderWerkzeug) {
    // Two sharps: f and c are raised; position 11 under the treble clef is f'.
    std::vector<NOTE> n = {NeuerSchluessel(0), NeueTonart(2), NeuesTempo(120, 4)};
    setze(n);
    ASSERT_TRUE(klick(xSpalte(3), yPosition(11)).geaendert);
    EXPECT_EQ(noten().back().kind(), ArtF);
    EXPECT_EQ(noten().back().accidental(), 1);
    w.accidentalOn = 1;
    w.accidentalIndex = 1;
    w.durationIndex = 10; // an eighth rest
    ASSERT_TRUE(klick(xSpalte(4), yPosition(11)).geaendert);
    EXPECT_EQ(noten().back().kind(), ArtPause);
    EXPECT_EQ(noten().back().duration(), 8u);
    EXPECT_EQ(noten().back().accidental(), -1);
}

TEST_F(GraphikKlick, NichtsOderWarnton) {
    setze(mit({viertel(1, 4)}));
    const std::vector<NOTE> vorher = noten();
    struct Fall {
        int x, y;
        Maustaste t;
        int32_t einfuegen;
        int16_t art;
        bool warnton;
    };
    // Clicks outside the time grid are ignored silently; clicks on a time where the tool finds
    // nothing it may change or remove give the warning tone.
    const Fall faelle[] = {
        {xSpalte(1), yPosition(10), Maustaste::Links, 1, 0, false}, // clef and key columns
        {xSpalte(2), Hoehe + 5, Maustaste::Links, 1, 0, false},     // no row there
        {xSpalte(2), yPosition(10), Maustaste::Rechts, 1, 1, true}, // the first clef stays
        {xSpalte(2), yPosition(10), Maustaste::Rechts, 1, 5, true}, // and the first tempo
        {xSpalte(2), yPosition(10), Maustaste::Links, 0, 0, true},  // nothing to change there
        {xSpalte(3), yPosition(10), Maustaste::Rechts, 1, 3, true}, // no meter at 1/8
    };
    for (const Fall& f : faelle) {
        w.insertMode = f.einfuegen;
        w.toolKind = f.art;
        KlickWirkung k = klick(f.x, f.y, f.t);
        EXPECT_FALSE(k.geaendert);
        EXPECT_EQ(k.warnton, f.warnton) << f.x << " " << f.y;
        EXPECT_EQ(noten(), vorher);
    }
    // Neither setze nor the refused clicks may mark the document as changed.
    EXPECT_EQ(dok->modified(), 0);
    // A row below the last voice: nothing either.
    g.setVisibleVoices(2);
    // Two visible rows are 300 pixels high each with the first on top, so y = 50 falls into the
    // second row, for which the document has no voice.
    KlickWirkung k = klick(xSpalte(4), 50);
    EXPECT_FALSE(k.geaendert || k.warnton);
}

// A span with no fraction of the list is refused whole: nothing rounded, nothing written.
TEST_F(GraphikKlick, OhneBruchAbgelehnt) {
    struct Fall {
        std::vector<NOTE> rest;
        long ganze;
        Maustaste t;
    };
    // The offset in the way is 1/384 in the first case. In the third, deleting the quarter at 96
    // would need 97/384 for the next one; a voice may hold that fraction, as the first case does,
    // but a click does not produce it.
    const Fall faelle[] = {
        {{viertel(), viertel(97, 384)}, 0, Maustaste::Links}, // 1 tick before the note
        {{viertel()}, 300, Maustaste::Links},                 // 600/2: beyond 9 bits
        {{viertel(), viertel(1, 4), viertel(1, 384)}, 0, Maustaste::Rechts},
    };
    g.setRaster(4);
    for (const Fall& f : faelle) {
        setze(mit(f.rest));
        const std::vector<NOTE> vorher = noten();
        a.scrollWhole = f.ganze;
        KlickWirkung k = klick(xSpalte(3), yPosition(10), f.t);
        EXPECT_TRUE(k.warnton) << f.ganze;
        EXPECT_EQ(noten(), vorher) << f.ganze;
    }
}

TEST_F(GraphikKlick, RolltAmRechtenRand) {
    setze(mit({viertel()}));
    KlickWirkung k = klick(xSpalte(14), yPosition(10));
    ASSERT_TRUE(k.gerollt);
    // Column 14 is 12 steps after the left time edge; after the scroll this moment is the new left
    // edge, 1 whole and 192 ticks.
    EXPECT_EQ(a.scrollWhole * 384 + a.scrollTicks, 12 * 48);
    setze(mit({viertel()}));
    a.scrollWhole = a.scrollTicks = 0;
    k = klick(xSpalte(10), yPosition(10));
    EXPECT_FALSE(k.gerollt);
    EXPECT_EQ(a.scrollTicks, 0);
}

TEST_F(GraphikKlick, NeuZuZeichnen) {
    struct Fall {
        int16_t art;
        int autoAbstaende;
        int x0, x1;
    };
    // Column 5 covers x 250 to 300. A note redraws half a column more on both sides; a clef
    // redraws from its column to the right edge, since it affects what follows; automatic spacing
    // may move anything, so the full width is due.
    const Fall faelle[] = {{0, 0, 225, 325}, {1, 0, 250, Breite}, {0, 1, 0, Breite}};
    for (const Fall& f : faelle) {
        setze(mit({viertel()}));
        w.toolKind = f.art;
        g.setAutoSpacing(f.autoAbstaende);
        KlickWirkung k = klick(xSpalte(5), yPosition(10));
        ASSERT_TRUE(k.bereich);
        EXPECT_EQ(k.x0, f.x0) << f.art;
        EXPECT_EQ(k.x1, f.x1) << f.art;
        EXPECT_EQ(k.y0, 0);
        EXPECT_EQ(k.y1, Hoehe);
    }
}

TEST_F(GraphikKlick, NachArbeitMitTaktstrichenUndAbstaenden) {
    g.setAutoSpacing(1);
    g.setAutoBarLines(1);
    setze(mit({NeuerTakt(2, 4), viertel(), viertel(1, 4)}));
    // A quarter appended at 3/4 is spaced to 1/2; the bar lines follow it: the
    // half-bar line at 1/4, the bar lines at 1/2 and after the last note.
    ASSERT_TRUE(klick(xSpalte(8), yPosition(12)).geaendert);
    const std::vector<long> ein = Einsaetze(noten());
    std::vector<std::pair<long, unsigned>> striche;
    long neu = -1;
    for (std::size_t i = 0; i < ein.size(); ++i) {
        if (noten()[i].kind() == ArtTaktstrich) striche.emplace_back(ein[i], noten()[i].barType());
        if (noten()[i].kind() == ArtG) neu = ein[i];
    }
    const std::vector<std::pair<long, unsigned>> erwartet = {{96, 9}, {192, 0}, {288, 0}};
    EXPECT_EQ(striche, erwartet);
    EXPECT_EQ(neu, 192);
}

// Clicks next to entries of /256 time: the clicked moment is found in exact time, a
// note goes in at the clicked time, and every other entry keeps its onset (the 384ths of
// the score put the new note of the first case two ticks late and moved the last note of
// the second by half a tick). Each case with the document's plan handed in and without.
TEST_F(GraphikKlick, GenaueZeitNebenZweihundertsechsundfuenfzigsteln) {
    const NOTE kurz = NeueNote(ArtE, 0, 7, 128, 3, 256);
    struct Fall {
        const char* name;
        std::vector<NOTE> rest;
        int spalte;
        Maustaste taste;
        std::vector<Zeit> einsaetze; // of the entries after the head, in 256ths
    };
    // In the first case the last short note stands at 12/256, and 12 + 116 = 128 puts the quarter
    // at 1/2; after the insertion at 64 its offset must shrink to 64/256. In the second 64 + 3 =
    // 67; in the third 3 + 125 = 128, which is column 4.
    const Fall faelle[] = {
        // Four entries 3/256 apart, then a quarter at 1/2: a note at 1/4 goes before it.
        {"einfuegenDavor",
         {viertel(), kurz, kurz, kurz, kurz, viertel(116, 256)},
         3,
         Maustaste::Links,
         {0, 3, 6, 9, 12, 64, 128}},
        // The quarter at 1/4 goes; the one 3/256 after it takes over its time.
        {"loeschenGibtGenauWeiter",
         {viertel(), viertel(1, 4), viertel(3, 256)},
         3,
         Maustaste::Rechts,
         {0, 67}},
        // The click at 1/2 finds the moment at 1/2 that /256 offsets reach.
        {"momentAusZweihundertsechsundfuenfzigsteln",
         {viertel(), viertel(3, 256), viertel(125, 256)},
         4,
         Maustaste::Rechts,
         {0, 3}},
    };
    g.setRaster(4);
    for (const bool mitPlan : {false, true}) {
        PlanSpeicher speicher(*dok);
        for (const Fall& f : faelle) {
            setze(mit(f.rest));
            // Fetched after setze, because a plan handed in must describe the voice as it is when
            // the click arrives.
            plaene = mitPlan ? speicher.Plan(0) : nullptr;
            ASSERT_TRUE(klick(xSpalte(f.spalte), yPosition(10), f.taste).geaendert) << f.name;
            const StimmenPlan p = PlaneStimme(noten());
            EXPECT_EQ(p.ungenau, 0u) << f.name;
            std::vector<Zeit> ein;
            for (std::size_t i = kopf().size(); i < p.beginn.size(); ++i)
                ein.push_back(p.beginn[i] * 256 / ZeitProGanze);
            EXPECT_EQ(ein, f.einsaetze) << f.name << (mitPlan ? " mit Plan" : "");
        }
        // The plan comes from speicher, which is destroyed at the end of this pass.
        plaene = nullptr;
    }
}

// The clef and key in force at the click come from the plan: those at or before its
// time, the click's own moment included, none after it.
TEST_F(GraphikKlick, SchluesselUndTonartBeimKlick) {
    struct Fall {
        const char* name;
        std::vector<NOTE> rest;
        int spalte;
        unsigned stufe, oktave;
        int vorzeichen;
    };
    // Position 10 is e in octave 7 under the treble clef and g in octave 5 under the bass clef.
    // One flat lowers only h, so the e stays natural; two flats lower h and e, giving -1.
    const Fall faelle[] = {
        {"violin", {viertel(), mitOffset(NeuerSchluessel(6), 3, 4)}, 4, ArtE, 7, 0},
        {"bassVorher", {viertel(), mitOffset(NeuerSchluessel(6), 1, 4)}, 4, ArtG, 5, 0},
        {"bassImMoment", {viertel(), mitOffset(NeuerSchluessel(6), 1, 4)}, 3, ArtG, 5, 0},
        {"tonartVorher", {viertel(), mitOffset(NeueTonart(-1), 1, 4)}, 5, ArtE, 7, 0},
        {"tonartZweiBeVorher", {viertel(), mitOffset(NeueTonart(-2), 1, 4)}, 5, ArtE, 7, -1},
    };
    g.setRaster(4);
    for (const Fall& f : faelle) {
        setze(mit(f.rest));
        ASSERT_TRUE(klick(xSpalte(f.spalte), yPosition(10)).geaendert) << f.name;
        const NOTE* neu = nullptr;
        // The original quarter keeps index 3, since each click lies after time 0; comparing
        // addresses leaves it out and finds the inserted one.
        for (const NOTE& n : noten())
            if (n.istTon() && n.duration() == 4 && &n != &noten()[3]) neu = &n;
        ASSERT_NE(neu, nullptr) << f.name;
        EXPECT_EQ(neu->kind(), f.stufe) << f.name;
        EXPECT_EQ(neu->octave(), f.oktave) << f.name;
        EXPECT_EQ(neu->accidental(), f.vorzeichen) << f.name;
    }
}

// A note that its moment's clef moved right is hit on its drawn head, also far into a
// long voice: the right half of the head's column belongs to that moment, not to the
// grid column it lies over.
TEST_F(GraphikKlick, KopfHinterDemSchluesselAmEndeLangerStimme) {
    std::vector<NOTE> n = mit({});
    // The quarters start at 0 and are 1/4 apart, so the last is at 1999/4 and the clef and the e
    // share 2000/4.
    for (int k = 0; k < 2000; ++k)
        n.push_back(viertel(k ? 1 : 0, 4));
    n.push_back(mitOffset(NeuerSchluessel(6), 1, 4));
    n.push_back(NeueNote(ArtE, 0, 7, 4));
    g.setRaster(4);
    for (const bool sichtbar : {true, false}) {
        setze(n);
        g.setShow(1, sichtbar ? 1 : 0);
        // The moment at 2000/4 lies at column 3 (x 150), its note after the clef (x 200).
        a.scrollWhole = 2000 / 4 - 1;
        a.scrollTicks = 3 * TicksProGanze / 4;
        // With the clef shown, x = 230 meets the e at position 22, its place on the bass clef.
        // With it hidden, the note is drawn at column 3 and position 10, x = 230 belongs to the
        // empty moment one quarter later, and nothing is deleted.
        const KlickWirkung k = klick(230, yPosition(sichtbar ? 22 : 10), Maustaste::Rechts);
        EXPECT_EQ(k.geaendert, sichtbar);
        EXPECT_EQ(noten().size(), sichtbar ? n.size() - 1 : n.size());
        EXPECT_EQ(noten().back().kind(), sichtbar ? ArtSchluessel : ArtE);
    }
}

TEST(Eintragsordnung, Vergleich) {
    NOTE text;
    text.setKind(ArtLiedtext);
    const std::vector<NOTE> folge = {NeuerSchluessel(0), NeueTonart(0),      NeuesTempo(1, 4),
                                     NeuerTakt(4, 4),    NeuerTaktstrich(0), text,
                                     viertel()};
    for (std::size_t i = 0; i < folge.size(); ++i)
        for (std::size_t j = 0; j < folge.size(); ++j)
            if (i != j) {
                // Both directions of each pair are tried: the result is negative exactly when the
                // first entry stands earlier in folge.
                EXPECT_EQ(VergleicheEintraege(folge[i], folge[j]) < 0, i < j) << i << " " << j;
            }
    EXPECT_EQ(VergleicheEintraege(NeuerTaktstrich(7), NeuerTaktstrich(0)), 1);
    EXPECT_EQ(VergleicheEintraege(NeuerTaktstrich(0), NeuerTaktstrich(8)), -1);
}

TEST(Eintragsordnung, EntferneDoppelte) {
    // In the moment at 1/4 the second clef goes, and so does the type 1 line after the type 0 one,
    // while both lines of type 7 stay: 9 - 2 = 7 entries.
    std::vector<NOTE> n = {viertel(),          mitOffset(NeuerSchluessel(1), 1, 4),
                           NeuerSchluessel(2), NeuerTaktstrich(7),
                           NeuerTaktstrich(7), NeuerTaktstrich(0),
                           NeuerTaktstrich(1), viertel(),
                           viertel(1, 4)};
    ASSERT_TRUE(EntferneDoppelte(n, 3));
    ASSERT_EQ(n.size(), 7u);
    EXPECT_EQ(n[1].clefType(), 1u);
    EXPECT_EQ(n[1].offsetNum(), 1u);
    EXPECT_EQ(n[2].barType(), 7u);
    EXPECT_EQ(n[3].barType(), 7u);
    EXPECT_EQ(n[4].barType(), 0u);
    EXPECT_EQ(Einsaetze(n).back(), 192);
}

// Random clicks on random voices: the voice always saves and loads again, its first
// three entries stay, no offset has denominator 0, and without the automatic functions
// every entry away from the clicked moment keeps its onset.
TEST_F(GraphikKlick, ZufallsKlicks) {
    std::mt19937 zufall(1717);
    auto wahl = [&](int n) { return static_cast<int>(zufall() % static_cast<unsigned>(n)); };
    const unsigned nenner[] = {1, 2, 4, 8, 12, 16};
    for (int runde = 0; runde < 40; ++runde) {
        std::vector<NOTE> n = kopf();
        const int laenge = wahl(30);
        for (int i = 0; i < laenge; ++i) {
            NOTE e;
            e.setWert(static_cast<uint64_t>(zufall()) << 22 | (uint64_t{zufall()} << 40));
            e.setKind(static_cast<unsigned>(wahl(14)));
            if (e.kind() == ArtSchluessel) e.setClefType(static_cast<unsigned>(wahl(7)));
            // About half of the entries get offset 0, so moments with several entries arise.
            // Braces evaluate from left to right, which keeps the order of the random draws fixed.
            SetzeOffset(e, wahl(2) ? Bruch{0, 1}
                                   : Bruch{static_cast<unsigned>(wahl(3)), nenner[wahl(6)]});
            n.push_back(e);
        }
        setze(n);
        const NOTE erste[3] = {n[0], n[1], n[2]};
        for (int k = 0; k < 25; ++k) {
            w.toolKind = static_cast<int16_t>(wahl(7));
            w.insertMode = wahl(2);
            w.noteValueOn = wahl(2);
            w.durationIndex = static_cast<int16_t>(wahl(14));
            w.dotsOn = wahl(2);
            w.dotsIndex = static_cast<int16_t>(wahl(4));
            w.barValue = static_cast<int16_t>(wahl(10));
            w.lyricPlaceValue = static_cast<int16_t>(wahl(3));
            const bool automatisch = wahl(3) == 0;
            g.setAutoSpacing(automatisch);
            g.setAutoBarLines(automatisch && wahl(2));
            g.setLyricsEveryNote(automatisch && wahl(2));
            g.setRaster(RasterWerte[wahl(5)]);
            // At raster 128 a step is 3 ticks; a third of it would be a single tick, a span
            // refused in OhneBruchAbgelehnt.
            g.setTriplets(g.raster() != 128 && wahl(4) == 0);
            a.scrollWhole = wahl(2);
            a.scrollTicks = 0;
            const int spalte = 2 + wahl(13);
            long schritt = (spalte - 2) * 384L / g.raster();
            if (g.triplets()) schritt /= 3;
            const long zeit = a.scrollWhole * 384 + schritt;
            const Maustaste t = wahl(3) == 0 ? Maustaste::Rechts : Maustaste::Links;

            std::multimap<long, uint64_t> vorher, nachher;
            // Collects the entries outside the clicked moment by onset. The shift drops the low 18
            // bits, so a rewritten offset does not count as a difference as long as onset and
            // content hold. Equal onsets keep their insertion order in a multimap, so the order
            // within a moment is compared too.
            auto fremde = [&](std::multimap<long, uint64_t>& m) {
                const std::vector<long> ein = Einsaetze(noten());
                for (std::size_t i = 0; i < ein.size(); ++i)
                    if (ein[i] != zeit) m.emplace(ein[i], noten()[i].wert() >> 18);
            };
            fremde(vorher);
            klick(xSpalte(spalte), yPosition(wahl(29)), t);
            fremde(nachher);
            ASSERT_GE(noten().size(), 3u);
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(noten()[static_cast<std::size_t>(i)].wert() >> 18, erste[i].wert() >> 18);
            for (const NOTE& e : noten())
                ASSERT_NE(e.offsetDen(), 0u);
            // Automatic spacing and bar lines may move or add entries elsewhere, so only plain
            // clicks are held to this; a refused click passes as well, since nothing changed.
            if (!automatisch) {
                ASSERT_EQ(vorher, nachher) << runde << " " << k;
            }
        }
        ASSERT_EQ(dok->SichernAls(&ui, pfad("zufall.kvd"), false), 1);
        KVD geladen(&ui);
        ASSERT_TRUE(Lade_KVD2(geladen, &ui, pfad("zufall.kvd")));
        ASSERT_EQ(geladen.HoleStimme(0, 0)->noten, noten());
    }
}

} // namespace
} // namespace klav
