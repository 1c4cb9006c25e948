// The sequencer devices: MMPM owns one opened device, HoleSequencer lists them,
// ShowMCIErrorMessage tells every failure. Device 1 is the built-in synthesizer,
// devices 2.. the writable ports of the ALSA sequencer. Times are milliseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;
class Geraet;
class Spielwerk;
class AlsaPorts;

// The failure codes of the devices; ShowMCIErrorMessage shows their texts.
namespace GeraetFehler {
constexpr unsigned long KeinAudio = 1;
constexpr unsigned long KeinSoundfont = 2;
constexpr unsigned long KeinAlsa = 3;
constexpr unsigned long DateiFehler = 4;
constexpr unsigned long PortFehler = 5;
constexpr unsigned long KeinGeraet = 6;
constexpr unsigned long WavFehler = 7;
constexpr unsigned long NichtOffen = 8;
} // namespace GeraetFehler

struct SequencerListe {
    uint16_t anzahl = 0;
    uint16_t standard = 1; // 1-based default device
    std::vector<std::string> namen;
};

// The devices present now: "FluidSynth" when a soundfont is there, then every
// writable ALSA port. Without an ALSA sequencer only the synthesizer is listed.
SequencerListe HoleSequencer(AlsaPorts& alsa);
SequencerListe HoleSequencer();
// Where HoleSequencer() takes the devices from; an empty function for the system's.
// A machine of the tests' own making (no device at all, or several).
void SetzeGeraeteQuelle(std::function<SequencerListe()> quelle);
// The list for a synthesizer that is there or not.
SequencerListe ListeGeraete(bool synthesizer, AlsaPorts& alsa);

// A machine without a sound output, of the tests' making: device 1 finds no audio
// output (it still renders into a WAV file).
void SetzeOhneTonausgabe(bool ohne);

// Whether any device can play at all.
bool MMPMInst();

// Device 1 renders into this WAV file instead of playing to the audio output, for
// this process ("klavtool play -o"); "" leaves it to the profile's KLANGDATEI.
void SetzeKlangdatei(const std::string& wavDatei);
// Where device 1 sounds now: the file of SetzeKlangdatei, else the profile's, else ""
// for the audio output.
std::string Klangdatei(Oberflaeche* ui);

// The error box of a device failure, with a Cancel button, owned by ui.
void ShowMCIErrorMessage(Oberflaeche* ui, unsigned long code);

class MMPM {
  public:
    // Opens device geraet (1-based) with a MIDI file; on failure the error is shown
    // and deviceId() stays 0.
    MMPM(Oberflaeche* owner, const std::string& datei, uint16_t geraet);
    MMPM(Oberflaeche* owner, const std::string& datei, uint16_t geraet, AlsaPorts& alsa);
    ~MMPM();
    MMPM(const MMPM&) = delete;
    MMPM& operator=(const MMPM&) = delete;

    uint16_t deviceId() const { return deviceId_; }
    // Why the device did not open (GeraetFehler), 0 when it did.
    unsigned long fehler() const { return fehler_; }
    const std::string& elementName() const { return elementName_; }

    bool Load(const std::string& datei);
    bool CanSetVolume();
    // percent 0..100; with mute nonzero the level is 0 whatever the percentage.
    bool SetMidiVolume(uint16_t prozent, unsigned long mute);
    // The level sent last.
    uint16_t Lautstaerke() const { return pegel_; }
    // Plays from where it stands; fertig runs on the device's thread when the music
    // has played to its end (not when it was stopped). With pauseMs it begins after
    // that much silence on the device's clock, counted from now or, with nachStille,
    // from the moment the music last fell silent (the pause between two movements).
    bool Play(std::function<void()> fertig, unsigned long pauseMs = 0, bool nachStille = false);
    bool Stop();
    bool Pause();
    bool Resume();
    bool Rewind();
    bool FastF();
    bool Seek(unsigned long ms);
    unsigned long Tell();
    unsigned long MIDILaenge();
    // Whether it is playing now (not stopped or paused).
    bool Spielt();
    // How many notes sound now.
    int Klingend();

  private:
    bool pruefe(unsigned long fehler);
    bool befehl(const std::function<void(Spielwerk&)>& f);
    void oeffne(const std::string& datei, uint16_t geraet, AlsaPorts& alsa);

    Oberflaeche* owner_;
    uint16_t deviceId_ = 0;
    unsigned long fehler_ = 0;
    std::string elementName_;
    uint16_t pegel_ = 100;
    std::unique_ptr<Geraet> geraet_;
    std::unique_ptr<Spielwerk> werk_;
};

// Plays a MIDI file once on device geraet (the channel test): fertig runs on the
// device's thread at its end. The device stays open while the result lives; null
// (after the message) when it could not start.
std::unique_ptr<MMPM> SpieleDatei(Oberflaeche* ui, const std::string& datei, uint16_t geraet,
                                  std::function<void()> fertig);

} // namespace klav
