/*
 * Checks how a score entry (NOTE) passes between its three forms: the packed entry, the line shown
 * in the entry list and the text fields of the input form (EINGABE). LeseEingabe turns a form into
 * an entry or refuses it with one message, ZeigeEintrag fills a form from an entry, and
 * EintragZeile writes the line. The tests are tables run through these functions, with a recording
 * ui collecting the messages, and round trips that must give the same entry back. The last tests
 * cover the time arithmetic, where an entry's offset counts from the onset of the entry before it.
 */
#include "editors/eingabe.h"
#include "editors/notation.h"

#include "testumgebung.h"

#include <gtest/gtest.h>

namespace klav {

namespace {

// Works on a copy, so a row of a table can change the offset of a freshly made entry in one
// expression.
NOTE mitOffset(NOTE n, unsigned num, unsigned den) {
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    return n;
}

// The numbers are the stored codes, as the expected lines show them: anchor 0 is on the note, 1 on
// the beat, 2 automatic; place 0 is below, 1 "Oben (2)", 2 "Oben (1)"; alignment 0 is left, 1
// centred, 2 right. The rows with anchor 1 or 2 expect a line without the alignment. The
// denominator is set to 1 so that the offset reads 0/1.
NOTE lied(unsigned anker, unsigned platz, unsigned ausrichtung, unsigned erstes, unsigned anzahl) {
    NOTE n;
    n.setOffsetDen(1);
    n.setKind(ArtLiedtext);
    n.setLyricAnchor(anker);
    n.setLyricPlace(platz);
    n.setLyricAlign(ausrichtung);
    n.setFirstWord(erstes);
    n.setWordCount(anzahl);
    return n;
}

// A UTF-8 text as code points.
std::u32string zeichen(const std::string& s) {
    // Expects well-formed UTF-8: neither the continuation bytes nor the end of the text is
    // checked.
    std::u32string r;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The first byte gives the length of the sequence, and the shifted mask keeps its payload
        // bits. E2 94 80 has n = 3 and mask 0x0F, which leaves 2; then (2 << 6) | 0x14 = 0x94 and
        // (0x94 << 6) | 0 = 0x2500.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        r += cp;
        i += n;
    }
    return r;
}

} // namespace

// The example list of the notation, character for character.
TEST(Notation, BeispielListe) {
    // Word 0 is the blank, so the real words start at 1. The lyric row with first word 1 and count
    // 3 covers words 1 to 3 and shows "Hal ... lu".
    const std::vector<std::string> words = {" ", "Hal", "le", "lu", "ja"};
    // Octave 7 is written with the figure 1, as in "d1", and octave 6 without a figure, as in
    // "fis" below. Slur 0 shows as "a" and slur 2 as "e".
    NOTE sechs = NeueNote(ArtD, 0, 7, 8, 1, 4);
    sechs.setDots(1);
    sechs.setSlur(0);
    NOTE fuenf = NeueNote(ArtC, 0, 7, 4);
    fuenf.setDynamic(7);
    NOTE sieben = NeueNote(ArtF, 1, 6, 16, 3, 16);
    sieben.setDots(2);
    sieben.setSlur(2);
    sieben.setOrnament(11);
    // index counts from 0, the line shows it plus one. Indices are given per row because the list
    // leaves some out.
    struct Fall {
        unsigned long index;
        NOTE eintrag;
        const char* zeile;
    } faelle[] = {
        {0, NeuerSchluessel(0), "1      0/1   Schlüssel: Violinschlüssel "},
        {1, NeueTonart(-2, 0), "2      0/1   Vorzeichen: 2b Modus: Dur"},
        {2, NeuesTempo(120, 4), "3      0/1   Tempo: 1/4 = 120"},
        {3, NeuerTakt(4, 4), "4      0/1   Takt:   4/4   "},
        {4, fuenf, "5      0/1   c1   1/ 4   mf"},
        {5, sechs, "6      1/4   d1   1/ 8.  Bin.:a "},
        {6, sieben, "7      3/16  fis  1/16.. Bin.:e  Fermate"},
        {7, NeuePause(4, 1, 16), "8      1/16  p    1/ 4   "},
        {8, NeuerTakt(TaktAllaBreve, TaktAllaBreve), "9      0/1   Takt: Alla breve"},
        {11, NeuerSchluessel(4, -1), "12     0/1   Schlüssel: Tenorschlüssel 8 "},
        {13, lied(0, 0, 2, 1, 3), "14     0/1   Text: Auf Note fixiert, Rechts, Unten, Hal ... lu"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(EintragZeile(f.eintrag, f.index, words), f.zeile) << f.index;
}

TEST(Notation, WeitereZeilen) {
    const std::vector<std::string> words = {" ", "Hal", "le"};
    // A lowered H is written "b", not "hes". Ornament 36 is one past the last name and shows as
    // "?", followed by the mark "V.".
    NOTE markiert = NeueNote(ArtH, -1, 7, 2);
    markiert.setMarkV(1);
    markiert.setOrnament(36);
    // The metre rows mix a plain number with a special code: one TaktC is enough for "C", and Alla
    // breve in the denominator wins over TaktC in the numerator. The last row shows the columns:
    // the numerator ends just before the slash in the ninth place, so 255 starts two places
    // further left than 0.
    struct Fall {
        NOTE eintrag;
        const char* zeile;
    } faelle[] = {
        {NeuerSchluessel(6, 2), "1      0/1   Schlüssel: 16 Baßschlüssel "},
        {NeuerSchluessel(3, 1), "1      0/1   Schlüssel: 8 Altschlüssel "},
        {NeuerSchluessel(0, -2), "1      0/1   Schlüssel: Violinschlüssel 16 "},
        {NeuerTakt(TaktC, TaktC), "1      0/1   Takt: C"},
        {NeuerTakt(3, TaktC), "1      0/1   Takt: C"},
        {NeuerTakt(TaktC, TaktAllaBreve), "1      0/1   Takt: Alla breve"},
        {NeueTonart(7, 7), "1      0/1   Vorzeichen: 7# Modus: äolisch"},
        {NeueTonart(0, 3), "1      0/1   Vorzeichen: 0# Modus: dorisch"},
        {markiert, "1      0/1   b1   1/ 2    ? V."},
        {lied(2, 1, 0, 2, 1), "1      0/1   Text: Auto, Oben (2), le"},
        {lied(1, 2, 0, 1, 2), "1      0/1   Text: Auf Schlag fixiert, Oben (1), Hal ... le"},
        // A first word beyond the list shows the blank; a last word beyond it is dropped.
        {lied(0, 0, 0, 9, 2), "1      0/1   Text: Auf Note fixiert, Links, Unten,  "},
        {lied(0, 0, 1, 2, 5), "1      0/1   Text: Auf Note fixiert, Zentriert, Unten, le"},
        {mitOffset(NeuesTempo(65535, 64), 255, 384), "1    255/384 Tempo: 1/64 = 65535"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(EintragZeile(f.eintrag, 0, words), f.zeile);
    // A kind without a text of its own still gets the number and the offset. Number 1000 fits the
    // same column as 1, so the offset does not move.
    NOTE frei;
    frei.setKind(14);
    frei.setOffsetDen(1);
    EXPECT_EQ(EintragZeile(frei, 999, words), "1000   0/1   ");
}

TEST(Notation, Taktstriche) {
    // laenge counts characters, not bytes: the box-drawing characters take three bytes each in
    // UTF-8, so the text has to be decoded before it is measured.
    struct Fall {
        unsigned typ;
        std::u32string anfang;
        std::size_t laenge;
    } faelle[] = {
        {0, U"---", 39},
        {1, U"\u2500\u2500\u2500", 39},
        {2, U"\u2550\u2550", 39},
        {3, U" \u2502\u258C      \u2502\u258C", 39},
        {4, U"  \u2590\u2502:     \u2590\u2502:", 39},
        {5, U":\u2502\u258C     :\u2502\u258C", 39},
        {6, U":\u258C\u2590:    :\u258C\u2590:", 39},
        {7, U" \u250C\u25001     \u250C\u25001", 39},
        {8, U" \u250C\u25002     \u250C", 39},
        {9, U" \u00B7 \u00B7 \u00B7", 62},
    };
    for (const Fall& f : faelle) {
        std::u32string t = zeichen(TaktstrichText(f.typ));
        EXPECT_EQ(t.size(), f.laenge) << f.typ;
        EXPECT_EQ(t.substr(0, f.anfang.size()), f.anfang) << f.typ;
    }
    // Cut at 39: the final bar's fifth group stops after its first six characters.
    EXPECT_EQ(zeichen(TaktstrichText(3)).substr(33), U"\u2502\u258C    ");
    // 9 is the last type with a picture; a type beyond it gives an empty text rather than a
    // default line.
    EXPECT_EQ(TaktstrichText(10), "");
    EXPECT_EQ(EintragZeile(NeuerTaktstrich(1, 1, 1), 9, {" "}),
              "10     1/1   " + TaktstrichText(1));
}

TEST(Notation, DynamikBogenVerzierung) {
    // Goes from typed text to value and back to the normal spelling: "PP" gives 1 and comes back
    // as "pp". Value 5 means no dynamic, and it is also the answer to unknown or incomplete words
    // such as "sfz" and "cre".
    struct Dyn {
        const char* eingabe;
        unsigned wert;
        const char* text;
    } dyn[] = {{"ppp", 0, "ppp"}, {"PP", 1, "pp"}, {"p", 2, "p"},       {"mp", 3, "mp"},
               {"DEC", 4, "Dec"}, {"", 5, ""},     {"CRES", 6, "Cres"}, {"mf", 7, "mf"},
               {"f", 8, "f"},     {"FF", 9, "ff"}, {"fFf", 10, "fff"},  {"sfz", 5, ""},
               {"ffff", 5, ""},   {"cre", 5, ""}};
    for (const Dyn& d : dyn) {
        EXPECT_EQ(DynamikWert(d.eingabe), d.wert) << d.eingabe;
        EXPECT_EQ(DynamikText(d.wert), d.text);
    }
    // Values above the last dynamic, 10, must give an empty text.
    for (unsigned v = 11; v < 16; ++v)
        EXPECT_EQ(DynamikText(v), "");

    // 0 is "a", 2 is "e" and 1 is no slur, also for unknown letters. In "ea" the e decides.
    struct Bogen {
        const char* eingabe;
        unsigned wert;
    } bogen[] = {{"a", 0}, {"A", 0}, {"e", 2}, {"E", 2}, {"", 1}, {"x", 1}, {"ea", 2}};
    for (const Bogen& b : bogen)
        EXPECT_EQ(BogenWert(b.eingabe), b.wert) << b.eingabe;
    EXPECT_EQ(BogenText(0), "a");
    EXPECT_EQ(BogenText(1), "");
    EXPECT_EQ(BogenText(2), "e");
    EXPECT_EQ(BogenText(3), "");

    // Value 0 is no ornament and has an empty name. The names end at 35; from there on a "?" keeps
    // an unknown value visible in the list.
    EXPECT_EQ(VerzierungName(0), "");
    EXPECT_EQ(VerzierungName(1), "Triller (tr)");
    EXPECT_EQ(VerzierungName(12), "DEP (*)");
    EXPECT_EQ(VerzierungName(13), "Pedal");
    EXPECT_EQ(VerzierungName(28), "Arpeggio 4");
    EXPECT_EQ(VerzierungName(35), "Abstrich");
    EXPECT_EQ(VerzierungName(36), "?");
    EXPECT_EQ(VerzierungName(255), "?");
}

namespace {

// Fills just the three texts a note needs; everything else keeps the form's defaults, so a refusal
// in the table comes from the field the row changes.
EINGABE note(const char* name, const char* laenge, const char* punkte = "") {
    EINGABE f;
    f.noteNameText = name;
    f.durationText = laenge;
    f.dotsText = punkte;
    return f;
}

// Takes a plain function pointer, which a lambda without captures converts to. That lets each row
// state its one change beside the expected message.
EINGABE mit(EINGABE f, void (*aendern)(EINGABE&)) {
    aendern(f);
    return f;
}

} // namespace

// Every check with its message, in the order the checks run.
TEST(Notation, LeseEingabePrueft) {
    // Blanks inside a number are dropped, so "3 84" is 384, and an empty numerator is accepted
    // while an empty denominator is not. The triplet lengths 6 and 12 take no dots; "x." is
    // accepted there, as it does not count as a dot.
    struct Fall {
        const char* was;
        EINGABE form;
        int meldung; // 0: accepted
    } faelle[] = {
        {"gut", note("c1", "4"), 0},
        {"leerer Zaehler", mit(note("c1", "4"), [](EINGABE& f) { f.offsetNumText = ""; }), 0},
        {"Zaehler 256", mit(note("c1", "4"), [](EINGABE& f) { f.offsetNumText = "256"; }), 9461},
        {"Zaehler -", mit(note("c1", "4"), [](EINGABE& f) { f.offsetNumText = "-1"; }), 9461},
        {"Zaehler vor Nenner",
         mit(note("x", "5"),
             [](EINGABE& f) {
                 // Name, length, numerator and denominator are all wrong here. Only the
                 // numerator's message may come, which fixes it as the first check.
                 f.offsetNumText = "999";
                 f.offsetDenText = "5";
             }),
         9461},
        {"Nenner 192", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = "192"; }), 0},
        {"Nenner 256", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = "256"; }), 0},
        {"Nenner 384", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = "3 84"; }), 0},
        {"Nenner 5", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = "5"; }), 9462},
        {"Nenner 0", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = "0"; }), 9462},
        {"Nenner 512", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = "512"; }), 9462},
        {"Nenner leer", mit(note("c1", "4"), [](EINGABE& f) { f.offsetDenText = " "; }), 9462},
        {"Note vor Laenge", note("ciss", "5"), 9400},
        {"Note leer", note("", "4"), 9400},
        {"Laenge leer", note("c1", ""), 9401},
        {"Laenge 5", note("c1", "5"), 9401},
        {"Laenge 128", note("c1", "128"), 9401},
        {"Triole punktiert", note("c1", "12", "."), 9463},
        {"Triole doppelt punktiert", note("c1", "6", ".."), 9463},
        {"Triole ohne Punkt", note("c1", "12", "x."), 0},
        {"Pause", note("p", "4", ".."), 0},
        {"Taktzaehler 251",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 // 251 is just past the limit; LeseEingabeWerte below accepts 250. The values 254
                 // and 255 are the stored codes for C and Alla breve.
                 f.meterNumText = "251";
             }),
         522},
        {"Taktzaehler 0",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 f.meterNumText = "0";
             }),
         522},
        {"Blank vor A",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 // Blanks are dropped from a note name, but here the letter must come first, so
                 // the leading blank makes the text an invalid number.
                 f.meterNumText = " A";
             }),
         522},
        {"Zaehler vor Nenner im Takt",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 // Both halves are wrong, and the numerator's message has to win.
                 f.meterNumText = "x";
                 f.meterDenText = "0";
             }),
         522},
        {"Taktnenner 0",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 f.meterNumText = "3";
                 f.meterDenText = "0";
             }),
         523},
        {"Taktnenner leer",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 // The numerator stays at the form's default, which is valid, so the check gets as
                 // far as the denominator.
                 f.meterDenText = "";
             }),
         523},
        {"Taktnenner 254",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 // 254 is the stored code for C but cannot be typed as a number; only the letter
                 // leads to it.
                 f.meterDenText = "254";
             }),
         523},
        {"Taktnenner 5",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTakt;
                 // Reading accepts a denominator that is no usual note value. Showing such an
                 // entry is another matter: RundreiseAusnahmen has 3/5 come back with 4.
                 f.meterDenText = "5";
             }),
         0},
        {"Tempo 3",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTempo;
                 f.tempoUnitText = "3";
             }),
         628},
        {"Tempo leer",
         mit(EINGABE{},
             [](EINGABE& f) {
                 f.entryType = TypTempo;
                 f.tempoUnitText = "";
             }),
         628},
    };
    for (const Fall& f : faelle) {
        test::Aufzeichner ui;
        // Any valid entry of another kind will do. It is compared again after a refusal, because
        // LeseEingabe must leave the caller's entry untouched when it returns false.
        NOTE vorher = NeuerTaktstrich(3, 5, 8);
        NOTE e = vorher;
        bool gut = LeseEingabe(f.form, e, &ui);
        if (f.meldung == 0) {
            EXPECT_TRUE(gut) << f.was;
            EXPECT_TRUE(ui.meldungen.empty()) << f.was;
        } else {
            EXPECT_FALSE(gut) << f.was;
            EXPECT_EQ(e, vorher) << f.was;
            // Exactly one message: the first failed check ends the reading. ASSERT, because the
            // lines below access element 0.
            ASSERT_EQ(ui.meldungen.size(), 1u) << f.was;
            EXPECT_EQ(ui.meldungen[0].id, f.meldung) << f.was;
            EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Fehler);
            EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
            EXPECT_NE(ui.meldungen[0].text, "") << f.was;
        }
    }
}

TEST(Notation, LeseEingabeWerte) {
    test::Aufzeichner ui;
    NOTE e;
    // Blanks are dropped wherever they stand: " f is " reads as fis, "1 6" as 16 and ". ." as two
    // dots. A name without a figure means octave 6.
    EINGABE f = note(" f is ", "1 6", ". .");
    f.offsetNumText = "3";
    f.offsetDenText = "16";
    f.slurText = "E";
    f.dynamicText = "CRES";
    f.ornamentText = "11";
    ASSERT_TRUE(LeseEingabe(f, e, &ui));
    EXPECT_EQ(e.kind(), unsigned{ArtF});
    EXPECT_EQ(e.accidental(), 1);
    EXPECT_EQ(e.octave(), 6u);
    EXPECT_EQ(e.duration(), 16u);
    EXPECT_EQ(e.dots(), 2u);
    EXPECT_EQ(e.slur(), 2u);
    EXPECT_EQ(e.dynamic(), 6u);
    EXPECT_EQ(e.ornament(), 11u);
    EXPECT_EQ(e.offsetNum(), 3u);
    EXPECT_EQ(e.offsetDen(), 16u);
    EXPECT_EQ(EintragZeile(e, 6, {" "}), "7      3/16  fis  1/16.. Bin.:e Cres Fermate");

    // A special letter in either field sets both halves of the metre, in upper or lower case. With
    // "A" in the numerator even the denominator "x" is accepted.
    struct Takt {
        const char* zaehler;
        const char* nenner;
        unsigned num, den;
    } takte[] = {{"a", "4", 255, 255},  {"A", "x", 255, 255}, {"c", "4", 254, 254},
                 {"3", "C", 254, 254},  {"3", "A", 255, 255}, {"3", "8", 3, 8},
                 {"250", "64", 250, 64}};
    for (const Takt& t : takte) {
        EINGABE tf;
        tf.entryType = TypTakt;
        tf.meterNumText = t.zaehler;
        tf.meterDenText = t.nenner;
        NOTE m;
        ASSERT_TRUE(LeseEingabe(tf, m, &ui)) << t.zaehler << "/" << t.nenner;
        EXPECT_EQ(m.kind(), unsigned{ArtTakt});
        EXPECT_EQ(m.meterNum(), t.num);
        EXPECT_EQ(m.meterDen(), t.den);
    }

    // Ornament as a number modulo 256; unused bits of the changed entry stay.
    EINGABE o = note("g", "4");
    // 300 - 256 = 44.
    o.ornamentText = "300";
    NOTE alt;
    // Sets bits that no field of a note uses. They survive only if LeseEingabe changes the entry
    // it is given instead of replacing it with a new one.
    alt.setFeld(54, 2, 3);
    ASSERT_TRUE(LeseEingabe(o, alt, &ui));
    EXPECT_EQ(alt.ornament(), 44u);
    EXPECT_EQ(alt.feld(54, 2), 3u);

    // Lyrics word counts are bounded to 1..255.
    EINGABE l;
    l.entryType = TypLiedtext;
    // The count is last - first + 1. Here 2 - 5 + 1 = -2 is raised to 1; with last word 400, 400 -
    // 5 + 1 = 396 is cut to 255.
    l.firstWord = 5;
    l.lastWord = 2;
    NOTE le;
    ASSERT_TRUE(LeseEingabe(l, le, &ui));
    EXPECT_EQ(le.wordCount(), 1u);
    l.lastWord = 400;
    ASSERT_TRUE(LeseEingabe(l, le, &ui));
    EXPECT_EQ(le.wordCount(), 255u);
    EXPECT_TRUE(ui.meldungen.empty());
}

// ZeigeEintrag then LeseEingabe gives the entry back, for every kind.
TEST(Notation, RundreiseJederArt) {
    const std::vector<std::string> words = {" ", "a", "b", "c"};
    std::vector<NOTE> faelle;
    for (unsigned step = 0; step <= 7; ++step) {
        // Steps 0 to 6 are the notes and 7 is the rest. The accidental runs through -2, -1, 0, 1,
        // 2, -2, -1 and the octave from 3 to 9.
        NOTE n = step == 7 ? NeuePause(16, 3, 16) : NeueNote(step, step % 5 - 2, 3 + step, 8, 1, 4);
        // Up to two dots are possible because lengths 8 and 16 are no triplets; with a triplet
        // length LeseEingabe would refuse the dotted entries.
        n.setDots(step % 3);
        n.setSlur(step % 3);
        n.setDynamic(step % 11);
        // Step 7 reaches 35, the last ornament that has a name.
        n.setOrnament(step * 5);
        faelle.push_back(n);
    }
    // The upper ends together: 255 is the largest numerator the form accepts, and 96 is a triplet
    // length, so it stays undotted.
    faelle.push_back(mitOffset(NeueNote(ArtC, 2, 15, 96), 255, 384));
    for (unsigned t = 0; t < 7; ++t)
        for (int o = -2; o <= 2; ++o)
            faelle.push_back(NeuerSchluessel(t, o));
    // k + 7 is never negative, so the cast is harmless. The mode runs through 0 to 7 and starts
    // again at k = 1.
    for (int k = -7; k <= 7; ++k)
        faelle.push_back(NeueTonart(k, static_cast<unsigned>(k + 7) % 8));
    // Just denominators that come back unchanged. Others, such as 5, belong in RundreiseAusnahmen.
    for (unsigned d : {1u, 2u, 3u, 4u, 6u, 8u, 12u, 16u, 24u, 32u, 48u, 64u, 96u, 128u})
        faelle.push_back(NeuerTakt(7, d));
    // The special metres carry their code in both halves, since a mixed pair comes back with the
    // code in both.
    faelle.push_back(NeuerTakt(TaktAllaBreve, TaktAllaBreve));
    faelle.push_back(NeuerTakt(TaktC, TaktC));
    for (unsigned b = 0; b < 10; ++b)
        faelle.push_back(NeuerTaktstrich(b, 1, 2));
    for (unsigned u : {1u, 2u, 4u, 8u, 16u, 32u, 64u})
        faelle.push_back(NeuesTempo(u * 7, u));
    // The last combination starts at word 3 with three words and ends at word 5, beyond the four
    // words of the list. The form must keep such numbers as they are.
    for (unsigned a = 0; a < 3; ++a)
        for (unsigned p = 0; p < 3; ++p)
            faelle.push_back(lied(a, p, (a + p) % 3, 1 + p, 1 + a));

    test::Aufzeichner ui;
    for (const NOTE& n : faelle) {
        EINGABE f;
        ZeigeEintrag(n, words, f);
        // Starts from a new entry, so everything that compares equal below has come through the
        // form.
        NOTE zurueck;
        ASSERT_TRUE(LeseEingabe(f, zurueck, &ui)) << EintragZeile(n, 0, words);
        EXPECT_EQ(zurueck, n) << EintragZeile(n, 0, words);
    }
    EXPECT_TRUE(ui.meldungen.empty());
}

// Entries that do not come back as they were: the form has no place for them, or turns them into a
// normal spelling.
TEST(Notation, RundreiseAusnahmen) {
    test::Aufzeichner ui;
    // Returns the entry, so it uses EXPECT: ASSERT would need a void function.
    auto rund = [&](const NOTE& n) {
        EINGABE f;
        ZeigeEintrag(n, {" "}, f);
        NOTE z;
        EXPECT_TRUE(LeseEingabe(f, z, &ui));
        return z;
    };
    NOTE v = NeueNote(ArtE, 0, 7, 4);
    v.setMarkV(1);
    // The form does not carry this mark, so it is lost.
    EXPECT_EQ(rund(v).markV(), 0u);
    // A single special code spreads to the other half: 3 with Alla breve becomes 255/255, and C
    // with 4 becomes 254/254. The plain metre 3/5 comes back with denominator 4.
    EXPECT_EQ(rund(NeuerTakt(3, TaktAllaBreve)).meterNum(), 255u);
    EXPECT_EQ(rund(NeuerTakt(TaktC, 4)).meterDen(), 254u);
    EXPECT_EQ(rund(NeuerTakt(3, 5)).meterDen(), 4u);

    EINGABE f;
    // The spreading already happens when the form is filled: both fields show "C" before anything
    // is read.
    ZeigeEintrag(NeuerTakt(TaktC, 4), {" "}, f);
    EXPECT_EQ(f.meterNumText, "C");
    EXPECT_EQ(f.meterDenText, "C");
    ZeigeEintrag(NeueTonart(-2), {" "}, f);
    // keyChoice is the key plus 7, so that the choice starts at 0 for seven flats. Two flats are
    // choice 5, and 5 - 7 = -2.
    EXPECT_EQ(TonartText(f.keyChoice - 7), "2b");
}

TEST(Notation, LeereEingabeBehaeltLaengeUndPunkte) {
    // Length and dots differ from the defaults so that keeping them can be seen; the fields set
    // below have to be reset, except entryType, which is kept as well.
    EINGABE f = note("c1", "8", ".");
    f.entryType = TypTempo;
    f.offsetNumText = "3";
    f.offsetDenText = "16";
    f.slurText = "a";
    f.dynamicText = "ff";
    f.ornamentText = "3";
    f.keyChoice = 2;
    f.meterNumText = "3";
    f.tempoBpm = 60;
    f.lyricAlign = 0;
    f.lastWord = 3;
    LeereEingabe(f);
    EINGABE erwartet;
    erwartet.entryType = TypTempo;
    erwartet.durationText = "8";
    erwartet.dotsText = ".";
    EXPECT_EQ(f, erwartet);
    // The defaults are also written out here, because the comparison above would still hold if a
    // default in EINGABE itself changed.
    EXPECT_EQ(f.offsetNumText, "0");
    EXPECT_EQ(f.offsetDenText, "1");
    EXPECT_EQ(TonartText(f.keyChoice - 7), "0#");
    EXPECT_EQ(f.lyricAlign, 2);
    EXPECT_EQ(f.tempoBpm, 120u);
}

TEST(Notation, NaechsterAbstand) {
    // The next offset is the entry's own length with its dots, as texts for the form's two fields.
    // A dotted eighth is 2/16 + 1/16 = 3/16, and a doubly dotted sixteenth is 4/64 + 2/64 + 1/64 =
    // 7/64. A clef takes no time and gives 0/1.
    auto punktiert = [](unsigned laenge, unsigned punkte) {
        NOTE n = NeueNote(ArtC, 0, 7, laenge);
        n.setDots(punkte);
        return n;
    };
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(NaechsterAbstand(punktiert(4, 0)), (P{"1", "4"}));
    EXPECT_EQ(NaechsterAbstand(punktiert(8, 1)), (P{"3", "16"}));
    EXPECT_EQ(NaechsterAbstand(punktiert(16, 2)), (P{"7", "64"}));
    EXPECT_EQ(NaechsterAbstand(punktiert(64, 2)), (P{"7", "256"}));
    EXPECT_EQ(NaechsterAbstand(NeuePause(2)), (P{"1", "2"}));
    EXPECT_EQ(NaechsterAbstand(NeuerSchluessel(0)), (P{"0", "1"}));
}

TEST(Notation, Zeitrechnung) {
    // A whole note has 384 ticks, so 1/4 is 96 and 1/3 is 128. A denominator of 0 gives 0 instead
    // of a division by zero.
    EXPECT_EQ(EintragTicks(NeuePause(4, 1, 4)), 96);
    EXPECT_EQ(EintragTicks(NeuePause(4, 1, 3)), 128);
    EXPECT_EQ(EintragTicks(NeuePause(4, 5, 256)), 7); // 7.5 rounded down
    EXPECT_EQ(EintragTicks(NeuePause(4, 255, 1)), 255 * 384);
    EXPECT_EQ(EintragTicks(NeuePause(4, 3, 0)), 0);

    // Onsets 0, 0, 1/4, 1/2, 3/4.
    std::vector<NOTE> v = {NeuerSchluessel(0), NeuePause(4, 0, 1), NeuePause(4, 1, 4),
                           NeuePause(4, 1, 4), NeuePause(4, 1, 4)};
    // The onset is the sum of the offsets up to and including the entry: for index 3 it is 0 + 0 +
    // 96 + 96 = 192. An index past the end gives the onset of the last entry, and an empty voice
    // gives 0.
    EXPECT_EQ(Einsatzzeit(v, 0), 0);
    EXPECT_EQ(Einsatzzeit(v, 3), 192);
    EXPECT_EQ(Einsatzzeit(v, 4), 288);
    EXPECT_EQ(Einsatzzeit(v, 99), 288);
    EXPECT_EQ(Einsatzzeit({}, 0), 0);

    // Finds the first entry whose onset is at or after t. For t = 0 that is entry 0, although
    // entry 1 starts there too; t = 100 lies after 96 and goes on to entry 3 at 192. Past the last
    // onset, as with 289, the answer stays at the last entry.
    struct Fall {
        long long t;
        std::size_t index;
    } faelle[] = {{0, 0}, {1, 2}, {96, 2}, {100, 3}, {192, 3}, {288, 4}, {289, 4}, {100000, 4}};
    for (const Fall& f : faelle)
        EXPECT_EQ(SucheEinsatz(v, v.size(), f.t), f.index) << f.t;
    // The second argument limits the search to that many entries. With 2, both onsets are 0, so
    // 192 is past them and the last of the two, index 1, is the answer. With no entries it is 0.
    EXPECT_EQ(SucheEinsatz({}, 0, 192), 0u);
    EXPECT_EQ(SucheEinsatz(v, 2, 192), 1u);
}

} // namespace klav
