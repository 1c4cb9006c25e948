// A Standard MIDI File as the players need it: its channel events on one time line
// and its tempo map, so that milliseconds and ticks convert both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klav {

// A channel message at its tick; meta and system events are not kept.
struct SpielEreignis {
    int64_t tick = 0;
    uint8_t status = 0;
    uint8_t d1 = 0;
    uint8_t d2 = 0;
};

class Tempokarte {
  public:
    // teilung is the header's division: ticks per quarter note, or with the top bit
    // set frames per second (negated) and ticks per frame.
    explicit Tempokarte(uint16_t teilung = 480);
    // A tempo change (microseconds per quarter note) at tick; in order of ticks.
    void Tempo(int64_t tick, uint32_t mikrosProViertel);
    double MsVonTick(int64_t tick) const;
    // The last tick that lies at or before ms.
    int64_t TickVonMs(double ms) const;

  private:
    struct Punkt {
        int64_t tick;
        double ms;
        double msProTick;
    };
    double msProTick(uint32_t mikrosProViertel) const;
    const Punkt& punktBeiTick(int64_t tick) const;
    std::vector<Punkt> punkte_;
    uint16_t teilung_;
};

struct SmfInhalt {
    std::vector<SpielEreignis> ereignisse; // by tick; equal ticks keep the file's order
    Tempokarte tempo;
    int64_t endTick = 0; // the end of the longest track
    double LaengeMs() const { return tempo.MsVonTick(endTick); }
};

// Reads a file of format 0 or 1 (tracks together) or 2 (tracks one after the
// other); false when the header or the first track is missing.
bool LiesSmf(const uint8_t* daten, std::size_t laenge, SmfInhalt& inhalt);
bool LadeSmf(const std::string& pfad, SmfInhalt& inhalt);

} // namespace klav
