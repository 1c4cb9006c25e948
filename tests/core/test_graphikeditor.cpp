// The graphical editor's state without a window: stored settings, commands, scrolling,
// check marks, title and scroll bars, and how it follows the document.
#include "editors/graphikeditor.h"
#include "score/kvd.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace klav {
namespace {

// The document has one movement, "Allegro", with the voices 0 to 4. The editor holds a plain
// pointer to it, and its callback writes into this fixture; an editor made in a test is destroyed
// before both.
class GraphikEditorKern : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        ASSERT_EQ(dok->NeuerSatz(&ui, 0), 1);
        dok->SetzeSatzTitel(0, "Allegro");
        for (int v = 0; v < 5; ++v)
            ASSERT_EQ(dok->NeueStimme(&ui, 0, v), 1);
    }
    // Settings are read from the profile at the start, so a test that needs special ones must
    // store them before calling this. The callback is connected last, so anlaesse holds only what
    // happens after the start.
    std::unique_ptr<GraphikEditor> starte(int stimme = 0) {
        auto ed = std::make_unique<GraphikEditor>(&ui);
        ed->Starte({dok.get(), 0, stimme});
        ed->SetzeGroesse(750, 600);
        ed->beiAenderung = [this](GraphikEditor::Anlass a) { anlaesse.push_back(a); };
        return ed;
    }
    std::unique_ptr<KVD> dok;
    std::vector<GraphikEditor::Anlass> anlaesse;
};

TEST_F(GraphikEditorKern, Optimal) {
    auto ed = starte();
    Wirkung w = ed->Befehl(gcmd::OptimalBeide);
    EXPECT_EQ(ed->einstellungen.visibleVoices(), 3);
    EXPECT_EQ(ed->einstellungen.columns(), 25);
    EXPECT_TRUE(w.vertikal && w.horizontal && w.zeichnen);
    // The best values are fixed, not computed from the window: the small size gives 3 rows and 25
    // columns again.
    ed->SetzeGroesse(123, 77);
    ed->Befehl(gcmd::OptimalBeide);
    EXPECT_EQ(ed->einstellungen.visibleVoices(), 3);
    EXPECT_EQ(ed->einstellungen.columns(), 25);
}

TEST_F(GraphikEditorKern, ZoomBefehle) {
    struct Fall {
        int id;
        int16_t zeilenVorher, spaltenVorher, zeilen, spalten;
    };
    // A row holds the command, the rows and columns before, and those expected after. The large
    // steps change the columns by 9 and the small ones by 3, and rows change by 1. The lower
    // limits are 1 row and 3 columns: 9 columns less 9 would be 0 and become 3.
    const Fall faelle[] = {
        {gcmd::GroesserBeide, 2, 15, 1, 6},     {gcmd::GroesserBeide, 1, 9, 1, 3},
        {gcmd::KleinerBeide, 1, 15, 2, 24},     {gcmd::OptimalVertikal, 7, 15, 3, 15},
        {gcmd::GroesserVertikal, 1, 15, 1, 15}, {gcmd::KleinerVertikal, 1, 15, 2, 15},
        {gcmd::OptimalHorizontal, 1, 4, 1, 25}, {gcmd::VielGroesser, 1, 12, 1, 3},
        {gcmd::WenigGroesser, 1, 3, 1, 3},      {gcmd::WenigGroesser, 1, 15, 1, 12},
        {gcmd::WenigKleiner, 1, 15, 1, 18},     {gcmd::VielKleiner, 1, 15, 1, 24},
    };
    auto ed = starte();
    for (const Fall& f : faelle) {
        // Both values are set anew for each case, so no case depends on the one before.
        ed->einstellungen.setVisibleVoices(f.zeilenVorher);
        ed->einstellungen.setColumns(f.spaltenVorher);
        ed->Befehl(f.id);
        EXPECT_EQ(ed->einstellungen.visibleVoices(), f.zeilen) << f.id;
        EXPECT_EQ(ed->einstellungen.columns(), f.spalten) << f.id;
    }
}

TEST_F(GraphikEditorKern, Raster128UndTriolen) {
    auto ed = starte();
    ed->Befehl(gcmd::Triolen);
    EXPECT_TRUE(ed->Haken(gcmd::Triolen));
    EXPECT_EQ(ed->SetzeFensterTitel(), "Graphik Noteneditor - Allegro - Raster: 1/8, Triolen");
    // The grid commands are 3300 plus the grid, so 3428 selects 1/128. There are no triplets at
    // this grid: the setting is cleared and the command is disabled.
    Wirkung w = ed->Befehl(3428);
    EXPECT_TRUE(w.titel && w.horizontal);
    EXPECT_EQ(ed->SetzeFensterTitel(), "Graphik Noteneditor - Allegro - Raster: 1/128  ");
    EXPECT_EQ(ed->einstellungen.triplets(), 0);
    EXPECT_FALSE(ed->Aktiv(gcmd::Triolen));
    EXPECT_FALSE(ed->Haken(gcmd::Triolen));
    EXPECT_TRUE(ed->Haken(3428));
    // Going back to 1/64 enables the triplets command again but does not bring back the setting
    // lost at 1/128.
    ed->Befehl(3364);
    ed->SetzeFensterTitel();
    EXPECT_TRUE(ed->Aktiv(gcmd::Triolen));
    EXPECT_FALSE(ed->Haken(gcmd::Triolen));
    EXPECT_FALSE(ed->Haken(3428));
    EXPECT_TRUE(ed->Haken(3364));
}

TEST_F(GraphikEditorKern, RasterRundetDieZeitAb) {
    auto ed = starte();
    ed->Befehl(3364);
    ed->RolleHorizontal(Rollen::ZeileVor); // 6 ticks
    ed->RolleHorizontal(Rollen::ZeileVor);
    EXPECT_EQ(ed->links(), (Zeitpunkt{0, 12}));
    // At 1/8 a grid step is 48 ticks. The left edge must lie on a grid line, so 12 goes down to 0.
    ed->Befehl(3308);
    EXPECT_EQ(ed->links(), (Zeitpunkt{0, 0}));
}

TEST_F(GraphikEditorKern, ZeitRollen) {
    auto ed = starte();
    ed->Befehl(gcmd::Links);
    EXPECT_EQ(ed->links(), (Zeitpunkt{0, 0}));
    // Of the 15 columns 13 show time, so a page is 13 times 48 = 624 ticks, one whole note of 384
    // and 240 more.
    ed->Befehl(gcmd::SeiteRechts);
    EXPECT_EQ(ed->links(), (Zeitpunkt{1, 240}));
    ed->Befehl(gcmd::Rechts);
    EXPECT_EQ(ed->links(), (Zeitpunkt{1, 288}));
    // 1 whole and 288 ticks are 672; less 624 leaves 48. The next page back would be negative and
    // stops at 0.
    ed->Befehl(gcmd::SeiteLinks);
    EXPECT_EQ(ed->links(), (Zeitpunkt{0, 48}));
    ed->Befehl(gcmd::SeiteLinks);
    EXPECT_EQ(ed->links(), (Zeitpunkt{0, 0}));
    // The slider: 26 whole notes span the bar at time 1; half of it is 13 wholes.
    ed->Befehl(gcmd::SeiteRechts);
    // With an end of 32767 the half is cut to 16383, a little less than 13 wholes. That is 12
    // wholes and 383 ticks, and the grid takes it down to 336.
    Wirkung w = ed->RolleHorizontal(Rollen::Ziehen, ZeitBalkenEnde / 2);
    // During the drag the bar is not to be set again, since the user holds the slider; the final
    // position does ask for it.
    EXPECT_FALSE(w.horizontal);
    EXPECT_EQ(ed->links(), (Zeitpunkt{12, 336}));
    w = ed->RolleHorizontal(Rollen::Position, 0);
    EXPECT_TRUE(w.horizontal);
    EXPECT_EQ(ed->links(), (Zeitpunkt{0, 0}));
}

TEST_F(GraphikEditorKern, Rollbalken) {
    auto ed = starte();
    // Five voices with one visible row can be scrolled by 4. With three rows the limit is 5 - 3 =
    // 2, at which the page and line steps below stop.
    EXPECT_EQ(ed->VertikalerBalken(), (Rollbalken{0, 4, 0, 1, 5}));
    EXPECT_FALSE(ed->Aktiv(gcmd::GroesserVertikal));
    ed->Befehl(gcmd::OptimalBeide);
    EXPECT_TRUE(ed->Aktiv(gcmd::GroesserVertikal));
    ed->RolleVertikal(Rollen::SeiteVor);
    EXPECT_EQ(ed->VertikalerBalken(), (Rollbalken{0, 2, 2, 3, 5}));
    ed->RolleVertikal(Rollen::ZeileVor);
    EXPECT_EQ(ed->anzeige.firstVoice, 2);
    ed->RolleVertikal(Rollen::Position, -4);
    EXPECT_EQ(ed->anzeige.firstVoice, 0);
    ed->einstellungen.setVisibleVoices(6);
    // More rows than voices leave nothing to scroll, so the bar takes this fixed form.
    EXPECT_EQ(ed->VertikalerBalken(), (Rollbalken{0, 0, 0, 1, 1}));

    ed->Befehl(gcmd::OptimalHorizontal);
    Rollbalken h = ed->HorizontalerBalken();
    EXPECT_EQ(h.max, 32767);
    EXPECT_EQ(h.pos, 0);
    // At time 0 the bar spans 25 wholes, and the 25 columns of an eighth are 25/8 of a whole. The
    // span grows by the whole notes scrolled past, so at 2 wholes and 336 ticks it is 27.
    EXPECT_EQ(h.sichtbar, 25 * 32767 / 8 / 25);
    ed->RolleHorizontal(Rollen::SeiteVor); // 23 eighths: 2 whole, 336 ticks
    h = ed->HorizontalerBalken();
    EXPECT_EQ(h.pos, static_cast<int>((2 + 336.0 / 384) * 32767 / 27));
    EXPECT_EQ(h.sichtbar, static_cast<int>(25.0 / 8 * 32767 / 27));
    // The large step takes 9 columns away and would leave none, so it is disabled; the small one
    // still leaves 6. At 3 columns the lower limit is reached and that one is disabled as well.
    ed->einstellungen.setColumns(9);
    EXPECT_FALSE(ed->Aktiv(gcmd::VielGroesser));
    EXPECT_TRUE(ed->Aktiv(gcmd::WenigGroesser));
    ed->einstellungen.setColumns(3);
    EXPECT_FALSE(ed->Aktiv(gcmd::WenigGroesser));
}

TEST_F(GraphikEditorKern, ErsteStimmeBeimStartGeklemmt) {
    GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
    g.setVisibleVoices(3);
    SchreibeIniGraphikEdit(&ui, g);
    // Asks for voice 4 on top, but three rows of five voices allow 2 at most. ZeigeStimme keeps to
    // the same limit, even for 200.
    auto ed = starte(4);
    EXPECT_EQ(ed->anzeige.firstVoice, 2);
    ed->ZeigeStimme(1);
    EXPECT_EQ(ed->anzeige.firstVoice, 1);
    ed->ZeigeStimme(200);
    EXPECT_EQ(ed->anzeige.firstVoice, 2);
}

TEST_F(GraphikEditorKern, HakenUndFilterAusDemProfil) {
    GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
    // The commands for what is shown count from 3221, so entry 2 belongs to 3223.
    g.setShow(2, 0);
    g.setRaster(16);
    g.setLyricsBeat(1);
    g.setLyricsBeatStep(3);
    g.setAutoSpacing(0);
    SchreibeIniGraphikEdit(&ui, g);
    auto ed = starte();
    EXPECT_TRUE(ed->Haken(3221));
    EXPECT_FALSE(ed->Haken(3223));
    EXPECT_TRUE(ed->Haken(3316));
    EXPECT_FALSE(ed->Haken(3308));
    EXPECT_TRUE(ed->Haken(3379));
    EXPECT_FALSE(ed->Haken(3378));
    EXPECT_FALSE(ed->Haken(gcmd::AutoAbstaende));
    EXPECT_TRUE(ed->Haken(gcmd::AutoTaktstriche));
    EXPECT_TRUE(ed->Haken(gcmd::Mauszeiger));

    EXPECT_TRUE(ed->Befehl(3223).zeichnen);
    EXPECT_TRUE(ed->Haken(3223));
    // Choosing the active lyrics step again switches it off, and nothing has to be drawn for it.
    EXPECT_FALSE(ed->Befehl(3379).zeichnen);
    EXPECT_EQ(ed->einstellungen.lyricsBeat(), 0);
    ed->Befehl(3378);
    EXPECT_TRUE(ed->Haken(3378));
    EXPECT_FALSE(ed->Haken(3379));
    EXPECT_TRUE(ed->Befehl(gcmd::Mauszeiger).zeiger);
    EXPECT_FALSE(ed->Haken(gcmd::Mauszeiger));
    // The two numbers mark the difference between a command that selects a tool and one that does
    // not.
    EXPECT_TRUE(ed->Befehl(11510).werkzeug);
    EXPECT_FALSE(ed->Befehl(11524).werkzeug);
    EXPECT_TRUE(ed->Befehl(gcmd::Hilfe).hilfe);
    EXPECT_TRUE(ed->Befehl(1).schliessen);

    // Closing stores the settings. They were changed by several commands above, so reading the
    // same record back shows that the changes were kept and not the values from the start.
    ed->Schliesse();
    GRAPHIKEDIT gelesen;
    HoleIniGraphikEdit(&ui, gelesen);
    EXPECT_EQ(gelesen, ed->einstellungen);
}

TEST_F(GraphikEditorKern, BeschaedigterDatensatzWirdDerNaechsteGueltige) {
    struct Fall {
        uint16_t raster;
        int16_t zeilen, spalten;
        uint16_t rasterDanach;
        int16_t zeilenDanach, spaltenDanach;
    };
    // A stored grid becomes the nearest power of two from 2 to 128: 100 is closer to 128 than to
    // 64, 5 goes to 4, and 12, as far from 8 as from 16, takes the smaller. Rows below 1 and
    // columns below 3 are raised to these limits, while 40 columns stay.
    const Fall faelle[] = {{0, 0, 0, 2, 1, 3},
                           {5, -3, 2, 4, 1, 3},
                           {100, 2, 40, 128, 2, 40},
                           {65535, 1, 15, 128, 1, 15},
                           {12, 1, 15, 8, 1, 15}};
    for (const Fall& f : faelle) {
        GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
        g.setRaster(f.raster);
        g.setVisibleVoices(f.zeilen);
        g.setColumns(f.spalten);
        g.setTriplets(1);
        SchreibeIniGraphikEdit(&ui, g);
        auto ed = starte();
        EXPECT_EQ(ed->einstellungen.raster(), f.rasterDanach) << f.raster;
        EXPECT_EQ(ed->einstellungen.visibleVoices(), f.zeilenDanach) << f.zeilen;
        EXPECT_EQ(ed->einstellungen.columns(), f.spaltenDanach) << f.spalten;
        // The stored triplets survive unless the grid ends at 128, where they are not allowed. The
        // corrected grid decides, so 100 loses them too.
        EXPECT_EQ(ed->einstellungen.triplets(), f.rasterDanach == 128 ? 0 : 1);
        Zeichnungen z;
        ed->Zeichne(z); // draws without dividing by zero
        EXPECT_FALSE(z.empty());
    }
}

TEST_F(GraphikEditorKern, ZeichnetNurVorhandeneStimmen) {
    GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
    g.setVisibleVoices(8);
    SchreibeIniGraphikEdit(&ui, g);
    auto ed = starte();
    Zeichnungen z;
    ed->Zeichne(z);
    int texte = 0, weiss = 0;
    for (const Zeichnung& d : z) {
        if (d.art == Zeichnung::Art::Text) ++texte;
        if (d.farbe == Farbe::Weiss) ++weiss;
    }
    EXPECT_EQ(texte, 5 * 4); // the name, the tempo and the meter's numbers of each voice
    // All eight rows get a white background, including the three without a voice.
    EXPECT_EQ(weiss, 8);
    // Only the rows that meet the area to repaint.
    z.clear();
    // The limits are heights counted from the bottom. A row is 600 / 8 = 75 high, so 0 to 10
    // touches only the lowest one.
    ed->Zeichne(z, 0, 10);
    weiss = 0;
    for (const Zeichnung& d : z)
        weiss += d.farbe == Farbe::Weiss;
    EXPECT_EQ(weiss, 1);
}

TEST_F(GraphikEditorKern, FolgtDemDokument) {
    GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
    g.setVisibleVoices(3);
    SchreibeIniGraphikEdit(&ui, g);
    auto ed = starte(2);
    dok->HoleNoten(0, 2)->push_back(NeueNote(ArtC, 0, 7, 4));
    // Writing into the note list does not tell anybody; the editor draws again because of this
    // call.
    dok->NotenGeaendert(0, 2);
    EXPECT_EQ(anlaesse, std::vector<GraphikEditor::Anlass>{GraphikEditor::Anlass::Zeichnen});
    dok->NotenGeaendert(1, 0); // another movement: nothing
    EXPECT_EQ(anlaesse.size(), 1u);
    ASSERT_EQ(dok->LoescheStimme(&ui, 0, 4), 1);
    EXPECT_EQ(ed->anzeige.firstVoice, 1); // 4 voices, 3 rows
    EXPECT_EQ(anlaesse.size(), 2u);
    // The new voice is inserted above the visible ones, so their numbers grow by one and the top
    // row has to follow.
    ASSERT_EQ(dok->NeueStimme(&ui, 0, 0), 1);
    EXPECT_EQ(ed->anzeige.firstVoice, 2); // the same voice stays on top
    ASSERT_EQ(dok->LoescheStimme(&ui, 0, 1), 1);
    EXPECT_EQ(ed->anzeige.firstVoice, 0);
    // A movement inserted before moves the editor along.
    ASSERT_EQ(dok->NeuerSatz(&ui, 0), 1);
    // The editor keeps to its movement although the number has changed, as the title still shows
    // Allegro.
    EXPECT_EQ(ed->anzeige.movement, 1);
    EXPECT_EQ(ed->SetzeFensterTitel(), "Graphik Noteneditor - Allegro - Raster: 1/8  ");
    // Deleting from the last voice down keeps the remaining numbers valid. With the last voice
    // gone there is nothing to edit, and the editor reports Weg and ends.
    for (int v = 3; v >= 0; --v)
        ASSERT_EQ(dok->LoescheStimme(&ui, 1, v), 1);
    EXPECT_EQ(anlaesse.back(), GraphikEditor::Anlass::Weg);
    EXPECT_FALSE(ed->gestartet());
    Zeichnungen z;
    // Drawing stays allowed after the end and must not reach for the voices that are gone.
    ed->Zeichne(z);
    for (const Zeichnung& d : z)
        EXPECT_NE(d.art, Zeichnung::Art::Symbol);
}

TEST_F(GraphikEditorKern, DokumentErsetzt) {
    auto ed = starte();
    // The document is destroyed while the editor still lives. The editor has to hear of it and
    // drop its pointer, and it reports Weg exactly once.
    dok.reset();
    ASSERT_FALSE(anlaesse.empty());
    EXPECT_EQ(anlaesse.back(), GraphikEditor::Anlass::Weg);
    EXPECT_EQ(std::count(anlaesse.begin(), anlaesse.end(), GraphikEditor::Anlass::Weg), 1);
    EXPECT_FALSE(ed->gestartet());
    ed->Schliesse(); // nothing left to touch
}

} // namespace
} // namespace klav
