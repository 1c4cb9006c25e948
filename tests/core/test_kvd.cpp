/*
 * Checks the document model in memory: movements, voices and entries are added, changed and
 * removed through KVD, and the results, the stored values and the notices to observers are
 * compared. The observers here write each notice as a short string into one list, so a test sees
 * which notices came and in what order. The fixture's ui stands for the user interface and records
 * messages, timers and menus. Observers must outlive the document or sign off first, because a
 * document still reports while it is destroyed. The last test needs no fixture and pins the bit
 * layout of a packed entry.
 */
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "score/beobachter.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "testumgebung.h"
#include "workspace/autosicherung.h"

#include <gtest/gtest.h>

#include <memory>

namespace klav {
namespace {

// Records what the workspace list would be told.
struct Protokoll : DokumentBeobachter {
    // The number is the index where the movement really went, which can differ from the one asked
    // for.
    void SatzEingefuegt(uint8_t s) override { ereignisse.push_back("S+" + std::to_string(s)); }
    void SatzEntfernt(uint8_t s) override { ereignisse.push_back("S-" + std::to_string(s)); }
    void StimmeEingefuegt(uint8_t s, uint8_t v) override {
        ereignisse.push_back("V+" + std::to_string(s) + "." + std::to_string(v));
    }
    void StimmeEntfernt(uint8_t s, uint8_t v) override {
        ereignisse.push_back("V-" + std::to_string(s) + "." + std::to_string(v));
    }
    void SatzOffen(uint8_t s, bool offen) override {
        ereignisse.push_back((offen ? "O" : "C") + std::to_string(s));
    }
    void TitelGeaendert(const std::string& t) override { ereignisse.push_back("T:" + t); }
    std::vector<std::string> ereignisse;
};

// Every notice, the changes of entries, names, settings and flags too.
struct AlleEreignisse : Protokoll {
    // The notices added here include "M" for a document that becomes modified and "G" for one that
    // was saved. Tests of plain insertion and deletion use the smaller recorder so that these do
    // not clutter their lists.
    void NotenGeaendert(uint8_t s, uint8_t v) override {
        ereignisse.push_back("N" + std::to_string(s) + "." + std::to_string(v));
    }
    // The indices are signed because -1 stands for a higher level: "E0.-1" is movement 0 itself
    // and "E-1.-1" the whole piece.
    void EinstellungGeaendert(int s, int v) override {
        ereignisse.push_back("E" + std::to_string(s) + "." + std::to_string(v));
    }
    void NameGeaendert(uint8_t s, int v) override {
        ereignisse.push_back("Name" + std::to_string(s) + "." + std::to_string(v));
    }
    void DateiNameGeaendert(const std::string& n) override { ereignisse.push_back("D:" + n); }
    void VeraendertGesetzt() override { ereignisse.push_back("M"); }
    void Gesichert() override { ereignisse.push_back("G"); }
    void DokumentGeschlossen() override { ereignisse.push_back("X"); }
};

class Modell : public test::Umgebung {};

TEST_F(Modell, NeuesDokument) {
    Protokoll p;
    KVD dok(&ui, HoleIniVorgaben(&ui));
    dok.MeldeAn(&p);
    // Signing on reports nothing by itself, so the one "T:" expected below, with an empty title,
    // comes from this call.
    dok.MeldeTitel();
    EXPECT_EQ(dok.fileName(), "Keinname.Kvd");
    EXPECT_EQ(dok.StandardDateiName(), 1);
    // The TeX base name is the file name without its extension, placed in the TEX directory.
    EXPECT_EQ(dok.texBase(), basis + "/home/Klavaro/TEX/Keinname");
    EXPECT_EQ(ui.titel, "") << "the window title belongs to the file commands";
    EXPECT_EQ(dok.modified(), 0);
    EXPECT_EQ(dok.HoleSatzAnzahl(), 0);
    EXPECT_EQ(dok.piece.layout(), LAYOUT::Standard());
    EXPECT_EQ(dok.piece.useDefaultLayout(), 0);
    EXPECT_EQ(dok.piece.dynamics(), DYNAMIK::Standard());
    EXPECT_EQ(p.ereignisse, std::vector<std::string>{"T:"});
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(Modell, NeueStimmeHatVierEintraege) {
    KVD dok(&ui);
    ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
    ASSERT_EQ(dok.NeueStimme(&ui, 0, 0), 1);
    const auto& n = *dok.HoleNoten(0, 0);
    ASSERT_EQ(n.size(), 4u);
    for (const NOTE& e : n) {
        EXPECT_EQ(e.offsetNum(), 0u);
        EXPECT_EQ(e.offsetDen(), 1u);
    }
    EXPECT_EQ(n[0].kind(), ArtSchluessel);
    // The whole value is compared: kind 8 from bit 18 and offset denominator 1 from bit 9. Clef
    // type and clef octave are 0 and add no bits.
    EXPECT_EQ(n[0].wert(), uint64_t{8} << 18 | uint64_t{1} << 9);
    EXPECT_EQ(n[1].kind(), ArtTonart);
    EXPECT_EQ(n[1].keyAccidentals(), 0);
    EXPECT_EQ(n[1].keyMode(), 0u);
    EXPECT_EQ(n[2].kind(), ArtTempo);
    EXPECT_EQ(n[2].tempoBpm(), 120u);
    EXPECT_EQ(n[2].tempoUnit(), 4u);
    EXPECT_EQ(n[3].kind(), ArtTakt);
    EXPECT_EQ(n[3].meterNum(), 4u);
    EXPECT_EQ(n[3].meterDen(), 4u);
    const STIMME* st = dok.HoleStimme(0, 0);
    EXPECT_EQ(st->system(), 1);
    EXPECT_EQ(st->subSystem(), 1);
    EXPECT_EQ(st->useMovementDynamics(), 1);
    // A new voice gets a copy of its movement's dynamics, and the flag above says that the
    // movement's record counts as long as it is set.
    EXPECT_EQ(st->dynamics(), dok.HoleSatz(0)->dynamics());
    const SATZ* satz = dok.HoleSatz(0);
    EXPECT_EQ(satz->usePieceChannels(), 1);
    EXPECT_EQ(satz->usePieceSystems(), 1);
    EXPECT_EQ(satz->usePieceDynamics(), 1);
    EXPECT_EQ(satz->channels(), dok.piece.channels());
    // No text is stored at all, which is not the same as an empty text; the file format keeps the
    // two apart.
    EXPECT_FALSE(satz->noteText);
}

TEST_F(Modell, EinfuegenUndLoeschenMitBeobachter) {
    Protokoll p;
    KVD dok(&ui);
    dok.MeldeAn(&p);
    p.ereignisse.clear();
    dok.NeuerSatz(&ui, 0);
    dok.SetzeSatzTitel(0, "A");
    // The index 99 is cut down to the end of the list, so the notice says "S+1".
    dok.NeuerSatz(&ui, 99); // beyond the end: appended
    dok.SetzeSatzTitel(1, "B");
    dok.NeuerSatz(&ui, 0); // at the top
    EXPECT_EQ(dok.HoleSatz(1)->title(), "A");
    EXPECT_EQ(dok.HoleSatz(2)->title(), "B");
    dok.NeueStimme(&ui, 1, 0);
    dok.NeueStimme(&ui, 1, 0);
    dok.SetzeStimmenName(1, 0, "oben");
    // There is no movement 7: the call returns 0, changes nothing and sends no notice.
    EXPECT_EQ(dok.NeueStimme(&ui, 7, 0), 0);
    EXPECT_EQ(p.ereignisse, (std::vector<std::string>{"S+0", "S+1", "S+0", "V+1.0", "V+1.0"}));

    p.ereignisse.clear();
    EXPECT_EQ(dok.LoescheStimme(&ui, 1, 5), 0);
    ASSERT_EQ(dok.LoescheSatz(&ui, 1), 1);
    // The voices go first, from the last to the first, then their movement, so each index in a
    // notice is still valid for a list that follows along.
    EXPECT_EQ(p.ereignisse, (std::vector<std::string>{"V-1.1", "V-1.0", "S-1"}));
    EXPECT_EQ(dok.HoleSatz(1)->title(), "B");
    EXPECT_EQ(dok.LoescheSatz(&ui, 2), 0);
    // Two movements are left, so index 2 does not exist, and 255 is the answer for that. A full
    // movement also has 255 voices; HoleSatz tells whether the movement is there.
    EXPECT_EQ(dok.HoleStimmenAnzahl(2), 255);
    EXPECT_EQ(dok.HoleStimme(0, 0), nullptr);
    EXPECT_EQ(dok.HoleNoten(9, 9), nullptr);
    EXPECT_EQ(dok.SetzeNotenAnzahl(9, 9, 1), 0);
    EXPECT_EQ(dok.AddiereNotenAnzahl(9, 9, 1), 0u);
    EXPECT_EQ(dok.SetzeSatzOffen(5, true), 0);
    EXPECT_EQ(dok.SetzeSatzOffen(1, true), 1);

    // The last voice deleted leaves 0; the next one starts fresh.
    dok.NeueStimme(&ui, 0, 0);
    dok.LoescheStimme(&ui, 0, 0);
    EXPECT_EQ(dok.HoleStimmenAnzahl(0), 0);
    dok.NeueStimme(&ui, 0, 0);
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 0), 4u);
    // Wrong indices are answered by the return value alone; a message appears when a limit is
    // reached, as in the next test.
    EXPECT_TRUE(ui.meldungen.empty());
}

// Counts are kept in 8 bits, so 255 movements and 255 voices in each are the most a document can
// hold. One more is refused with message 504 or 505, wherever it was to be inserted, and the count
// stays.
TEST_F(Modell, GrenzenVon255) {
    KVD dok(&ui);
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(dok.NeuerSatz(&ui, i), 1);
    EXPECT_EQ(dok.NeuerSatz(&ui, 0), 0);
    EXPECT_EQ(ui.ids(), std::vector<int>{504});
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
    EXPECT_EQ(dok.HoleSatzAnzahl(), 255);
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(dok.NeueStimme(&ui, 254, i), 1);
    EXPECT_EQ(dok.NeueStimme(&ui, 254, 3), 0);
    EXPECT_EQ(ui.ids(), (std::vector<int>{504, 505}));
    EXPECT_EQ(dok.HoleStimmenAnzahl(254), 255);

    // The full document saves and loads back (255 is still an 8-bit count).
    ASSERT_EQ(dok.SichernAls(&ui, pfad("voll.kvd"), true), 1);
    KVD wieder(&ui);
    Lade_KVD2(wieder, &ui, pfad("voll.kvd"));
    EXPECT_EQ(wieder.HoleSatzAnzahl(), 255);
    EXPECT_EQ(wieder.HoleStimmenAnzahl(254), 255);
}

TEST_F(Modell, EintraegeBearbeiten) {
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    dok.NeueStimme(&ui, 0, 0);
    // This pointer leads to the document's own list, so pushing entries changes the document
    // directly, without a notice.
    auto* n = dok.HoleNoten(0, 0);
    n->push_back(NeueNote(ArtC, 0, 7, 4));
    n->push_back(NeueNote(ArtE, 0, 7, 4, 0, 1)); // offset 0: sounds with the c
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 0), 6u);
    // The result is the new count: 6 - 1 = 5, and the last entry is the one that goes.
    EXPECT_EQ(dok.AddiereNotenAnzahl(0, 0, -1), 5u);
    ASSERT_EQ(
        dok.SetzeNoten(0, 0, {NeuerTakt(TaktC, TaktC), NeuerTakt(TaktAllaBreve, TaktAllaBreve)}),
        1);
    // C and alla breve are no fractions; they are stored as the special values 254 and 255 in the
    // meter fields.
    EXPECT_EQ(dok.HoleNoten(0, 0)->at(0).meterDen(), 254u);
    EXPECT_EQ(dok.HoleNoten(0, 0)->at(1).meterNum(), 255u);
    ASSERT_EQ(dok.SetzeNotenAnzahl(0, 0, 0), 1);
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 0), 0u);
}

TEST_F(Modell, VeraendertStartetAutoSicherung) {
    SICHERN s = SICHERN::Standard();
    s.setAutoSaveMinutes(3);
    SchreibeIniSichern(&ui, s);
    AutoSicherung zeitgeber(&ui);
    KVD dok(&ui);
    dok.MeldeAn(&zeitgeber);
    // Asked with count, because reading through [] would itself create the timer's entry in the
    // map.
    EXPECT_EQ(ui.timer.count(AutoSicherungsTimer), 0u);
    dok.NeuerSatz(&ui, 0);
    EXPECT_EQ(dok.modified(), 1);
    // Three minutes from the profile in milliseconds: 3 * 60000.
    EXPECT_EQ(ui.timer[AutoSicherungsTimer], 180000u);
    ui.timer.clear();
    dok.NeuerSatz(&ui, 0); // already modified: no new start
    EXPECT_TRUE(ui.timer.empty());

    // The observer reads the profile when a document becomes modified, so the same one now starts
    // nothing. A fresh document is needed, since the first is already modified and would not
    // report again.
    s.setAutoSave(0);
    SchreibeIniSichern(&ui, s);
    KVD ohne(&ui);
    ohne.MeldeAn(&zeitgeber);
    ohne.NeuerSatz(&ui, 0);
    EXPECT_EQ(ohne.modified(), 1);
    EXPECT_TRUE(ui.timer.empty());
}

// The dynamics in force are looked up from the inside out: voice, movement, piece, defaults. A set
// flag passes the question one level up, a cleared one stops at the level's own record. The test
// works inward, giving each level its own number and then clearing its flag: 99 and 98 from the
// defaults, 10 from the piece, 20 from the movement, 30 from the voice.
TEST_F(Modell, WirksameEinstellungen) {
    DYNAMIK profil = DYNAMIK::Standard();
    profil.setLevel(0, 99);
    SchreibeIniDynamik(&ui, profil);
    KVD dok(&ui, HoleIniVorgaben(&ui));
    dok.NeuerSatz(&ui, 0);
    dok.NeueStimme(&ui, 0, 0);
    DYNAMIK eigen = DYNAMIK::Standard();

    // All flags set: the profile's record handed in.
    dok.piece.setUseDefaultDynamics(1);
    EXPECT_EQ(dok.EffektiveDynamik(0, 0).level(0), 99);
    // New defaults are followed, and reported as a change of the piece's settings.
    AlleEreignisse p;
    dok.MeldeAn(&p);
    // This is a copy, so changing it has no effect until SetzeVorgaben hands it back.
    DokumentVorgaben neu = dok.vorgaben();
    neu.dynamik.setLevel(0, 98);
    dok.SetzeVorgaben(neu);
    EXPECT_EQ(dok.EffektiveDynamik(0, 0).level(0), 98);
    EXPECT_EQ(p.ereignisse, std::vector<std::string>{"E-1.-1"});
    // The recorder was created after the document and is destroyed before it, so it must sign off
    // here; otherwise the document would report its end to an object that is gone.
    dok.MeldeAb(&p);

    eigen.setLevel(0, 10);
    dok.piece.setDynamics(eigen);
    dok.piece.setUseDefaultDynamics(0);
    EXPECT_EQ(dok.EffektiveDynamik(0, 0).level(0), 10);
    eigen.setLevel(0, 20);
    dok.HoleSatz(0)->setDynamics(eigen);
    dok.HoleSatz(0)->setUsePieceDynamics(0);
    EXPECT_EQ(dok.EffektiveDynamik(0, 0).level(0), 20);
    eigen.setLevel(0, 30);
    dok.HoleStimme(0, 0)->setDynamics(eigen);
    dok.HoleStimme(0, 0)->setUseMovementDynamics(0);
    EXPECT_EQ(dok.EffektiveDynamik(0, 0).level(0), 30);

    KANAL_EINST k = dok.piece.channels();
    k.setProgram(0, 5);
    dok.HoleSatz(0)->setChannels(k);
    // The movement's record already says 5, but the piece's channels count until the flag is
    // cleared.
    EXPECT_EQ(dok.EffektiveKanaele(0).program(0), 0) << "usePieceChannels is still 1";
    dok.HoleSatz(0)->setUsePieceChannels(0);
    EXPECT_EQ(dok.EffektiveKanaele(0).program(0), 5);

    SYSTEME sy;
    dok.piece.setSystems(sy);
    EXPECT_EQ(dok.EffektiveSysteme(0), sy);
    dok.piece.setUseDefaultSystems(1);
    // With the flag set the defaults win, although the piece still holds its own record. The same
    // holds for the layout below.
    EXPECT_EQ(dok.EffektiveSysteme(0), SYSTEME::Standard());
    dok.piece.setUseDefaultLayout(1);
    LAYOUT l;
    dok.piece.setLayout(l);
    EXPECT_EQ(dok.EffektivesLayout(), LAYOUT::Standard());

    // A new voice copies the movement's own record, not the effective one.
    dok.NeueStimme(&ui, 0, 1);
    EXPECT_EQ(dok.HoleStimme(0, 1)->dynamics().level(0), 20);
}

TEST_F(Modell, ZerstoerenLeertDieListeOhneProfil) {
    AlleEreignisse p;
    AutoSicherung zeitgeber(&ui);
    auto dok = std::make_unique<KVD>(&ui, HoleIniVorgaben(&ui));
    dok->MeldeAn(&p);
    dok->MeldeAn(&zeitgeber);
    dok->NeuerSatz(&ui, 0);
    dok->NeueStimme(&ui, 0, 0);
    dok->NeuerSatz(&ui, 1);
    dok->SichernAls(&ui, pfad("eins lied.kvd"), true);
    // The space in the file name becomes an underscore in the TeX name.
    EXPECT_EQ(dok->texBase(), basis + "/home/Klavaro/TEX/eins_lied");
    p.ereignisse.clear();
    ui.timer.clear();
    // The profile's bytes are kept to show that destroying a document writes nothing to it.
    const auto vorher = test::LiesDatei(profilVerzeichnis() + "/" + IniDateiName);
    dok.reset();
    // The list empties from its end, and no auto-save timer starts on the way out.
    EXPECT_EQ(p.ereignisse, (std::vector<std::string>{"S-1", "V-0.0", "S-0", "X"}));
    EXPECT_TRUE(ui.timer.empty());
    // The recent files are the file commands' business.
    EXPECT_TRUE(ui.recallMenu.empty());
    EXPECT_EQ(test::LiesDatei(profilVerzeichnis() + "/" + IniDateiName), vorher);
}

TEST_F(Modell, AenderungenDerEintraegeUndMehrereBeobachter) {
    AlleEreignisse a, b, c; // outlive the documents, which report their end
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    dok.NeueStimme(&ui, 0, 0);
    dok.MeldeAn(&a);
    dok.MeldeAn(&b);
    dok.MeldeAn(&a); // once only
    dok.SetzeNoten(0, 0, {NeuerTaktstrich(0)});
    dok.SetzeNotenAnzahl(0, 0, 3);
    EXPECT_EQ(dok.AddiereNotenAnzahl(0, 0, -1), 2u);
    dok.HoleNoten(0, 0)->push_back(NeuerTaktstrich(0));
    // The push before this goes past the document, so whoever edits the list directly has to send
    // the notice. It makes the fourth "N0.0", after SetzeNoten, SetzeNotenAnzahl and
    // AddiereNotenAnzahl.
    dok.NotenGeaendert(0, 0);
    dok.NotenGeaendert(0, 1); // no such voice: nothing
    dok.EinstellungGeaendert(0, -1);
    dok.SetzeStimmenName(0, 0, "Alt");
    // No "M" appears, because the document was already modified when the observers signed on.
    const std::vector<std::string> erwartet{"N0.0", "N0.0", "N0.0", "N0.0", "E0.-1", "Name0.0"};
    EXPECT_EQ(a.ereignisse, erwartet);
    EXPECT_EQ(b.ereignisse, erwartet);
    // Once is enough, since the second sign-on of the same observer had no effect.
    dok.MeldeAb(&a);
    dok.SetzeTitel("Lied");
    EXPECT_EQ(a.ereignisse.size(), erwartet.size());
    EXPECT_EQ(b.ereignisse.back(), "T:Lied");

    // Modified and saved, the file name.
    KVD neu(&ui);
    neu.MeldeAn(&c);
    neu.NeuerSatz(&ui, 0);
    neu.SichernAls(&ui, pfad("zwei.kvd"), true);
    // The modified notice comes before the change that caused it, and the new file name before the
    // notice that the document is saved.
    EXPECT_EQ(c.ereignisse, (std::vector<std::string>{"M", "S+0", "D:" + pfad("zwei.kvd"), "G"}));
}

// An entry is one 56-bit number, and each row gives a field's first bit, its width and its two
// access methods. Several fields share the bits from 22 on, among them duration, clefType,
// meterNum, barType and tempoBpm: the kind decides which of them is meant, so writing one
// overwrites the others.
TEST(Note, FelderUndVorzeichen) {
    struct Fall {
        const char* name;
        int bit, breite;
        void (NOTE::*setze)(unsigned);
        unsigned (NOTE::*hole)() const;
    };
    const Fall faelle[] = {
        {"offsetNum", 0, 9, &NOTE::setOffsetNum, &NOTE::offsetNum},
        {"offsetDen", 9, 9, &NOTE::setOffsetDen, &NOTE::offsetDen},
        {"kind", 18, 4, &NOTE::setKind, &NOTE::kind},
        {"duration", 22, 8, &NOTE::setDuration, &NOTE::duration},
        {"ornament", 33, 8, &NOTE::setOrnament, &NOTE::ornament},
        {"dynamic", 41, 4, &NOTE::setDynamic, &NOTE::dynamic},
        {"slur", 45, 2, &NOTE::setSlur, &NOTE::slur},
        {"dots", 47, 2, &NOTE::setDots, &NOTE::dots},
        {"markV", 49, 1, &NOTE::setMarkV, &NOTE::markV},
        {"octave", 50, 4, &NOTE::setOctave, &NOTE::octave},
        {"clefType", 22, 4, &NOTE::setClefType, &NOTE::clefType},
        {"keyMode", 26, 6, &NOTE::setKeyMode, &NOTE::keyMode},
        {"meterNum", 22, 8, &NOTE::setMeterNum, &NOTE::meterNum},
        {"meterDen", 30, 8, &NOTE::setMeterDen, &NOTE::meterDen},
        {"barType", 22, 8, &NOTE::setBarType, &NOTE::barType},
        {"tempoBpm", 22, 16, &NOTE::setTempoBpm, &NOTE::tempoBpm},
        {"tempoUnit", 38, 8, &NOTE::setTempoUnit, &NOTE::tempoUnit},
        {"lyricAnchor", 22, 2, &NOTE::setLyricAnchor, &NOTE::lyricAnchor},
        {"lyricPlace", 24, 6, &NOTE::setLyricPlace, &NOTE::lyricPlace},
        {"lyricAlign", 30, 2, &NOTE::setLyricAlign, &NOTE::lyricAlign},
        {"wordCount", 32, 8, &NOTE::setWordCount, &NOTE::wordCount},
        {"firstWord", 40, 16, &NOTE::setFirstWord, &NOTE::firstWord},
    };
    for (const Fall& f : faelle) {
        NOTE n;
        unsigned groesster = (1u << f.breite) - 1;
        (n.*f.setze)(groesster);
        // The new entry is all zero, so the field alone makes up the value. For dots, 2 bits from
        // bit 47, the largest number is 3 and the value 3 << 47.
        EXPECT_EQ(n.wert(), uint64_t{groesster} << f.bit) << f.name;
        EXPECT_EQ((n.*f.hole)(), groesster) << f.name;
        // Neighbouring bits stay untouched.
        NOTE voll;
        // The reverse check: all 56 bits are set, the field is cleared, and just its own bits may
        // turn to 0.
        voll.setWert((uint64_t{1} << 56) - 1);
        (voll.*f.setze)(0);
        EXPECT_EQ(voll.wert(), ((uint64_t{1} << 56) - 1) & ~(uint64_t{groesster} << f.bit))
            << f.name;
    }
    // The signed fields are read back over their whole range instead. Each is checked right after
    // it is written, since fields can share bits.
    NOTE n;
    for (int v = -2; v <= 2; ++v) {
        n.setAccidental(v);
        EXPECT_EQ(n.accidental(), v);
        n.setClefOctave(v);
        EXPECT_EQ(n.clefOctave(), v);
    }
    for (int v = -7; v <= 7; ++v) {
        n.setKeyAccidentals(v);
        EXPECT_EQ(n.keyAccidentals(), v);
    }
    uint8_t bytes[7] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    NOTE b = NOTE::ausBytes(bytes);
    // The first byte is the lowest, whatever the machine's own byte order would give for a wider
    // number.
    EXPECT_EQ(b.wert(), 0x07060504030201u);
    // The size must stay 7 without padding, as entries take 7 bytes each in a file.
    EXPECT_EQ(sizeof(NOTE), 7u);
}

} // namespace
} // namespace klav
