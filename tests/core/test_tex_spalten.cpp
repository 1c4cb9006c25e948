// The score walk over several staffs and instruments: spacing, bar synchronisation,
// voltas, bar types, attribute changes and the numbers shared by all staffs.
#include "tex_stueck.h"

#include <gtest/gtest.h>

namespace klav::test {
namespace {

// Checks the columns of a movement, character by character, for voices spread over staffs and
// instruments. Each Fall lists its voices and the whole expected text, which the helpers assemble
// from columns, bar line macros and an ending. The test adds the voices to a fresh movement and
// compares the result of spalten with that text. Bar lines and changes of key, meter or clef stand
// between the columns, so their place in the string is the point of many cases.
struct Stimme {
    int system;
    int sub;
    std::vector<NOTE> noten;
};

struct Fall {
    const char* name;
    std::vector<Stimme> stimmen;
    // The complete result, ending included, so any extra macro fails the case.
    std::string erwartet;
};

std::string Z(const std::string& zahl, const std::string& noten) {
    return "\n\\spacetextcount{}{" + zahl + "}" + noten + "\\enotes";
}
const std::string Offen = "\n\\zstoppiece\n\n";
const std::string Schluss = "\n\\stoppiece\n\n";
// The last bar line, plain or automatic, is the final bar.
const std::string Schlussstrich = "\\setdoubleBAR" + Schluss;

// Changes a copy, so an attribute such as NeueTonart(-2) can be moved a quarter on within the list
// of notes.
NOTE Versetzt(NOTE n, unsigned num, unsigned den) {
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class TexSpalten : public Umgebung, public ::testing::WithParamInterface<Fall> {};

TEST_P(TexSpalten, SchreibtDieSpalten) {
    TexStueck t(ui);
    int s = t.satz();
    // All voices share one name, because names belong to the set-up and do not appear in the
    // columns.
    for (const Stimme& st : GetParam().stimmen)
        t.stimme(s, "S", st.system, st.sub, Violin(st.noten));
    EXPECT_EQ(t.spalten(s), GetParam().erwartet);
}

// A quarter c', a bar line of the type, and one more quarter after it.
Fall Strichfall(const char* name, unsigned typ, const std::string& makro) {
    // The bar line has offset 1/4 to let the first quarter pass; the second quarter follows it at
    // offset 0. The macro must stand between the two columns, and an empty one, as for type 9,
    // means that they follow each other directly.
    return {name,
            {{1, 1, {Ton(0, 7, 4), Strich(typ, 1, 4), Ton(0, 7, 4)}}},
            Z("4", "\\qu{!c}") + makro + Z("3", "\\qu{!c}") + Offen};
}

// A quarter c' closed by a bar line of the type.
Fall Endfall(const char* name, unsigned typ, const std::string& ende) {
    // The same bar line with nothing after it. Types 1, 2, 3 and 5 close the piece with
    // \stoppiece, while 4 and 6 write their repeat and end with \zstoppiece.
    return {name, {{1, 1, {Ton(0, 7, 4), Strich(typ, 1, 4)}}}, Z("3", "\\qu{!c}") + ende};
}

// The notes of the slur case, all e'. E0 opens a slur, E1 lies inside it, and E2 closes it.
const NOTE E0 = Mit(Ton(2, 7, 4), 0, 0);
const NOTE E1 = Ton(2, 7, 4, 1, 4);
// Carries the opening mark again, a quarter later. With the slur from E0 still open, no second
// \islurd may appear.
const NOTE E0b = Mit(Ton(2, 7, 4, 1, 4), 0, 0);
const NOTE E2 = Mit(Ton(2, 7, 4, 1, 4), 0, 2);

// A damaged offset 1/0 takes no time: the entry is set as a chord with the one
// before, exactly as an offset of 0/1, whatever the build's optimisation.
TEST_F(Umgebung, NennerNullIstKeineZeit) {
    // Builds the piece anew for each call. A den of 1 gives the offset 0/1 and a den of 0 gives
    // 1/0; all else is equal, so the texts can be compared directly.
    auto setze = [this](unsigned den) {
        TexStueck t(ui);
        int s = t.satz();
        t.stimme(s, "S", 1, 1,
                 Violin({Ton(0, 7, 4), Ton(2, 7, 4, den ? 0 : 1, den), Ton(0, 7, 4, 1, 4)}));
        return t.spalten(s);
    };
    const std::string akkord = setze(1);
    EXPECT_EQ(setze(0), akkord);
    // Two columns: the chord and the last quarter.
    EXPECT_EQ(Zaehle(akkord, "\\spacetextcount"), 2) << akkord;
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, TexSpalten,
    ::testing::Values(
        Fall{"HalbeGegenZweiViertel",
             {{1, 1, {Ton(0, 7, 2)}}, {1, 2, {Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}|\\hu{!c}") + Z("3", "\\qu{!c}|") + Offen},
        Fall{"Volta1",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(1, 1, 4), Strich(7, 0, 1), Ton(0, 7, 4), Strich(1, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setvolta1\\changecontext" + Z("3", "\\qu{!c}") +
                 Schlussstrich},
        Fall{"Volta2",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(5, 1, 4), Strich(8, 0, 1), Ton(0, 7, 4), Strich(1, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setvolta2\\rightrepeat" + Z("3", "\\qu{!c}") + Schlussstrich},
        Strichfall("Gestrichelt", 0, "\\changecontext"),
        Strichfall("Doppelstrich", 2, "\\setdoublebar\\changecontext"),
        Strichfall("Schlussstrich", 3, "\\setdoubleBAR\\changecontext"),
        Strichfall("WiederholungAnfang", 4, "\\leftrepeat"),
        Strichfall("WiederholungEnde", 5, "\\rightrepeat"),
        Strichfall("WiederholungBeides", 6, "\\leftrightrepeat"), Strichfall("Hilfslinie", 9, ""),
        Endfall("EndeEinfach", 1, Schlussstrich), Endfall("EndeAutomatisch", 0, Schlussstrich),
        // The user's line in the moment of the bar-line tool's automatic one is the one line.
        Fall{"SchlussNachAutomatischem",
             {{1, 1, {Ton(0, 7, 4), Strich(0, 1, 4), Strich(3, 0, 1)}}},
             Z("3", "\\qu{!c}") + "\\setdoubleBAR" + Schluss},
        Fall{"DoppelNachAutomatischem",
             {{1, 1, {Ton(0, 7, 4), Strich(0, 1, 4), Strich(2, 0, 1), Ton(0, 7, 4)}}},
             Z("4", "\\qu{!c}") + "\\setdoublebar\\changecontext" + Z("3", "\\qu{!c}") + Offen},
        Fall{"WiederholungenEinesMoments",
             {{1, 1, {Ton(0, 7, 4), Strich(5, 1, 4), Strich(4, 0, 1), Ton(0, 7, 4)}}},
             Z("4", "\\qu{!c}") + "\\leftrightrepeat" + Z("3", "\\qu{!c}") + Offen},
        Endfall("EndeWiederholung", 5, "\\setrightrepeat" + Schluss),
        Endfall("EndeDoppel", 2, "\\setdoublebar" + Schluss),
        Endfall("EndeSchluss", 3, "\\setdoubleBAR" + Schluss),
        Endfall("EndeAnfang", 4, "\\leftrepeat" + Offen),
        Endfall("EndeBeides", 6, "\\leftrightrepeat" + Offen),
        Fall{"TonartImTakt",
             {{1,
               1,
               {Ton(0, 7, 4), Versetzt(NeueTonart(-2), 1, 4), Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setsign1{-2}\\changesignature" + Z("4", "\\qu{!c}") +
                 Z("3", "\\qu{!c}") + Offen},
        // The key in force again shows nothing, and the c sharp of the bar holds.
        Fall{"GleicheTonartImTakt",
             {{1,
               1,
               {Ton(0, 7, 4, 0, 1, 1), Versetzt(NeueTonart(0), 1, 4), Ton(0, 7, 4, 0, 1, 1),
                Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!^c}") + Z("4", "\\qu{!c}") + Z("3", "\\qu{!=c}") + Offen},
        Fall{"TonartNachTaktstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(1, 1, 4), NeueTonart(-2), Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             // The key belongs to the bar line: set before it, shown by it.
             Z("4", "\\qu{!c}") + "\\setsign1{-2}\\changecontext" + Z("4", "\\qu{!c}") +
                 Z("3", "\\qu{!c}") + Offen},
        Fall{"TonartVorTaktstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Versetzt(NeueTonart(-2), 1, 4), Strich(1, 0, 1), Ton(0, 7, 4),
                Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setsign1{-2}\\changecontext" + Z("4", "\\qu{!c}") +
                 Z("3", "\\qu{!c}") + Offen},
        Fall{"TonartAnWiederholung",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(4, 1, 4), NeueTonart(-2), Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setsign1{-2}\\leftrepeat\\changesignature" +
                 Z("4", "\\qu{!c}") + Z("3", "\\qu{!c}") + Offen},
        // A meter takes effect at its bar line, whichever side of it it was entered.
        Fall{"TaktNachTaktstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(1, 1, 4), NeuerTakt(3, 4), Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}\\changecontext" +
                 Z("4", "\\qu{!c}") + Z("3", "\\qu{!c}") + Offen},
        // Behind a tempo or a clef of the bar line's moment too: not a bar late.
        Fall{"TaktNachTempoAmTaktstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(1, 1, 4), NeuesTempo(90, 4), NeuerTakt(3, 4), Ton(0, 7, 4),
                Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}\\changecontext" +
                 Z("4", "\\qu{!c}") + Z("3", "\\qu{!c}") + Offen},
        Fall{"TaktNachSchluesselAmWiederholungsstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Strich(4, 1, 4), NeuerSchluessel(0), NeuerTakt(3, 4), Ton(0, 7, 4),
                Ton(0, 7, 4, 1, 4)}}},
             // The repeat sign alone would not show the meter.
             Z("4", "\\qu{!c}") +
                 "\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}\\setleftrepeat\\changecontext" +
                 "\\setclef1{{0}{0}{0}{0}}\\changeclefs" + Z("4", "\\qu{!c}") + Z("3", "\\qu{!c}") +
                 Offen},
        Fall{"TaktVorTaktstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Versetzt(NeuerTakt(3, 4), 1, 4), Strich(1, 0, 1), Ton(0, 7, 4),
                Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}\\changecontext" +
                 Z("4", "\\qu{!c}") + Z("3", "\\qu{!c}") + Offen},
        // Key and meter entered together before the bar line are both its.
        Fall{"TonartUndTaktVorTaktstrich",
             {{1,
               1,
               {Ton(0, 7, 4), Versetzt(NeueTonart(-2), 1, 4), NeuerTakt(3, 4), Strich(1, 0, 1),
                Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") +
                 "\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}\\setsign1{-2}\\changecontext" +
                 Z("4", "\\qu{!c}") + Z("3", "\\qu{!c}") + Offen},
        // A dotted bar line is none: the key changes in the bar.
        Fall{"TonartVorPunktiertemStrich",
             {{1,
               1,
               {Ton(0, 7, 4), Versetzt(NeueTonart(-2), 1, 4), NeuerTakt(3, 4), Strich(9, 0, 1),
                Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setsign1{-2}\\changesignature" + Z("4", "\\qu{!c}") +
                 "\\setmeter1{{\\meterfrac{3}{4}}{}{}{}}" + Z("3", "\\qu{!c}") + Offen},
        Fall{"SchluesselWechsel",
             {{1,
               1,
               {Ton(0, 7, 4), Versetzt(NeuerSchluessel(6), 1, 4), Ton(0, 6, 4),
                Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}") + "\\setclef1{{6}{0}{0}{0}}\\changeclefs" + Z("4", "\\qu{!J}") +
                 Z("3", "\\ql{!c}") + Offen},
        Fall{"TaktWechselImZweitenSystem",
             {{1, 1, {Ton(0, 7, 4), Versetzt(NeuerTakt(3, 8), 1, 4), Ton(0, 7, 4)}},
              {1, 2, {Ton(0, 7, 4), Ton(0, 7, 4, 1, 4)}}},
             Z("4", "\\qu{!c}|\\qu{!c}") + Z("3", "\\qu{!c}|\\qu{!c}") +
                 "\\setmeter1{{}{\\meterfrac{3}{8}}{}{}}" + Offen},
        Fall{"UngleicheTaktstriche",
             {{1, 1, {Ton(0, 7, 4), Strich(1, 1, 4), Ton(0, 7, 4), Strich(1, 1, 4)}},
              {2, 1, {Ton(0, 7, 2), Ton(0, 7, 2, 1, 2)}}},
             // The voice without bar lines does not hold the other's bars.
             Z("4", "\\hu{!c}&\\qu{!c}") + "\\changecontext" + Z("4", "&\\qu{!c}") +
                 "\\changecontext" + Z("3", "\\hu{!c}&") + Offen},
        // Ties take their numbers from the slurs' pool; a slur start that nothing closes
        // (the second start ends in a tie) is not begun.
        Fall{"BoegenInZweiSystemen",
             {{1, 1, {E0, E1, E2}}, {1, 2, {E0, E0b, E2}}},
             Z("4", "\\qu{!e}|\\itied0{!e}\\qu{!e}") +
                 Z("4", "\\itied1{!e}\\qu{!e}|\\ttie0\\itied0{!e}\\qu{!e}") +
                 Z("3", "\\ttie1\\qu{!e}|\\ttie0\\qu{!e}") + Offen},
        // Offsets of /256 in exact time: two 1/256 steps meet one 1/128 step.
        Fall{"ZweihundertsechsundfuenfzigstelGenau",
             {{1,
               1,
               {Ton(0, 7, 64), Ton(2, 7, 64, 1, 256), Ton(4, 7, 64, 1, 256), Ton(0, 7, 4, 1, 256)}},
              {2, 1, {Ton(0, 7, 64), Ton(2, 7, 64, 1, 128), Ton(0, 7, 4, 1, 256)}}},
             Z("3", "\\Ibbbbu0{!c}{!e}2\\qb0{!c}&\\Ibbbbu1{!c}{!g}3\\qb1{!c}") +
                 Z("3", "&\\qb1{!e}") + Z("3", "\\tbu0\\qb0{!e}&\\tbu1\\qb1{!g}") +
                 Z("3", "\\qu{!c}&\\qu{!c}") + Offen},
        Fall{"BalkenInZweiSystemen",
             {{1, 1, {Ton(4, 7, 8), Ton(4, 7, 8, 1, 8), Ton(4, 7, 4, 1, 8)}},
              {1, 2, {Ton(4, 7, 8), Ton(4, 7, 8, 1, 8), Ton(4, 7, 4, 1, 8)}}},
             Z("3", "\\Ibu0{!g}{!g}2\\qb0{!g}|\\Ibu1{!g}{!g}2\\qb1{!g}") +
                 Z("3", "\\tbu0\\qb0{!g}|\\tbu1\\qb1{!g}") + Z("3", "\\qu{!g}|\\qu{!g}") + Offen}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace klav::test
