// The plan of a movement: a table of voices with the bars, ties, slurs, accidentals,
// beams and triplets expected of them, movements with staves, the search of what is in
// force, random voices against the plan's invariants, and the document's cache.
#include "analysis/planspeicher.h"
#include "analysis/satzplan.h"
#include "plan_stimme.h"
#include "score/kvd.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <cctype>
#include <numeric>
#include <random>
#include <sstream>

namespace klav {
namespace {

using test::Stimme;

// A time as a reduced fraction of a whole note.
std::string Z(Zeit t) {
    const Zeit g = std::gcd(t < 0 ? -t : t, ZeitProGanze);
    std::ostringstream o;
    o << t / (g ? g : 1);
    if (ZeitProGanze / (g ? g : 1) != 1) o << "/" << ZeitProGanze / (g ? g : 1);
    return o.str();
}

// "number meter @start+length", ' after a continued number, a for a pickup, |: :| [1 [2
// for repeats and endings at the bar's start and end.
std::string Takte(const StimmenPlan& p) {
    std::ostringstream o;
    for (const Takt& t : p.takte) {
        if (&t != &p.takte.front()) o << " ";
        if (t.anfang.wiederholungAnfang) o << "|:";
        if (t.volta) o << "[" << int(t.volta);
        o << t.nummer << (t.fortsetzung ? "'" : "") << (t.auftakt ? "a" : "") << " ";
        if (t.taktart.symbol == Taktart::C)
            o << "C";
        else if (t.taktart.symbol == Taktart::AllaBreve)
            o << "A";
        else
            o << t.taktart.zaehler << "/" << t.taktart.nenner;
        o << "@" << Z(t.beginn) << "+" << Z(t.laenge);
        if (t.schluss.wiederholungEnde) o << ":|";
    }
    return o.str();
}

template <class G> std::string Gruppen(const std::vector<G>& g) {
    std::ostringstream o;
    for (const G& x : g)
        o << (&x != &g.front() ? " " : "") << x.erster << "-" << x.letzter;
    return o.str();
}

std::string Ketten(const StimmenPlan& p) {
    std::ostringstream o;
    for (const Bindungskette& k : p.ketten) {
        if (&k != &p.ketten.front()) o << " ";
        for (std::size_t i = 0; i < k.noten.size(); ++i)
            o << (i ? "-" : "") << k.noten[i];
    }
    return o.str();
}

std::string Boegen(const StimmenPlan& p) {
    std::ostringstream o;
    for (const Bogenpaar& b : p.boegen)
        o << (&b != &p.boegen.front() ? " " : "") << b.anfang << ">" << b.ende;
    return o.str();
}

std::string Vorzeichen(const StimmenPlan& p) {
    std::ostringstream o;
    for (std::size_t i = 0; i < p.vorzeichen.size(); ++i)
        if (p.vorzeichen[i]) o << (o.tellp() > 0 ? " " : "") << i;
    return o.str();
}

SATZ Satz(const std::vector<std::vector<NOTE>>& stimmen, std::vector<int> untersysteme = {}) {
    SATZ s;
    for (std::size_t v = 0; v < stimmen.size(); ++v) {
        STIMME st;
        st.setSystem(1);
        st.setSubSystem(static_cast<uint8_t>(v < untersysteme.size() ? untersysteme[v] : 1));
        st.noten = stimmen[v];
        s.stimmen.push_back(st);
    }
    return s;
}

StimmenPlan Plan(const std::vector<NOTE>& noten) {
    return PlaneSatz(Satz({noten}), SYSTEME::Standard()).stimmen.front();
}

struct Fall {
    const char* name;
    const char* stimme;
    const char* takte;
    const char* ketten;
    const char* boegen;
    const char* vorzeichen;
};

// Entry indices count every token of the voice from 0.
const Fall Faelle[] = {
    // Three tied F sharps over two bar lines are one chain with one sign, not a slur.
    {"Bindungskette", "M4/4 f7#/1( |1 f7#/1 |1 f7#/1) |3", "1 4/4@0+1 2 4/4@1+1 3 4/4@2+1", "1-3-5",
     "", "1"},
    // The first bar in a new meter is read in it, whether the meter follows a repeat
    // line, a tempo or a clef, or stands before the bar line in its moment.
    {"Taktart nach Wiederholung und Tempo", "M4/4 c7/1 |5 P90 M3/4 c7/2. |1 c7/2. |3",
     "1 4/4@0+1:| 2 3/4@1+3/4 3 3/4@7/4+3/4", "", "", ""},
    {"Taktart nach Schluessel", "M4/4 c7/1 |1 K6 M3/4 c6/2. |1", "1 4/4@0+1 2 3/4@1+3/4", "", "",
     ""},
    {"Taktart vor dem Strich", "M4/4 c7/1 M3/4 &|1 c7/2. |1", "1 4/4@0+1 2 3/4@1+3/4", "", "", ""},
    {"C und alla breve", "MC c7/1 |1 MA c7/1 |1 M3/4 c7/2. |3", "1 C@0+1 2 A@1+1 3 3/4@2+3/4", "",
     "", ""},
    {"Auftakt", "M3/4 g7/4 |1 c8/2. |1 c8/2 |3", "0a 3/4@0+1/4 1 3/4@1/4+3/4 2 3/4@1+1/2", "", "",
     ""},
    {"Wiederholung mit erster und zweiter Klammer", "M2/4 c7/2 |4 d7/2 |1 &|7 e7/2 |5 &|8 f7/2 |3",
     "1 2/4@0+1/2 |:2 2/4@1/2+1/2 [13 2/4@1+1/2:| [24 2/4@3/2+1/2", "", "", ""},
    // A double bar in the middle of a bar divides it; both parts are one bar.
    {"Doppelstrich im Takt", "M4/4 c7/1 |1 d7/2 |2 e7/2 |1 f7/1 |3",
     "1 4/4@0+1 2 4/4@1+1/2 2' 4/4@3/2+1/2 3 4/4@2+1", "", "", ""},
    // Groups of a double-dotted 64th, another and a 128th are a 16th each: sixteen of
    // them fill the bar exactly.
    {"Zweihundertsechsundfuenfzigstel",
     "M4/4 c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 "
     "c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 "
     "c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 "
     "c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 "
     "c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 c7/64.. c7/64.. c7/128 "
     "c7/64.. c7/64.. c7/128 |1 c7/1 |3",
     "1 4/4@0+1 2 4/4@1+1", "", "", ""},
    // Offsets of /192 and /256 add up exactly.
    {"Hundertzweiundneunzigstel",
     "M3/4 c7/4 d7/4@64/192 e7/4@64/192 |1@64/192 f7/4@7/256 "
     "g7/4@89/256 |1@160/256",
     "1 3/4@0+1 2 3/4@1+1", "", "", ""},
    // Of a chord tied only in part, the member without its pitch in the next chord
    // begins a slur.
    {"Akkord teilweise gebunden", "M4/4 f7/2( &a7/2( f7/2) &c8/2) |3", "1 4/4@0+1", "1-3", "2>4",
     ""},
    // A tie carries the sign over the bar line; the next note of that pitch repeats it.
    {"Vorzeichen ueber den Takt gebunden", "M4/4 f7#/2. f7#/4( |1 f7#/4) f7#/4 f7/2 |3",
     "1 4/4@0+1 2 4/4@1+1", "2-4", "", "1 5 6"},
    // A sign holds per position (an f an octave up is another) through the bar, the key
    // gives the rest.
    {"Vorzeichen und Tonart", "T1 M4/4 f7/4 f7#/4 f8/4 f7#/4 |1 f7#/4 c7#/4 c7/4 c7/4 |3",
     "1 4/4@0+1 2 4/4@1+1", "", "", "2 3 4 8 9"},
    // An unchanged key is not shown again and keeps the bar's signs; a new one ends them.
    {"Gleiche Tonart im Takt", "T0 M4/4 c7#/4 T0 c7/4 T2 c7/2 |3", "1 4/4@0+1", "", "", "2 4 6"},
    {"Triolen neben geraden Werten", "M4/4 c7/12 d7/12 e7/12 f7/8 g7/8 a7/4 h7/4 |3", "1 4/4@0+1",
     "", "", ""},
    // A slur from one pitch to another stays a slur.
    {"Bogen", "M4/4 c7/4( d7/4 e7/4) f7/4 |3", "1 4/4@0+1", "", "1>3", ""},
};

class PlanTabelle : public ::testing::TestWithParam<Fall> {};

TEST_P(PlanTabelle, ZeigtTakteBindungenBoegenUndVorzeichen) {
    const Fall& f = GetParam();
    const StimmenPlan p = Plan(Stimme(f.stimme));
    EXPECT_EQ(Takte(p), f.takte);
    EXPECT_EQ(Ketten(p), f.ketten);
    EXPECT_EQ(Boegen(p), f.boegen);
    EXPECT_EQ(Vorzeichen(p), f.vorzeichen);
    EXPECT_EQ(p.ungenau, 0u);
}

INSTANTIATE_TEST_SUITE_P(Satzplan, PlanTabelle, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST(Satzplan, ZeitenSindGenau) {
    // A /256 offset that the 384 ticks of the score cannot hold.
    const StimmenPlan p = Plan(Stimme("c7/64.. d7/64.. e7/128 f7/16"));
    EXPECT_EQ(Z(p.beginn[1]), "7/256");
    EXPECT_EQ(Z(p.beginn[3]), "1/16");
    EXPECT_EQ(Z(p.laenge[2]), "1/128");
    EXPECT_EQ(ZeitTicks(p.beginn[1]), 10);
    unsigned num = 0, den = 0;
    ASSERT_TRUE(ZeitBruch(p.beginn[1], num, den));
    EXPECT_EQ(num, 7u);
    EXPECT_EQ(den, 256u);
    EXPECT_FALSE(ZeitBruch(BruchZeit(1, 5).t, num, den));
    // A damaged denominator is rounded down and counted.
    EXPECT_EQ(Plan(Stimme("c7/4 d7/4@1/11")).ungenau, 1u);
}

TEST(Satzplan, BalkenUndTriolen) {
    const StimmenPlan p = Plan(Stimme("M4/4 c7/12 d7/12 e7/12 f7/8 g7/8 a7/4 h7/4 |3"));
    EXPECT_EQ(Gruppen(p.balken), "1-3 4-5");
    ASSERT_EQ(p.triolen.size(), 1u);
    EXPECT_EQ(Gruppen(p.triolen), "1-3");
    EXPECT_TRUE(p.triolen[0].vollstaendig);
    // Eighths beam by half bars in 4/4, by dotted quarters in 6/8, and a dotted pair
    // beams with its short note.
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 c7/8 c7/8 c7/8 c7/8 c7/8 c7/8 c7/4 |3")).balken),
              "1-4 5-6");
    EXPECT_EQ(Gruppen(Plan(Stimme("M6/8 c7/8 c7/8 c7/8 c7/8 c7/8 c7/8 |3")).balken), "1-3 4-6");
    EXPECT_EQ(Gruppen(Plan(Stimme("M2/4 c7/8. c7/16 c7/4 |3")).balken), "1-2");
    // A clef, a rest or a dotted guide between the notes ends the beam, as does a chord
    // tone of another value; an eighth and a dotted eighth make no pair, the dotted
    // one and its sixteenth do; lyrics stand between beamed notes.
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 c7/8 K0 c7/8 c7/8 r/8 c7/8 |9 c7/8 c7/2 |3")).balken),
              "3-4");
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 c7/8 &e7/16 d7/8 e7/8 &g7/8 f7/8 c7/2 |3")).balken), "3-6");
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 c7/8 c7/8. c7/2 |3")).balken), "");
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 c7/8 c7/8 c7/8. c7/16 c7/2 |3")).balken), "1-4");
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 c7/8 L c7/8 c7/2 |3")).balken), "1-3");
    // The sixteenth of a pair beyond the beat is not the dotted eighth's.
    EXPECT_EQ(Gruppen(Plan(Stimme("M4/4 r/8 c7/8. d7/16 c7/2 |3")).balken), "");
    const Schlagmass s = SchlagmassVon(Plan(Stimme("M12/8 c7/1.")).TaktartBei(0));
    EXPECT_EQ(s.schlaege, 4u);
    EXPECT_EQ(Z(s.schlag), "3/8");
    EXPECT_EQ(Z(SchlagmassVon(Plan(Stimme("MA c7/1")).TaktartBei(0)).schlag), "1/2");
}

TEST(Satzplan, ZweiStimmenAufEinemSystem) {
    // Voices 0 and 1 share the staff and its accidentals; voice 2 has its own staff.
    const SATZ s = Satz({Stimme("M4/4 f7#/2 r/2 |1 f7/1 |3"), Stimme("M4/4 r/2 f7#/2 |1 f7#/1 |3"),
                         Stimme("M4/4 r/2 f7#/2 |1 r/1 |3")},
                        {1, 1, 2});
    const SatzPlan p = PlaneSatz(s, SYSTEME::Standard());
    ASSERT_EQ(p.staffs.size(), 2u);
    EXPECT_EQ(p.staffs[0].stimmen, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(p.staffs[1].stimmen, (std::vector<uint8_t>{2}));
    EXPECT_EQ(p.stimmen[1].staff, 0);
    EXPECT_EQ(p.stimmen[2].staff, 1);
    EXPECT_EQ(Vorzeichen(p.stimmen[0]), "1 4");
    EXPECT_EQ(Vorzeichen(p.stimmen[1]), "4");
    EXPECT_EQ(Vorzeichen(p.stimmen[2]), "2");
    EXPECT_EQ(&p.takte(), &p.stimmen[0].takte);
}

TEST(Satzplan, StandBeiSuchtDieLetzteAenderung) {
    const StimmenPlan p =
        Plan(Stimme("K0 T0 M4/4 P120 c7/1 |1 K6 &T-3 &M3/4 &P60 c6/2. |1 c6/2. |1 M2/4 c6/2 |3"));
    const Zeit ganze = ZeitProGanze;
    EXPECT_EQ(p.SchluesselBei(ganze - 1).typ, 0u);
    EXPECT_EQ(p.SchluesselBei(ganze).typ, 6u);
    EXPECT_EQ(p.TonartBei(ganze).vorzeichen, -3);
    EXPECT_EQ(p.TempoBei(3 * ganze).bpm, 60u);
    EXPECT_EQ(p.TaktartBei(ganze / 2).zaehler, 4u);
    EXPECT_EQ(p.TaktartBei(ganze + ganze * 3 / 2).zaehler, 2u);
    EXPECT_EQ(p.TaktBei(0), 0);
    EXPECT_EQ(p.TaktBei(ganze), 1);
    EXPECT_EQ(p.TaktBei(ganze + ganze * 3 / 4), 2);
    EXPECT_EQ(p.TaktBei(100 * ganze), 3);
    EXPECT_EQ(p.EintragBei(ganze), 5u);
}

TEST(Satzplan, LiedtextStehtUnterDerNoteSeinesMoments) {
    const StimmenPlan p = Plan(Stimme("M4/4 L &c7/4 L@1/8 d7/4@1/8 &L"));
    ASSERT_EQ(p.lieder.size(), 3u);
    EXPECT_EQ(p.lieder[0].note, 2);
    EXPECT_EQ(p.lieder[1].note, -1);
    EXPECT_EQ(p.lieder[2].note, 4);
}

// Random voices of every kind and value, damaged ones included: the plan holds its
// invariants.
TEST(Satzplan, InvariantenZufaelligerStimmen) {
    std::mt19937 zufall(20240611);
    const unsigned nenner[] = {1, 2, 4, 8, 16, 32, 64, 128, 3, 6, 12, 24, 48, 96, 192, 256, 384};
    const unsigned dauern[] = {1, 2, 4, 8, 16, 32, 64, 128, 3, 6, 12, 24, 48, 96};
    for (int lauf = 0; lauf < 300; ++lauf) {
        std::vector<NOTE> v;
        const int anzahl = 1 + static_cast<int>(zufall() % 200);
        for (int k = 0; k < anzahl; ++k) {
            NOTE n;
            const unsigned art = zufall() % 14;
            if (art <= ArtPause) {
                n = art == ArtPause ? NeuePause(dauern[zufall() % 14])
                                    : NeueNote(art, static_cast<int>(zufall() % 3) - 1,
                                               6 + zufall() % 3, dauern[zufall() % 14]);
                n.setDots(zufall() % 3);
                n.setSlur(zufall() % 3);
            } else if (art == ArtTaktstrich) {
                n = NeuerTaktstrich(zufall() % 11);
            } else if (art == ArtTakt) {
                n = NeuerTakt(zufall() % 8, 1u << (zufall() % 4));
            } else {
                n.setWert((static_cast<uint64_t>(zufall()) << 22) | (uint64_t{art} << 18));
            }
            n.setOffsetNum(zufall() % 3 == 0 ? 0 : zufall() % 5);
            n.setOffsetDen(nenner[zufall() % 17]);
            v.push_back(n);
        }
        if (lauf % 10 == 0) v.push_back(NeueNote(0, 0, 7, 4, 1, 7)); // damaged
        const StimmenPlan p = Plan(v);
        ASSERT_EQ(p.beginn.size(), v.size());
        for (std::size_t i = 1; i < v.size(); ++i) {
            ASSERT_LE(p.beginn[i - 1], p.beginn[i]);
            ASSERT_LE(p.moment[i], i);
            ASSERT_EQ(p.beginn[p.moment[i]], p.beginn[i]);
        }
        // The bars tile the voice from 0 to its end.
        Zeit t = 0;
        for (std::size_t m = 0; m < p.takte.size(); ++m) {
            ASSERT_EQ(p.takte[m].beginn, t) << lauf;
            ASSERT_GT(p.takte[m].laenge, 0);
            if (m > 0) {
                ASSERT_GE(p.takte[m].nummer, p.takte[m - 1].nummer);
            }
            t += p.takte[m].laenge;
        }
        ASSERT_EQ(t, p.takte.empty() ? 0 : p.ende);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (p.takte.empty()) break;
            const Takt& tk = p.takte[static_cast<std::size_t>(p.takt[i])];
            ASSERT_GE(p.beginn[i], tk.beginn);
            ASSERT_LE(p.beginn[i], tk.beginn + tk.laenge);
        }
        // Each chain links equal pitches in successive moments, each note is in one.
        for (const Bindungskette& k : p.ketten) {
            ASSERT_GE(k.noten.size(), 2u);
            for (std::size_t g = 1; g < k.noten.size(); ++g) {
                const NOTE& a = v[k.noten[0]];
                const NOTE& b = v[k.noten[g]];
                ASSERT_EQ(a.kind(), b.kind());
                ASSERT_EQ(a.octave(), b.octave());
                ASSERT_EQ(a.accidental(), b.accidental());
                ASSERT_LT(p.beginn[k.noten[g - 1]], p.beginn[k.noten[g]]);
                ASSERT_FALSE(p.vorzeichen[k.noten[g]]);
            }
            ASSERT_EQ(v[k.noten.back()].slur(), BogenEnde);
        }
        for (const Bogenpaar& b : p.boegen) {
            ASSERT_LT(b.anfang, b.ende);
            ASSERT_EQ(p.kette[b.anfang], KeinEintrag);
            ASSERT_EQ(p.kette[b.ende], KeinEintrag);
        }
        for (const Balkengruppe& b : p.balken)
            ASSERT_LT(b.erster, b.letzter);
        // The partial plans hold what the whole plan holds of their parts.
        StimmenPlan teil;
        PlaneOhneVorzeichen(v, teil);
        ASSERT_EQ(teil.beginn, p.beginn);
        ASSERT_EQ(teil.moment, p.moment);
        ASSERT_EQ(teil.takt, p.takt);
        ASSERT_EQ(teil.takte.size(), p.takte.size());
        for (std::size_t m = 0; m < p.takte.size(); ++m) {
            ASSERT_EQ(teil.takte[m].beginn, p.takte[m].beginn);
            ASSERT_EQ(teil.takte[m].nummer, p.takte[m].nummer);
            ASSERT_EQ(teil.takte[m].taktart, p.takte[m].taktart);
        }
        ASSERT_EQ(teil.gebundenNach, p.gebundenNach);
        ASSERT_EQ(teil.bogen, p.bogen);
        ASSERT_EQ(Gruppen(teil.balken), Gruppen(p.balken));
        ASSERT_EQ(teil.triolen.size(), p.triolen.size());
        // A sign is shown only on a tone.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (p.vorzeichen[i]) {
                ASSERT_TRUE(v[i].istTon());
            }
        // The search finds what a walk from the start finds.
        const Taktart* gelaufen = nullptr;
        Taktart letzte;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].kind() == ArtTakt) letzte = NormaleTaktart(v[i]), gelaufen = &letzte;
            if (gelaufen && (i + 1 == v.size() || p.beginn[i + 1] != p.beginn[i])) {
                ASSERT_EQ(p.TaktartBei(p.beginn[i]), *gelaufen);
            }
        }
    }
}

// What the cache renewed is what a plan from scratch gives.
bool Gleich(const SatzPlan& a, const SatzPlan& b) {
    if (a.stimmen.size() != b.stimmen.size() || a.staffs.size() != b.staffs.size()) return false;
    for (std::size_t s = 0; s < a.staffs.size(); ++s)
        if (a.staffs[s].stimmen != b.staffs[s].stimmen) return false;
    for (std::size_t v = 0; v < a.stimmen.size(); ++v) {
        const StimmenPlan &x = a.stimmen[v], &y = b.stimmen[v];
        if (x.beginn != y.beginn || x.laenge != y.laenge || x.moment != y.moment ||
            x.kette != y.kette || x.bogen != y.bogen || x.vorzeichen != y.vorzeichen ||
            x.takt != y.takt || x.staff != y.staff || Takte(x) != Takte(y) ||
            Ketten(x) != Ketten(y) || Gruppen(x.balken) != Gruppen(y.balken))
            return false;
    }
    return true;
}

class PlanSpeicherTest : public test::Umgebung {};

TEST_F(PlanSpeicherTest, EineBearbeitungPlantNurIhreStimme) {
    KVD dok(&ui);
    ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
    for (int v = 0; v < 3; ++v)
        ASSERT_EQ(dok.NeueStimme(&ui, 0, v), 1);
    dok.SetzeNoten(0, 0, Stimme("M4/4 f7#/1( |1 f7#/1) |3"));
    PlanSpeicher speicher(dok);
    const SatzPlan* p = speicher.Plan(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(speicher.geplanteStimmen(), 3u);
    EXPECT_EQ(Ketten(p->stimmen[0]), "1-3");

    // One voice edited: that voice is planned again, the others stay.
    dok.SetzeNoten(0, 1, Stimme("M3/4 c7/4 |1 c7/2. |3"));
    p = speicher.Plan(0);
    EXPECT_EQ(speicher.geplanteStimmen(), 4u);
    EXPECT_EQ(Takte(p->stimmen[1]), "0a 3/4@0+1/4 1 3/4@1/4+3/4");
    // It shares the staff with voice 0: the staff's accidentals follow.
    EXPECT_EQ(p->stimmen[1].staff, p->stimmen[0].staff);
    EXPECT_TRUE(Gleich(*p, PlaneSatz(dok.piece.saetze[0], dok.EffektiveSysteme(0))));

    // A voice moved to another staff: the staves are ordered again.
    dok.HoleStimme(0, 2)->setSubSystem(2);
    dok.EinstellungGeaendert(0, 2);
    p = speicher.Plan(0);
    EXPECT_EQ(p->staffs.size(), 2u);
    EXPECT_EQ(p->stimmen[2].staff, 1);

    // A new voice and a new movement.
    ASSERT_EQ(dok.NeueStimme(&ui, 0, 0), 1);
    p = speicher.Plan(0);
    ASSERT_EQ(p->stimmen.size(), 4u);
    EXPECT_EQ(Ketten(p->stimmen[1]), "1-3");
    ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
    EXPECT_EQ(speicher.Plan(0)->stimmen.size(), 0u);
    EXPECT_EQ(speicher.Plan(1)->stimmen.size(), 4u);
    ASSERT_EQ(dok.LoescheSatz(&ui, 0), 1);
    EXPECT_EQ(speicher.Plan(0)->stimmen.size(), 4u);
    EXPECT_EQ(speicher.Plan(1), nullptr);
}

// Random edits, each reported as the editors report it: the kept plan is always the
// plan from scratch.
TEST_F(PlanSpeicherTest, NachZufaelligenAenderungenWieNeuGeplant) {
    KVD dok(&ui);
    ASSERT_EQ(dok.NeuerSatz(&ui, 0), 1);
    for (int v = 0; v < 4; ++v) {
        ASSERT_EQ(dok.NeueStimme(&ui, 0, v), 1);
        dok.SetzeNoten(0, v, Stimme("M4/4 f7#/2( f7#/2) |1 c7/4( d7/4 e7/4) f7/4 |3"));
    }
    PlanSpeicher speicher(dok);
    std::mt19937 zufall(7);
    for (int schritt = 0; schritt < 200; ++schritt) {
        const int v = static_cast<int>(zufall() % dok.HoleStimmenAnzahl(0));
        std::vector<NOTE>& n = *dok.HoleNoten(0, v);
        switch (zufall() % 5) {
        case 0: // a note changed in place
            if (n.size() > 4) {
                NOTE& e = n[4 + zufall() % (n.size() - 4)];
                if (e.istTon()) {
                    e.setAccidental(static_cast<int>(zufall() % 3) - 1);
                    e.setSlur(zufall() % 3);
                }
            }
            dok.NotenGeaendert(0, v);
            break;
        case 1: // a bar appended
            n.push_back(NeueNote(ArtF, 1, 7, 2, 1, 4));
            n.back().setSlur(BogenAnfang);
            n.push_back(NeueNote(ArtF, 1, 7, 2, 1, 2));
            n.back().setSlur(BogenEnde);
            n.push_back(NeuerTaktstrich(1, 1, 2));
            dok.NotenGeaendert(0, v);
            break;
        case 2: // another staff
            dok.HoleStimme(0, v)->setSubSystem(static_cast<uint8_t>(1 + zufall() % 2));
            dok.EinstellungGeaendert(0, v);
            break;
        case 3: // a voice more or less
            if (dok.HoleStimmenAnzahl(0) < 6 && zufall() % 2) {
                ASSERT_EQ(dok.NeueStimme(&ui, 0, v), 1);
            } else if (dok.HoleStimmenAnzahl(0) > 1) {
                ASSERT_EQ(dok.LoescheStimme(&ui, 0, v), 1);
            }
            break;
        default: // the voice replaced
            dok.SetzeNoten(0, v, Stimme("M3/4 g7/4 |1 g7b/2.( |1 g7b/2.) |3"));
            break;
        }
        const SatzPlan* p = speicher.Plan(0);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(Gleich(*p, PlaneSatz(dok.piece.saetze[0], dok.EffektiveSysteme(0)))) << schritt;
    }
}

} // namespace
} // namespace klav
