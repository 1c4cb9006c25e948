// Column lines of single staffs: notes, rests, chords, accidentals, beams and marks,
// each expected text worked out by hand from the translation rules.
#include "tex_stueck.h"

#include <gtest/gtest.h>

namespace klav::test {
namespace {

// One row of the table: the notes of a voice, the exact text they must give, and optional settings
// of the staff. Rows are filled by position, so a new field belongs at the end with a default
// value; put anywhere else it would shift the meaning of the rows below.
struct Fall {
    // Becomes part of the gtest name as well as the printed label, so it must be unique in the
    // table and consist of letters, digits or underscores.
    const char* name;
    // Events in playing order, each placed by its distance from the one before, not from the
    // start. In Ton the fourth and fifth arguments are that distance as a fraction: 1, 8 is an
    // eighth later, while notes left at distance zero join the same column as a chord. Step and
    // octave run through seven letters: Ton(0, 7, ...) is expected as !c, Ton(5, 7, ...) as !h,
    // Ton(0, 8, ...) as !j and Ton(0, 6, ...) as !J.
    std::vector<NOTE> noten;
    // The comparison covers the whole string, line breaks included. A bar line inside the piece
    // adds \changecontext directly behind a column, without a line break of its own, because the
    // next column brings one.
    std::string erwartet; // column lines and the end of the piece
    // Affects even rests: the dot of a half rest is expected at !J with clef 6, where the other
    // dotted rest, under clef 0, has it at !j.
    unsigned clef = 0;
    // Signs in the expected text are relative to this key, while the last argument of Ton is the
    // alteration itself. With 1, an f given without alteration must therefore print its natural,
    // !=f.
    int tonart = 0;
    uint8_t hals = 0;
};

// Builds one expected column. The count grows with the distance to the next event, be it a note, a
// rest or a bar line: 48/384 still gives 3, 49/384 gives 3.5, a quarter 4, a half 5, 288/384 gives
// 5.5 and 289/384 gives 6. A column with nothing after it gets 3 whatever its note value, so even
// a closing whole note has 3. The third argument is for lyrics below the staff; words above it
// leave it empty.
std::string Z(const std::string& zahl, const std::string& noten, const std::string& text = "") {
    // The arguments change places here: the lyric spacing is printed before the count. The line
    // break leads, so columns can be joined without a separator.
    return "\n\\spacetextcount{" + text + "}{" + zahl + "}" + noten + "\\enotes";
}
// The ending expected when the last event is a note or rest rather than a bar line.
const std::string Offen = "\n\\zstoppiece\n\n";
// Must stay above Schlussstrich, which reads it during initialisation; constants of one source
// file are initialised from top to bottom.
const std::string Schluss = "\n\\stoppiece\n\n";
// The last bar line, plain or automatic, is the final bar.
const std::string Schlussstrich = "\\setdoubleBAR" + Schluss;

// gtest finds this overload through the namespace of Fall, so it has to stay in the same one.
// Without it a failing row would be shown as a dump of its bytes instead of its name.
void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

// Umgebung already brings the gtest base class and the ui used below. WithParamInterface adds just
// the parameter; TestWithParam would bring in a second Test base and make the fixture ambiguous.
class TexNoten : public Umgebung, public ::testing::WithParamInterface<Fall> {};

// Runs once for each row of the table, with a new piece each time, so no row sees the notes or
// lyrics of another.
TEST_P(TexNoten, SchreibtDieSpalten) {
    const Fall& f = GetParam();
    TexStueck t(ui);
    int s = t.satz();
    // The syllables that the Wort events pick from, separated by spaces and counted from 1:
    // Wort(1, 1) yields "Ky-", Wort(3, 2) yields "Glo- ri-", and Wort(9, 1) lies past the end and
    // yields a blank. Rows without a Wort print none of it. Changing this text changes the
    // expectation of the Liedtext rows.
    t.dok.HoleSatz(s)->noteText = "Ky- rie Glo- ri-";
    // Clef and key travel with the notes, whereas the stem setting is handed over separately as a
    // property of the voice.
    t.stimme(s, "S", 1, 1, Violin(f.noten, f.clef, f.tonart), f.hals);
    EXPECT_EQ(t.spalten(s), f.erwartet);
}

// Eighth triplets on one pitch, closed by a bar line. A length of 12 means twelfths of a whole
// note, three to a quarter: 6 notes make two full groups, while 5 leave a second group of two.
std::vector<NOTE> Triolen(int anzahl) {
    // The first note has no distance before it and stands outside the loop, so the result holds
    // one note even for a count below 1.
    std::vector<NOTE> v{Ton(0, 7, 12)};
    for (int k = 1; k < anzahl; ++k)
        v.push_back(Ton(0, 7, 12, 1, 12));
    // Stands one twelfth after the last note, where that note ends. Because of it the rows end in
    // Schlussstrich and not in Offen.
    v.push_back(Strich(1, 1, 12));
    return v;
}

// Gives a run of quarters the same dynamic code and adds one without it, on which the run can end.
// The result has one note more than the count: for 3 there are four columns, the opening one, two
// plain ones and the one with \kvtcresc{0}. The table uses this to pin where the hairpin gives way
// to words: code 6 is a hairpin at 3 and "cres." at 6, code 4 a hairpin at 4 and "decres." at 5.
std::vector<NOTE> Dynamisch(unsigned code, int anzahl) {
    std::vector<NOTE> v;
    for (int k = 0; k < anzahl; ++k)
        v.push_back(Mit(Ton(0, 7, 4, k ? 1 : 0, k ? 4 : 1), 0, KeinBogen, code));
    // Carries no code, yet it is the column expected to close the hairpin, and also the
    // written-out form.
    v.push_back(Ton(0, 7, 4, 1, 4));
    return v;
}

// Joins copies of a column or a group of columns; a count of 0 gives an empty string. For a run of
// six marked quarters the middle is 5 copies, since the first column opens the mark and is written
// out separately.
std::string Wiederholt(const std::string& zeile, int anzahl) {
    std::string t;
    for (int k = 0; k < anzahl; ++k)
        t += zeile;
    return t;
}

// A c' with another event a quarter later, hence the count 4.
const std::string Q = Z("4", "\\qu{!c}");
// The same c' as the last event. Nothing follows, so the count falls to 3 although the note is
// still a quarter.
const std::string QEnde = Z("3", "\\qu{!c}");
// The note a hairpin leads to ends it.
const std::string QNadelEnde = Z("3", "\\kvtcresc{0}\\qu{!c}");
// A c' under lyrics tells TeX how far the lyric line must go down.
const std::string QTief = Z("3", "\\kvtief{1}{-2}\\qu{!c}");

// After the expected text a row may go on with clef, key and stem, in that order, so a row that
// needs just the stem still writes two zeros first. What follows a note matters as much as the
// note: two eighths on g' that end the piece are expected with flags, while the two eighths of
// BalkenEndetAufAkkord, followed by a quarter, share a beam. Removing a trailing note or bar line
// from a row can therefore change the columns before it, not just the ending.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, TexNoten,
    ::testing::Values(
        Fall{"ViertelC", {Ton(0, 7, 4)}, Z("3", "\\qu{!c}") + Offen},
        Fall{"ViertelA2", {Ton(5, 8, 4)}, Z("3", "\\ql{!o}") + Offen},
        Fall{"PunktierteHalbePauseBass",
             {Punktiert(NeuePause(2))},
             Z("3", "\\pt{!J}\\hpause") + Offen,
             6},
        Fall{"DoppeltPunktierteAchtelpause",
             {Punktiert(NeuePause(8), 2)},
             Z("3", "\\ppt{!j}\\ds") + Offen},
        Fall{"GanzePause", {NeuePause(1)}, Z("3", "\\pause") + Offen},
        Fall{"PunktiertesGis",
             {Punktiert(Ton(4, 7, 4, 0, 1, 1))},
             Z("3", "\\pt{!g}\\qu{!^g}") + Offen},
        Fall{"DoppeltPunktierteHalbe",
             {Punktiert(Ton(0, 7, 2), 2)},
             Z("3", "\\ppt{!c}\\hu{!c}") + Offen},
        Fall{"GanzeOhneHals", {Ton(0, 8, 1)}, Z("3", "\\wh{!j}") + Offen},
        Fall{"Akkord",
             {Ton(0, 7, 4), Ton(2, 7, 4), Ton(4, 7, 4)},
             Z("3", "\\zq{!c}\\zq{!e}\\zq{!g}\\qu{!g}") + Offen},
        Fall{"SekundeHalsAbwaerts",
             {Ton(3, 7, 4), Ton(4, 7, 4)},
             Z("3", "\\zq{!g}\\lq{!f}\\ql{!f}") + Offen,
             0,
             0,
             2},
        Fall{"SekundeHalsAufwaerts",
             {Ton(3, 7, 4), Ton(4, 7, 4)},
             Z("3", "\\zq{!f}\\rq{!g}\\qu{!g}") + Offen},
        Fall{"ZweiSekundenAbwaerts",
             {Ton(0, 7, 2), Ton(1, 7, 2), Ton(2, 7, 2)},
             Z("3", "\\zh{!e}\\lh{!d}\\zh{!c}\\hl{!c}") + Offen,
             0,
             0,
             2},
        Fall{"AkkordMitVorzeichen",
             {Ton(0, 7, 4), Ton(2, 7, 4, 0, 1, -1)},
             Z("3", "\\zq{!c}\\zq{!_e}\\qu{!e}") + Offen},
        // Accidentals within a sixth stand in two columns.
        Fall{"VorzeichenVersetzt",
             {Ton(0, 7, 4, 0, 1, 1), Ton(2, 7, 4, 0, 1, -1)},
             Z("3", "\\lsh{!c}\\zq{!c}\\zq{!_e}\\qu{!e}") + Offen},
        Fall{"PunktierterAkkord",
             {Punktiert(Ton(0, 7, 4)), Punktiert(Ton(4, 7, 4))},
             Z("3", "\\pt{!c}\\zq{!c}\\pt{!g}\\zq{!g}\\pt{!g}\\qu{!g}") + Offen},
        Fall{"VierAchtelMitBalken",
             {Ton(4, 7, 8), Ton(5, 7, 8, 1, 8), Ton(6, 7, 8, 1, 8), Ton(0, 8, 8, 1, 8),
              Ton(4, 7, 4, 1, 8)},
             Z("3", "\\Ibu0{!g}{!j}4\\qb0{!g}") + Z("3", "\\qb0{!h}") + Z("3", "\\qb0{!i}") +
                 Z("3", "\\tbu0\\qb0{!j}") + Z("3", "\\qu{!g}") + Offen},
        Fall{"ZweiAchtelAmEnde",
             {Ton(4, 7, 8), Ton(4, 7, 8, 1, 8)},
             Z("3", "\\cu{!g}") + Z("3", "\\cu{!g}") + Offen},
        Fall{"AchtelUndPunktierteAchtel",
             {Ton(4, 7, 8), Punktiert(Ton(4, 7, 8, 1, 8)), Ton(4, 7, 4, 3, 16)},
             Z("3", "\\cu{!g}") + Z("3.5", "\\pt{!g}\\cu{!g}") + Z("3", "\\qu{!g}") + Offen},
        // A dotted eighth and its sixteenth share a beam; the sixteenth gets a beamlet.
        Fall{"PunktiertMitSechzehntel",
             {Punktiert(Ton(4, 7, 8)), Ton(5, 7, 16, 3, 16), Ton(4, 7, 4, 1, 16)},
             Z("3.5", "\\Ibu0{!g}{!h}2\\pt{!g}\\qb0{!g}") + Z("3", "\\tbbu0\\tbu0\\qb0{!h}") +
                 Z("3", "\\qu{!g}") + Offen},
        // The sixteenth of a pair falls into the next beat: no beam, not even one over
        // the dotted eighth alone.
        Fall{"PunktiertesPaarUeberDenSchlag",
             {NeuePause(8), Punktiert(Ton(4, 7, 8, 1, 8)), Ton(5, 7, 16, 3, 16),
              Ton(4, 7, 4, 1, 16)},
             Z("3", "\\ds") + Z("3.5", "\\pt{!g}\\cu{!g}") + Z("3", "\\ccu{!h}") +
                 Z("3", "\\qu{!g}") + Offen},
        Fall{"BalkenAbwaerts",
             {Ton(0, 6, 8), Ton(0, 6, 8, 1, 8), Ton(0, 6, 4, 1, 8)},
             Z("3", "\\Ibl0{!J}{!J}2\\qb0{!J}") + Z("3", "\\tbl0\\qb0{!J}") + Z("3", "\\ql{!J}") +
                 Offen,
             0,
             0,
             2},
        Fall{"SechzehntelBisPause",
             {Ton(4, 7, 16), Ton(5, 7, 16, 1, 16), NeuePause(16, 1, 16)},
             Z("3", "\\Ibbu0{!g}{!h}2\\qb0{!g}") + Z("3", "\\tbu0\\qb0{!h}") + Z("3", "\\qs") +
                 Offen},
        Fall{"ZweiunddreissigstelUndVierundsechzigstel",
             {Ton(4, 7, 32), Ton(4, 7, 32, 1, 32), Ton(4, 7, 64, 1, 32), Ton(4, 7, 64, 1, 64),
              NeuePause(64, 1, 64)},
             Z("3", "\\Ibbbu0{!g}{!g}2\\qb0{!g}") + Z("3", "\\tbu0\\qb0{!g}") +
                 Z("3", "\\Ibbbbu0{!g}{!g}2\\qb0{!g}") + Z("3", "\\tbu0\\qb0{!g}") +
                 Z("3", "\\qqs") + Offen},
        Fall{"BalkenEndetAufAkkord",
             {Ton(4, 7, 8), Ton(5, 7, 8, 1, 8), Ton(0, 8, 8), Ton(4, 7, 4, 1, 8)},
             Z("3", "\\Ibu0{!g}{!j}2\\qb0{!g}") + Z("3", "\\tbu0\\zq{!h}\\zq{!j}\\qb0{!j}") +
                 Z("3", "\\qu{!g}") + Offen},
        Fall{"TonartUndErinnerung",
             {Ton(3, 7, 4), Strich(1, 1, 4), Ton(3, 7, 4, 0, 1, 1), Ton(3, 7, 4, 1, 4, 1)},
             Z("4", "\\qu{!=f}") + "\\changecontext" + Z("4", "\\qu{!^f}") + Z("3", "\\qu{!f}") +
                 Offen,
             0,
             1},
        // An accidental holds for its staff position only, to the end of the bar.
        Fall{"VorzeichenJeOktave",
             {Ton(3, 7, 4), Ton(3, 8, 4, 1, 4)},
             Z("4", "\\qu{!=f}") + Z("3", "\\ql{!=m}") + Offen,
             0,
             1},
        Fall{"KreuzeImAkkordJeOktave",
             {Ton(0, 7, 4, 0, 1, 1), Ton(0, 8, 4, 0, 1, 1)},
             Z("3", "\\zq{!^c}\\zq{!^j}\\qu{!j}") + Offen},
        // A tie over the bar line is a tie, not a slur, and does not repeat the sign; the
        // next note follows the key.
        Fall{"BindungUeberDenTaktstrich",
             {Mit(Ton(3, 7, 4, 0, 1, 1), 0, 0), Strich(1, 1, 4), Mit(Ton(3, 7, 4, 0, 1, 1), 0, 2),
              Ton(3, 7, 4, 1, 4, 1)},
             Z("4", "\\itied0{!f}\\qu{!^f}") + "\\changecontext" + Z("4", "\\ttie0\\qu{!f}") +
                 Z("3", "\\qu{!^f}") + Offen},
        // Each note of a chord finds its tie over the bar; a note without one shows its sign.
        Fall{"AkkordGebundenUeberDenTaktstrich",
             {Mit(Ton(3, 7, 4, 0, 1, 1), 0, 0), Mit(Ton(0, 8, 4, 0, 1, 1), 0, 0), Strich(1, 1, 4),
              Mit(Ton(3, 7, 4, 0, 1, 1), 0, 2), Mit(Ton(0, 8, 4, 0, 1, 1), 0, 2),
              Ton(5, 7, 4, 0, 1, 1), Ton(3, 7, 4, 1, 4, 1)},
             Z("4", "\\lsh{!f}\\zq{!f}\\zq{!^j}\\itied0{!f}\\itieu1{!j}\\qu{!j}") +
                 "\\changecontext" + Z("4", "\\zq{!f}\\zq{!^h}\\zq{!j}\\ttie0\\ttie1\\qu{!j}") +
                 Z("3", "\\qu{!^f}") + Offen},
        // The wavy line ends where the note ends: after it, or where the staff goes on.
        Fall{"Triller",
             {Mit(Ton(5, 7, 4), 15)},
             Z("3", "\\ITrille{0}{!r}\\qu{!h}\\Ttrille{0}") + Offen},
        Fall{"TrillerOhneStrich",
             {Mit(Ton(0, 8, 4), 18)},
             Z("3", "\\Itrille{0}{!o}\\ql{!j}\\Ttrille{0}") + Offen},
        Fall{"TrillerBisZumTaktstrich",
             {Mit(Ton(5, 7, 2), 14), Strich(1, 1, 2), Mit(Ton(5, 7, 4, 0, 1), 16)},
             Z("5", "\\ITrille{0}{!r}\\hu{!h}") + "\n\\znotes\\Ttrille{0}\\enotes" +
                 "\\changecontext" + Z("3", "\\ITrille{0}{!r}\\qu{!h}\\Ttrille{0}") + Offen},
        // A snap: the sixteenth's second beam ends right after it.
        Fall{"SechzehntelMitPunktiertemAchtel",
             {Ton(4, 7, 16), Punktiert(Ton(5, 7, 8, 1, 16)), Ton(4, 7, 4, 3, 16)},
             Z("3", "\\Ibbu0{!g}{!h}2\\roff{\\tbbu0}\\qb0{!g}") +
                 Z("3.5", "\\tbu0\\pt{!h}\\qb0{!h}") + Z("3", "\\qu{!g}") + Offen},
        Fall{"SchnappAmEnde",
             {Ton(4, 7, 16), Punktiert(Ton(5, 7, 8, 1, 16))},
             Z("3", "\\Ibbu0{!g}{!h}2\\roff{\\tbbu0}\\qb0{!g}") +
                 Z("3", "\\tbu0\\pt{!h}\\qb0{!h}") + Offen},
        Fall{"TrillerNurTr", {Mit(Ton(5, 7, 4), 1)}, Z("3", "\\TrilleX {!r}0\\qu{!h}") + Offen},
        Fall{"TrillerAusserhalb", {Mit(Ton(0, 10, 4), 1)}, Z("3", "\\ql{!x}") + Offen},
        Fall{"Mordent", {Mit(Ton(0, 7, 4), 2)}, Z("3", "\\mordent {!M}\\qu{!c}") + Offen},
        Fall{"TurnAbwaerts", {Mit(Ton(0, 8, 4), 5)}, Z("3", "\\turn {!m}\\ql{!j}") + Offen},
        Fall{"TenutoStaccatoAuf", {Mit(Ton(4, 7, 4), 32)}, Z("3", "\\lpzst {!g}\\qu{!g}") + Offen},
        Fall{"TenutoStaccatoAb",
             {Mit(Ton(4, 7, 4), 32)},
             Z("3", "\\upzst {!g}\\ql{!g}") + Offen,
             0,
             0,
             2},
        // Above the staff, never inverted under an up stem.
        Fall{"Fermate", {Mit(Ton(0, 7, 4), 11)}, Z("3", "\\fermataup {!m}\\qu{!c}") + Offen},
        Fall{"Pedal",
             {Mit(Ton(0, 7, 4), 13), Mit(Ton(0, 7, 4, 1, 4), 12)},
             Z("4", "\\PED\\qu{!c}") + Z("3", "\\DEP\\qu{!c}") + Offen},
        Fall{"Arpeggio",
             {Mit(Ton(0, 7, 4), 27), Ton(2, 7, 4), Ton(4, 7, 4)},
             Z("3", "\\zq{!c}\\zq{!e}\\zq{!g}\\arpeggio {!N}3\\qu{!g}") + Offen},
        Fall{"Flageolett", {Mit(Ton(0, 7, 4), 33)}, Z("3", "\\flageolett {!L}\\qu{!c}") + Offen},
        Fall{"Aufstrich",
             {Mit(Ton(0, 7, 4), 34)},
             Z("3", "\\zcharnote {!l}{\\upbow}\\qu{!c}") + Offen},
        Fall{"BogenAufwaertsDannAbwaerts",
             {Mit(Ton(2, 7, 4), 0, 0), Mit(Ton(1, 8, 4, 1, 4), 0, 2)},
             Z("4", "\\islurd0{!e}\\qu{!e}") + Z("3", "\\tslur0{!d}\\ql{!k}") + Offen},
        Fall{"BogenGleicheRichtung",
             {Mit(Ton(2, 7, 4), 0, 0), Mit(Ton(4, 7, 4, 1, 4), 0, 2)},
             Z("4", "\\islurd0{!e}\\qu{!e}") + Z("3", "\\tslur0{!g}\\qu{!g}") + Offen},
        Fall{"BogenAbwaerts",
             {Mit(Ton(0, 8, 4), 0, 0), Mit(Ton(1, 8, 4, 1, 4), 0, 2)},
             Z("4", "\\isluru0{!j}\\ql{!j}") + Z("3", "\\tslur0{!k}\\ql{!k}") + Offen},
        Fall{"BogenMitOrnament",
             {Mit(Ton(2, 7, 4), 7, 0), Mit(Ton(4, 7, 4, 1, 4), 0, 2)},
             Z("4", "\\lpz {!e}\\islurd0{!b}\\qu{!e}") + Z("3", "\\tslur0{!g}\\qu{!g}") + Offen},
        Fall{"BogenAusserhalbNichtGeoeffnet",
             {Mit(Ton(0, 10, 4), 7, 0), Mit(Ton(1, 10, 4, 1, 4), 0, 2)},
             Z("4", "\\upz {!x}\\ql{!x}") + Z("3", "\\ql{!y}") + Offen},
        Fall{"Piano",
             {Mit(Ton(0, 7, 4), 0, KeinBogen, 2)},
             Z("3", "\\zcharnote {!L}{\\p}\\qu{!c}") + Offen},
        Fall{"Fortissimo",
             {Mit(Ton(0, 8, 4), 0, KeinBogen, 9)},
             Z("3", "\\zcharnote {!M}{\\ff}\\ql{!j}") + Offen},
        Fall{"CrescendoDreiViertel", Dynamisch(6, 3),
             Z("4", "\\kvcresc{0}{c}{!L}\\qu{!c}") + Q + Q + QNadelEnde + Offen},
        // A hairpin goes on across the bar line to its last note.
        Fall{"CrescendoUeberDenTaktstrich",
             {Mit(Ton(0, 7, 4), 0, KeinBogen, 6), Mit(Ton(0, 7, 4, 1, 4), 0, KeinBogen, 6),
              Strich(1, 1, 4), Mit(Ton(0, 7, 4), 0, KeinBogen, 6), Ton(0, 7, 4, 1, 4)},
             Z("4", "\\kvcresc{0}{c}{!L}\\qu{!c}") + Q + "\\changecontext" + Q + QNadelEnde +
                 Offen},
        Fall{"CrescendoSechsViertel", Dynamisch(6, 6),
             Z("4", "\\zcharnote {!L}{\\ppfftwenty cres.}\\qu{!c}") + Wiederholt(Q, 5) +
                 QNadelEnde + Offen},
        Fall{"DecrescendoEins", Dynamisch(4, 1),
             Z("4", "\\kvcresc{0}{d}{!L}\\qu{!c}") + QNadelEnde + Offen},
        Fall{"DecrescendoZwei", Dynamisch(4, 2),
             Z("4", "\\kvcresc{0}{d}{!L}\\qu{!c}") + Q + QNadelEnde + Offen},
        Fall{"DecrescendoVier", Dynamisch(4, 4),
             Z("4", "\\kvcresc{0}{d}{!L}\\qu{!c}") + Wiederholt(Q, 3) + QNadelEnde + Offen},
        Fall{"DecrescendoFuenf", Dynamisch(4, 5),
             Z("4", "\\zcharnote {!L}{\\ppfftwenty decres.}\\qu{!c}") + Wiederholt(Q, 4) +
                 QNadelEnde + Offen},
        Fall{"SechsTriolen", Triolen(6),
             // Beamed in threes, each group with its 3.
             Wiederholt(Z("3", "\\Ibu0{!c}{!c}3\\triolet  {!n}\\qb0{!c}") + Z("3", "\\qb0{!c}") +
                            Z("3", "\\tbu0\\qb0{!c}"),
                        2) +
                 Schlussstrich},
        // A sixteenth sextuplet falling under its first notes: the second 3 stands over the
        // beam the high notes lift, not over its own low note inside the double beam.
        Fall{"SechzehntelSextole",
             {Ton(4, 7, 24), Ton(4, 7, 24, 1, 24), Ton(4, 7, 24, 1, 24), Ton(0, 7, 24, 1, 24),
              Ton(0, 7, 24, 1, 24), Ton(0, 7, 24, 1, 24), Strich(1, 1, 24)},
             Z("3", "\\Ibbu0{!g}{!g}6\\triolet  {!s}\\qb0{!g}") + Z("3", "\\qb0{!g}") +
                 Z("3", "\\qb0{!g}") + Z("3", "\\triolet  {!s}\\qb0{!c}") + Z("3", "\\qb0{!c}") +
                 Z("3", "\\tbu0\\qb0{!c}") + Schlussstrich},
        Fall{"FuenfTriolen", Triolen(5),
             // A group of three and an unfinished one, each with its 3.
             Z("3", "\\Ibu0{!c}{!c}3\\triolet  {!n}\\qb0{!c}") + Z("3", "\\qb0{!c}") +
                 Z("3", "\\tbu0\\qb0{!c}") + Z("3", "\\Ibu0{!c}{!c}2\\triolet  {!n}\\qb0{!c}") +
                 Z("3", "\\tbu0\\qb0{!c}") + Schlussstrich},
        // A quarter triplet beside an eighth triplet: one group, one 3.
        Fall{"ViertelUndAchtelTriole",
             {Ton(0, 7, 6), Ton(0, 7, 12, 1, 6), Ton(0, 7, 4, 1, 12)},
             Z("3.5", "\\uptuplet{!m}{1.5}{0}\\qu{!c}") + Z("3", "\\cu{!c}") + Z("3", "\\qu{!c}") +
                 Offen},
        Fall{"ViertelTriolen",
             {Ton(0, 7, 6), Ton(0, 7, 6, 1, 6), Ton(0, 7, 6, 1, 6), Strich(1, 1, 6)},
             Z("3.5", "\\uptuplet{!m}{2.5}{0}\\qu{!c}") + Z("3.5", "\\qu{!c}") +
                 Z("3", "\\qu{!c}") + Schlussstrich},
        Fall{"TriolenAbwaerts",
             {Ton(0, 8, 24), Ton(0, 8, 24, 1, 24), Ton(0, 8, 24, 1, 24), Strich(1, 1, 24)},
             Z("3", "\\Ibbl0{!j}{!j}3\\triolet  {!L}\\qb0{!j}") + Z("3", "\\qb0{!j}") +
                 Z("3", "\\tbl0\\qb0{!j}") + Schlussstrich},
        Fall{"LiedtextZentriert",
             {Ton(0, 7, 4), Wort(1, 1), Ton(0, 7, 4, 1, 4)},
             Z("4", "\\csong{Ky-}\\kvtief{1}{-2}\\qu{!c}", "\\spacetext{Ky- }") + QTief + Offen},
        Fall{"LiedtextZweiWorte",
             {Ton(0, 7, 4), Wort(3, 2), Ton(0, 7, 4, 1, 4)},
             Z("4", "\\csong{Glo- ri-}\\kvtief{1}{-2}\\qu{!c}", "\\spacetext{Glo- ri- }") + QTief +
                 Offen},
        Fall{"LiedtextLinks",
             {Ton(0, 7, 4), Wort(2, 1, 0, 0)},
             Z("3", "\\lsong{rie}\\kvtief{1}{-2}\\qu{!c}", "\\spacetext{rie }") + Offen},
        Fall{"LiedtextRechts",
             {Ton(0, 7, 4), Wort(2, 1, 0, 2)},
             Z("3", "\\zsong{rie}\\kvtief{1}{-2}\\qu{!c}", "\\spacetext{rie }") + Offen},
        Fall{
            "LiedtextOben", {Ton(0, 7, 4), Wort(1, 1, 1)}, Z("3", "\\uptext{Ky-}\\qu{!c}") + Offen},
        Fall{"LiedtextGanzOben",
             {Ton(0, 7, 4), Wort(1, 1, 2)},
             Z("3", "\\Uptext{Ky-}\\qu{!c}") + Offen},
        Fall{"LiedtextHinterDerListe",
             {Ton(0, 7, 4), Wort(9, 1)},
             Z("3", "\\csong{ }\\kvtief{1}{-2}\\qu{!c}", "\\spacetext{  }") + Offen},
        Fall{"PauseMitLiedtext",
             {NeuePause(4), Wort(1, 1), Ton(0, 7, 4, 1, 4)},
             Z("4", "\\csong{Ky-}\\qp", "\\spacetext{Ky- }") + QTief + Offen},
        Fall{"LiedtextAllein",
             {Wort(1, 4), Ton(0, 7, 4, 1, 4)},
             Z("4", "\\csong{Ky- rie Glo- ri-}", "\\spacetext{Ky- rie Glo- ri- }") + QTief + Offen},
        Fall{
            "Abstand48", {Ton(0, 7, 8), Ton(0, 7, 4, 48, 384)}, Z("3", "\\cu{!c}") + QEnde + Offen},
        Fall{"Abstand49",
             {Ton(0, 7, 8), Ton(0, 7, 4, 49, 384)},
             Z("3.5", "\\cu{!c}") + QEnde + Offen},
        Fall{"Abstand288",
             {Ton(0, 7, 2), Ton(0, 7, 4, 288, 384)},
             Z("5.5", "\\hu{!c}") + QEnde + Offen},
        Fall{"Abstand289",
             {Ton(0, 7, 2), Ton(0, 7, 4, 289, 384)},
             Z("6", "\\hu{!c}") + QEnde + Offen},
        Fall{"UnbekannteDauer", {Ton(0, 7, 5), Ton(0, 7, 4, 1, 4)}, Z("4", "") + QEnde + Offen},
        Fall{"AkkordtonAusserhalb", {Ton(0, 7, 4), Ton(0, 12, 4)}, Z("3", "\\qu{!c}") + Offen}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace klav::test

namespace klav::test {
namespace {

// Beams follow the beats of the meter.
struct BalkenFall {
    // Serves as test name and as label on failure, under the same limits as the names in the first
    // table.
    const char* name;
    // Meter and note length, the latter as the denominator of a whole note: 12 is an eighth
    // triplet, 16 a sixteenth.
    unsigned zaehler, nenner, dauer;
    // Chosen to fill one bar exactly, for example 9 twelfths in 3/4. It must also equal gruppen
    // times jeGruppe, because the test expects all notes to be beamed.
    int noten;
    // Fixes the number of beams as well as the direction: \Ibl is not contained in \Ibbl, so a
    // single beam cannot pass for a double one.
    const char* beginn; // the macro that opens a beam
    int gruppen;
    int jeGruppe;
};

// A separate overload for this row type, found in the same way as the one for Fall.
void PrintTo(const BalkenFall& f, std::ostream* os) {
    *os << f.name;
}

// A fixture of its own, since WithParamInterface ties a fixture to one parameter type.
class TexBalken : public Umgebung, public ::testing::WithParamInterface<BalkenFall> {};

// Counts macros instead of comparing the full text, so the rows depend on the grouping and not on
// column widths or slopes.
TEST_P(TexBalken, NachSchlaegen) {
    const BalkenFall& f = GetParam();
    TexStueck t(ui);
    int s = t.satz();
    // The head of the staff is written out here because the meter has to come from the row; clef
    // and key stay at 0.
    std::vector<NOTE> v{NeuerSchluessel(0), NeueTonart(0), NeuerTakt(f.zaehler, f.nenner)};
    // Lays the notes end to end, the first at distance 0/1 and the others 1/dauer after their
    // predecessor. The pitches circle through the lowest three steps of octave 8, high enough for
    // stems to point down, which is why the rows expect the macros ending in l.
    for (int k = 0; k < f.noten; ++k)
        v.push_back(Ton(static_cast<unsigned>(k % 3), 8, f.dauer, k ? 1 : 0, k ? f.dauer : 1));
    // Falls at the end of the last note, which is the end of the bar: in 6/8 that is 5/8 up to the
    // last note plus 1/8.
    v.push_back(Strich(1, 1, f.dauer));
    t.stimme(s, "S", 1, 1, v);
    // Kept in a variable because three counts are taken from it and each failure prints it in
    // full.
    const std::string text = t.spalten(s);
    EXPECT_EQ(Zaehle(text, f.beginn), f.gruppen) << text;
    // One closing macro for each beam. The prefix also matches \tbb, so a secondary beam ending
    // inside a group would raise the count and fail the row.
    EXPECT_EQ(Zaehle(text, "\\tb"), f.gruppen) << text;
    // Counts the notes that hang on a beam. A note left with a flag is written without \qb and
    // would make the total too small, for example 7 instead of 2 * 4 = 8 in 4/4.
    EXPECT_EQ(Zaehle(text, "\\qb"), f.gruppen * f.jeGruppe) << text;
}

// The groups follow the meter, not the note value alone: eighths are beamed in fours in 4/4, over
// half a bar, but in threes in 6/8. Sixteenths in 4/4 are grouped by the quarter, 16 notes in 4
// beams, and so are triplets in 3/4, 9 notes in 3 beams. Triplets of length 12 open with \Ibl like
// eighths; sixteenths need the double \Ibbl.
INSTANTIATE_TEST_SUITE_P(
    Takte, TexBalken,
    ::testing::Values(BalkenFall{"AchtelImVierviertel", 4, 4, 8, 8, "\\Ibl", 2, 4},
                      BalkenFall{"AchtelImSechsachtel", 6, 8, 8, 6, "\\Ibl", 2, 3},
                      BalkenFall{"TriolenImDreiviertel", 3, 4, 12, 9, "\\Ibl", 3, 3},
                      BalkenFall{"SechzehntelImVierviertel", 4, 4, 16, 16, "\\Ibbl", 4, 4}),
    [](const ::testing::TestParamInfo<BalkenFall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace klav::test
