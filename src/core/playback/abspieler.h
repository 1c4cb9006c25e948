// The timing of playing a MIDI file, the same for every kind of device: where the
// music stands at a moment of the device's clock, which events are due, pause and
// resume, seeking into held notes, and the end. It keeps what sounds, so no note is
// left hanging: stop, pause, seek and the end silence every sounding note, and
// playing from a point sounds again the notes held across it.
#pragma once

#include "playback/smfinhalt.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace klav {

// Where the events go: a synthesizer or a MIDI port.
class Klangziel {
  public:
    virtual ~Klangziel() = default;
    virtual void Sende(uint8_t status, uint8_t d1, uint8_t d2) = 0;
    // After the channels' "all sound off": whatever of the target still sounds beyond
    // its voices (the echo of its effects) ends now too.
    virtual void Verstumme() {}
};

class Abspieler {
  public:
    enum class Zustand { Gestoppt, Spielt, Pausiert };

    explicit Abspieler(Klangziel& ziel) : ziel_(ziel) {}

    // A new file: stopped at its start.
    void Lade(SmfInhalt inhalt, double jetzt);
    // Every time is in ms of the device's clock. Plays from where it stands after
    // pauseMs of silence, counted from jetzt or, with nachStille, from the moment the
    // music last fell silent (its end, a stop, a pause): a pause between two files is
    // then as long on the device as asked, however late the call comes.
    void Spiele(double jetzt, double pauseMs = 0, bool nachStille = false);
    void Pause(double jetzt);
    void Weiter(double jetzt);
    // Stops where it stands.
    void Stop(double jetzt);
    // Stops and moves to ms (bounded by the length).
    void Seek(double ms, double jetzt);
    double Tell(double jetzt) const;
    double LaengeMs() const { return laenge_; }
    Zustand zustand() const { return zustand_; }

    // Sends what is due at jetzt; true once when the end has been reached, after which
    // it stands stopped at the end.
    bool Schritt(double jetzt);
    // The device time of the next due event or of the end; negative when nothing is due.
    double NaechsteZeit() const;

    // How many notes sound now (what was switched on and not off again).
    int Klingend() const;

  private:
    void sende(const SpielEreignis& e);
    void alleAus();
    void starteBei(double beginn, double jetzt);
    void klingeAn();
    void verstummt(double jetzt);

    Klangziel& ziel_;
    SmfInhalt inhalt_;
    double laenge_ = 0;
    Zustand zustand_ = Zustand::Gestoppt;
    double position_ = 0;   // ms, while not playing
    double startZeit_ = 0;  // device time of position_ while playing
    bool begonnen_ = false; // while playing: the start has come and its setup was sent
    double stilleSeit_ = 0; // device time the music last fell silent
    std::size_t naechstes_ = 0;
    std::array<std::array<uint8_t, 128>, 16> an_{}; // note-ons not yet ended, per key
    std::bitset<16> benutzt_;
};

} // namespace klav
