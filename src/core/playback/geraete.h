// The two kinds of sequencer device: the built-in synthesizer (device 1) and the
// writable ports of the ALSA sequencer (devices 2..). Each is a sound output with a
// volume; what fails to open is told by its error code (sequencer.h).
#pragma once

#include "playback/spielwerk.h"

#include <memory>
#include <string>
#include <vector>

namespace klav {

class Geraet {
  public:
    virtual ~Geraet() = default;
    virtual Klangausgabe& ausgabe() = 0;
    // Percent, 0 silent; the events that do it go through send (the playing thread).
    virtual void SetzeLautstaerke(int prozent, Spielwerk& werk) = 0;
};

// The General MIDI soundfont the synthesizer loads, or "" when there is none.
std::string FindeSoundfont();
// Device 1. wavDatei: render into that file instead of playing to the audio output.
std::unique_ptr<Geraet> OeffneFluidSynth(const std::string& wavDatei, unsigned long& fehler);

struct AlsaPort {
    int client = 0;
    int port = 0;
    std::string name;
};

// The writable ports of the ALSA sequencer; tests fill their own.
class AlsaPorts {
  public:
    virtual ~AlsaPorts() = default;
    // False when there is no ALSA sequencer at all.
    virtual bool Vorhanden() = 0;
    virtual std::vector<AlsaPort> Liste() = 0;
};
AlsaPorts& SystemAlsaPorts();
std::unique_ptr<Geraet> OeffneAlsaPort(const AlsaPort& ziel, unsigned long& fehler);

} // namespace klav
