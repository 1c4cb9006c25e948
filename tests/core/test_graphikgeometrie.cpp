// The geometry of the graphical editor: times, grid, rows, staff positions, the key
// table and where every picture and text of a row is drawn.
#include "editors/graphikgeometrie.h"
#include "editors/graphikzeichnung.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

GRAPHIKEDIT standard() {
    return GRAPHIKEDIT::Standard();
}

// The offset is a fraction of a whole note, so 1/4 is 96 ticks. It is the distance from the entry
// before, not from the start. The note is taken by value, so the caller's own stays unchanged.
NOTE mitOffset(NOTE n, unsigned num, unsigned den) {
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

TEST(GraphikGeometrie, EintragXNachZeit) {
    GRAPHIKEDIT g = standard(); // raster 8, 15 columns
    // The first two columns are kept for the clef and the key, so time 0 begins at 2/15 of the
    // width. 96 ticks are two eighths and lie two columns further.
    EXPECT_DOUBLE_EQ(EintragX(g, 0, 0), 2.0 / 15);
    EXPECT_DOUBLE_EQ(EintragX(g, 96, 0), 4.0 / 15);
    // The 13 time columns cover 13 eighths; the 14th eighth lies beyond the edge.
    EXPECT_DOUBLE_EQ(EintragX(g, 13 * 48, 0), 1.0);
    EXPECT_GT(EintragX(g, 13 * 48 + 1, 0), 1.0);
    // Only the distance from the left edge counts: an entry at the edge is always in column 2.
    EXPECT_DOUBLE_EQ(EintragX(g, 240, 240), 2.0 / 15);
}

TEST(GraphikGeometrie, RasterSchritte) {
    struct Fall {
        uint16_t raster;
        int triolen;
        double schritt;
        long zeile, seite; // with 15 columns
    };
    // A step is 384 ticks divided by the grid, and by 3 more with triplets: 384 / 4 / 3 = 32.
    // Scrolling by a line still moves the undivided 96, so the edge stays on a full grid value. A
    // page is 13 steps, here 13 * 32 = 416.
    const Fall faelle[] = {{8, 0, 48, 48, 624},
                           {4, 1, 32, 96, 416},
                           {128, 0, 3, 3, 39},
                           {64, 1, 2, 6, 26},
                           {2, 0, 192, 192, 2496}};
    for (const Fall& f : faelle) {
        GRAPHIKEDIT g = standard();
        g.setRaster(f.raster);
        g.setTriplets(f.triolen);
        EXPECT_DOUBLE_EQ(RasterSchritt(g), f.schritt) << f.raster;
        EXPECT_EQ(ZeilenSchritt(g), f.zeile) << f.raster;
        EXPECT_EQ(SeitenSchritt(g), f.seite) << f.raster;
    }
}

TEST(GraphikGeometrie, ZeitNormalisiert) {
    EXPECT_EQ(AusTicks(624), (Zeitpunkt{1, 240}));
    EXPECT_EQ(AusTicks(-48), (Zeitpunkt{0, 0}));
    EXPECT_EQ(AusTicks(383), (Zeitpunkt{0, 383}));
}

TEST(GraphikGeometrie, ZeilenUndGitter) {
    Flaeche f{600, 400, 15, 3};
    // Heights count from the bottom, so row 0 at the top has the largest. 400 / 3 is cut to 133,
    // and the rows begin at 266, 133 and 0.
    EXPECT_EQ(ZeilenLage(f, 0).unten, 266);
    EXPECT_EQ(ZeilenLage(f, 1).unten, 133);
    EXPECT_EQ(ZeilenLage(f, 2).unten, 0);
    EXPECT_EQ(GitterX(f, 2), 80);
    EXPECT_EQ(GitterX(f, 14), 560);
    GRAPHIKEDIT g = standard();
    g.setRaster(4);
    g.setTriplets(1);
    // With triplets every third line is a full grid value and stays bright, beginning at column 2.
    for (int i = 2; i < 15; ++i)
        EXPECT_EQ(GitterDunkel(g, i), (i - 2) % 3 != 0) << i;
    g.setTriplets(0);
    EXPECT_FALSE(GitterDunkel(g, 3));
}

TEST(GraphikGeometrie, TonPositionenJeSchluessel) {
    // e1 (octave 7, step 2) under the treble clef lies on the bottom line, 10.
    const int e1[7] = {10, 12, 14, 16, 18, 20, 22};
    // A position is one step of the scale, and staff lines lie two apart. From each clef type to
    // the next the same tone moves up by 2.
    for (unsigned c = 0; c < 7; ++c)
        EXPECT_EQ(TonPosition(c, 2, 7), e1[c]) << c;
    // e1 is at 22 under this clef. The small f is an octave, 7 steps, lower and one step higher:
    // 22 - 7 + 1 = 16.
    EXPECT_EQ(TonPosition(6, 3, 6), 16); // the small f on the bass clef's 4th line
    EXPECT_EQ(SchluesselZelle(0), 0);
    EXPECT_EQ(SchluesselZelle(4), 1);
    EXPECT_EQ(SchluesselZelle(6), 2);
    EXPECT_EQ(SchluesselPosition(3), 11);
}

TEST(GraphikGeometrie, Tonarttabelle) {
    // The seven values belong to the steps from c to b. Three sharps are f, c and g, the entries
    // 3, 0 and 4; two flats are b and e, the entries 6 and 2.
    EXPECT_EQ(TonartTabelle(0), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(TonartTabelle(3), (std::array<int, 7>{1, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(TonartTabelle(-2), (std::array<int, 7>{0, 0, -1, 0, 0, 0, -1}));
    EXPECT_EQ(TonartTabelle(7), (std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(TonartTabelle(-7), (std::array<int, 7>{-1, -1, -1, -1, -1, -1, -1}));
}

TEST(GraphikGeometrie, VorzeichenDerTonart) {
    // The order is that of the signs, f, c, g. The sharps are already lowered by 2 for their
    // picture: the high f lies at 18 and its sign at 16. Flats need no such correction.
    EXPECT_EQ(TonartPositionen(3, 0), (std::vector<int>{16, 13, 17}));
    EXPECT_EQ(TonartPositionen(-2, 6), (std::vector<int>{12, 15}));
    EXPECT_EQ(TonartPositionen(0, 0), std::vector<int>{});
    // The more signs, the closer they stand: the width is divided by half their number, rounded
    // up. That makes 40 / 2 for three, 40 / 3 for five and 40 / 4 for seven. Flats count like
    // sharps.
    EXPECT_DOUBLE_EQ(TonartAbstand(3, 40), 20);
    EXPECT_DOUBLE_EQ(TonartAbstand(5, 40), 40.0 / 3);
    EXPECT_DOUBLE_EQ(TonartAbstand(-7, 40), 10);
    EXPECT_EQ(VorzeichenZelle(1), 0);
    EXPECT_EQ(VorzeichenZelle(-2), 4);
    // A value without a picture gives -1, which a caller must not use as a cell.
    EXPECT_EQ(VorzeichenZelle(3), -1);
    EXPECT_DOUBLE_EQ(VorzeichenPosition(0, 12), 10);
    EXPECT_DOUBLE_EQ(VorzeichenPosition(1, 12), 12);
}

TEST(GraphikGeometrie, Hilfslinien) {
    // The staff lines are the even positions from 10 to 18, so ledger lines lie at 8 and below or
    // at 20 and above. A note at 5 needs 8 and 6 but not 4. At 9 and 19 a note only touches the
    // staff and needs none.
    EXPECT_EQ(Hilfslinien(5), (std::vector<int>{6, 8}));
    EXPECT_EQ(Hilfslinien(4), (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(Hilfslinien(23), (std::vector<int>{20, 22}));
    EXPECT_EQ(Hilfslinien(20), (std::vector<int>{20}));
    EXPECT_TRUE(Hilfslinien(9).empty());
    EXPECT_TRUE(Hilfslinien(19).empty());
    Zeile z{100, 300};
    // The row is 300 high and holds 30 positions of 10. The line's middle lies one position above
    // the lower edge of position 6, at 70 from the row's bottom, with one pixel on each side.
    EXPECT_EQ(Hilfslinie(z, 6).unten, 100 + 69);
    EXPECT_EQ(Hilfslinie(z, 6).oben, 100 + 71);
}

TEST(GraphikGeometrie, NotenZellen) {
    struct Fall {
        unsigned dauer, punkte;
        int zelle, variante;
    };
    // The cell is the power of two of the duration: 4 gives 2 and 64 gives 6. Triplet durations
    // are one and a half times such a value, so 3 uses the picture of 2 and 96 that of 64, both in
    // variant 3. Durations without a picture, such as 5 and 128, give -1.
    const Fall faelle[] = {{1, 0, 0, 0}, {4, 1, 2, 1},  {64, 2, 6, 2}, {8, 3, 3, 3},
                           {3, 0, 1, 3}, {96, 0, 6, 3}, {5, 0, -1, 0}, {128, 0, -1, 0}};
    for (const Fall& f : faelle) {
        NotenBild b = NotenZelle(f.dauer, f.punkte);
        EXPECT_EQ(b.zelle, f.zelle) << f.dauer;
        // Without a cell the variant means nothing and is not compared.
        if (b.zelle >= 0) {
            EXPECT_EQ(b.variante, f.variante) << f.dauer;
        }
    }
}

TEST(GraphikGeometrie, BlattPlatzierung) {
    Flaeche f{600, 300, 15, 1};
    Zeile z = ZeilenLage(f, 0);
    struct Fall {
        int blatt, zelle;
        double p;
        int slot, y0, y1;
    };
    // One position is 300 / 30 = 10 high, so position 13 begins at 130. The stem turns between 13
    // and 14: at 14 another slot is used and the picture starts at 14 - 10 = 4, that is 40. For
    // the sheet 13 the place depends on the cell and on whether the note is high, middle or low.
    const Fall faelle[] = {
        {3, 2, 13, 2, 130, 250},                               // stem up at p
        {3, 2, 14, 6, 40, 160},                                // stem down ten positions lower
        {7, 2, 3, 10, 105, 225},                               // rests always at 10.5
        {1, 2, 12, 0, 126, 276},                               // the F clef 0.6 higher
        {1, 0, 8, 0, 80, 230},      {13, 0, 14, 16, 170, 290}, // trill above a high note
        {13, 0, 10, 16, 70, 190},                              // below a middle one
        {13, 0, 3, 16, 0, 120},                                // at the bottom under a low one
        {13, 11, 14, 16, 0, 120},                              // DEP at the bottom
        {13, 24, 10, 16, 100, 220},                            // arpeggio 1 at p
        {13, 26, 10, 16, 80, 200},                             // arpeggio 3 two lower
        {13, 26, 2, 16, 0, 120},   // ... at the bottom when that would go below 0
        {13, 33, 5, 16, 240, 360}, // bowings at 24
        {16, 0, 25, 2, 250, 300},  // the tempo's small note
    };
    for (const Fall& c : faelle) {
        SymbolKasten k = SymbolLage(f, z, c.blatt, c.zelle, 0.5, c.p, 40);
        // All cases fail on the same lines, so the trace has to say which one it was.
        SCOPED_TRACE(testing::Message() << c.blatt << "/" << c.zelle << " at " << c.p);
        EXPECT_EQ(k.slot, c.slot);
        EXPECT_EQ(k.y0, c.y0);
        EXPECT_EQ(k.y1, c.y1);
        EXPECT_EQ(k.x0, 300);
        EXPECT_EQ(k.x1, 340);
    }
}

TEST(GraphikGeometrie, TextPlaetze) {
    Zeile z{30, 300};
    // The row begins at 30 and a position is 10 high, so 190 is position 16, 150 is 12 and 280 is
    // 25.
    EXPECT_EQ(TaktZaehlerY(z), 190);
    EXPECT_EQ(TaktNennerY(z), 150);
    EXPECT_EQ(TempoY(z), 280);
    EXPECT_EQ(LiedtextY(z, 0), 30);
    EXPECT_EQ(LiedtextY(z, 1), 250);
    EXPECT_EQ(LiedtextY(z, 2), 310);
    // The second argument chooses the whole width, half of it or nothing, and the half of 31 is
    // cut to 15. With 1 as the first argument there is no shift.
    EXPECT_EQ(LiedtextVerschiebung(0, 0, 31), 31);
    EXPECT_EQ(LiedtextVerschiebung(0, 1, 31), 15);
    EXPECT_EQ(LiedtextVerschiebung(0, 2, 31), 0);
    EXPECT_EQ(LiedtextVerschiebung(1, 0, 31), 0);
}

NOTE liedtext(unsigned erstes, unsigned anzahl) {
    NOTE n;
    n.setKind(ArtLiedtext);
    n.setFirstWord(erstes);
    n.setWordCount(anzahl);
    return n;
}

TEST(GraphikGeometrie, LiedtextWoerter) {
    // Word 0 is a blank and serves as the replacement for an index beyond the list.
    const std::vector<std::string> w = {" ", "Hal", "le", "lu", "ja"};
    // Each word is followed by a space, the last one too. That is why the missing word below gives
    // two blanks: the word 0 and its space.
    EXPECT_EQ(LiedtextText(liedtext(1, 3), w), "Hal le lu ");
    EXPECT_EQ(LiedtextText(liedtext(4, 1), w), "ja ");
    EXPECT_EQ(LiedtextText(liedtext(9, 2), w), "  ");  // beyond the list: word 0
    EXPECT_EQ(LiedtextText(liedtext(3, 5), w), "lu "); // the end beyond: only the first
    // A count of 0 still gives the first word.
    EXPECT_EQ(LiedtextText(liedtext(2, 0), w), "le ");
}

// ---- A row as drawn ----------------------------------------------------------

struct Reihe : testing::Test {
    Flaeche f{750, 300, 15, 1};
    GRAPHIKEDIT g = standard();
    std::vector<NOTE> noten = {NeuerSchluessel(0), NeueTonart(0), NeuerTakt(4, 4)};
    std::vector<std::string> woerter = {" ", "Hal", "le"};
    Zeichnungen aus;
    void zeichne(long links = 0) {
        aus.clear();
        ZeilenInhalt inhalt{&noten, "Sopran", links, &woerter};
        ZeichneStimme(aus, f, 0, inhalt, g);
    }
    std::vector<Zeichnung> symbole(int slot) const {
        std::vector<Zeichnung> r;
        for (const Zeichnung& z : aus)
            if (z.art == Zeichnung::Art::Symbol && z.slot == slot) r.push_back(z);
        return r;
    }
    int position(int y0) const { return static_cast<int>((y0 - 0) * 30 / 300); }
    // The symbol drawn last: the voice's last entry.
    Zeichnung letztesSymbol() const {
        for (auto z = aus.rbegin(); z != aus.rend(); ++z)
            if (z->art == Zeichnung::Art::Symbol) return *z;
        ADD_FAILURE() << "kein Symbol";
        return {};
    }
};

TEST_F(Reihe, DreiKreuzeImViolinschluessel) {
    noten[1] = NeueTonart(3);
    zeichne();
    std::vector<Zeichnung> v = symbole(1);
    // Twice: at the left edge in column 1, and the entry itself at time 0.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(position(v[0].y0), 16);
    EXPECT_EQ(position(v[1].y0), 13);
    EXPECT_EQ(position(v[2].y0), 17);
    EXPECT_EQ(v[0].x0, 50);
    EXPECT_EQ(v[1].x0, 62); // half the spacing of a column's half
    EXPECT_EQ(v[0].x1 - v[0].x0, 45);
    // The colour tells the two signatures apart: black at the left edge, brown for the entry in
    // the music.
    EXPECT_EQ(v[3].farbe, Farbe::Braun);
    EXPECT_EQ(v[0].farbe, Farbe::Schwarz);
}

TEST_F(Reihe, NotenMitVorzeichenGegenDieTonart) {
    // A note gets a sign only where it differs from the key. With one sharp the f sharp is drawn
    // bare, and the plain f needs a natural.
    noten[1] = NeueTonart(1);                        // f sharp expected
    noten.push_back(NeueNote(ArtF, 1, 7, 4));        // f sharp: no sign
    noten.push_back(NeueNote(ArtF, 0, 7, 4, 1, 4));  // f: natural
    noten.push_back(NeueNote(ArtC, 0, 7, 4, 1, 4));  // c: none
    noten.push_back(NeueNote(ArtC, -1, 7, 4, 1, 4)); // c flat
    zeichne();
    std::vector<Zeichnung> v = symbole(1);
    ASSERT_EQ(v.size(), 4u); // two key signatures, the natural, the flat
    EXPECT_EQ(v[2].zelle, 2);
    // The natural is placed two positions lower than its note, while the flat is at the note's own
    // position.
    EXPECT_EQ(position(v[2].y0), TonPosition(0, ArtF, 7) - 2);
    EXPECT_EQ(v[3].zelle, 1);
    EXPECT_EQ(position(v[3].y0), TonPosition(0, ArtC, 7));
    EXPECT_EQ(symbole(2).size(), 4u);
}

TEST_F(Reihe, HilfslinienUeberUndUnter) {
    noten.push_back(NeueNote(ArtG, 0, 6, 4));       // g below middle c: position 5
    noten.push_back(NeueNote(ArtD, 0, 9, 4, 1, 4)); // three-line d: 23
    zeichne();
    std::vector<int> linien;
    // Short black bars are wanted here; the limit of 700 leaves out black areas that reach almost
    // to the right end of the row.
    for (const Zeichnung& z : aus)
        if (z.art == Zeichnung::Art::Flaeche && z.farbe == Farbe::Schwarz && z.x1 < 700)
            linien.push_back(z.y0);
    EXPECT_EQ(linien,
              (std::vector<int>{Hilfslinie({0, 300}, 6).unten, Hilfslinie({0, 300}, 8).unten,
                                Hilfslinie({0, 300}, 20).unten, Hilfslinie({0, 300}, 22).unten}));
    EXPECT_EQ(symbole(6).size(), 1u); // the high a has its stem down
}

TEST_F(Reihe, VerborgenerSchluesselAendertDieNotenNicht) {
    // The clef stands at 96 ticks, and the note after it has no offset, so it starts at the same
    // time but is already under the new clef.
    noten.push_back(mitOffset(NeuerSchluessel(6), 1, 4));
    noten.push_back(NeueNote(ArtE, 0, 7, 4));
    g.setShow(1, 0);
    zeichne();
    ASSERT_EQ(symbole(2).size(), 1u);
    // While such clefs are hidden the note is read by the treble clef, at 10. Once the clef is
    // shown the same note moves to 22 and its stem turns.
    EXPECT_EQ(position(symbole(2)[0].y0), 10);
    g.setShow(1, 1);
    zeichne();
    EXPECT_TRUE(symbole(2).empty());
    ASSERT_EQ(symbole(6).size(), 1u); // on the bass clef e1 lies at 22, stem down
    EXPECT_EQ(position(symbole(6)[0].y0), 22 - 10);
    EXPECT_EQ(symbole(0).back().farbe, Farbe::Dunkelblau);
    // 96 ticks are two columns after column 2, so the clef is in column 4, at 4 * 50.
    EXPECT_EQ(symbole(0).back().x0, 200);
}

// Eight groups of two double-dotted 64ths and a 128th fill a half note exactly: the line
// after them stands where one after a half note stands (the 384ths of the score put it
// a 48th of a whole early).
TEST_F(Reihe, ZweihundertsechsundfuenfzigstelStehenAnIhremOrt) {
    const std::vector<NOTE> anfang = noten;
    noten.push_back(NeueNote(ArtC, 0, 7, 2));
    noten.push_back(NeuerTaktstrich(1, 1, 2));
    zeichne();
    const int erwartet = letztesSymbol().x0;
    noten = anfang;
    for (int k = 0; k < 8; ++k) {
        NOTE a = NeueNote(ArtC, 0, 7, 64, k ? 1 : 0, k ? 128 : 1);
        a.setDots(2);
        NOTE b = NeueNote(ArtD, 0, 7, 64, 7, 256);
        b.setDots(2);
        noten.insert(noten.end(), {a, b, NeueNote(ArtE, 0, 7, 128, 7, 256)});
    }
    noten.push_back(NeuerTaktstrich(1, 1, 128));
    zeichne();
    EXPECT_EQ(letztesSymbol().x0, erwartet);
    EXPECT_EQ(letztesSymbol().zelle, 1);
}

TEST_F(Reihe, ZustandAmLinkenRand) {
    noten.push_back(NeueNote(ArtE, 0, 7, 4));
    noten.back().setSlur(0);
    noten.push_back(NeuerSchluessel(6, 0));
    noten.back().setOffsetNum(1);
    noten.back().setOffsetDen(4);
    noten.push_back(NeueNote(ArtE, 0, 7, 4, 1, 4));
    LinkerRand r = ZustandAmRand(noten, PlaneStimme(noten), 96);
    EXPECT_EQ(r.clefType, 6u);
    EXPECT_TRUE(r.bogenOffen);
    EXPECT_EQ(r.erster, 4u);
    EXPECT_EQ(r.einsatz, 96);
    zeichne(96);
    // Column 0 shows the bass clef; the slur goes on under the notes, as one curve from
    // the start of time to the voice's last note.
    EXPECT_EQ(symbole(0).front().zelle, 2);
    EXPECT_EQ(symbole(0).front().x0, 0);
    EXPECT_TRUE(symbole(14).empty());
    std::vector<Zeichnung> boegen;
    for (const Zeichnung& z : aus)
        if (z.art == Zeichnung::Art::Bogen) boegen.push_back(z);
    EXPECT_TRUE(boegen.empty()); // it never ends in this row: nothing to join

    // Opened and closed in the row: one curve from head to head, under the staff.
    noten.back().setSlur(2); // the e at 192
    noten.push_back(NeueNote(ArtG, 0, 7, 4, 1, 4));
    noten.back().setSlur(0);
    noten.push_back(NeueNote(ArtG, 0, 7, 4, 1, 4));
    noten.back().setSlur(2);
    zeichne(96);
    for (const Zeichnung& z : aus)
        if (z.art == Zeichnung::Art::Bogen) boegen.push_back(z);
    ASSERT_EQ(boegen.size(), 2u);
    EXPECT_EQ(boegen[0].x0, GitterX(f, 2)); // open at the edge
    const double c = f.spaltenBreite();
    EXPECT_EQ(boegen[0].x1, static_cast<int>(EintragX(g, 192, 96) * f.breite + 0.73 * c));
    EXPECT_EQ(boegen[1].x0, static_cast<int>(EintragX(g, 288, 96) * f.breite + 0.73 * c));
    EXPECT_EQ(boegen[1].x1, static_cast<int>(EintragX(g, 384, 96) * f.breite + 0.73 * c));
    for (const Zeichnung& b : boegen) {
        EXPECT_EQ(b.y0, PositionY({0, 300}, 7));
        EXPECT_GT(b.bauch, 0);
        EXPECT_LE(b.bauch, PositionY({0, 300}, 7) - PositionY({0, 300}, 5));
    }
}

TEST_F(Reihe, GitterFarben) {
    g.setAutoSpacing(0);
    g.setRaster(4);
    g.setTriplets(1);
    zeichne();
    std::vector<Farbe> farben;
    // Equal x values pick the vertical lines. There are 13, one for each column that shows time.
    for (const Zeichnung& z : aus)
        if (z.art == Zeichnung::Art::Linie && z.x0 == z.x1) farben.push_back(z.farbe);
    ASSERT_EQ(farben.size(), 13u);
    // The first and fourth lines are full quarters; the two between them are the triplet steps and
    // darker.
    EXPECT_EQ(farben[0], Farbe::Gruen);
    EXPECT_EQ(farben[1], Farbe::Dunkelgruen);
    EXPECT_EQ(farben[2], Farbe::Dunkelgruen);
    EXPECT_EQ(farben[3], Farbe::Gruen);
    g.setAutoSpacing(1);
    zeichne();
    int punktiert = 0;
    for (const Zeichnung& z : aus)
        if (z.art == Zeichnung::Art::Punktiert) {
            ++punktiert;
            EXPECT_TRUE(z.farbe == Farbe::Cyan || z.farbe == Farbe::Braun);
        }
    // With automatic spacing the 13 columns get dotted lines, coloured cyan or brown.
    EXPECT_EQ(punktiert, 13);
}

TEST_F(Reihe, TexteUndTakt) {
    noten[2] = NeuerTakt(3, 8);
    noten.push_back(NeuerTakt(TaktC, TaktC));
    noten.push_back(NeuesTempo(96, 4));
    NOTE l = liedtext(1, 2);
    l.setLyricPlace(0);
    l.setLyricAlign(1);
    noten.push_back(l);
    zeichne();
    std::vector<std::string> texte;
    for (const Zeichnung& z : aus)
        if (z.art == Zeichnung::Art::Text) texte.push_back(z.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"Sopran", "3", "8", "= 96", "Hal le "}));
    EXPECT_EQ(symbole(17).size(), 1u);
    EXPECT_EQ(symbole(17)[0].zelle, 1);
    EXPECT_EQ(aus.back().lyricAlign, 1);
    EXPECT_EQ(aus.back().farbe, Farbe::Blau);
    // Under the moment's notes: after its clef (50), 3/8 (25) and common time (37.5).
    EXPECT_EQ(aus.back().x0, 100 + 112 + 25);
}

TEST_F(Reihe, EintraegeJenseitsDesRandesEndenDieReihe) {
    // The first note starts at 0 and the others follow an eighth apart, so each takes one column
    // and 40 of them run far beyond the edge.
    for (int i = 0; i < 40; ++i)
        noten.push_back(NeueNote(ArtC, 0, 7, 8, i ? 1 : 0, 8));
    zeichne();
    EXPECT_EQ(symbole(2).size(), 14u); // columns 2..14 and the right edge itself
    // From 960 ticks on 20 notes are left, still more than fit. The row must end at the same place
    // when it begins in the middle of the list.
    zeichne(20 * 48);
    EXPECT_EQ(symbole(2).size(), 14u);
}

TEST_F(Reihe, OhneStimmeWeiss) {
    aus.clear();
    // An empty content stands for a row without a voice: only the background is drawn, over the
    // full height from 0 to 299.
    ZeichneStimme(aus, f, 0, ZeilenInhalt{}, g);
    ASSERT_EQ(aus.size(), 1u);
    EXPECT_EQ(aus[0].farbe, Farbe::Weiss);
    EXPECT_EQ(aus[0].y1, 299);
}

} // namespace
} // namespace klav
