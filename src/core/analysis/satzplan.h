// The musical analysis of a movement: what its voices mean in time, bars, ties,
// slurs, accidentals, beats and staves, worked out once for every output to read.
// A pure function of the movement and its effective staff systems.
#pragma once

#include "analysis/planzeit.h"
#include "score/satz.h"

#include <cstdint>
#include <vector>

namespace klav {

// What a bar line type does. Types 0..6 end a bar (4..6 with their repeats), 7 and 8
// open the first or second ending of the bar they stand at, 9 is a dotted guide that
// ends nothing; any other value is damaged and does nothing.
struct StrichKlasse {
    bool endetTakt = false;
    bool wiederholungAnfang = false;
    bool wiederholungEnde = false;
    uint8_t volta = 0; // 1 or 2
    bool hilfslinie = false;
};
StrichKlasse KlassifiziereStrich(unsigned barType);
inline bool EndetTakt(const NOTE& n) {
    return n.kind() == ArtTaktstrich && KlassifiziereStrich(n.barType()).endetTakt;
}

// A meter as it is in force: common time is 4/4 and alla breve 2/2 with their symbol;
// a field of 0 or a value above 253 is damaged and counts as 4/4.
struct Taktart {
    enum Symbol : uint8_t { Zahlen, C, AllaBreve };
    unsigned zaehler = 4;
    unsigned nenner = 4;
    Symbol symbol = Zahlen;
    bool beschaedigt = false;
    Zeit laenge() const { return BruchZeit(zaehler, nenner).t; }
    bool operator==(const Taktart& o) const {
        return zaehler == o.zaehler && nenner == o.nenner && symbol == o.symbol;
    }
    bool operator!=(const Taktart& o) const { return !(*this == o); }
};
Taktart NormaleTaktart(const NOTE& meter);

// The beats of a bar: compound meters (6/8, 9/8, 12/8, ...) beat in dotted quarters,
// alla breve in halves, every other meter in its unit.
struct Schlagmass {
    Zeit schlag = ZeitProGanze / 4;
    unsigned schlaege = 4;
};
Schlagmass SchlagmassVon(const Taktart& t);
// The beams of a note of the value 1/dauer (triplet values as their plain value),
// 0 for a quarter or longer.
unsigned BalkenStufe(unsigned dauer);
// The stretch of a bar one beam may cover for notes of the value 1/dauer: a dotted
// quarter in compound meters of eighths, the whole bar in other meters of eighths or
// shorter units, half a 4/4 bar for eighths, else the beat of the unit.
Zeit BalkenFenster(const Taktart& t, unsigned dauer);

// A bar as the voice's bar lines make it.
struct Takt {
    Zeit beginn = 0;
    Zeit laenge = 0;
    Zeit soll = 0;        // the meter's bar length
    int nummer = 1;       // a pickup is bar 0
    bool auftakt = false; // the first bar, shorter than its meter
    // The second part of a bar a double bar or repeat line divided: it carries the
    // number of the part before.
    bool fortsetzung = false;
    Taktart taktart;
    uint32_t erster = 0;          // first entry at or after its start
    uint32_t ende = 0;            // entry of the line that ends it, or the voice's size
    StrichKlasse anfang, schluss; // the lines at its start and its end, merged
    uint8_t volta = 0;            // the ending it begins
};

struct Wechselpunkt {
    Zeit zeit = 0;
    uint32_t eintrag = 0;
};
struct Schluesselstand : Wechselpunkt {
    unsigned typ = 0;
    int oktave = 0;
};
struct Tonartstand : Wechselpunkt {
    int vorzeichen = 0;
    unsigned modus = 0;
};
struct Taktartstand : Wechselpunkt {
    Taktart taktart;
};
struct Tempostand : Wechselpunkt {
    unsigned bpm = 120;
    unsigned einheit = 4;
};

// Notes joined by ties, in time order; the chain sounds from the first onset to the
// end of the last note.
struct Bindungskette {
    std::vector<uint32_t> noten;
    Zeit beginn = 0;
    Zeit klingt = 0;
};
struct Bogenpaar {
    uint32_t anfang = 0;
    uint32_t ende = 0;
};
// Notes beamed together (tones of one value or a dotted pair, inside one beam window).
struct Balkengruppe {
    uint32_t erster = 0;
    uint32_t letzter = 0;
};
// Consecutive notes of one triplet value that together last two of its plain value.
struct Triolengruppe {
    uint32_t erster = 0;
    uint32_t letzter = 0;
    bool vollstaendig = false;
};
struct Liedanker {
    uint32_t eintrag = 0; // the lyrics entry
    int32_t note = -1;    // the tone of its moment it stands under, -1 none
    Zeit zeit = 0;
};

constexpr int32_t KeinEintrag = -1;

struct StimmenPlan {
    // Per entry.
    std::vector<Zeit> beginn;
    std::vector<Zeit> laenge;          // written length of notes and rests, else 0
    std::vector<uint32_t> moment;      // first entry of its moment
    std::vector<int32_t> gebundenNach; // next note of its tie chain
    std::vector<int32_t> gebundenVon;  // previous note of its tie chain
    std::vector<int32_t> kette;        // its tie chain, KeinEintrag none
    std::vector<int32_t> bogen;        // the slur it begins or ends
    std::vector<uint8_t> vorzeichen;   // 1: the tone shows its accidental
    std::vector<int32_t> takt;         // the bar it lies in

    std::vector<Takt> takte;
    std::vector<Bindungskette> ketten;
    std::vector<Bogenpaar> boegen;
    std::vector<Balkengruppe> balken;
    std::vector<Triolengruppe> triolen;
    std::vector<Liedanker> lieder;
    std::vector<Schluesselstand> schluessel;
    std::vector<Tonartstand> tonarten;
    std::vector<Taktartstand> taktarten;
    std::vector<Tempostand> tempi;
    // Notes and rests whose slur field begins or ends a slur, as written.
    std::vector<uint32_t> bogenmarken;

    Zeit ende = 0; // where the last note or rest ends (or the last onset)
    // Entries with a damaged time (a denominator the time base does not hold).
    uint32_t ungenau = 0;
    int staff = -1; // index into SatzPlan::staffs, -1 off every staff

    // In force at time t: the last change at or before t (also one entered after a bar
    // line at t), found by binary search; the voice's first entries give the state
    // before any (treble clef, C major, 4/4, 120 on the quarter when it has none).
    Schluesselstand SchluesselBei(Zeit t) const;
    Tonartstand TonartBei(Zeit t) const;
    Taktart TaktartBei(Zeit t) const;
    Tempostand TempoBei(Zeit t) const;
    // The bar that holds time t (the last one for t beyond the end), -1 for no bars.
    int TaktBei(Zeit t) const;
    // The first entry whose onset is at or after t.
    uint32_t EintragBei(Zeit t) const;
};

// One staff: system and sub-system as the voices give them, its voices in order.
struct StaffPlan {
    uint8_t system = 1;
    uint8_t untersystem = 1;
    // In the typesetter's grid of six systems of four staves.
    bool gesetzt = true;
    std::vector<uint8_t> stimmen;
};

struct SatzPlan {
    SYSTEME systeme;
    std::vector<StimmenPlan> stimmen;
    std::vector<StaffPlan> staffs;
    // The bars of the movement: those of its first voice.
    const std::vector<Takt>& takte() const;
};

// The plan of movement satz with its effective staff systems.
SatzPlan PlaneSatz(const SATZ& satz, const SYSTEME& systeme);

// The parts of the plan, for re-planning after an edit: the voice on its own, then
// the staves and the accidentals of one staff over its voices.
StimmenPlan PlaneStimme(const std::vector<NOTE>& noten);
// The same into p, whose arrays are reused.
void PlaneStimme(const std::vector<NOTE>& noten, StimmenPlan& p);
// Only the times, the moments and what is in force when (clef, key, meter, tempo, the
// slur marks), for a tool that reads no more.
void PlaneZeiten(const std::vector<NOTE>& noten, StimmenPlan& p);
// Only the times, the moments, the tie chains and the slurs, for an output that reads no
// more.
void PlaneBindungen(const std::vector<NOTE>& noten, StimmenPlan& p);
// The voice on its own as PlaneStimme plans it, but without its lyrics anchors and
// accidentals, for an output that takes the accidentals from its own walk.
void PlaneOhneVorzeichen(const std::vector<NOTE>& noten, StimmenPlan& p);
void OrdneStaffs(SatzPlan& plan, const SATZ& satz);
void PlaneVorzeichen(SatzPlan& plan, const SATZ& satz, int staff);
// The accidentals of one staff again only around an edit of its voices between the
// times von and bis (the entries outside that did not change): from the bar that holds
// von to the end of the bar after the one that holds bis; the other entries keep
// theirs. A change of key must pass bis as the maximum.
void PlaneVorzeichen(SatzPlan& plan, const SATZ& satz, int staff, Zeit von, Zeit bis);

} // namespace klav
