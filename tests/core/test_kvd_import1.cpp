// Import of first-version documents from main and note files written here
// byte by byte from the old layout.
#include "common/texte.h"
#include "programmlauf.h"
#include "score/beobachter.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace klav {
namespace {

using test::SchreibeDatei;

// ---- an independent writer of the old format: offsets and sizes only ----

struct AlteStimme {
    // Stored at 93 + 50 * v in a zeroed field of 50 bytes, so a name of up to 49 characters keeps
    // a zero byte behind it.
    std::string name;
    uint8_t schluessel = 0;
    // Low part of the note file's extension, which is 16 * dateiNummer + notenDatei written in
    // hex. With dateiNummer 1 and notenDatei 10 this is 26, so the voice reads SONG.1A.
    uint8_t notenDatei = 0;
    uint8_t programm = 0;
    uint8_t kanal = 0;
};

// One movement as the old layout holds it. The defaults describe a valid movement in C major, 4/4,
// tempo 120, without voices, so a test sets just the fields it is about.
struct AlterSatz {
    uint8_t dateiNummer = 0;
    std::string titel;
    std::string tonart = "C";
    // The value 255 with denominator 2 is expected to import as alla breve, while a plain 2 over 2
    // stays an ordinary 2/2 meter.
    uint8_t zaehler = 4;
    uint8_t nenner = 4;
    // Length of the pick-up counted in units of the meter's denominator: 1 in 4/4 is a quarter, 3
    // in 6/8 is three eighths. Zero means no pick-up.
    uint16_t auftakt = 0;
    uint8_t tempo = 120;
    std::vector<AlteStimme> stimmen;
    int stimmenAnzahl = -1; // stored count; -1 = the number of voices above
    // One block of 34 bytes per MIDI channel: a 16-bit little-endian mask of enabled slots, then
    // 16 pairs of coarse and fine value. The 544 bytes from offset 925 end exactly at the record
    // size of 1469.
    std::array<uint8_t, 16 * 34> regler{};
};

struct AltesDokument {
    std::string kennung = "KVD010";
    std::string titel, komponist;
    std::vector<uint8_t> layout; // 128 bytes for "KVD011"
    std::vector<AlterSatz> saetze;
};

// Writes neither a length nor a terminator and checks no bounds. The end of a string comes from
// the zero fill of the buffer, so t has to fit its field. A four-letter key such as "Fisx" fills
// offsets 51 to 54 completely and is followed directly by the meter.
void text(std::vector<uint8_t>& b, std::size_t o, const std::string& t) {
    std::copy(t.begin(), t.end(), b.begin() + static_cast<long>(o));
}
// Low byte first whatever the host's byte order: 110 becomes 6E 00 00 00. It overwrites four
// existing bytes, so the buffer must already reach o + 4.
void u32(std::vector<uint8_t>& b, std::size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[o + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Builds the fixed 1469-byte record. Per-voice data is not interleaved but kept as parallel arrays
// of 16: keys at 61, note files at 77, names at 93, programs at 893, channels at 909. Slots
// without a voice stay zero, which a reader of all 16 slots sees as channel 0 with program 0.
std::vector<uint8_t> satzBild(const AlterSatz& s) {
    std::vector<uint8_t> b(1469, 0);
    b[0] = s.dateiNummer;
    text(b, 1, s.titel);
    text(b, 51, s.tonart);
    b[55] = s.zaehler;
    b[56] = s.nenner;
    b[57] = static_cast<uint8_t>(s.auftakt);
    b[58] = static_cast<uint8_t>(s.auftakt >> 8);
    b[59] = s.tempo;
    // Normally the real number of voices. A test can store a false count instead, for example 40
    // beside 16 written voices, without changing the rest of the record.
    b[60] = static_cast<uint8_t>(s.stimmenAnzahl >= 0 ? s.stimmenAnzahl : s.stimmen.size());
    // The bound of 16 keeps the arrays apart: a voice 16 would put its key at 61 + 16 = 77, the
    // first byte of the note file numbers.
    for (std::size_t v = 0; v < s.stimmen.size() && v < 16; ++v) {
        b[61 + v] = s.stimmen[v].schluessel;
        b[77 + v] = s.stimmen[v].notenDatei;
        text(b, 93 + 50 * v, s.stimmen[v].name);
        b[893 + v] = s.stimmen[v].programm;
        b[909 + v] = s.stimmen[v].kanal;
    }
    std::copy(s.regler.begin(), s.regler.end(), b.begin() + 925);
    return b;
}

// Header, then the movement records one after the other, each followed by the
// offset of the next one.
std::vector<uint8_t> hauptDatei(const AltesDokument& d) {
    std::vector<uint8_t> b(6 + 100, 0);
    text(b, 0, d.kennung);
    text(b, 6, d.titel);
    text(b, 56, d.komponist);
    for (uint8_t x : d.layout)
        b.push_back(x); // insert() trips a false GCC bounds warning at -O2
    // Position of the first link: 106 for a bare header, 234 when the 128 layout bytes of "KVD011"
    // come in between.
    const std::size_t ersterVersatz = b.size();
    b.resize(b.size() + 4, 0);
    std::size_t vorgaenger = ersterVersatz;
    for (const AlterSatz& s : d.saetze) {
        // Fills in the link reserved in the previous round, now that the start of this record is
        // known. For "KVD010" the link at 106 gets 110, and the link at 1579, behind the first
        // record, gets 1583.
        u32(b, vorgaenger, static_cast<uint32_t>(b.size()));
        auto bild = satzBild(s);
        b.insert(b.end(), bild.begin(), bild.end());
        vorgaenger = b.size();
        // Reserves the next link as zero. After the last movement nobody overwrites it, and this
        // zero ends the chain; a document without movements has just the zero in its first link.
        b.resize(b.size() + 4, 0);
    }
    return b;
}

// One 8-byte note record: up to three (letter code, accidental, old octave).
struct AlterTon {
    uint8_t code = 0; // 0: no note at this position
    int vorzeichen = 0;
    uint8_t oktave = 0;
};
// Packs a chord of up to three notes that share duration, dot, ornament, dynamic, slur and mark. x
// is the duration as a denominator, 4 for a quarter. marke 1 adds no special bar line, 0 puts a
// repeat start before the record, 2 a repeat end behind it, and 3 to 7 put bar types 7 to 11
// before it.
std::array<uint8_t, 8> satzEintrag(std::array<AlterTon, 3> t, uint8_t x, int marke = 1,
                                   bool punkt = false, uint8_t ornament = 0, uint8_t dynamik = 5,
                                   uint8_t bogen = 1, bool v = false) {
    // Each of the first three bytes holds the letter code in the low five bits and the accidental
    // as three-bit two's complement above it. Code 6 with -1 gives 6 | (7 << 5) = 230, and code 2
    // with +2 gives 2 | (2 << 5) = 66.
    std::array<uint8_t, 8> r{};
    for (int i = 0; i < 3; ++i)
        r[i] = static_cast<uint8_t>(t[i].code | ((t[i].vorzeichen & 7) << 5));
    r[3] = x;
    r[4] = static_cast<uint8_t>(t[0].oktave | (t[1].oktave << 4));
    r[5] = static_cast<uint8_t>(t[2].oktave | (ornament << 4));
    r[6] = static_cast<uint8_t>(dynamik | (bogen << 4));
    // The mark takes the low three bits, the V mark bit 3 and the dot bit 4. Mark 1 with both
    // flags set gives 1 + 8 + 16 = 25.
    r[7] = static_cast<uint8_t>(marke | (v ? 8 : 0) | (punkt ? 16 : 0));
    return r;
}
// A note file is just its records in a row, with no header and no count. The reader can tell the
// number of records from the size alone, so a length that is no multiple of 8 means damage.
std::vector<uint8_t> notenDatei(const std::vector<std::array<uint8_t, 8>>& eintraege) {
    std::vector<uint8_t> b;
    for (const auto& e : eintraege)
        b.insert(b.end(), e.begin(), e.end());
    return b;
}
std::array<uint8_t, 8> ton(uint8_t code, uint8_t oktave, uint8_t x, int marke = 1,
                           bool punkt = false) {
    return satzEintrag({AlterTon{code, 0, oktave}, {}, {}}, x, marke, punkt);
}

// ---- expected entries, from the field setters of the model ----

NOTE erwTon(unsigned art, int vorzeichen, unsigned oktave, unsigned dauer, unsigned on = 0,
            unsigned od = 1) {
    NOTE n;
    n.setKind(art);
    n.setOffsetNum(on);
    n.setOffsetDen(od);
    n.setDuration(dauer);
    n.setAccidental(vorzeichen);
    n.setOctave(oktave);
    n.setDynamic(5);
    n.setSlur(1);
    return n;
}
// The types used here: 1 ordinary bar line, 3 final bar line, 4 repeat start, 5 repeat end, 6 end
// and start joined. Types 7 to 11 come from the marks 3 to 7.
NOTE erwStrich(unsigned typ, unsigned on = 0, unsigned od = 1) {
    NOTE n;
    n.setKind(ArtTaktstrich);
    n.setOffsetNum(on);
    n.setOffsetDen(od);
    n.setBarType(typ);
    return n;
}

// Turns an entry into text so that a failed comparison shows readable fields. The bits from 22
// upwards are printed raw, because their meaning depends on the kind of entry.
std::string beschreibe(const NOTE& n) {
    char b[128];
    std::snprintf(b, sizeof b, "kind=%u off=%u/%u f22=%llx", n.kind(), n.offsetNum(), n.offsetDen(),
                  static_cast<unsigned long long>(n.wert() >> 22));
    return b;
}
// The size check comes first because the loop indexes both vectors by the length of ist. An ASSERT
// leaves just this function, so the calling test continues after a size mismatch.
void vergleiche(const std::vector<NOTE>& ist, const std::vector<NOTE>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < ist.size(); ++i)
        EXPECT_EQ(beschreibe(ist[i]), beschreibe(soll[i])) << "entry " << i;
}

// Writes insertions and modified messages into one list, so that their order can be checked too.
// "V0.3" is voice 3 of movement 0. Title changes go to a separate field and do not appear in the
// list.
class Beobachter : public DokumentBeobachter {
  public:
    void SatzEingefuegt(uint8_t s) override { ereignisse.push_back("S" + std::to_string(s)); }
    void StimmeEingefuegt(uint8_t s, uint8_t v) override {
        ereignisse.push_back("V" + std::to_string(s) + "." + std::to_string(v));
    }
    void TitelGeaendert(const std::string& t) override { titel = t; }
    void VeraendertGesetzt() override { ereignisse.push_back("modified"); }
    std::vector<std::string> ereignisse;
    std::string titel;
};

class Import1 : public test::Umgebung {
  protected:
    // The main file as SONG.KVD and the note files by name.
    std::unique_ptr<KVD>
    lade(const AltesDokument& d,
         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& noten = {}) {
        // All files have to be on disk before the import, which finds the note files through the
        // main file's name. A second call in the same test overwrites SONG.KVD, but note files of
        // other names remain, and so do earlier messages in ui.
        SchreibeDatei(pfad("SONG.KVD"), hauptDatei(d));
        for (const auto& [name, bytes] : noten)
            SchreibeDatei(pfad(name), bytes);
        auto dok = std::make_unique<KVD>(&ui, HoleIniVorgaben(&ui));
        // Registered before the import so that the insertions made while loading are recorded.
        dok->MeldeAn(&beobachter);
        // The import returns no result. Errors show in ui.meldungen, and the document holds
        // whatever was read before the error.
        Lade_KVD1(*dok, &ui, pfad("SONG.KVD"));
        return dok;
    }
    // Imports one voice in 4/4 and returns its entries without the four initial ones for clef,
    // key, tempo and meter. File number and note file are both 0, hence the extension "0". The
    // result has to be a copy, since the document ends with this function.
    std::vector<NOTE> stimme(const std::vector<std::array<uint8_t, 8>>& eintraege,
                             uint16_t auftakt = 0) {
        AltesDokument d;
        AlterSatz s;
        s.auftakt = auftakt;
        s.stimmen = {AlteStimme{}};
        d.saetze = {s};
        auto dok = lade(d, {{"SONG.0", notenDatei(eintraege)}});
        EXPECT_TRUE(ui.meldungen.empty());
        const STIMME* st = dok->HoleStimme(0, 0);
        if (!st) return {};
        return std::vector<NOTE>(st->noten.begin() + 4, st->noten.end());
    }
    Beobachter beobachter;
};

TEST_F(Import1, StueckSaetzeUndStimmen) {
    AltesDokument d;
    d.titel = "Suite";
    // The hex escape ends after 81 because "l" is no hex digit. A following letter from a to f
    // would be taken into the escape.
    d.komponist = "M\x81ller"; // code page 850 u-umlaut
    AlterSatz a;
    a.dateiNummer = 1;
    a.titel = "Allemande";
    a.tonart = "fis";
    a.zaehler = 3;
    a.nenner = 4;
    a.tempo = 96;
    for (int v = 0; v < 5; ++v)
        a.stimmen.push_back({"Stimme " + std::to_string(v), static_cast<uint8_t>(v),
                             static_cast<uint8_t>(v), static_cast<uint8_t>(40 + v),
                             static_cast<uint8_t>(v)});
    // Voice 2 gives channel 2 program 42, then voice 4 overwrites it with 44, the value expected
    // below. Program 42 must not appear anywhere in the result.
    a.stimmen[4].kanal = 2; // channel 2: slots 2 and 4, the last wins
    // channel 3: pitch wheel, slot 2 and slot 12 on; bit 13 lies beyond the old slots
    const uint16_t bits = (1 << 0) | (1 << 2) | (1 << 12) | (1 << 13);
    // The mask is 1 + 4 + 4096 + 8192 = 0x3005, stored as 05 30 at the start of channel 3's block,
    // offset 102. The value pair of slot k follows at 102 + 2 + 2 * k, so slot 12 lies at 128.
    a.regler[34 * 3] = static_cast<uint8_t>(bits);
    a.regler[34 * 3 + 1] = static_cast<uint8_t>(bits >> 8);
    for (int k = 0; k < 16; ++k) {
        a.regler[34 * 3 + 2 + 2 * k] = static_cast<uint8_t>(10 + k);
        a.regler[34 * 3 + 3 + 2 * k] = static_cast<uint8_t>(60 + k);
    }
    AlterSatz b;
    b.titel = "Gigue";
    b.tonart = "B";
    b.zaehler = 255;
    b.nenner = 2;
    b.stimmen = {AlteStimme{"Bass", 6, 0, 0, 0}};
    d.saetze = {a, b};
    auto dok = lade(d);

    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(dok->piece.title(), "Suite");
    EXPECT_EQ(dok->piece.composer(), "Müller");
    EXPECT_EQ(dok->piece.useDefaultLayout(), 0);
    EXPECT_EQ(dok->piece.layout(), LAYOUT::Standard()); // KVD010 keeps the constructed layout
    ASSERT_EQ(dok->HoleSatzAnzahl(), 2);

    const SATZ* s0 = dok->HoleSatz(0);
    EXPECT_EQ(s0->title(), "Allemande");
    EXPECT_EQ(s0->composer(), "");
    EXPECT_FALSE(s0->noteText);
    EXPECT_FALSE(s0->verseText);
    EXPECT_EQ(s0->usePieceChannels(), 0);
    EXPECT_EQ(s0->usePieceSystems(), 0);
    EXPECT_EQ(s0->usePieceDynamics(), 1);
    EXPECT_EQ(s0->dynamics(), dok->piece.dynamics());
    EXPECT_EQ(s0->systems().systemCount(), 2);
    // Voices are spread four to a system: five voices make one system of four staves and one of a
    // single staff. The voices carry the same division in numbers from 1, so voice 4 is system 2,
    // staff 1.
    EXPECT_EQ(s0->systems().staffCount(0), 4);
    EXPECT_EQ(s0->systems().staffCount(1), 1);
    EXPECT_EQ(dok->HoleSatz(1)->systems().systemCount(), 1);
    EXPECT_EQ(dok->HoleSatz(1)->systems().staffCount(0), 1);

    const KANAL_EINST k = s0->channels();
    // slots 5..15 are unused with channel 0 and program 0; slot 15 is the last for channel 0
    const int programme[16] = {0, 41, 44, 43, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(k.program(c), programme[c]) << c;
    for (int slot = 0; slot < 16; ++slot) {
        const bool an = slot == 0 || slot == 2 || slot == 12;
        EXPECT_EQ(k.enabled(3, slot), an ? 1 : 0) << slot;
        // Slots 0 to 12 take their values from the old file. From 13 on the file is ignored,
        // including its enable bit, and the coarse values remain those of the piece.
        if (slot < 13) {
            EXPECT_EQ(k.coarseValue(3, slot), 10 + slot);
            EXPECT_EQ(k.fineValue(3, slot), 60 + slot);
        } else {
            EXPECT_EQ(k.coarseValue(3, slot), dok->piece.channels().coarseValue(3, slot));
        }
    }
    EXPECT_EQ(k.controllerName(1), dok->piece.channels().controllerName(1));

    ASSERT_EQ(dok->HoleStimmenAnzahl(0), 5);
    for (int v = 0; v < 5; ++v) {
        const STIMME* st = dok->HoleStimme(0, v);
        EXPECT_EQ(st->name(), "Stimme " + std::to_string(v));
        EXPECT_EQ(st->system(), v < 4 ? 1 : 2);
        EXPECT_EQ(st->subSystem(), v < 4 ? v + 1 : 1);
        EXPECT_EQ(st->midiChannel(), v == 4 ? 2 : v);
        EXPECT_EQ(st->transpose(), 0);
        EXPECT_EQ(st->stemDirection(), 0);
        EXPECT_EQ(st->useMovementDynamics(), 1);
        // no note files: the four initial entries only
        vergleiche(st->noten,
                   {NeuerSchluessel(v), NeueTonart(3, 1), NeuesTempo(96, 4), NeuerTakt(3, 4)});
    }
    // The German "B" is B flat major, hence two flats. The stored 255 over 2 becomes alla breve,
    // while the tempo unit still comes from the denominator 2.
    vergleiche(dok->HoleStimme(1, 0)->noten,
               {NeuerSchluessel(6), NeueTonart(-2, 0), NeuesTempo(120, 2),
                NeuerTakt(TaktAllaBreve, TaktAllaBreve)});

    // name, title bar and modified flag stay as constructed; the list learns everything
    EXPECT_EQ(dok->fileName(), Text(txt::Keinname));
    EXPECT_EQ(ui.titel, "");
    EXPECT_EQ(dok->modified(), 0);
    EXPECT_EQ(dok->texBase(), pfad("home/Klavaro/TEX/Keinname"));
    EXPECT_EQ(beobachter.titel, "Suite");
    // A movement is reported before its voices, and each movement is complete before the next
    // begins. No "modified" may appear: importing does not count as an edit.
    EXPECT_EQ(beobachter.ereignisse, (std::vector<std::string>{"S0", "V0.0", "V0.1", "V0.2", "V0.3",
                                                               "V0.4", "S1", "V1.0"}));
}

TEST_F(Import1, Tonarten) {
    struct Fall {
        const char* name;
        int vorzeichen;
        unsigned modus;
    };
    // A capital first letter means major, a small one minor. The whole name must match: "Fisx"
    // gives no accidentals although it begins with a valid key. An unknown name still keeps the
    // mode of its first letter, so "xyz" is minor with no accidentals.
    const Fall faelle[] = {{"Ces", -7, 0}, {"Cis", 7, 0}, {"H", 5, 0}, {"C", 0, 0},
                           {"as", -7, 1},  {"ais", 7, 1}, {"a", 0, 1}, {"gis", 5, 1},
                           {"X", 0, 0},    {"xyz", 0, 1}, {"", 0, 0},  {"Fisx", 0, 0}};
    AltesDokument d;
    for (const Fall& f : faelle) {
        AlterSatz s;
        s.tonart = f.name;
        s.stimmen = {AlteStimme{}};
        d.saetze.push_back(s);
    }
    auto dok = lade(d);
    ASSERT_EQ(dok->HoleSatzAnzahl(), std::size(faelle));
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const NOTE tonart = dok->HoleStimme(static_cast<int>(i), 0)->noten[1];
        EXPECT_EQ(tonart.keyAccidentals(), faelle[i].vorzeichen) << faelle[i].name;
        EXPECT_EQ(tonart.keyMode(), faelle[i].modus) << faelle[i].name;
    }
}

TEST_F(Import1, LayoutVonKVD011) {
    AltesDokument d;
    d.kennung = "KVD011";
    // Each byte holds its own position plus one, so the value found in the new layout tells which
    // old byte it came from, and zero marks a byte with no source.
    for (int i = 0; i < 128; ++i)
        d.layout.push_back(static_cast<uint8_t>(i + 1));
    auto dok = lade(d);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(dok->piece.useDefaultLayout(), 0);
    EXPECT_EQ(dok->HoleSatzAnzahl(), 0);
    const LAYOUT layout = dok->piece.layout();
    const uint8_t* l = layout.daten();
    for (int i = 0; i < 132; ++i) {
        // The new layout has 132 bytes. The first 78 are unchanged, old byte 78 is dropped, the
        // next five move down by one, five zeros are inserted, and the rest moves up by four. Byte
        // 82 holds 84, byte 88 holds 85 and byte 131 holds 128, the last old value.
        int soll = i < 78 ? i + 1 : i < 83 ? i + 2 : i < 88 ? 0 : i - 3;
        EXPECT_EQ(l[i], soll) << "byte " << i;
    }
}

TEST_F(Import1, NotenAkkordeUndZeichen) {
    // f#1 e1 c2 chord, dotted quarter, trill, forte, slur start, V mark
    auto akkord = satzEintrag({AlterTon{7, 1, 4}, AlterTon{6, -1, 4}, AlterTon{2, 2, 5}}, 4, 1,
                              true, 1, 8, 0, true);
    // Time runs on between records and is given to the next entry. The dotted quarter chord puts
    // the rest at 3/8, and the eighth rest puts the repeat start at 1/8. In the record with code
    // 31 that note is left out, while its neighbours G and A are kept.
    auto noten = stimme({
        akkord,
        ton(16, 0, 8),    // rest, eighth
        ton(13, 3, 2, 0), // repeat start before, h
        satzEintrag({AlterTon{9, -2, 4}, AlterTon{31, 0, 0}, AlterTon{11, 0, 4}}, 6, 2),
        ton(4, 4, 4, 0), // repeat start after a repeat end
        ton(2, 4, 4, 3),
        ton(2, 4, 4, 4),
        ton(2, 4, 4, 5),
        ton(2, 4, 4, 6),
        ton(2, 4, 4, 7),
        satzEintrag({}, 4), // no note: its time is kept
        ton(2, 4, 1),
    });
    // The record's dot, ornament, dynamic, slur and V mark are expected on each of its three
    // notes, so the other two start as copies and change just in pitch. They also keep offset 0,
    // since the notes of a chord sound together.
    NOTE erste = erwTon(ArtF, 1, 7, 4);
    erste.setOrnament(1);
    erste.setDynamic(8);
    erste.setSlur(0);
    erste.setDots(1);
    erste.setMarkV(1);
    NOTE zweite = erste, dritte = erste;
    zweite.setKind(ArtE);
    zweite.setAccidental(-1);
    dritte.setKind(ArtC);
    dritte.setAccidental(2);
    dritte.setOctave(8);
    NOTE pause = erwTon(ArtPause, 0, 0, 8, 3, 8);
    vergleiche(noten, {
                          erste,
                          zweite,
                          dritte,
                          pause,
                          erwStrich(4, 1, 8),
                          erwTon(ArtH, 0, 6, 2),
                          erwTon(ArtG, -2, 7, 6, 1, 2),
                          erwTon(ArtA, 0, 7, 6),
                          erwStrich(6), // a repeat end, joined with the next repeat start
                          erwTon(ArtD, 0, 7, 4, 1, 6), // bar 5 became 6, the note keeps 1/6
                          erwStrich(7, 1, 4),
                          erwTon(ArtC, 0, 7, 4),
                          erwStrich(8, 1, 4),
                          erwTon(ArtC, 0, 7, 4),
                          erwStrich(9, 1, 4),
                          erwTon(ArtC, 0, 7, 4),
                          erwStrich(10, 1, 4),
                          erwTon(ArtC, 0, 7, 4),
                          erwStrich(11, 1, 4),
                          erwTon(ArtC, 0, 7, 4),
                          erwTon(ArtC, 0, 7, 1, 1, 2), // 1/4 + the empty record's 1/4
                          erwStrich(3, 1, 1),
                      });
}

TEST_F(Import1, AuftaktUndWiederholungAmEnde) {
    // pick-up of one quarter in 4/4: one bar line before the record at one quarter
    auto noten = stimme({ton(2, 4, 4), ton(4, 4, 4), ton(6, 4, 2), ton(7, 4, 4, 2)}, 1);
    vergleiche(noten, {erwTon(ArtC, 0, 7, 4), erwStrich(1, 1, 4), erwTon(ArtD, 0, 7, 4),
                       erwTon(ArtE, 0, 7, 2, 1, 4), erwTon(ArtF, 0, 7, 4, 1, 2), erwStrich(5)});
    // an empty note file still ends with the final bar line
    ui.meldungen.clear();
    vergleiche(stimme({}), {erwStrich(3)});
}

TEST_F(Import1, AuftaktMitAchteln) {
    // pick-up of 3 eighths in 6/8 after a dotted quarter and an eighth
    AltesDokument d;
    AlterSatz s;
    s.zaehler = 6;
    s.nenner = 8;
    s.auftakt = 3;
    s.stimmen = {AlteStimme{}};
    d.saetze = {s};
    auto dok =
        lade(d, {{"SONG.0", notenDatei({ton(2, 4, 4, 1, true), ton(2, 4, 8), ton(2, 4, 8)})}});
    const auto& n = dok->HoleStimme(0, 0)->noten;
    // Five entries follow the four initial ones: note, bar line, two eighths and the final bar
    // line. The dotted quarter already lasts 3/8, the whole pick-up, so the bar line is entry 5,
    // directly behind the first note.
    ASSERT_EQ(n.size(), 4u + 5u);
    EXPECT_EQ(n[5].kind(), ArtTaktstrich);
    EXPECT_EQ(n[5].barType(), 1u);
    EXPECT_EQ(n[5].offsetNum(), 3u);
    EXPECT_EQ(n[5].offsetDen(), 8u);
}

TEST_F(Import1, NotendateienNachHexNummerInJederSchreibweise) {
    AltesDokument d;
    AlterSatz s;
    s.dateiNummer = 1;
    s.stimmen = {AlteStimme{"a", 0, 10}, AlteStimme{"b", 0, 11}, AlteStimme{"c", 0, 12},
                 AlteStimme{"d", 0, 0}};
    AlterSatz t;
    t.dateiNummer = 0x10;
    t.stimmen = {AlteStimme{"e", 0, 0xAB}};
    d.saetze = {s, t};
    auto dok = lade(d, {{"SONG.1A", notenDatei({ton(2, 4, 4)})},    // upper case on disk
                        {"SONG.1b", notenDatei({ton(4, 4, 4)})},    // as written
                        {"song.1C", notenDatei({ton(6, 4, 4)})},    // base name differs too
                        {"SONG.10", notenDatei({ton(7, 4, 4)})},    // 16 * 1 + 0
                        {"SONG.1ab", notenDatei({ton(9, 4, 4)})}}); // 16 * 0x10 + 0xAB
    EXPECT_TRUE(ui.meldungen.empty());
    const unsigned arten[] = {ArtC, ArtD, ArtE, ArtF};
    for (int v = 0; v < 4; ++v) {
        // Six entries are the four initial ones, one note and the final bar line. A note file that
        // was not found would leave four and raise no message, so the count is what shows that the
        // name matched.
        ASSERT_EQ(dok->HoleNotenAnzahl(0, v), 6u) << v;
        EXPECT_EQ(dok->HoleStimme(0, v)->noten[4].kind(), arten[v]);
    }
    ASSERT_EQ(dok->HoleNotenAnzahl(1, 0), 6u);
    EXPECT_EQ(dok->HoleStimme(1, 0)->noten[4].kind(), ArtG);
}

// ---- damaged and foreign files ----

TEST_F(Import1, FehlendeHauptdateiUndFalscheKennung) {
    {
        KVD dok(&ui);
        Lade_KVD1(dok, &ui, pfad("fehlt.kvd"));
        EXPECT_EQ(ui.ids(), std::vector<int>{txt::NichtGefunden});
        EXPECT_EQ(ui.meldungen[0].text, pfad("fehlt.kvd") + " nicht gefunden!");
    }
    // Another version, a five-letter identifier whose sixth byte is zero, and small letters: the
    // comparison is exact. The movement in the file must not be imported in any of these cases.
    for (const char* kennung : {"KVD020", "KVD01", "kvd010"}) {
        ui.meldungen.clear();
        AltesDokument d;
        d.kennung = kennung;
        d.saetze = {AlterSatz{}};
        auto dok = lade(d);
        EXPECT_EQ(ui.ids(), std::vector<int>{txt::FalscheKennung}) << kennung;
        EXPECT_EQ(dok->HoleSatzAnzahl(), 0);
        EXPECT_EQ(dok->piece.title(), "");
    }
}

TEST_F(Import1, BeschaedigteHauptdateien) {
    AltesDokument d;
    d.titel = "T";
    AlterSatz s;
    s.stimmen = {AlteStimme{"x"}};
    d.saetze = {s, s};
    const std::vector<uint8_t> gut = hauptDatei(d);
    // The first link lies at 106, behind the header. The second record starts at 110 + 1469 + 4 =
    // 1583, so zweiter - 4 is the link that leads to it. The intact file has 3056 bytes.
    const std::size_t erster = 106, zweiter = 110 + 1473; // offsets of the records
    struct Fall {
        const char* name;
        std::vector<uint8_t> bild;
        int saetze;
        int meldung; // 0: none
    };
    auto mit32 = [&](std::size_t o, uint32_t v) {
        auto b = gut;
        u32(b, o, v);
        return b;
    };
    auto gekuerzt = [&](std::size_t n) {
        return std::vector<uint8_t>(gut.begin(), gut.begin() + n);
    };
    // Movements read before the damage are kept. In the near miss a record at 3056 - 1468 = 1588
    // would need 1469 bytes and end one byte past the file. Links must lead forward: both cases
    // pointing back to 110 stop with an error instead of reading in a circle. A cut last link
    // still leaves both movements.
    const std::vector<Fall> faelle = {
        {"vollstaendig", gut, 2, 0},
        {"kopf abgeschnitten", gekuerzt(60), 0, txt::LeseFehler},
        {"versatz ausserhalb", mit32(erster, 0xFFFFFF00u), 0, txt::LeseFehler},
        {"versatz knapp ausserhalb", mit32(erster, static_cast<uint32_t>(gut.size() - 1468)), 0,
         txt::LeseFehler},
        {"zweiter ausserhalb", mit32(zweiter - 4, 0x7FFFFFFFu), 1, txt::LeseFehler},
        {"kette auf sich selbst", mit32(zweiter - 4, 110), 1, txt::LeseFehler},
        {"kette zurueck", mit32(gut.size() - 4, 110), 2, txt::LeseFehler},
        {"satz abgeschnitten", gekuerzt(zweiter + 100), 1, txt::LeseFehler},
        {"naechster versatz fehlt", gekuerzt(gut.size() - 2), 2, txt::LeseFehler},
    };
    for (const Fall& f : faelle) {
        ui.meldungen.clear();
        SchreibeDatei(pfad("B.KVD"), f.bild);
        KVD dok(&ui);
        Lade_KVD1(dok, &ui, pfad("B.KVD"));
        EXPECT_EQ(dok.HoleSatzAnzahl(), f.saetze) << f.name;
        EXPECT_EQ(ui.ids(), f.meldung ? std::vector<int>{f.meldung} : std::vector<int>{}) << f.name;
        for (int i = 0; i < dok.HoleSatzAnzahl(); ++i)
            EXPECT_EQ(dok.HoleStimmenAnzahl(i), 1) << f.name;
    }
}

TEST_F(Import1, MehrAls16StimmenUndUngeradeNotendatei) {
    AltesDokument d;
    AlterSatz s;
    for (int v = 0; v < 16; ++v)
        s.stimmen.push_back({"v" + std::to_string(v), 0, static_cast<uint8_t>(v)});
    s.stimmenAnzahl = 40;
    d.saetze = {s};
    // Two whole records and three stray bytes, 19 in all. Voice 1 reads this file; the other
    // voices have none, which is no error in itself.
    auto kaputt = notenDatei({ton(2, 4, 4), ton(4, 4, 4)});
    kaputt.resize(kaputt.size() + 3, 0x55);
    auto dok = lade(d, {{"SONG.1", kaputt}});
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::LeseFehler}); // once for the whole import
    ASSERT_EQ(dok->HoleStimmenAnzahl(0), 16);
    EXPECT_EQ(dok->HoleStimme(0, 15)->name(), "v15");
    EXPECT_EQ(dok->HoleSatz(0)->systems().systemCount(), 4);
    EXPECT_EQ(dok->HoleSatz(0)->systems().staffCount(3), 4);
    // the complete records of the odd note file are kept, and the final bar line
    vergleiche(std::vector<NOTE>(dok->HoleStimme(0, 1)->noten.begin() + 4,
                                 dok->HoleStimme(0, 1)->noten.end()),
               {erwTon(ArtC, 0, 7, 4), erwTon(ArtD, 0, 7, 4, 1, 4), erwStrich(3, 1, 4)});
}

TEST_F(Import1, HoechstensMaxSaetze) {
    AltesDokument d;
    // One movement too many: the surplus one is refused with a message, and those before it stay
    // in the document.
    d.saetze.resize(MaxSaetze + 1);
    auto dok = lade(d);
    EXPECT_EQ(dok->HoleSatzAnzahl(), MaxSaetze);
    EXPECT_EQ(ui.ids(), std::vector<int>{txt::MaxSaetze});
}

TEST_F(Import1, SpeicherQuelleOhneNotendateien) {
    AltesDokument d;
    AlterSatz s;
    s.stimmen = {AlteStimme{"x"}};
    d.saetze = {s};
    const auto bild = hauptDatei(d);
    KVD dok(&ui);
    SpeicherQuelle q(bild.data(), bild.size());
    // Without access to note files the voices keep their four initial entries and no message
    // appears. No final bar line is added either, unlike for a note file that exists but is empty.
    LadeKVD1Daten(dok, &ui, q, nullptr);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 0), 4u);
}

// ---- klavtool: import, then the dump lists every converted field ----

std::string starte(const std::string& argumente) {
    test::KlavtoolLauf l = test::Klavtool(argumente);
    std::string ausgabe = l.ausgabe + l.fehler;
    if (l.status != 0) ausgabe += "status " + std::to_string(l.status);
    return ausgabe;
}

TEST_F(Import1, KlavtoolImportUndDump) {
    AltesDokument d;
    d.titel = "Zwei";
    AlterSatz a;
    a.titel = "Eins";
    a.tonart = "D";
    a.stimmen = {AlteStimme{"Ob", 0, 0, 68, 1}};
    AlterSatz b;
    b.dateiNummer = 1;
    b.titel = "Zwo";
    b.tonart = "e";
    b.zaehler = 2;
    b.nenner = 2;
    b.stimmen = {AlteStimme{"Fg", 6, 2, 70, 3}};
    d.saetze = {a, b};
    SchreibeDatei(pfad("ALT.KVD"), hauptDatei(d));
    SchreibeDatei(
        pfad("ALT.0"),
        notenDatei({satzEintrag({AlterTon{2, 1, 4}, AlterTon{6, 0, 4}, {}}, 8, 1, true, 2, 9, 0),
                    satzEintrag({AlterTon{4, -1, 5}, {}, {}}, 16, 1, false, 0, 6, 2)}));
    // Movement file number 1 and note file 2 give 16 * 1 + 2 = 18, hex 12.
    SchreibeDatei(pfad("ALT.12"), notenDatei({ton(16, 0, 2, 2)}));

    EXPECT_EQ(starte("import-v1 " + pfad("ALT.KVD") + " -o " + pfad("NEU.KVD")), "");
    const std::string dump = starte("dump " + pfad("NEU.KVD"));
    // Searching backwards from position 0 can match there alone, so this tests the beginning of
    // the dump and not some later place.
    EXPECT_EQ(dump.rfind("piece title=Zwei composer= useDefaultLayout=0 useDefaultChannels=0 "
                         "useDefaultSystems=0 useDefaultDynamics=0 movementCount=2 ",
                         0),
              0u)
        << dump;
    const char* erwartet[] = {
        "movement 0 title=Eins composer= usePieceChannels=0 usePieceSystems=0 "
        "usePieceDynamics=1 voiceCount=1 noteText=none verseText=none",
        "voice 0 0 name=Ob transpose=0 midiChannel=1 waveInstrument= system=1 subSystem=1 "
        "stemDirection=0 useMovementDynamics=1 noteCount=8",
        "entry 0 0 1 kind=9 offsetNum=0 offsetDen=1 keyAccidentals=2 keyMode=0",
        "entry 0 0 4 kind=0 offsetNum=0 offsetDen=1 duration=8 accidental=1 ornament=2 "
        "dynamic=9 slur=0 dots=1 markV=0 octave=7 reserved=0",
        "entry 0 0 5 kind=2 offsetNum=0 offsetDen=1 duration=8 accidental=0 ornament=2 "
        "dynamic=9 slur=0 dots=1 markV=0 octave=7 reserved=0",
        "entry 0 0 6 kind=1 offsetNum=3 offsetDen=16 duration=16 accidental=-1 ornament=0 "
        "dynamic=6 slur=2 dots=0 markV=0 octave=8 reserved=0",
        "entry 0 0 7 kind=11 offsetNum=1 offsetDen=16 barType=3",
        "voice 1 0 name=Fg transpose=0 midiChannel=3 waveInstrument= system=1 subSystem=1 "
        "stemDirection=0 useMovementDynamics=1 noteCount=6",
        "entry 1 0 0 kind=8 offsetNum=0 offsetDen=1 clefType=6 clefOctave=0",
        "entry 1 0 1 kind=9 offsetNum=0 offsetDen=1 keyAccidentals=1 keyMode=1",
        "entry 1 0 2 kind=12 offsetNum=0 offsetDen=1 tempoBpm=120 tempoUnit=2",
        "entry 1 0 3 kind=10 offsetNum=0 offsetDen=1 meterNum=2 meterDen=2",
        "entry 1 0 4 kind=7 offsetNum=0 offsetDen=1 duration=2 accidental=0 ornament=0 "
        "dynamic=5 slur=1 dots=0 markV=0 octave=0 reserved=0",
        "entry 1 0 5 kind=11 offsetNum=0 offsetDen=1 barType=5",
    };
    // The added line break ties the match to the end of the line, so "barType=3" cannot be
    // satisfied by a longer number.
    for (const char* zeile : erwartet)
        EXPECT_NE(dump.find(std::string(zeile) + "\n"), std::string::npos) << zeile << "\n" << dump;
    // Entry 5 is the repeat end. A sixth would mean that a final bar line had been added behind
    // it.
    EXPECT_EQ(dump.find("entry 1 0 6"), std::string::npos);
    // without -o the converted document is listed and nothing is written
    EXPECT_EQ(starte("import-v1 " + pfad("ALT.KVD")), dump);
    EXPECT_NE(starte("import-v1 " + pfad("FEHLT.KVD")).find("nicht gefunden"), std::string::npos);
}

} // namespace
} // namespace klav
