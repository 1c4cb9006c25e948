// The outputs of every voice agree: the TeX text, the MusicXML export, the MIDI export
// and the graphical editor's drawing, each read back by a reader of its own, show the
// same bars and meters, the same tones, the same accidentals and the same ties.
#include "ausgaben_einig.h"
#include "musicxml_korpus.h"
#include "plan_stimme.h"
#include "score/lader.h"
#include "tex_korpus.h"
#include "zufallsstimme.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace klav::test {
namespace {

class AusgabenEinig : public Umgebung {
  protected:
    // Every voice of every movement; the differences, each with the piece and the voice.
    std::string pruefe(const KVD& dok, const std::string& name) {
        std::string aus;
        for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
            for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
                for (const std::string& z : Vergleiche(LiesAusgaben(dok, s, v, pfad("s.mid"))))
                    aus += name + " Satz " + std::to_string(s + 1) + " Stimme " +
                           std::to_string(v + 1) + ": " + z + "\n";
        return aus;
    }
    std::string pruefeStimme(const std::vector<NOTE>& noten) {
        TexStueck t(ui);
        const int s = t.satz();
        std::vector<NOTE> v = Violin({});
        v.insert(v.end(), noten.begin(), noten.end());
        t.stimme(s, "A", 1, 1, v);
        return pruefe(t.dok, "Stimme");
    }
};

TEST_F(AusgabenEinig, SatzKorpus) {
    const std::vector<std::pair<const char*, std::function<void(TexStueck&)>>> stuecke = {
        {"ornamente", KorpusOrnamente},
        {"dynamik", KorpusDynamik},
        {"boegen", KorpusBoegenBalken},
        {"triolen", KorpusTriolenText},
        {"wechsel", KorpusWechsel},
        {"instrumente", KorpusInstrumente},
        {"lied", KorpusLied},
        {"klavier", KorpusKlavier},
        {"vorzeichen", KorpusVorzeichen},
        {"strophenlied", KorpusStrophenlied},
        {"wiederholung", KorpusWiederholung},
        {"auftakt", KorpusWechselMitAuftakt},
        {"rhythmen", KorpusRhythmen},
        {"chorsatz", KorpusChorsatz},
        {"sonderzeichen", KorpusSonderzeichen},
        {"schriften", KorpusSchriften},
        {"dichtertakt", KorpusDichterTakt},
        {"klammern", KorpusKlammern},
    };
    for (const auto& [name, baue] : stuecke) {
        TexStueck t(ui);
        baue(t);
        EXPECT_EQ(pruefe(t.dok, name), "");
    }
}

TEST_F(AusgabenEinig, AustauschKorpus) {
    for (const KorpusStueck& k : Korpus()) {
        KVD dok(&ui);
        k.baue(dok);
        EXPECT_EQ(pruefe(dok, k.name), "");
    }
}

// The sample document: a bass clef an octave down among its voices.
TEST_F(AusgabenEinig, BeispielDokument) {
    KVD dok(&ui);
    ASSERT_TRUE(
        Lade_KVD2(dok, &ui, std::string(KLAV_QUELLEN_DIR) + "/fuzz/corpus/kvd2/beispiel.kvd"));
    EXPECT_EQ(pruefe(dok, "beispiel"), "");
}

// Voices whose outputs disagreed once: a chain over two bar lines, meters that come
// with a tempo, a clef or a repeat line, and groups of /256 values.
TEST_F(AusgabenEinig, Faelle) {
    for (const char* stimme : {
             "f7#/1( |1 f7#/1 |1 f7#/1) |1",
             "c7/2 d7/2 |1 P80 M3/4 e7/4 f7/4 g7/4 |1 K6 MC c6/1 |4 MA c6/1 |1",
             "f7#/4( &a7/4( g7/4 f7#/4) &a7/4) c8/4 |1 f7#/2( f7#/4 f7#/4) |1",
             "c7/64.. d7/64.. e7/64 g7/64.. a7/64.. h7/64 c8/4 d8/4 e8/2 |1",
             "f7#/4 f7/4 f7#/4 f8#/4 |1 f7/4 f7#/2( f7#/4) |1 f7/1 |1",
         })
        EXPECT_EQ(pruefeStimme(Stimme(stimme)), "") << stimme;
}

// The comparison sees a tie drawn as none, a tied note struck again, a meter one bar
// late and an accidental left out.
TEST_F(AusgabenEinig, ErkenntAbweichungen) {
    TexStueck t(ui);
    const int s = t.satz();
    std::vector<NOTE> v = Violin({});
    const std::vector<NOTE> w = Stimme("f7#/2( f7#/2) |1 M3/4 g7#/2 g7/4 |1");
    v.insert(v.end(), w.begin(), w.end());
    t.stimme(s, "A", 1, 1, v);
    const Ausgaben echt = LiesAusgaben(t.dok, s, 0, pfad("s.mid"));
    ASSERT_EQ(Vergleiche(echt), std::vector<std::string>{});
    ASSERT_EQ(echt.xml.momente.size(), 4u);
    ASSERT_TRUE(echt.tex.momente[0].toene[0].bindetAn);
    ASSERT_EQ(echt.midi.anschlaege.size(), 3u);
    Ausgaben a = echt;
    a.tex.momente[1].toene[0].gebunden = false;
    EXPECT_EQ(Vergleiche(a).size(), 1u);
    a = echt;
    a.midi.anschlaege.insert(a.midi.anschlaege.begin() + 1, {960, 66});
    EXPECT_EQ(Vergleiche(a).size(), 1u);
    a = echt;
    a.editor.takte[1].taktart = "4/4";
    EXPECT_EQ(Vergleiche(a).size(), 1u);
    a = echt;
    a.tex.momente[2].toene[0].zeichen = KeinZeichen;
    EXPECT_EQ(Vergleiche(a).size(), 1u);
}

// Random voices of every meter, key, clef, value, chord, accidental and tie.
TEST_F(AusgabenEinig, ZufallsStimmen) {
    std::mt19937 zufall(20240611);
    for (int runde = 0; runde < 150; ++runde) {
        ZufallsQuelle q{[&](unsigned n) { return static_cast<unsigned>(zufall() % n); }};
        TexStueck t(ui);
        const int s = t.satz();
        t.stimme(s, "A", 1, 1, ZufallsStimme(q));
        const std::string aus = pruefe(t.dok, "Runde " + std::to_string(runde));
        EXPECT_EQ(aus, "");
        if (!aus.empty()) break;
    }
}

} // namespace
} // namespace klav::test
