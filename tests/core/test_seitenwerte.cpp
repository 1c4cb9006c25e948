// How the settings pages read and show their fields, and what the settings notebooks
// take from the document and put back.
#include "common/zahltext.h"
#include "midi/kanalwerte.h"
#include "typeset/layoutwerte.h"
#include "workspace/einstellungsbuch.h"

#include "testumgebung.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

struct Dezimal {
    const char* text;
    int32_t wert;
};

// Blanks before the number are skipped, one sign is taken, and reading stops at the first
// character that is no digit, so "1.9" gives 1. Text without a leading number gives 0, and a
// number too large for int32_t stops at 2147483647 instead of wrapping.
TEST(Seitenwerte, DezimalWertLiestFuehrendeZiffern) {
    for (const Dezimal& f :
         {Dezimal{"5", 5}, Dezimal{"  12abc", 12}, Dezimal{"-7", -7}, Dezimal{"+3", 3},
          Dezimal{"abc", 0}, Dezimal{"", 0}, Dezimal{"99999999999", 2147483647}, Dezimal{"1.9", 1}})
        EXPECT_EQ(DezimalWert(f.text), f.wert) << f.text;
}

struct Abstand {
    const char* text;
    int32_t hundertstel;
};

// The result is in hundredths and is cut off, not rounded: "0.999" is 99.9 hundredths and gives
// 99. Text after the number, such as a unit, is ignored.
TEST(Seitenwerte, NotenabstandMalHundertAbgeschnitten) {
    for (const Abstand& f :
         {Abstand{"1.25", 125}, Abstand{"0.999", 99}, Abstand{"abc", 0}, Abstand{"3", 300},
          Abstand{"-1.5", -150}, Abstand{" 2.5mm", 250}, Abstand{"", 0}})
        EXPECT_EQ(NotenabstandWert(f.text), f.hundertstel) << f.text;
}

// One decimal place loses the last digit of the hundredths: 125 is shown as "1.2", which does not
// read back as 125. The round trip is therefore checked with 250, which "2.5" holds exactly.
TEST(Seitenwerte, NotenabstandMitEinerStelle) {
    EXPECT_EQ(NotenabstandText(0), "0.0");
    EXPECT_EQ(NotenabstandText(125), "1.2");
    EXPECT_EQ(NotenabstandText(250), "2.5");
    EXPECT_EQ(NotenabstandText(-150), "-1.5");
    EXPECT_EQ(NotenabstandWert(NotenabstandText(250)), 250);
}

// Reading and showing are not mirror images: "myheadings" is read as StilKopfzeile, which is shown
// as "headings". Empty text also falls back to StilKopfzeile.
TEST(Seitenwerte, SeitenstilOptionen) {
    EXPECT_EQ(SeitenstilVon("empty"), StilKeine);
    EXPECT_EQ(SeitenstilVon("plain"), StilFusszeile);
    EXPECT_EQ(SeitenstilVon("myheadings"), StilKopfzeile);
    EXPECT_EQ(SeitenstilVon(""), StilKopfzeile);
    EXPECT_STREQ(SeitenstilText(StilKeine), "empty");
    EXPECT_STREQ(SeitenstilText(StilFusszeile), "plain");
    EXPECT_STREQ(SeitenstilText(StilKopfzeile), "headings");
}

TEST(Seitenwerte, MusikgroessenHinUndZurueck) {
    struct Fall {
        uint8_t gezeigt;
        int option;
        uint8_t gespeichert;
    };
    // Sizes outside the list, here 0 and 29, select Groesse20, so converting back gives 20 and not
    // the odd value that went in.
    for (const Fall& f :
         {Fall{16, Groesse16, 16}, Fall{20, Groesse20, 20}, Fall{24, Groesse24, 24},
          Fall{28, Groesse28, 28}, Fall{0, Groesse20, 20}, Fall{29, Groesse20, 20}}) {
        EXPECT_EQ(GroesseVon(f.gezeigt), f.option) << int(f.gezeigt);
        EXPECT_EQ(MusicSizeVon(f.option), f.gespeichert);
    }
    EXPECT_EQ(KleinsteSystemgroesse(Groesse16), 75);
    EXPECT_EQ(KleinsteSystemgroesse(Groesse28), 60);
}

// Entries show the program number plus one, right-aligned to three places: program 40 becomes " 41
// - Violin".
TEST(Seitenwerte, InstrumentListe) {
    EXPECT_EQ(InstrumentEintrag(0), "  1 - Acoustic Grand Piano");
    EXPECT_EQ(InstrumentEintrag(40), " 41 - Violin");
    EXPECT_EQ(InstrumentEintrag(127), "128 - Gunshot");
    struct Fall {
        const char* text;
        uint8_t program;
    };
    // Reading an entry takes one off its number. A number outside 1 to 128, or none at all, gives
    // program 0, the same result as the first entry.
    for (const Fall& f : {Fall{"  9 - Celesta", 8}, Fall{"128 - Gunshot", 127},
                          Fall{"  1 - Acoustic Grand Piano", 0}, Fall{"129 - x", 0},
                          Fall{"  0 - x", 0}, Fall{"Celesta", 0}, Fall{"", 0}})
        EXPECT_EQ(ProgrammVonEintrag(f.text), f.program) << f.text;
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(ProgrammVonEintrag(InstrumentEintrag(n)), n);
}

// A controller is usable only with both a name and a coarse number other than 0. Controller 13
// starts without either and becomes usable after the second of the two is set.
TEST(Seitenwerte, NutzbareRegler) {
    KANAL_EINST k = KANAL_EINST::Standard();
    EXPECT_TRUE(ReglerNutzbar(k, 1));
    EXPECT_TRUE(FeinReglerNutzbar(k, 1));
    EXPECT_TRUE(ReglerNutzbar(k, 9)); // "Stützpedal" has no fine controller
    EXPECT_FALSE(FeinReglerNutzbar(k, 9));
    EXPECT_FALSE(ReglerNutzbar(k, 13)); // no name
    k.setControllerName(13, "Neu");
    EXPECT_FALSE(ReglerNutzbar(k, 13)); // coarse number 0
    k.setCoarseController(13, 20);
    EXPECT_TRUE(ReglerNutzbar(k, 13));
}

// Numbers above 127 are held at 127, the largest value a MIDI data byte can carry.
TEST(Seitenwerte, ReglerNummerHoechstens127) {
    EXPECT_EQ(ReglerNummerVon("64"), 64);
    EXPECT_EQ(ReglerNummerVon("127"), 127);
    EXPECT_EQ(ReglerNummerVon("200"), 127);
    EXPECT_EQ(ReglerNummerVon("x"), 0);
    EXPECT_EQ(ReglerNummerVon(""), 0);
}

// Taking over the defaults resets the switches, coarse values and fine values of one channel, but
// keeps its program. Each value set beforehand differs from its default (0, 64 and 0), so a field
// left out would show up.
TEST(Seitenwerte, ReglerwerteOhneProgramm) {
    KANAL_EINST k = KANAL_EINST::Standard();
    k.setProgram(3, 40);
    k.setEnabled(3, 5, 1);
    k.setCoarseValue(3, 0, 10);
    k.setFineValue(3, 7, 99);
    k.setEnabled(4, 1, 1);
    UebernimmReglerwerte(k, KANAL_EINST::Standard(), 3);
    EXPECT_EQ(k.program(3), 40);
    EXPECT_EQ(k.enabled(3, 5), 0);
    EXPECT_EQ(k.coarseValue(3, 0), 64);
    EXPECT_EQ(k.fineValue(3, 7), 0);
    EXPECT_EQ(k.enabled(4, 1), 1); // other channels stay
}

// The list starts with the highest interval: +12 is entry 0. In the cases checked, the text number
// is 577 plus the transposition, so -5 gives 572.
TEST(Seitenwerte, IntervallListeUndSpin) {
    EXPECT_EQ(IntervallEintrag(12), 0);
    EXPECT_EQ(IntervallText(IntervallEintrag(12)), 589);
    EXPECT_EQ(IntervallText(IntervallEintrag(0)), 577);
    EXPECT_EQ(IntervallText(IntervallEintrag(-5)), 572); // "-reine Quart"
    EXPECT_EQ(IntervallText(IntervallEintrag(-12)), 565);
    for (int v = -12; v <= 12; ++v)
        EXPECT_EQ(IntervallTranspose(IntervallEintrag(v)), v);
}

class Buecher : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
        ASSERT_EQ(dok.NeueStimme(&ui, 0, 0), 1);
        dok.HoleStimme(0, 0)->noten.resize(3);
    }
    // ui must be declared before dok: members are built in this order, and dok receives the
    // address of ui.
    test::Aufzeichner ui;
    KVD dok{&ui};
};

// The notebook's copy of the piece header has no movements. Closing must therefore carry over the
// fields one by one or keep the movement list aside; assigning the whole header would empty the
// piece.
TEST_F(Buecher, StueckSchliessenSpeichertUndMarkiert) {
    dok.piece.setElemskipFixed(-1);
    StueckBuch b = OeffneStueckBuch(dok);
    EXPECT_TRUE(b.kopf.saetze.empty());
    EXPECT_EQ(b.abstand.fixed(), 0xFF);
    b.kopf.setTitle("Neu");
    b.kopf.setUseDefaultDynamics(1);
    b.layout.setPaperOptions("a5paper");
    b.abstand.setFixed(1);
    b.abstand.setSpacing(125);
    b.kanaele.setProgram(2, 40);
    SchliesseStueckBuch(dok, b);
    EXPECT_EQ(dok.piece.title(), "Neu");
    EXPECT_EQ(dok.piece.useDefaultDynamics(), 1);
    EXPECT_EQ(dok.piece.layout().paperOptions(), "a5paper");
    EXPECT_EQ(dok.piece.elemskipFixed(), 1);
    EXPECT_EQ(dok.piece.elemskip(), 125);
    EXPECT_EQ(dok.piece.channels().program(2), 40);
    EXPECT_EQ(dok.piece.saetze.size(), 1u); // the movements stay
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 0), 3u);
}

TEST_F(Buecher, SchliessenOhneAenderungMarkiertDasDokument) {
    // A new document is used because the mark must start at 0, and the fixture's document has
    // already had a movement and a voice added.
    KVD neu(&ui);
    ASSERT_EQ(neu.modified(), 0);
    SchliesseStueckBuch(neu, OeffneStueckBuch(neu));
    EXPECT_EQ(neu.modified(), 1);
}

// The page holds the flag as an unsigned byte, the piece as a signed number. 0xFF has to return as
// -1; plain widening would store 255.
TEST_F(Buecher, AbstandsflagWirdVorzeichenerweitert) {
    StueckBuch b = OeffneStueckBuch(dok);
    b.abstand.setFixed(0xFF);
    SchliesseStueckBuch(dok, b);
    EXPECT_EQ(dok.piece.elemskipFixed(), -1);
}

TEST_F(Buecher, SatzUndStimmeSchliessen) {
    SatzBuch s = OeffneSatzBuch(dok, 0);
    s.kopf.setTitle("Allegro");
    // With the piece's systems switched off, EffektiveSysteme reads the movement's own, which is
    // where the new count of 2 must appear.
    s.kopf.setUsePieceSystems(0);
    s.systeme.setSystemCount(2);
    EXPECT_EQ(SchliesseSatzBuch(dok, s), 1);
    EXPECT_EQ(dok.HoleSatz(0)->title(), "Allegro");
    EXPECT_EQ(dok.EffektiveSysteme(0).systemCount(), 2);
    EXPECT_EQ(dok.HoleSatz(0)->stimmen.size(), 1u);

    StimmeBuch v = OeffneStimmeBuch(dok, 0, 0);
    // As with the piece, the voice header is copied without its notes, and the three notes from
    // SetUp must survive the close.
    EXPECT_TRUE(v.kopf.noten.empty());
    v.kopf.setName("Sopran");
    v.kopf.setTranspose(-5);
    v.kopf.setSystem(2);
    v.dynamik.setLevel(0, 100);
    EXPECT_EQ(SchliesseStimmeBuch(dok, v), 1);
    const STIMME* st = dok.HoleStimme(0, 0);
    EXPECT_EQ(st->name(), "Sopran");
    EXPECT_EQ(st->transpose(), -5);
    EXPECT_EQ(st->system(), 2);
    EXPECT_EQ(st->dynamics().level(0), 100);
    EXPECT_EQ(st->noten.size(), 3u);

    // The document has one movement with one voice, so voice 5 and movement 4 do not exist;
    // closing such a notebook returns 0.
    EXPECT_EQ(SchliesseStimmeBuch(dok, StimmeBuch{0, 5, {}, {}, {}}), 0);
    EXPECT_EQ(SchliesseSatzBuch(dok, SatzBuch{4, {}, {}, {}, {}}), 0);
}

// A staff added in the voice notebook goes where the movement's staff systems come
// from: the movement's own, else the piece's; a piece on the profile's default takes
// them as its own, and the default stays.
TEST_F(Buecher, NeuesUntersystemDortWoDieSystemeGelten) {
    SYSTEME s = SYSTEME::Standard();
    // The system number counts from 1 here, while staffCount counts from 0. The result is the
    // number of the new staff, or 0 if the system does not exist or already has MaxUntersysteme
    // staves.
    EXPECT_EQ(NeuesUntersystem(s, 2), 0); // one system only
    EXPECT_EQ(NeuesUntersystem(s, 1), 2);
    EXPECT_EQ(NeuesUntersystem(s, 1), 3);
    EXPECT_EQ(NeuesUntersystem(s, 1), 4);
    EXPECT_EQ(NeuesUntersystem(s, 1), 0);
    EXPECT_EQ(s.staffCount(0), MaxUntersysteme);

    for (const bool satzEigene : {false, true}) {
        SCOPED_TRACE(satzEigene);
        const SYSTEME vorgabe = dok.EffektiveSysteme(0);
        dok.piece.setUseDefaultSystems(1);
        dok.HoleSatz(0)->setUsePieceSystems(satzEigene ? 0 : 1);
        // The movement's own systems are filled in both passes, so the check below can tell
        // whether the close changed them: they gain a staff only when the movement uses its own.
        dok.HoleSatz(0)->setSystems(vorgabe);
        StimmeBuch v = OeffneStimmeBuch(dok, 0, 0);
        const int neu = NeuesUntersystem(v.systeme, 1);
        ASSERT_EQ(neu, vorgabe.staffCount(0) + 1);
        v.kopf.setSubSystem(static_cast<uint8_t>(neu));
        EXPECT_EQ(SchliesseStimmeBuch(dok, v), 1);
        EXPECT_EQ(dok.EffektiveSysteme(0).staffCount(0), neu);
        EXPECT_EQ(dok.HoleStimme(0, 0)->subSystem(), neu);
        // In the first pass the piece leaves the default, so the flag drops to 0. In the second
        // the staff goes to the movement and the flag stays 1.
        EXPECT_EQ(dok.piece.useDefaultSystems(), satzEigene ? 1 : 0);
        EXPECT_EQ(dok.HoleSatz(0)->systems().staffCount(0),
                  satzEigene ? neu : vorgabe.staffCount(0));
        // A second close without a new staff leaves the records as they are.
        const SYSTEME stueck = dok.piece.systems();
        EXPECT_EQ(SchliesseStimmeBuch(dok, OeffneStimmeBuch(dok, 0, 0)), 1);
        EXPECT_EQ(dok.piece.systems(), stueck);
        // After the first pass the piece no longer uses the default, so the second pass reads its
        // starting systems from the piece. Putting the old ones back lets both passes begin with
        // the same number of staves.
        dok.piece.setSystems(vorgabe);
    }
}

} // namespace
} // namespace klav
