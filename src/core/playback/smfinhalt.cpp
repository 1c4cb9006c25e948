/*
 * Turns the bytes of a MIDI file into one list of channel messages ordered by tick, and a tempo
 * map that converts ticks to milliseconds and back. LadeSmf reads the file into memory for
 * LiesSmf, which gathers messages and tempo changes from the tracks, sorts them together and then
 * splits them between list and map. The map needs its changes in tick order, since a new point
 * takes its time from the points before it.
 */
#include "playback/smfinhalt.h"

#include "common/importdatei.h"
#include "midi/smfleser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace klav {

namespace {
constexpr uint32_t StandardTempo = 500000; // 120 quarter notes a minute
constexpr std::size_t GroessteDatei = 64u << 20;

// Tempo changes and messages share one list, so a single sort orders both.
struct Roh {
    SpielEreignis e;
    uint32_t tempo = 0; // nonzero: a tempo change, not a channel message
};
} // namespace

// The point at tick 0 keeps punkte_ from ever being empty, which the front() and back() calls
// below rely on.
Tempokarte::Tempokarte(uint16_t teilung) : teilung_(teilung) {
    punkte_.push_back({0, 0.0, msProTick(StandardTempo)});
}

// A division of 0xE728 means 25 frames of 40 ticks, so 1 ms a tick; 480 ticks a quarter at 500000
// microseconds give about 1.04 ms.
double Tempokarte::msProTick(uint32_t mikros) const {
    if (teilung_ & 0x8000) {
        const int fps = -static_cast<int8_t>(teilung_ >> 8);
        const int proFrame = teilung_ & 0xFF;
        const double proSekunde = (fps == 29 ? 29.97 : fps) * proFrame;
        return proSekunde > 0 ? 1000.0 / proSekunde : 0.0;
    }
    const uint16_t t = teilung_ ? teilung_ : 480;
    return mikros / 1000.0 / t;
}

void Tempokarte::Tempo(int64_t tick, uint32_t mikros) {
    if (teilung_ & 0x8000) return; // time codes know no tempo
    const double ms = MsVonTick(tick);
    // A later change at the same tick replaces the earlier one; the first point is never popped,
    // only overwritten below.
    while (punkte_.size() > 1 && punkte_.back().tick >= tick)
        punkte_.pop_back();
    if (punkte_.back().tick >= tick)
        punkte_.back() = {tick, ms, msProTick(mikros)};
    else
        punkte_.push_back({tick, ms, msProTick(mikros)});
}

const Tempokarte::Punkt& Tempokarte::punktBeiTick(int64_t tick) const {
    auto it = std::upper_bound(punkte_.begin(), punkte_.end(), tick,
                               [](int64_t t, const Punkt& p) { return t < p.tick; });
    return it == punkte_.begin() ? punkte_.front() : *std::prev(it);
}

double Tempokarte::MsVonTick(int64_t tick) const {
    const Punkt& p = punktBeiTick(tick);
    return p.ms + static_cast<double>(tick - p.tick) * p.msProTick;
}

int64_t Tempokarte::TickVonMs(double ms) const {
    auto it = std::upper_bound(punkte_.begin(), punkte_.end(), ms,
                               [](double m, const Punkt& p) { return m < p.ms; });
    const Punkt& p = it == punkte_.begin() ? punkte_.front() : *std::prev(it);
    // A time code with 0 ticks per frame has no slope to divide by.
    if (p.msProTick <= 0) return p.tick;
    // A small margin keeps a tick's own time from rounding below it.
    return p.tick + static_cast<int64_t>(std::floor((ms - p.ms) / p.msProTick + 1e-9));
}

bool LiesSmf(const uint8_t* daten, std::size_t laenge, SmfInhalt& inhalt) {
    using namespace smf;
    // The 14 bytes cover the header fields read below and keep laenge - 8 from wrapping.
    if (laenge < 14 || std::memcmp(daten, "MThd", 4) != 0) return false;
    const uint32_t kopf = be32(daten + 4);
    if (kopf < 6 || kopf > laenge - 8) return false;
    const uint32_t format = be16(daten + 8);
    const uint32_t spuren = be16(daten + 10);
    const uint16_t teilung = static_cast<uint16_t>(be16(daten + 12));
    const uint8_t* p = daten + 8 + kopf;
    const uint8_t* ende = daten + laenge;

    std::vector<Roh> roh;
    int64_t versatz = 0, endTick = 0;
    uint32_t gelesen = 0;
    for (uint32_t s = 0; s < spuren; ++s) {
        const uint8_t* spurEnde;
        if (!findeSpur(p, ende, spurEnde)) break;
        const int64_t spurLaenge = LiesEreignisse(p, spurEnde, [&](const Ereignis& e) {
            Roh r;
            r.e.tick = versatz + e.zeit;
            if (e.status == 0xFF) {
                if (e.metaTyp != 0x51 || e.metaLaenge != 3) return;
                r.tempo = be24(e.meta);
                // Zero marks a channel message in Roh, so a zero tempo kept here would end up
                // among the events.
                if (r.tempo == 0) return;
            } else {
                r.e.status = e.status;
                r.e.d1 = e.d1 & 0x7F;
                r.e.d2 = e.d2 & 0x7F;
            }
            roh.push_back(r);
        });
        p = spurEnde;
        ++gelesen;
        // In format 2, tracks of 1000 and 500 ticks give endTick 1500, the second starting at
        // 1000.
        endTick = std::max(endTick, versatz + spurLaenge);
        // Format 2 holds independent sequences: they play one after the other.
        if (format == 2) versatz += spurLaenge;
    }
    if (gelesen == 0) return false;
    std::stable_sort(roh.begin(), roh.end(),
                     [](const Roh& a, const Roh& b) { return a.e.tick < b.e.tick; });
    // Nothing touches inhalt before this point, so a false return leaves it as it was.
    inhalt.tempo = Tempokarte(teilung);
    inhalt.ereignisse.clear();
    for (const Roh& r : roh) {
        if (r.tempo)
            inhalt.tempo.Tempo(r.e.tick, r.tempo);
        else
            inhalt.ereignisse.push_back(r.e);
    }
    inhalt.endTick = endTick;
    return true;
}

bool LadeSmf(const std::string& pfad, SmfInhalt& inhalt) {
    EingabeDatei datei(pfad, GroessteDatei);
    std::vector<uint8_t> daten;
    return datei.offen() && datei.LiesGanz(daten) && LiesSmf(daten.data(), daten.size(), inhalt);
}

} // namespace klav
