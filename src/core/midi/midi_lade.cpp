// Lade_MIDI: a Standard MIDI File (format 0, 1 or 2) into a new piece. Every
// count and length of the file is checked against the bytes really present.
#include "analysis/planzeit.h"
#include "common/importdatei.h"
#include "common/inifile.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/dynamikwahl.h"
#include "midi/gmnamen.h"
#include "midi/haende.h"
#include "midi/importeinstellungen.h"
#include "midi/lade_midi.h"
#include "midi/liedsilben.h"
#include "midi/midi_imp.h"
#include "midi/smfleser.h"
#include "midi/stimmtrennung.h"
#include "midi/takteinteilung.h"
#include "midi/tonartsuche.h"
#include "score/klangeinstellungen.h"
#include "score/kvd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace klav {

namespace {

constexpr int Kanaele = 16;
constexpr int Tasten = 128;
// Lies above the MIDI program range of 0 to 127, so no program change in a file can be mistaken
// for it.
constexpr uint8_t NochKeinProgramm = 0xFF;
// Counted from 0: the channel that General MIDI calls 10.
constexpr int Schlagzeugkanal = 9;

using smf::be16;
using smf::be24;
using smf::be32;
using smf::Ereignis;
using smf::findeSpur;
using smf::LiesEreignisse;

struct Kandidat {
    unsigned duration;
    unsigned dots;
    Zeit laenge;
    bool erlaubt;
};

// One tempo, meter or key event with its values as the file holds them: microseconds per quarter
// in wert1 for 0x51, numerator and power of two for 0x58, accidentals and mode bytes for 0x59.
// konduktorEintrag checks and converts them.
struct KonduktorEreignis {
    uint8_t typ;
    int64_t zeit;
    uint32_t wert1;
    uint32_t wert2;
};

struct KeySlot {
    uint32_t noteIndex = 0; // 0: the key is silent
    Zeit start = 0;         // on the grid
    uint8_t velocity = 0;
    int64_t roh = 0;    // the file time of its note-on
    uint32_t folge = 0; // the channel's first note-on after it (in MidiImport::einsaetze_)
};

// Division by a number fixed for the whole file, as a multiplication: every note asks
// for several, and a division takes many times as long. Exact for 0 <= n < 2^46 and
// a divisor below 2^18 (the error of the reciprocal stays below 1 / d).
class Teiler {
  public:
    void setze(int64_t d) {
        d_ = d;
        m_ = d > 1 ? UINT64_MAX / static_cast<uint64_t>(d) + 1 : 0; // 2^64 has no room
    }
    int64_t durch(int64_t n) const {
        if (m_ != 0 && n >= 0 && n < (int64_t{1} << 46))
            return static_cast<int64_t>(static_cast<unsigned __int128>(n) * m_ >> 64);
        return static_cast<int64_t>(static_cast<__int128>(n) / d_);
    }
    int64_t rest(int64_t n) const { return n - durch(n) * d_; }
    // a * b / d rounded down, for a, b >= 0 (the times of a file may be large).
    int64_t malDurch(int64_t a, int64_t b) const {
        if (a < (int64_t{1} << 26) && b < (int64_t{1} << 20)) return durch(a * b);
        return static_cast<int64_t>(static_cast<__int128>(a) * b / d_);
    }

  private:
    int64_t d_ = 1;
    uint64_t m_ = 0;
};

// Whether a text of the file can name the piece or movement: not a karaoke file's tags
// ("@KMIDI KARAOKE FILE", "@T..."), nor a sequencer's "control track".
bool Titelfaehig(const std::string& t) {
    if (t.empty() || t[0] == '@') return false;
    std::string klein;
    for (char c : t)
        klein += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return klein != "control track";
}

// The meta bytes have a length but no closing zero, so the string is built from both. Text after
// an embedded zero byte is dropped; without one, find gives npos and substr keeps everything.
std::string metaText(const Ereignis& e) {
    std::string t(reinterpret_cast<const char*>(e.meta), e.metaLaenge);
    t = t.substr(0, t.find('\0'));
    return t; // the record keeps at most 127 bytes, cut at a character boundary
}

class MidiImport {
  public:
    MidiImport(KVD& dok, const MIDIIMPORT& m, const DYNAMIK& d, std::size_t laenge,
               bool alsPartitur)
        : dok_(dok), m_(m), dyn_(d), alsPartitur_(alsPartitur) {
        // Every entry the import makes stands for some bytes of the file; this budget
        // keeps a small damaged file from growing into endless notes and rests.
        budget_ = 2 * static_cast<int64_t>(laenge) + 256;
        raster_ = m.positionGrid();
        if (raster_ == 0 || raster_ > 128 || (raster_ & (raster_ - 1))) raster_ = 16;
        triolen_ = m.tripletGrid();
        if (triolen_ != 0 &&
            (triolen_ % 3 || triolen_ > 192 || ((triolen_ / 3) & (triolen_ / 3 - 1))))
            triolen_ = 12;
        // Each key's note, made once: the import makes one for every note of the file.
        static const int stufe[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
        static const int zeichen[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
        for (int k = 0; k < Tasten; ++k)
            tonVorlage_[k] = NeueNote(static_cast<unsigned>(stufe[k % 12]), zeichen[k % 12],
                                      static_cast<unsigned>(k / 12 + 2), 4);
        rasterSchritt_ = ZeitProGanze / raster_;
        triolenSchritt_ = triolen_ ? ZeitProGanze / triolen_ : rasterSchritt_;
    }

    // Result: 0 success, else the message id that ended the import.
    int lade(const uint8_t* daten, std::size_t laenge) {
        const uint8_t* ende = daten + laenge;
        if (laenge < 14 || std::memcmp(daten, "MThd", 4) != 0 || be32(daten + 4) != 6)
            return txt::KeineMidiDatei;
        format_ = be16(daten + 8);
        uint32_t spuren = be16(daten + 10);
        division_ = be16(daten + 12);
        if (division_ & 0x8000) return txt::MidiTimeCode;
        if (division_ == 0 || format_ > 2) return txt::KeineMidiDatei;
        proGanze_.setze(ganze());
        proViertel_.setze(division_);
        bereiteKandidatenVor();
        if (m_.takeDynamics()) dok_.piece.setDynamics(dyn_);

        const uint8_t* p = daten + 14;
        if (format_ == 1 && (m_.takeTempo() || m_.takeMeter() || m_.takeKey()))
            sammleKonduktor(p, ende, spuren);
        int saetze = format_ == 2 ? static_cast<int>(spuren) : 1;
        if (saetze > MaxSaetze) {
            saetze = MaxSaetze;
            zuGross_ = true;
        }
        const uint32_t spurenJeSatz = format_ == 1 ? spuren : 1;
        for (int s = 0; s < saetze; ++s) {
            neuerSatz();
            for (uint32_t t = 0; t < spurenJeSatz; ++t) {
                const uint8_t* spurEnde;
                if (!findeSpur(p, ende, spurEnde, &unvollstaendig_)) {
                    satz().stimmen.clear();
                    schliesseSatz();
                    return txt::KeineMidiDatei;
                }
                leseSpur(p, spurEnde);
                ++spur_;
                p = spurEnde;
                if (unvollstaendig_) break;
            }
            schliesseSatz();
            // Nothing follows a track the file ends inside.
            if (unvollstaendig_) break;
        }
        return 0;
    }

    bool zuGross() const { return zuGross_; }
    // The budget ran out: gaps, held notes or bars were shortened.
    bool gekuerzt() const { return gekuerzt_ || budget_ <= 0; }
    int geteilt() const { return geteilt_; }
    bool unvollstaendig() const { return unvollstaendig_; }
    // The first damage and the track (from 1) it is in.
    smf::Schaden schaden() const { return schaden_; }
    uint32_t schadenSpur() const { return schadenSpur_; }

  private:
    SATZ& satz() { return dok_.piece.saetze[satz_]; }
    STIMME& stimme(int c) { return satz().stimmen[gruppe_ + c]; }
    std::vector<NOTE>& noten(int c) { return stimme(c).noten; }
    int64_t ganze() const { return 4 * static_cast<int64_t>(division_); }

    void bereiteKandidatenVor() {
        // Index, denominator, dots, and the bit that allows it, longest first.
        struct Zeile {
            unsigned den;
            unsigned dots;
            uint8_t maske;
            int bit;
        };
        const uint8_t plain = m_.allowedPlain() | 1, tri = m_.allowedTriplets(),
                      dot = m_.allowedDotted(), dd = m_.allowedDoubleDotted();
        const Zeile tabelle[25] = {
            {1, 0, plain, 0}, {2, 2, dd, 1},   {2, 1, dot, 1},  {2, 0, plain, 1},
            {4, 2, dd, 2},    {4, 1, dot, 2},  {3, 0, tri, 1},  {4, 0, plain, 2},
            {8, 2, dd, 3},    {8, 1, dot, 3},  {6, 0, tri, 2},  {8, 0, plain, 3},
            {16, 2, dd, 4},   {16, 1, dot, 4}, {12, 0, tri, 3}, {16, 0, plain, 4},
            {32, 2, dd, 5},   {32, 1, dot, 5}, {24, 0, tri, 4}, {32, 0, plain, 5},
            {64, 2, dd, 6},   {64, 1, dot, 6}, {48, 0, tri, 5}, {64, 0, plain, 6},
            {96, 0, tri, 6},
        };
        for (int i = 0; i < 25; ++i) {
            const Zeile& z = tabelle[i];
            const unsigned faktor = z.dots == 2 ? 7 : z.dots == 1 ? 6 : 4;
            kandidaten_[i] = {z.den, z.dots, BruchZeit(faktor, 4 * z.den).t,
                              ((z.maske >> z.bit) & 1) != 0};
        }
        kandidaten_[0].erlaubt = true;
        for (int i = 0; i < 25; ++i)
            if (kandidaten_[i].erlaubt) erlaubte_.push_back(i);
        // Shortest first, those that fill whole steps of each grid.
        for (int i = 24; i >= 0; --i) {
            const Kandidat& k = kandidaten_[i];
            if (!k.erlaubt) continue;
            if (k.laenge % (ZeitProGanze / raster_) == 0) geradeWerte_.push_back(k.laenge);
            if (triolen_ && k.laenge % (ZeitProGanze / triolen_) == 0)
                triolenWerte_.push_back(k.laenge);
        }
    }

    void sammleKonduktor(const uint8_t* p, const uint8_t* ende, uint32_t spuren) {
        for (uint32_t t = 0; t < spuren; ++t) {
            const uint8_t* spurEnde;
            // A missing track just ends the gathering. lade meets the same spot in its own pass
            // and reports it there.
            if (!findeSpur(p, ende, spurEnde)) break;
            LiesEreignisse(p, spurEnde, [&](const Ereignis& e) {
                if (e.status != 0xFF) return;
                if (e.metaTyp == 0x51 && m_.takeTempo() && e.metaLaenge >= 3)
                    konduktor_.push_back({0x51, e.zeit, be24(e.meta), 0});
                else if (e.metaTyp == 0x58 && m_.takeMeter() && e.metaLaenge >= 2)
                    konduktor_.push_back({0x58, e.zeit, e.meta[0], e.meta[1]});
                else if (e.metaTyp == 0x59 && m_.takeKey() && e.metaLaenge >= 2) {
                    konduktor_.push_back({0x59, e.zeit, e.meta[0], e.meta[1]});
                    tonartGelesen_ = true;
                }
            });
            p = spurEnde;
        }
        // The tracks were read one after another, so their events must be merged by time. The
        // stable sort keeps file order among events of the same time, and at time 0 the later one
        // of a type wins in konduktorEintrag.
        std::stable_sort(
            konduktor_.begin(), konduktor_.end(),
            [](const KonduktorEreignis& a, const KonduktorEreignis& b) { return a.zeit < b.zeit; });
        // Files repeat the key (and meter, tempo) in every track: one entry each.
        std::vector<KonduktorEreignis> einmal;
        for (const KonduktorEreignis& k : konduktor_) {
            // Only an entry with the same time, type and values counts as a repeat. Two different
            // tempos at the same time are both kept. The search runs backwards because equal times
            // lie next to each other after the sort.
            const bool doppelt =
                std::any_of(einmal.rbegin(), einmal.rend(), [&](const KonduktorEreignis& e) {
                    return e.zeit == k.zeit && e.typ == k.typ && e.wert1 == k.wert1 &&
                           e.wert2 == k.wert2;
                });
            if (!doppelt) einmal.push_back(k);
        }
        konduktor_ = std::move(einmal);
    }

    void neuerSatz() {
        SATZ neu;
        InitialisiereSatz(neu, dok_.piece);
        neu.setUsePieceChannels(0);
        KANAL_EINST k = dok_.piece.channels();
        for (int c = 0; c < Kanaele; ++c)
            k.setProgram(c, NochKeinProgramm);
        neu.setChannels(k);
        dok_.piece.saetze.push_back(std::move(neu));
        satz_ = static_cast<int>(dok_.piece.saetze.size()) - 1;
        silben_.clear();
        karaokeSilben_.clear();
        kanaele_ = k;
    }

    void neueGruppe() {
        gruppe_ = static_cast<int>(satz().stimmen.size());
        for (int c = 0; c < Kanaele; ++c) {
            STIMME st;
            InitialisiereStimme(st, satz());
            st.setMidiChannel(static_cast<uint8_t>(c));
            st.noten[1] = NeueTonart(m_.keyAccidentalsDefault(), m_.keyModeDefault());
            st.noten[2] = NeuesTempo(m_.tempoBpmDefault(), m_.tempoUnitDefault());
            st.noten[3] = NeuerTakt(m_.meterNumDefault(), m_.meterDenDefault());
            for (std::size_t i = 0; i < stand_.size(); ++i)
                stand_[i] = st.noten[i + 1];
            satz().stimmen.push_back(std::move(st));
        }
        for (auto& zeile : slots_)
            zeile.fill(KeySlot{});
        lastZeit_.fill(0);
        lastDynamic_.fill(KeineDynamik);
        channelUsed_.fill(false);
        for (auto& maske : klingend_)
            maske.fill(0);
    }

    // The distance of file time t from the nearest multiple of a whole / g, in wholes
    // times g * ganze().
    int64_t rasterFehler(int64_t t, int64_t g) const {
        const int64_t m = proGanze_.rest(proGanze_.rest(t) * g);
        return std::min(m, ganze() - m);
    }

    // Each quarter of the track takes the grid its onsets lie nearest: the triplet one
    // only where it fits them better by half, so a slightly late or early note of a
    // plain rhythm never moves onto a triplet (and no value of 1/48 comes of mixing both).
    void waehleRaster(const uint8_t* p, const uint8_t* ende) {
        triolenViertel_.clear();
        for (auto& e : einsaetze_)
            e.clear();
        folge_.fill(0);
        int64_t viertel = -1;
        __int128 gerade = 0, triole = 0;
        const auto schliesse = [&] {
            if (viertel >= 0 && 2 * triole * raster_ < gerade * triolen_)
                triolenViertel_.push_back(viertel);
        };
        LiesEreignisse(p, ende, [&](const Ereignis& e) {
            if ((e.status & 0xF0) != 0x90 || (e.d2 & 0x7F) == 0) return;
            einsaetze_[e.status & 0x0F].push_back({e.zeit, 0});
            if (triolen_ == 0) return;
            const int64_t v = proViertel_.durch(e.zeit);
            if (v != viertel) {
                schliesse();
                viertel = v;
                gerade = triole = 0;
            }
            gerade += rasterFehler(e.zeit, raster_);
            triole += rasterFehler(e.zeit, triolen_);
        });
        schliesse();
        // Each note-on's point, once. One that comes half a grid step or more after the
        // channel's last one never falls on its point: it takes the next one.
        for (auto& liste : einsaetze_) {
            Zeit punkt = -1;
            int64_t vorher = 0;
            for (Einsatz& e : liste) {
                const int64_t g = raster(e.roh);
                Zeit z = rasterZeit(e.roh);
                if (z == punkt && 2 * (e.roh - vorher) * g >= ganze()) z += schritt(g);
                e.punkt = punkt = z;
                vorher = e.roh;
            }
        }
    }

    // The score time of file time t: the nearest point of its quarter's grid (the
    // earlier one half-way).
    Zeit rasterZeit(int64_t t) const {
        const int64_t g = raster(t);
        // The nearest of t * g / ganze(), the lower one half-way.
        const int64_t q = proGanze_.malDurch(t, g);
        // Below ganze(), also where t * g itself would not fit.
        const uint64_t rest = static_cast<uint64_t>(t) * static_cast<uint64_t>(g) -
                              static_cast<uint64_t>(q) * static_cast<uint64_t>(ganze());
        return (2 * rest > static_cast<uint64_t>(ganze()) ? q + 1 : q) * schritt(g);
    }
    // A step of grid g (raster_ or triolen_) in score time.
    Zeit schritt(int64_t g) const { return g == raster_ ? rasterSchritt_ : triolenSchritt_; }
    int64_t raster(int64_t t) const {
        if (triolenViertel_.empty()) return raster_;
        return std::binary_search(triolenViertel_.begin(), triolenViertel_.end(),
                                  proViertel_.durch(t))
                   ? triolen_
                   : raster_;
    }
    void leseSpur(const uint8_t* p, const uint8_t* ende) {
        neueGruppe();
        waehleRaster(p, ende);
        std::size_t konduktor = 0;
        smf::Schaden schaden = smf::Schaden::Keiner;
        const int64_t schluss = LiesEreignisse(
            p, ende,
            [&](const Ereignis& e) {
                for (; konduktor < konduktor_.size() && konduktor_[konduktor].zeit < e.zeit;
                     ++konduktor)
                    konduktorEintrag(konduktor_[konduktor]);
                ereignis(e);
            },
            &schaden);
        // An event cut off where the file ends is told by the message of a cut file.
        if (schaden == smf::Schaden::Spurende && unvollstaendig_) schaden = smf::Schaden::Keiner;
        if (schaden != smf::Schaden::Keiner && schaden_ == smf::Schaden::Keiner) {
            schaden_ = schaden;
            schadenSpur_ = spur_ + 1;
        }
        for (int c = 0; c < Kanaele; ++c) {
            if (!channelUsed_[c] || noten(c).size() <= 4) {
                noten(c).clear();
                continue;
            }
            for (int k = 0; k < Tasten; ++k)
                BeendeNote(c, k, schluss);
        }
        // Voices without entries go at once, so a file of many tracks keeps only
        // what it fills.
        auto& st = satz().stimmen;
        st.erase(std::remove_if(st.begin() + gruppe_, st.end(),
                                [](const STIMME& s) { return s.noten.empty(); }),
                 st.end());
        if (st.size() > static_cast<std::size_t>(MaxStimmen)) {
            st.resize(MaxStimmen);
            zuGross_ = true;
        }
    }

    void ereignis(const Ereignis& e) {
        const int c = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            BeendeNote(c, e.d1 & 0x7F, e.zeit);
            return;
        case 0x90: {
            const int k = e.d1 & 0x7F;
            const uint8_t v = e.d2 & 0x7F;
            if (v == 0 || slots_[c][k].noteIndex) BeendeNote(c, k, e.zeit);
            if (v > 0) {
                channelUsed_[c] = true;
                // The note-ons come as the first reading of the track listed them.
                std::size_t& folge = folge_[c];
                const Zeit z =
                    folge < einsaetze_[c].size() ? einsaetze_[c][folge].punkt : rasterZeit(e.zeit);
                ++folge;
                StarteNote(c, k, z, v, e.zeit, static_cast<uint32_t>(folge));
            }
            return;
        }
        case 0xB0:
            if (e.d1 == 123)
                for (int k = 0; k < Tasten; ++k)
                    BeendeNote(c, k, e.zeit);
            return;
        case 0xC0:
            if (kanaele_.program(c) == NochKeinProgramm) {
                kanaele_.setProgram(c, e.d1 & 0x7F);
                satz().setChannels(kanaele_);
            }
            return;
        default:
            break;
        }
        if (e.status != 0xFF) return;
        switch (e.metaTyp) {
        case 1: {
            const std::string t = metaText(e);
            // A karaoke file says so in a tag and sings its text events.
            if (t.rfind("@K", 0) == 0) karaoke_ = true;
            if (karaoke_ && !t.empty() && t[0] != '@')
                karaokeSilben_.push_back({rasterZeit(e.zeit), t});
            else if (dok_.piece.title().empty() && !titelAusName_ && Titelfaehig(t))
                dok_.piece.setTitle(t);
            break;
        }
        case 2:
            if (dok_.piece.composer().empty()) dok_.piece.setComposer(metaText(e));
            break;
        case 3:
            // The first track's name is the piece's; a text event (often a program's
            // "creator:" note) names it only without one.
            if (!Titelfaehig(metaText(e))) break;
            if (spur_ == 0 && !titelAusName_) {
                dok_.piece.setTitle(metaText(e));
                titelAusName_ = true;
            }
            if (satz().title().empty()) satz().setTitle(metaText(e));
            break;
        case 5:
            silben_.push_back({rasterZeit(e.zeit), metaText(e)});
            break;
        case 4:
            if (stimme(0).name().empty())
                for (int k = 0; k < Kanaele; ++k)
                    stimme(k).setName(metaText(e));
            break;
        case 0x51:
            if (format_ != 1 && m_.takeTempo() && e.metaLaenge >= 3)
                konduktorEintrag({0x51, e.zeit, be24(e.meta), 0});
            break;
        case 0x58:
            if (format_ != 1 && m_.takeMeter() && e.metaLaenge >= 2)
                konduktorEintrag({0x58, e.zeit, e.meta[0], e.meta[1]});
            break;
        case 0x59:
            if (format_ != 1 && m_.takeKey() && e.metaLaenge >= 2) {
                konduktorEintrag({0x59, e.zeit, e.meta[0], e.meta[1]});
                tonartGelesen_ = true;
            }
            break;
        default:
            break;
        }
    }

    // A tempo, meter or key entry for the 16 voices of the track at its time.
    void konduktorEintrag(const KonduktorEreignis& k) {
        NOTE n;
        std::size_t ersetzt;
        if (k.typ == 0x51) {
            if (k.wert1 == 0) return; // no time per quarter: no tempo to take
            uint32_t bpm = (60000000u + k.wert1 / 2) / k.wert1; // the nearest beat
            n = NeuesTempo(std::clamp<uint32_t>(bpm, 1, 65535), 4);
            ersetzt = 2;
        } else if (k.typ == 0x58) {
            if (k.wert1 == 0 || k.wert2 > 6) return; // no meter the score can hold
            n = NeuerTakt(std::min<uint32_t>(k.wert1, 250), 1u << k.wert2);
            ersetzt = 3;
        } else {
            const int vorzeichen = static_cast<int8_t>(k.wert1);
            if (vorzeichen < -7 || vorzeichen > 7) return;
            n = NeueTonart(vorzeichen, k.wert2 == 1 ? 1 : 0);
            ersetzt = 1;
        }
        if (k.zeit != 0 && budget_ <= 0) return;
        // A change to what is in force already (files repeat the meter each bar or
        // section) enters nothing.
        NOTE& stand = stand_[ersetzt - 1];
        const bool gleich =
            k.typ == 0x51 ? n.tempoBpm() == stand.tempoBpm() && n.tempoUnit() == stand.tempoUnit()
            : k.typ == 0x58
                ? n.meterNum() == stand.meterNum() && n.meterDen() == stand.meterDen()
                : n.keyAccidentals() == stand.keyAccidentals() && n.keyMode() == stand.keyMode();
        stand = n;
        if (k.zeit != 0 && gleich) return;
        for (int c = 0; c < Kanaele; ++c) {
            if (k.zeit == 0) {
                if (noten(c).size() > ersetzt) noten(c)[ersetzt] = n;
            } else {
                haengeAn(c, n, rasterZeit(k.zeit));
            }
        }
    }

    static std::pair<int64_t, int64_t> abstandBruch(Zeit abstand) {
        const int64_t x = abstand / (ZeitProGanze / 384);
        int64_t n = x, d = 384;
        if (x % 3 == 0) {
            n = x / 3;
            d = 128;
        } else if (x % 2 == 0) {
            n = x / 2;
            d = 192;
        }
        while (n % 2 == 0 && d % 2 == 0) {
            n /= 2;
            d /= 2;
        }
        return {n, d};
    }

    // The offset of a new entry of voice c at time t, after splitting notes held
    // longer than a whole note; whole rests bridge gaps beyond 255 units.
    std::pair<unsigned, unsigned> RechneAbstand(int c, Zeit t) {
        while (klingtEtwas(c) && budget_ > 0) {
            // Only the sounding keys are looked at: a file can make thousands of
            // entries, and each would otherwise scan all 128 keys.
            int laengste = -1;
            for (int w = 0; w < 2; ++w)
                for (uint64_t bits = klingend_[c][w]; bits; bits &= bits - 1) {
                    const int k = w * 64 + __builtin_ctzll(bits);
                    if (laengste < 0 || slots_[c][k].start < slots_[c][laengste].start)
                        laengste = k;
                }
            KeySlot& s = slots_[c][laengste];
            if (t - s.start <= ZeitProGanze) break;
            NOTE& n = noten(c)[s.noteIndex];
            n.setDuration(1);
            n.setDots(0);
            n.setSlur(ImportFortsetzung);
            s.noteIndex = 0;
            verstummt(c, laengste);
            // The held note goes on where its whole ends (not where the new entry
            // starts), so no silence opens inside it.
            const Zeit weiter = std::max(s.start + ZeitProGanze, lastZeit_[c]);
            StarteNote(c, laengste, std::min(weiter, t), s.velocity, s.roh, s.folge);
        }
        // Both ends lie on a grid of the settings, a 128th or a 192nd: the gap is a whole
        // number of 384ths (all but a double-dotted 64th, which stands a 768th off and is
        // rounded down; the voice's time stays the one written).
        auto [n, d] = abstandBruch(std::max<Zeit>(0, t - lastZeit_[c]));
        while (n > 255) {
            if (budget_ <= 0) {
                n = 255; // the file has used up what it may make: the gap shrinks
                break;
            }
            const int64_t ganzeZahl = std::min<int64_t>(255, n / d);
            NOTE pause = NeuePause(1, static_cast<unsigned>(ganzeZahl), 1);
            noten(c).push_back(pause);
            --budget_;
            lastZeit_[c] += ganzeZahl * ZeitProGanze;
            n -= ganzeZahl * d;
        }
        return {static_cast<unsigned>(n), static_cast<unsigned>(d)};
    }

    // klingend_ mirrors slots_: a bit is set exactly while noteIndex is not 0. Code that changes
    // one must change the other.
    void klingt(int c, int k) { klingend_[c][k / 64] |= uint64_t{1} << (k % 64); }
    void verstummt(int c, int k) { klingend_[c][k / 64] &= ~(uint64_t{1} << (k % 64)); }
    bool klingtEtwas(int c) const { return (klingend_[c][0] | klingend_[c][1]) != 0; }

    uint32_t haengeAn(int c, NOTE n, Zeit t) {
        auto [num, den] = RechneAbstand(c, t);
        n.setOffsetNum(num);
        n.setOffsetDen(den);
        noten(c).push_back(n);
        --budget_;
        lastZeit_[c] += BruchZeit(num, den).t;
        return static_cast<uint32_t>(noten(c).size() - 1);
    }

    NOTE neueNote(int c, int k, uint8_t v) {
        unsigned dynamik = KeineDynamik;
        if (m_.takeDynamics()) {
            static const unsigned code[8] = {10, 9, 8, 7, 3, 2, 1, 0};
            const DYNAMIK d = stimme(c).dynamics();
            // The nearest level: the ranges meet half-way between two levels.
            int stufeDyn = 0;
            for (int i = 7; i >= 1; --i)
                if (2 * v <= d.level(i) + d.level(i - 1)) {
                    stufeDyn = i;
                    break;
                }
            if (code[stufeDyn] != lastDynamic_[c]) {
                dynamik = code[stufeDyn];
                lastDynamic_[c] = static_cast<uint8_t>(dynamik);
            }
        }
        NOTE n = tonVorlage_[k];
        n.setDynamic(dynamik);
        return n;
    }

    void StarteNote(int c, int k, Zeit t, uint8_t v, int64_t roh, uint32_t folge) {
        const uint32_t index = haengeAn(c, neueNote(c, k, v), t);
        klingt(c, k);
        // Where it stands, also after a gap that shrank.
        slots_[c][k] = {index, lastZeit_[c], v, roh, folge};
    }

    // Puts note n of channel c at time t before entries that stand later (the rest of
    // a note whose next one came first); false when an offset could not hold it.
    bool fuegeEin(int c, NOTE n, Zeit t, uint32_t& index) {
        std::vector<NOTE>& v = noten(c);
        std::size_t pos = v.size();
        Zeit vorher = lastZeit_[c]; // the time of entry pos - 1
        while (pos > 4 && vorher > t) {
            vorher -= OffsetZeit(v[pos - 1]).t;
            --pos;
        }
        if (pos == v.size()) return false;
        const Zeit danach = vorher + OffsetZeit(v[pos]).t;
        const auto [n1, d1] = abstandBruch(t - vorher);
        const auto [n2, d2] = abstandBruch(danach - t);
        if (n1 > 255 || n2 > 255 || BruchZeit(n1, d1).t != t - vorher ||
            BruchZeit(n2, d2).t != danach - t)
            return false;
        n.setOffsetNum(static_cast<unsigned>(n1));
        n.setOffsetDen(static_cast<unsigned>(d1));
        v[pos].setOffsetNum(static_cast<unsigned>(n2));
        v[pos].setOffsetDen(static_cast<unsigned>(d2));
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), n);
        --budget_;
        for (KeySlot& s : slots_[c])
            if (s.noteIndex >= pos) ++s.noteIndex;
        index = static_cast<uint32_t>(pos);
        return true;
    }

    // The file time of channel c's first onset after a note that began at s (its
    // chord left out), or -1.
    int64_t naechsterEinsatz(int c, const KeySlot& s, Zeit& zeit) const {
        const std::vector<Einsatz>& e = einsaetze_[c];
        for (std::size_t i = s.folge; i < e.size(); ++i)
            if ((zeit = e[i].punkt) > s.start) return e[i].roh;
        return -1;
    }

    // Where a note that began at s ends on the grid, released at file time t. A note
    // released less than a quarter of the time to the channel's next onset before it
    // (or a little after it) lasts up to it; one held past that onset by more than half
    // a step of the grid ends at its nearest point; any other takes the shortest
    // allowed value of its grid that it sounds at least 95 % of, up to that onset.
    Zeit zielEnde(int c, const KeySlot& s, int64_t t) const {
        const int64_t g = raster(s.roh);
        Zeit naechst = rasterZeit(t);
        if (naechst <= s.start) naechst = s.start + schritt(g);
        Zeit folgtZeit = -1;
        const int64_t folgt = naechsterEinsatz(c, s, folgtZeit);
        if (folgt >= 0 && naechst > folgtZeit) return naechst;
        if (folgt >= 0 && 4 * (folgt - t) < folgt - s.roh) return folgtZeit;
        const Zeit klingt = proGanze_.malDurch(t - s.roh, ZeitProGanze);
        for (const Zeit wert : g == raster_ ? geradeWerte_ : triolenWerte_) {
            if (20 * wert < 19 * klingt) continue;
            return folgt >= 0 ? std::min(s.start + wert, folgtZeit) : s.start + wert;
        }
        return naechst;
    }

    // The note of key k, released at file time t, is filled up to its end on the grid
    // with the longest allowed values that fit (the shortest allowed one where none
    // does); each piece after the first goes on as a note the bar division ties to it.
    void BeendeNote(int c, int k, int64_t t) {
        if (!slots_[c][k].noteIndex) return;
        const Zeit ende = zielEnde(c, slots_[c][k], t);
        while (slots_[c][k].noteIndex) {
            KeySlot& s = slots_[c][k];
            const Zeit lang = ende - s.start;
            int gewaehlt = erlaubte_.back();
            for (int i : erlaubte_)
                if (kandidaten_[i].laenge <= lang) {
                    gewaehlt = i;
                    break;
                }
            const uint32_t erster = s.noteIndex;
            NOTE& n = noten(c)[erster];
            n.setDuration(kandidaten_[gewaehlt].duration);
            n.setDots(kandidaten_[gewaehlt].dots);
            s.noteIndex = 0;
            verstummt(c, k);
            const Zeit schluss = s.start + kandidaten_[gewaehlt].laenge;
            if (schluss >= ende || budget_ <= 0) return;
            if (lastZeit_[c] <= schluss) {
                n.setSlur(ImportFortsetzung);
                StarteNote(c, k, schluss, s.velocity, s.roh, s.folge);
                continue;
            }
            // The insertion may move the entries: n is marked before, and stands before
            // the place of its rest.
            NOTE rest = n;
            rest.setDynamic(KeineDynamik);
            n.setSlur(ImportFortsetzung);
            const unsigned vorher = rest.slur();
            uint32_t index = 0;
            if (!fuegeEin(c, rest, schluss, index)) {
                noten(c)[erster].setSlur(vorher);
                return;
            }
            klingt(c, k);
            s = {index, schluss, s.velocity, s.roh, s.folge};
        }
    }

    // A file without a key event gets the key its pitches fit best.
    void setzeGefundeneTonart(SATZ& sz) {
        std::vector<const std::vector<NOTE>*> toene;
        for (const STIMME& st : sz.stimmen)
            if ((st.midiChannel() & 0x0F) != Schlagzeugkanal) toene.push_back(&st.noten);
        const GefundeneTonart t = FindeTonart(toene);
        // The key is searched without the drums but written into their voices too, so all voices
        // of the movement share it.
        for (STIMME& st : sz.stimmen)
            if (st.noten.size() > 1 && st.noten[1].kind() == ArtTonart)
                st.noten[1] = NeueTonart(t.keyAccidentals, t.keyMode);
    }

    void schliesseSatz() {
        SATZ& sz = satz();
        for (int c = 0; c < Kanaele; ++c)
            if (kanaele_.program(c) == NochKeinProgramm) kanaele_.setProgram(c, 0);
        sz.setChannels(kanaele_);
        if (alsPartitur_) {
            std::vector<Platz> plaetze;
            const auto raum = [&] {
                return static_cast<std::size_t>(MaxStimmen) -
                       std::min(sz.stimmen.size(), static_cast<std::size_t>(MaxStimmen));
            };
            for (std::size_t v = 0; v < sz.stimmen.size(); ++v) {
                plaetze.push_back(Platz::EigenesSystem);
                if ((sz.stimmen[v].midiChannel() & 0x0F) == Schlagzeugkanal) continue;
                if (BeideHaende(sz.stimmen[v].noten) && raum() > 0) {
                    STIMME links = sz.stimmen[v];
                    links.noten = TeileHaende(sz.stimmen[v].noten);
                    sz.stimmen.insert(sz.stimmen.begin() + static_cast<std::ptrdiff_t>(v) + 1,
                                      std::move(links));
                    plaetze.push_back(Platz::ZweiteZeile);
                }
                // Each hand's notes in voices whose chords start and end together.
                for (std::size_t h = v; h < plaetze.size(); ++h) {
                    auto weitere = TrenneStimmen(sz.stimmen[h].noten, raum() + 1);
                    benenne(sz.stimmen[h]);
                    const STIMME vorlage = sz.stimmen[h];
                    for (std::size_t w = 0; w < weitere.size(); ++w) {
                        STIMME neu = vorlage;
                        neu.noten = std::move(weitere[w]);
                        neu.setName(vorlage.name() + " " + std::to_string(w + 2));
                        sz.stimmen.insert(sz.stimmen.begin() +
                                              static_cast<std::ptrdiff_t>(h + 1 + w),
                                          std::move(neu));
                        plaetze.insert(plaetze.begin() + static_cast<std::ptrdiff_t>(h + 1 + w),
                                       Platz::GleicheZeile);
                    }
                    h += weitere.size();
                }
                v = plaetze.size() - 1;
            }
            geteilt_ += VerteileAufSysteme(sz, dok_.EffektiveSysteme(satz_), plaetze);
            if (m_.takeKey() && !tonartGelesen_) setzeGefundeneTonart(sz);
        }
        for (STIMME& st : sz.stimmen) {
            const bool schlagzeug = (st.midiChannel() & 0x0F) == Schlagzeugkanal;
            if (alsPartitur_) {
                if (m_.takeDynamics()) WaehleDynamik(st.noten);
                if (!TakteEinteilen(st.noten, budget_)) gekuerzt_ = true;
                if (!schlagzeug) WaehleSchluessel(st.noten);
            } else {
                for (NOTE& n : st.noten)
                    if (n.istTon() && n.slur() == ImportFortsetzung) n.setSlur(KeinBogen);
            }
            // Drum keys stand for instruments, not pitches: no spelling by key.
            if (!schlagzeug) SchreibweiseAnpassen(st.noten);
            benenne(st);
        }
        if (alsPartitur_) setzeLiedtext(sz);
    }

    // The sung text (lyric events, else a karaoke file's texts) under the voice whose
    // tones begin where most syllables do, as the movement's lyrics.
    void setzeLiedtext(SATZ& sz) {
        const std::vector<Silbe>& silben = silben_.empty() ? karaokeSilben_ : silben_;
        std::vector<std::size_t> silbeVonWort;
        const std::vector<std::string> woerter = SilbenWoerter(silben, silbeVonWort);
        if (woerter.empty()) return;
        STIMME* ziel = nullptr;
        std::size_t beste = 0;
        for (STIMME& st : sz.stimmen) {
            if ((st.midiChannel() & 0x0F) == Schlagzeugkanal) continue;
            const std::size_t treffer = TreffendeSilben(st.noten, silben);
            if (!ziel || treffer > beste) {
                ziel = &st;
                beste = treffer;
            }
        }
        if (!ziel) return;
        if (!SetzeSilben(ziel->noten, silben, silbeVonWort, 1, budget_)) gekuerzt_ = true;
        std::string text;
        for (const std::string& w : woerter) {
            if (!text.empty()) text += ' ';
            text += w;
        }
        sz.noteText = text;
    }

    // A name from the file stays. Otherwise the voice is named after its channel's program, or as
    // drums on the drum channel.
    void benenne(STIMME& st) const {
        if (!st.name().empty()) return;
        st.setName((st.midiChannel() & 0x0F) == Schlagzeugkanal
                       ? Text(txt::StimmeSchlagzeug)
                       : GMName(kanaele_.program(st.midiChannel() & 0x0F)));
    }

    KVD& dok_;
    MIDIIMPORT m_;
    DYNAMIK dyn_;
    bool alsPartitur_;
    bool tonartGelesen_ = false;
    bool karaoke_ = false;
    // The movement's syllables: of lyric events, and of a karaoke file's text events.
    std::vector<Silbe> silben_, karaokeSilben_;
    bool titelAusName_ = false;
    uint32_t spur_ = 0; // track chunks read so far
    int64_t budget_;
    unsigned raster_ = 16, triolen_ = 12;
    Zeit rasterSchritt_ = ZeitProGanze / 16, triolenSchritt_ = ZeitProGanze / 12;
    Teiler proGanze_, proViertel_;
    std::array<NOTE, Tasten> tonVorlage_{};
    // Key, tempo and meter in force in the track.
    std::array<NOTE, 3> stand_{};
    uint32_t format_ = 0;
    uint32_t division_ = 0;
    std::array<Kandidat, 25> kandidaten_{};
    std::vector<int> erlaubte_;                    // allowed ones, longest first
    std::vector<Zeit> geradeWerte_, triolenWerte_; // allowed lengths of each grid, shortest first
    // The quarters of the track (from 0) set on the triplet grid, in order.
    std::vector<int64_t> triolenViertel_;
    // Each channel's note-ons in the track, and where on the grid they stand.
    struct Einsatz {
        int64_t roh;
        Zeit punkt;
    };
    std::array<std::vector<Einsatz>, Kanaele> einsaetze_;
    std::array<std::size_t, Kanaele> folge_{};
    std::vector<KonduktorEreignis> konduktor_;
    int satz_ = 0;
    int gruppe_ = 0;
    KANAL_EINST kanaele_;
    std::array<std::array<KeySlot, Tasten>, Kanaele> slots_{};
    // The score time of each voice's last entry.
    std::array<Zeit, Kanaele> lastZeit_{};
    std::array<uint8_t, Kanaele> lastDynamic_{};
    std::array<bool, Kanaele> channelUsed_{};
    // The keys of each channel that sound now, one bit per key.
    std::array<std::array<uint64_t, 2>, Kanaele> klingend_{};
    bool zuGross_ = false;
    bool gekuerzt_ = false;
    bool unvollstaendig_ = false;
    smf::Schaden schaden_ = smf::Schaden::Keiner;
    uint32_t schadenSpur_ = 0;
    int geteilt_ = 0;
};

int SchadenText(smf::Schaden s) {
    switch (s) {
    case smf::Schaden::Spurende:
        return txt::MidiSchadenSpurende;
    case smf::Schaden::OffeneZahl:
        return txt::MidiSchadenZahl;
    case smf::Schaden::OhneStatus:
    case smf::Schaden::Keiner:
        break;
    }
    return txt::MidiSchadenStatus;
}

} // namespace

// Gives each voice a system and a staff and returns how many staves found no place of their own.
// Voices without an entry in plaetze count as having their own system.
int VerteileAufSysteme(SATZ& satz, const SYSTEME& vorgabe, const std::vector<Platz>& plaetze) {
    constexpr int Systeme = 6, Zeilen = 4;
    const int n = static_cast<int>(satz.stimmen.size());
    if (n == 0) return 0;
    const auto platz = [&](int i) {
        return static_cast<std::size_t>(i) < plaetze.size() ? plaetze[static_cast<std::size_t>(i)]
                                                            : Platz::EigenesSystem;
    };
    SYSTEME s = vorgabe;
    int gruppen = 0, zeilen = 0;
    for (int i = 0; i < n; ++i) {
        gruppen += platz(i) == Platz::EigenesSystem || i == 0 ? 1 : 0;
        zeilen += platz(i) != Platz::GleicheZeile || i == 0 ? 1 : 0;
    }
    // Places of own system, second staff, same staff, own system give 1/1, 1/2, 1/2 and 2/1. The
    // first voice opens system 1 whatever its place says, so system - 1 is a valid index.
    if (gruppen <= Systeme) {
        // One system per voice, a piano's two hands on two staves of one.
        int system = 0, zeile = 1;
        for (int i = 0; i < n; ++i) {
            if (platz(i) == Platz::EigenesSystem || system == 0) {
                ++system;
                zeile = 1;
            } else if (platz(i) == Platz::ZweiteZeile) {
                zeile = 2;
            }
            STIMME& st = satz.stimmen[static_cast<std::size_t>(i)];
            st.setSystem(static_cast<uint8_t>(system));
            st.setSubSystem(static_cast<uint8_t>(zeile));
            s.setStaffCount(system - 1, st.subSystem());
        }
        s.setSystemCount(static_cast<uint8_t>(system));
        for (int k = system; k < Systeme; ++k)
            s.setStaffCount(k, 1);
        satz.setSystems(s);
        satz.setUsePieceSystems(0);
        return 0;
    }
    // More staves than systems: up to four staves in each; a voice split off another
    // shares its staff.
    const int jeSystem = std::min(Zeilen, (zeilen + Systeme - 1) / Systeme);
    // Eight staves give (8 + 5) / 6 = 2 per system and use four systems. With 30 staves the limit
    // of four leaves 24 places; the later staves start again at system 1 through the modulo, and 6
    // is returned.
    const int orte = Systeme * jeSystem;
    const int systeme = std::min(Systeme, (zeilen + jeSystem - 1) / jeSystem);
    int ort = -1;
    for (int i = 0; i < n; ++i) {
        if (platz(i) != Platz::GleicheZeile || ort < 0) ++ort;
        const int p = ort % orte;
        satz.stimmen[static_cast<std::size_t>(i)].setSystem(static_cast<uint8_t>(p / jeSystem + 1));
        satz.stimmen[static_cast<std::size_t>(i)].setSubSystem(
            static_cast<uint8_t>(p % jeSystem + 1));
    }
    s.setSystemCount(static_cast<uint8_t>(systeme));
    for (int k = 0; k < Systeme; ++k) {
        // The last system in use may be only partly filled, and unused ones still get a count of
        // 1: seven staves in pairs give 2, 2, 2, 1, 1, 1.
        const int belegt = std::clamp(zeilen - k * jeSystem, 1, jeSystem);
        s.setStaffCount(k, static_cast<uint8_t>(belegt));
    }
    satz.setSystems(s);
    satz.setUsePieceSystems(0);
    return std::max(0, zeilen - orte);
}

// Defaults come first, stored settings go over them, and the user has the last word. Without a ui
// no question is asked and the result is true.
bool FrageMIDIOptionen(Oberflaeche* ui, MIDIIMPORT& einstellungen, DYNAMIK& dynamik) {
    einstellungen = MIDIIMPORT::Standard();
    HoleIniMIDIImport(ui, einstellungen);
    dynamik = DYNAMIK::Standard();
    HoleIniDynamik(ui, dynamik);
    return !ui || ui->FrageMIDIImport(einstellungen, dynamik);
}

bool LadeMIDIDatei(KVD& dok, Oberflaeche* ui, const std::string& file,
                   const MIDIIMPORT& einstellungen, const DYNAMIK& dynamik) {
    std::vector<uint8_t> daten;
    // A file that cannot be read ends the call before the document is touched.
    if (!LiesImportDatei(ui, file, daten)) return false;
    return LadeMIDIDaten(dok, ui, daten.data(), daten.size(), einstellungen, dynamik,
                         ImportName(file));
}

bool Lade_MIDI(KVD& dok, Oberflaeche* ui, const std::string& file) {
    MIDIIMPORT m;
    DYNAMIK d;
    return FrageMIDIOptionen(ui, m, d) && LadeMIDIDatei(dok, ui, file, m, d);
}

bool LadeMIDIDaten(KVD& dok, Oberflaeche* ui, const uint8_t* daten, std::size_t laenge,
                   const MIDIIMPORT& einstellungen, const DYNAMIK& dynamik, const std::string& name,
                   bool alsPartitur) {
    STUECK& piece = dok.piece;
    MidiImport import(dok, einstellungen, dynamik, laenge, alsPartitur);
    const int fehler = import.lade(daten, laenge);
    if (fehler == 0) {
        if (piece.title().empty()) piece.setTitle(name);
        if (piece.composer().empty()) piece.setComposer("MIDI-Import");
    }
    MeldeStueck(dok);
    if (fehler) Melde(ui, fehler, Symbol::Fehler, Knoepfe::Ok);
    if (import.schaden() != smf::Schaden::Keiner)
        Melde(ui, txt::MidiBeschaedigt, Symbol::Warnung, Knoepfe::Ok,
              TextMitZahl(SchadenText(import.schaden()), import.schadenSpur()));
    if (import.unvollstaendig()) Melde(ui, txt::MidiUnvollstaendig, Symbol::Warnung, Knoepfe::Ok);
    if (import.zuGross()) Melde(ui, txt::MidiZuGross, Symbol::Warnung, Knoepfe::Ok);
    if (import.gekuerzt()) Melde(ui, txt::MidiZuVieleTakte, Symbol::Warnung, Knoepfe::Ok);
    if (import.geteilt() > 0)
        Melde(ui, txt::MidiStimmenTeilen, Symbol::Information, Knoepfe::Ok,
              std::to_string(import.geteilt()));
    return fehler == 0;
}

DokumentLader AlleLader() {
    DokumentLader l;
    l.midi = Lade_MIDI;
    return l;
}

} // namespace klav
