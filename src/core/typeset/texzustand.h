// State of one typesetting run: the staff table of the current movement, the
// per-instrument and per-staff tables, and the three text parts of a column.
#pragma once

#include "analysis/satzplan.h"
#include "analysis/vorzeichenstand.h"
#include "common/sicheresschreiben.h"
#include "score/note.h"
#include "score/satzeinstellungen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace klav {

constexpr int TexInstrumente = 6;
constexpr int TexStaffs = 4;
constexpr int TexPositionen = 47;

struct TexStaff {
    int stimme = -1;
    const NOTE* noten = nullptr;
    std::size_t anzahl = 0;
    std::size_t index = 0;
    Zeit dueIn = 0; // until the staff's next entry is due, in plan time
    uint8_t stemDirection = 0;
    int pendingBar = -1;
    int pendingVolta = -1;
    std::size_t strichEnde = 0; // one past the voice's last bar line of type 0..6
    int musixStaff = 0;         // the instrument's staff the voice is written on
    bool gleicherStaff = false; // shares that staff with the slot before
    // Per entry x, so that no step walks its moment again (a voice counts its entries
    // in 32 bits): the next entry after x that is a lyrics entry or ends the run of
    // entries without offset, and the first after x that is no key or meter without
    // offset.
    std::vector<uint32_t> liedNach;
    std::vector<uint32_t> nachTonarten;
    // The voice's times, bars and tie chains, planned once per movement into the run's
    // plan of this slot.
    const StimmenPlan* plan = nullptr;
    // The last meter entry already taken with the bar line before it.
    std::size_t taktVorweg = 0;
    // The entries before it have their place marked (TexLauf::stellenMarken).
    std::size_t markiert = 0;
    // The next of the plan's beam groups, and the moment of the last note of the beam
    // being written.
    std::size_t balkenZeiger = 0;
    uint32_t balkenLetzter = 0;

    bool ende() const { return index >= anzahl; }
    std::size_t rest() const { return anzahl - index; }
    // A staff with no bar line ahead does not hold the others at theirs.
    bool strichVoraus() const { return index < strichEnde; }
    // The time from entry x - 1 (or the start) to entry x.
    Zeit abstand(std::size_t x) const {
        return x == 0 ? plan->beginn[0] : plan->beginn[x] - plan->beginn[x - 1];
    }
    // Where in its bar entry x stands.
    Zeit imTakt(std::size_t x) const {
        const Zeit t = plan->beginn[x];
        return plan->takte.empty()
                   ? t
                   : t - plan->takte[static_cast<std::size_t>(plan->takt[x])].beginn;
    }
    // Entry x follows the one before it without time between.
    bool imSelbenMoment(std::size_t x) const { return x > 0 && plan->moment[x] != x; }
    // Fills liedNach and nachTonarten for the entries.
    void Vorbereiten();
};

// Up to four voice slots; two voices may share one of the instrument's staffs.
struct TexInstrument {
    TexStaff staff[TexStaffs];
    int staffCount = 0;  // slots
    int musixStaffs = 0; // staffs as MusiXTeX counts them

    // Slot j shares its staff with another voice.
    bool geteilt(int j) const {
        return staff[j].gleicherStaff || (j + 1 < staffCount && staff[j + 1].gleicherStaff);
    }
    // The first slot written on staff r, -1 when there is none.
    int slot(int r) const {
        for (int j = 0; j < staffCount; ++j)
            if (staff[j].musixStaff == r) return j;
        return -1;
    }
};

// One column: lyric spacing groups and count, what the staffs write, meter changes.
struct TexSpalte {
    std::string text;
    std::string noten;
    std::string takt;
    int vorschuebe = 0; // notes and rests written that move on by a note skip
};

// A tie written up to the chain's next note: its MusiXTeX number, shared with slurs.
struct OffeneBindung {
    int i = 0, j = 0;
    uint32_t note = 0; // the next note of the chain in the slot's voice
    int nummer = 0;
};

struct TexLauf {
    // Kept for the whole run.
    int keySignature[TexInstrumente] = {};
    unsigned tempoBpm = 120;
    unsigned tempoUnit = 4;
    std::string sizeFontMacro[TexInstrumente];

    // Reset at every movement.
    int keyAcc[TexInstrumente][7] = {};
    // Per staff position (0..46): the alteration in force in this bar and the one in
    // force at the end of the bar before (PlanKeineAlteration: the key holds).
    int barAcc[TexInstrumente][TexStaffs][TexPositionen] = {};
    int vorigerTakt[TexInstrumente][TexStaffs][TexPositionen] = {};
    int clefType[TexInstrumente][TexStaffs] = {};
    int clefOctave[TexInstrumente][TexStaffs] = {};
    // The octave the treble and the bass clef symbols of an instrument show (-1 the 8
    // below, 1 the 8 above).
    int oktavSchluessel[TexInstrumente][2] = {};
    unsigned meterNum[TexInstrumente][TexStaffs] = {};
    unsigned meterDen[TexInstrumente][TexStaffs] = {};
    Taktart taktart[TexInstrumente][TexStaffs]; // the meter entered last, for the beams
    int slurNr[TexInstrumente][TexStaffs] = {};
    std::vector<OffeneBindung> bindungen;
    bool slurUp[TexInstrumente][TexStaffs] = {};
    int lastDynamic[TexInstrumente][TexStaffs] = {};
    int8_t beamNr[TexInstrumente][TexStaffs] = {};
    int8_t beamLevel[TexInstrumente][TexStaffs] = {};
    int8_t beamSum[TexInstrumente][TexStaffs] = {};
    bool beamPaar[TexInstrumente][TexStaffs] = {}; // the beam joins a dotted note and its short one
    // The open beam's farthest note from the middle on the side of its stems: the beam
    // runs between the stems' ends of its first note and of the farthest after it, so
    // nothing of it passes beyond that note's stem end.
    int beamAussen[TexInstrumente][TexStaffs] = {};
    bool trillerOffen[TexInstrumente][TexStaffs] = {}; // a trill's wavy line waits for its end
    // Lyrics stand under the instrument: its low notes and dynamics, and the high notes of
    // the instrument below, are told to TeX (\kvtief, \kvhoch).
    bool liedUnter[TexInstrumente] = {};

    TexInstrument inst[TexInstrumente];
    int k = 0;
    bool zeichenAmTakt = false; // a key set for the bar line still to be written
    std::string zeichenText;    // its "\\setsign", written with the bar

    LAYOUT layout;
    SYSTEME systeme;
    std::vector<std::string> woerter{" "};

    // Told of every entry the score walk takes in the movement being set (satz), with those
    // it takes along (a chord's notes, lyrics; some more than once), once what it writes
    // straight into aus is there; the column's own text comes after.
    std::function<void(int satz, int stimme, std::size_t eintrag)> beiEintrag;
    int satz = -1;
    // Each entry's place marked on the page, as a PDF destination named StellenName at the
    // point its staff's text stands at when the entry is taken (the page view's clicks).
    bool stellenMarken = false;

    // The file text not yet written; Spuele hands it to schreibe when there is one.
    std::string aus;
    // Where in aus a line ends in a comment that swallows its line break: text that
    // follows it without a line break of its own is put on the next line.
    std::size_t kommentarEnde = std::string::npos;
    void SchliesseKommentar();
    std::function<bool(const char*, std::size_t)> schreibe;
    bool schreibFehler = false;

    void NeuerSatz();
    // The slot whose accidental tables serve slot j: voices on one staff share them.
    int tafel(int i, int j) const {
        const int s = inst[i].slot(inst[i].staff[j].musixStaff);
        return s >= 0 ? s : j;
    }
    void Spuele(std::size_t abGroesse = 0);
    // A slur or tie number no open slur or tie holds, -1 when all six are taken.
    int FreieBogennummer() const;
};

// The name of the destination that marks entry eintrag of voice stimme of movement satz.
std::string StellenName(int satz, int stimme, std::size_t eintrag);

// The plan of slot (i, j)'s voice for the movement being written. The plans are kept per
// thread, so that their arrays serve every movement and every run after it.
StimmenPlan& SlotPlan(int i, int j);

// The treble and bass clef symbols for instrument i where they have to change: with
// the 8 below or above while a staff of the instrument has that clef (MusiXTeX sets
// them per instrument).
std::string OktavSchluessel(TexLauf& L, int i);

// Clef, key, meter and tempo entries change the state; other kinds change nothing.
void WendeAttributAn(TexLauf& L, const NOTE& e, int i, int j);

} // namespace klav
