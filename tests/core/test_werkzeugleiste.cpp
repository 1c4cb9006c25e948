// The tool bar's behaviour without its window: initial values, buttons, keys,
// palettes, inputs and the pointer it asks the editor for.
#include "common/texte.h"
#include "common/textids.h"
#include "editors/werkzeugleiste.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <set>

namespace klav {
namespace {

// The fixture ties one tool bar to a WERKZEUG record, a recorder for the messages it raises and a
// counter for its pointer reports. The tests act through Befehl (key commands), Klick (buttons),
// Waehle (the open palette) and the Setze methods, then compare the fields left in w with what the
// bar says about visibility, enabling and images. The table tests at the end check the image, name
// and tip functions mostly without going through a bar.
class WerkzeugleisteKern : public ::testing::Test {
  protected:
    WERKZEUG w;
    test::Aufzeichner ui;
    int zeigerMeldungen = 0;
    // Must stay the last member: the constructor already reports the pointer once, so w, ui and
    // the counter have to be initialised before it runs. A counter declared after the bar would be
    // set back to 0 and lose that first report.
    Werkzeugleiste leiste{w, &ui, {" ", "Al", "le", "mei", "ne"}, [this] { ++zeigerMeldungen; }};
};

TEST_F(WerkzeugleisteKern, Anfangswerte) {
    EXPECT_EQ(w.insertMode, 1);
    EXPECT_EQ(w.toolKind, 0);
    EXPECT_EQ(w.noteValueOn, 1);
    EXPECT_EQ(w.durationIndex, 2);
    EXPECT_EQ(w.accidentalIndex, 2);
    EXPECT_EQ(w.dotsIndex, 1);
    EXPECT_EQ(w.dynamicValue, 6);
    EXPECT_EQ(w.ornamentValue, 1);
    EXPECT_EQ(w.keyValue, 7);
    EXPECT_EQ(w.meterNumValue, 4);
    EXPECT_EQ(w.meterDenValue, 4);
    EXPECT_EQ(w.tempoUnitIndex, 2);
    EXPECT_EQ(w.tempoValue, 120);
    EXPECT_EQ(w.lyricAlignValue, 2);
    EXPECT_EQ(w.wordCountValue, 1);
    // The note pointer is 3101 plus the length index, here 3101 + 2.
    EXPECT_EQ(w.pointerId, 3103);
    EXPECT_EQ(zeigerMeldungen, 1);
    EXPECT_FALSE(w.accidentalOn || w.dotsOn || w.slurOn || w.dynamicOn || w.ornamentOn);
    EXPECT_TRUE(leiste.Unten(wcmd::Art) && leiste.Unten(wcmd::Laenge));
    // From index 1 on, the length image is 11011 plus the index, so 2 gives 11013.
    EXPECT_EQ(leiste.Bild(wcmd::Laenge), 11013);
    // The key images skip 11165: up to value 4 they are 11160 plus the value, from 5 on 11161 plus
    // the value, so 7 gives 11168.
    EXPECT_EQ(leiste.Bild(wcmd::Tonart), 11168);
    EXPECT_EQ(leiste.offenerKnopf(), 0);
    // With the note kind chosen, its row is shown and enabled, and the controls of the other kinds
    // are both hidden and disabled.
    for (int id = 11303; id <= 11314; ++id)
        EXPECT_TRUE(leiste.Sichtbar(id) && leiste.Aktiv(id)) << id;
    for (int id = 11315; id <= 11357; ++id)
        EXPECT_FALSE(leiste.Sichtbar(id) || leiste.Aktiv(id)) << id;
}

TEST_F(WerkzeugleisteKern, ArtTastenUndZeiger) {
    leiste.Befehl(11503); // F5
    EXPECT_EQ(w.toolKind, 1);
    EXPECT_EQ(w.pointerId, 3100);
    // Walks the whole id range, so a control left over from the note row would fail here as well
    // as a missing one.
    for (int id = 11303; id <= 11357; ++id)
        EXPECT_EQ(leiste.Sichtbar(id), id == 11315 || id == 11316) << id;
    // Written past the bar on purpose: choosing the note kind has to put the length button down
    // again by itself.
    w.noteValueOn = 0;
    leiste.Befehl(11502); // F4
    EXPECT_EQ(w.toolKind, 0);
    EXPECT_EQ(w.noteValueOn, 1);
    EXPECT_EQ(w.pointerId, 3101 + w.durationIndex);
    EXPECT_TRUE(leiste.Sichtbar(11303) && !leiste.Sichtbar(11316));
    // One report from the constructor and one for each of the two commands.
    EXPECT_EQ(zeigerMeldungen, 3);
    leiste.Befehl(11501); // F12: kind button up; the length may go now
    EXPECT_EQ(w.insertMode, 0);
    leiste.Klick(wcmd::Laenge);
    EXPECT_EQ(w.noteValueOn, 0);
    // Without a length the pointer falls back to 3100, though the kind is still notes.
    EXPECT_EQ(w.pointerId, 3100);
}

TEST_F(WerkzeugleisteKern, LaengeBleibtBeiScharfemNotenwerkzeug) {
    // The kind button is down on notes, so the click cannot lift the length button, and field and
    // pointer keep their values.
    leiste.Klick(wcmd::Laenge);
    EXPECT_TRUE(leiste.Unten(wcmd::Laenge));
    EXPECT_EQ(w.noteValueOn, 1);
    EXPECT_EQ(w.pointerId, 3103);
}

// Key sequences from the initial state and the fields they leave.
TEST_F(WerkzeugleisteKern, Tastenfolgen) {
    // The member pointers let one table check different fields: wert is the value left behind, an
    // the switch of its button. Both are compared because lifting a button keeps its value.
    struct Fall {
        std::vector<int> tasten;
        int16_t WERKZEUG::*wert;
        int16_t erwartet;
        int32_t WERKZEUG::*an;
        int32_t erwartetAn;
    };
    // Repeated dynamic keys cycle within their own group. From the initial 6, 11527 gives 7, 8, 9,
    // 10 and then 7 again; 11530 gives 3, 2, 1, 0 and then 3 again. A length key pressed after "r"
    // picks the rest of that length, so 11510 and 11514 end at 10.
    const Fall faelle[] = {
        // "r" on a quarter: the quarter rest; "r" again lifts the button (kind 0 armed
        // puts it down again: the length stays while the note kind is armed).
        {{11510}, &WERKZEUG::durationIndex, 9, &WERKZEUG::noteValueOn, 1},
        {{11501, 11510, 11510}, &WERKZEUG::durationIndex, 9, &WERKZEUG::noteValueOn, 0},
        {{11510, 11509}, &WERKZEUG::durationIndex, 2, &WERKZEUG::noteValueOn, 1},
        {{11510, 11514}, &WERKZEUG::durationIndex, 10, &WERKZEUG::noteValueOn, 1},
        {{11511}, &WERKZEUG::durationIndex, 0, &WERKZEUG::noteValueOn, 1},
        {{11527}, &WERKZEUG::dynamicValue, 7, &WERKZEUG::dynamicOn, 1},
        {{11527, 11527, 11527, 11527}, &WERKZEUG::dynamicValue, 10, &WERKZEUG::dynamicOn, 1},
        {{11527, 11527, 11527, 11527, 11527}, &WERKZEUG::dynamicValue, 7, &WERKZEUG::dynamicOn, 1},
        {{11530, 11530, 11530, 11530}, &WERKZEUG::dynamicValue, 0, &WERKZEUG::dynamicOn, 1},
        {{11530, 11530, 11530, 11530, 11530}, &WERKZEUG::dynamicValue, 3, &WERKZEUG::dynamicOn, 1},
        {{11517}, &WERKZEUG::accidentalIndex, 3, &WERKZEUG::accidentalOn, 1},
        {{11517, 11517}, &WERKZEUG::accidentalIndex, 3, &WERKZEUG::accidentalOn, 0},
        {{11519, 11518}, &WERKZEUG::accidentalIndex, 2, &WERKZEUG::accidentalOn, 1},
        {{11516}, &WERKZEUG::accidentalIndex, 2, &WERKZEUG::accidentalOn, 1},
        {{11520}, &WERKZEUG::dotsIndex, 0, &WERKZEUG::dotsOn, 1},
        {{11521}, &WERKZEUG::dotsIndex, 1, &WERKZEUG::dotsOn, 1}, // 1 already: toggled down
        {{11522, 11522}, &WERKZEUG::dotsIndex, 2, &WERKZEUG::dotsOn, 0},
        {{11523}, &WERKZEUG::slurValue, 0, &WERKZEUG::slurOn, 1},
        {{11525}, &WERKZEUG::slurValue, 2, &WERKZEUG::slurOn, 1},
        {{11528}, &WERKZEUG::dynamicValue, 6, &WERKZEUG::dynamicOn, 1},
        {{11529, 11529}, &WERKZEUG::dynamicValue, 4, &WERKZEUG::dynamicOn, 0},
        {{11526}, &WERKZEUG::dynamicValue, 6, &WERKZEUG::dynamicOn, 1},
        {{11531}, &WERKZEUG::ornamentValue, 1, &WERKZEUG::ornamentOn, 1},
        // After a placement: a dot goes, a triplet stays; a crescendo stays, a "p" goes.
        {{11522, 11540}, &WERKZEUG::dotsIndex, 2, &WERKZEUG::dotsOn, 0},
        {{11520, 11540}, &WERKZEUG::dotsIndex, 0, &WERKZEUG::dotsOn, 1},
        {{11528, 11540}, &WERKZEUG::dynamicValue, 6, &WERKZEUG::dynamicOn, 1},
        {{11530, 11540}, &WERKZEUG::dynamicValue, 3, &WERKZEUG::dynamicOn, 0},
        {{11517, 11540}, &WERKZEUG::accidentalIndex, 3, &WERKZEUG::accidentalOn, 0},
        {{11523, 11540}, &WERKZEUG::slurValue, 0, &WERKZEUG::slurOn, 0},
        {{11531, 11540}, &WERKZEUG::ornamentValue, 1, &WERKZEUG::ornamentOn, 1},
    };
    for (const Fall& f : faelle) {
        // Each row needs a fresh record and bar, since the expected values count from the initial
        // state; the fixture's own bar stays untouched.
        WERKZEUG eigen;
        Werkzeugleiste l(eigen, &ui, {" "});
        for (int t : f.tasten)
            l.Befehl(t);
        // The key sequence serves as the row's label in a failure message.
        std::string name;
        for (int t : f.tasten)
            name += std::to_string(t) + " ";
        EXPECT_EQ(eigen.*f.wert, f.erwartet) << name;
        EXPECT_EQ(eigen.*f.an, f.erwartetAn) << name;
    }
}

TEST_F(WerkzeugleisteKern, TaktzeichenSchliessenSichAus) {
    leiste.Befehl(11505);
    leiste.Klick(wcmd::AllaBreve);
    EXPECT_EQ(w.allaBreveOn, 1);
    leiste.Klick(wcmd::TaktC);
    EXPECT_EQ(w.commonTimeOn, 1);
    EXPECT_EQ(w.allaBreveOn, 0);
    // The argument is not the denominator itself: 5 leaves 8. Choosing a denominator also cancels
    // the C sign.
    leiste.SetzeNenner(5);
    EXPECT_EQ(w.meterDenValue, 8);
    EXPECT_EQ(w.commonTimeOn, 0);
}

TEST_F(WerkzeugleisteKern, Taktzaehler) {
    struct Fall {
        const char* text;
        int16_t wert;
        int meldungen;
    };
    // "300" is refused with a message and falls back to 4, not to the 250 of the row before. Zero,
    // empty and non-numeric text end at 4 without a message.
    const Fall faelle[] = {{"3", 3, 0}, {"250", 250, 0}, {"300", 4, 1},
                           {"0", 4, 0}, {"", 4, 0},      {"x", 4, 0}};
    // 8 differs from the initial 4, so the loop can show that the numerator never changes the
    // denominator.
    leiste.SetzeNenner(5);
    for (const Fall& f : faelle) {
        ui.meldungen.clear();
        // Set again for each row because every call clears it, even one whose text is refused.
        w.allaBreveOn = 1;
        leiste.SetzeZaehler(f.text);
        EXPECT_EQ(w.meterNumValue, f.wert) << f.text;
        EXPECT_EQ(w.meterDenValue, 8) << f.text;
        EXPECT_EQ(w.allaBreveOn, 0) << f.text;
        // ASSERT rather than EXPECT: the lines below read the first message, which must not happen
        // on an empty list.
        ASSERT_EQ(static_cast<int>(ui.meldungen.size()), f.meldungen) << f.text;
        if (f.meldungen) {
            EXPECT_EQ(ui.meldungen[0].id, txt::FalscherTaktzaehler);
            EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Fehler);
            EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
        }
    }
}

TEST_F(WerkzeugleisteKern, Wortlisten) {
    // The last word moves along with the first, so the range keeps one word.
    leiste.SetzeErstesWort(3);
    EXPECT_EQ(leiste.letzteWortAnzeige(), 3);
    // The count includes both ends: words 3 to 4 give 4 - 3 + 1 = 2.
    leiste.SetzeLetztesWort(4);
    EXPECT_EQ(w.wordCountValue, 2);
    // A last word before the first pulls the first back to it, so the count becomes 1 and not 1 -
    // 3 + 1 = -1.
    leiste.SetzeLetztesWort(1);
    EXPECT_EQ(w.firstWordValue, 1);
    EXPECT_EQ(leiste.ersteWortAnzeige(), 1);
    EXPECT_EQ(w.wordCountValue, 1);
    leiste.SetzeTempo(90);
    EXPECT_EQ(w.tempoValue, 90);
}

TEST_F(WerkzeugleisteKern, PalettenOeffnenSchliessenWechseln) {
    leiste.Klick(11305);
    EXPECT_EQ(leiste.offenerDialog(), 11332);
    EXPECT_EQ(leiste.PalettenWert(), 2);
    // A second click on the same opener closes the palette without a choice.
    leiste.Klick(11305);
    EXPECT_EQ(leiste.offenerKnopf(), 0);
    leiste.Klick(11305);
    // Another opener replaces the open palette directly. Opening alone changes no tool field, so
    // the dots stay off until Waehle.
    leiste.Klick(11307);
    EXPECT_EQ(leiste.offenerDialog(), 11333);
    EXPECT_EQ(w.dotsOn, 0);
    leiste.Waehle(2);
    EXPECT_EQ(leiste.offenerKnopf(), 0);
    EXPECT_EQ(w.dotsIndex, 2);
    EXPECT_EQ(w.dotsOn, 1);
    EXPECT_EQ(leiste.Bild(wcmd::Punkte), 11043);
}

TEST_F(WerkzeugleisteKern, PalettenZeilenNachWahl) {
    leiste.Klick(11301);
    leiste.Waehle(6);
    EXPECT_EQ(w.toolKind, 6);
    EXPECT_EQ(w.pointerId, 3100);
    EXPECT_TRUE(leiste.Sichtbar(11356) && leiste.Aktiv(11357));
    EXPECT_FALSE(leiste.Sichtbar(11303));
    leiste.Klick(11350);
    leiste.Waehle(2); // automatic anchor
    // The automatic anchor disables the controls after it but leaves its own pair enabled, or the
    // choice could not be undone.
    for (int id = 11352; id <= 11357; ++id)
        EXPECT_FALSE(leiste.Aktiv(id)) << id;
    EXPECT_TRUE(leiste.Aktiv(11350) && leiste.Aktiv(11351));
    leiste.Klick(11350);
    leiste.Waehle(0);
    EXPECT_TRUE(leiste.Aktiv(11356));
    leiste.Klick(11352);
    leiste.Waehle(1); // above: no alignment
    // Placement hides the alignment pair, whereas the anchor only had its effect on enabling
    // checked.
    EXPECT_FALSE(leiste.Sichtbar(11354) || leiste.Sichtbar(11355));
    leiste.Klick(11352);
    leiste.Waehle(0);
    EXPECT_TRUE(leiste.Sichtbar(11354) && leiste.Sichtbar(11355));
    // Back to notes through the palette: the kind and the length go down.
    leiste.Befehl(11501);
    // The kind button is up at this point, so choosing from its palette has to press it as well as
    // change the kind.
    leiste.Klick(11301);
    leiste.Waehle(0);
    EXPECT_EQ(w.insertMode, 1);
    EXPECT_EQ(w.noteValueOn, 1);
    leiste.Klick(11303);
    leiste.Waehle(12);
    // The same sum as for the shorter lengths: 3101 + 12.
    EXPECT_EQ(w.pointerId, 3113);
    EXPECT_EQ(leiste.Bild(wcmd::Laenge), 11023);
}

TEST(WerkzeugBilder, JedeZeile) {
    struct Fall {
        int knopf, wert, bild;
    };
    // The rows sit around the breaks in the numbering. Image 11040 is shared by several values,
    // such as dynamic 5; the dynamics after it move down by one, so 4 gives 11064 and 6 gives
    // 11065. The tempo unit borrows the length images: 6 gives 11017.
    const Fall faelle[] = {
        {wcmd::Art, 0, 11000},        {wcmd::Art, 2, 11003},        {wcmd::Art, 6, 11007},
        {wcmd::Laenge, 0, 11010},     {wcmd::Laenge, 1, 11012},     {wcmd::Laenge, 7, 11018},
        {wcmd::Laenge, 13, 11024},    {wcmd::Vorzeichen, 4, 11034}, {wcmd::Punkte, 0, 11041},
        {wcmd::Punkte, 3, 11040},     {wcmd::Bogen, 1, 11040},      {wcmd::Bogen, 2, 11051},
        {wcmd::Dynamik, 4, 11064},    {wcmd::Dynamik, 5, 11040},    {wcmd::Dynamik, 6, 11065},
        {wcmd::Dynamik, 10, 11069},   {wcmd::Verzierung, 0, 11040}, {wcmd::Verzierung, 35, 11114},
        {wcmd::Schluessel, 6, 11156}, {wcmd::Tonart, 4, 11164},     {wcmd::Tonart, 5, 11166},
        {wcmd::Tonart, 14, 11175},    {wcmd::Taktstrich, 9, 11199}, {wcmd::TempoEinheit, 6, 11017},
        {wcmd::Anker, 2, 11212},      {wcmd::Platz, 1, 11221},      {wcmd::Ausrichtung, 0, 11230},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(BildFuer(f.knopf, f.wert), f.bild) << f.knopf << " " << f.wert;
}

// Every value of every palette has a name of its own in its row; the keys are those
// the key commands use.
TEST_F(WerkzeugleisteKern, JederWertHatNamenUndTaste) {
    for (const PalettenZeile& z : PalettenZeilen()) {
        // A row with a bildKnopf takes its names from that button; 0 means it uses its own.
        const int knopf = z.bildKnopf ? z.bildKnopf : z.knopf;
        // One set per row, since names need to differ only within a palette.
        std::set<std::string> namen;
        for (int v = 0; v < z.werte; ++v) {
            const std::string name = WertName(knopf, v);
            EXPECT_FALSE(name.empty()) << knopf << " " << v;
            EXPECT_TRUE(namen.insert(name).second) << knopf << " " << name;
        }
        // One past the last value yields an empty name, except in the row of 11313, which answers
        // "?".
        EXPECT_EQ(WertName(knopf, z.werte), z.knopf == 11313 ? "?" : "") << knopf;
    }
    struct Fall {
        int knopf, wert;
        const char* tipp;
    };
    // Values without a key have no key note. A rest lists its keys in the order they are pressed,
    // "r" and then the length. Key value 7 has no signs, so 10 means three sharps.
    const Fall faelle[] = {
        {wcmd::Art, 4, "Taktstrich (Taste F8)"},     {wcmd::Laenge, 10, "Achtelpause (Taste r, 8)"},
        {wcmd::Laenge, 6, "Vierundsechzigstelnote"}, {wcmd::Vorzeichen, 1, "b (Taste b)"},
        {wcmd::Punkte, 1, "Punkt (Taste .)"},        {wcmd::Bogen, 2, "Bogenende (Taste ))"},
        {wcmd::Dynamik, 4, "Decrescendo (Taste >)"}, {wcmd::Tonart, 10, "3 Kreuze"},
        {wcmd::TaktC, 0, "Viervierteltakt (C)"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(WertTipp(f.knopf, f.wert), f.tipp);
    // A value button's tip follows its current value, here the initial length index 2; the opener
    // beside it has a fixed text.
    EXPECT_EQ(leiste.Tipp(wcmd::Laenge), "Viertelnote (Taste 4)");
    EXPECT_EQ(leiste.Tipp(11303), Text(txt::WerkzeugAuswahl));
}

} // namespace
} // namespace klav
