// The internal player of one device: the marked movements, one file each, played
// movement after movement with the pauses of PAUSEABSPIELEN, and the tape-recorder
// panel of window 7100 as commands. The window only shows what this tells it.
#pragma once

#include "playback/abspieleinstellungen.h"
#include "playback/sequencer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klav {

class KVD;
struct AUSGABE;

// The controls of window 7100 and its timers.
namespace spieler {
constexpr int Titel = 341, Komponist = 342, SatzTitel = 343;
constexpr int VorigerSatz = 7101, NaechsterSatz = 7102, Spielen = 7103, Stop = 7104, Pause = 7105,
              Zurueck = 7106, Anfang = 7107, Vor = 7108, Lautstaerke = 7110, Status = 7112,
              Zeit = 7113, Ton = 7114;
// The button that plays into a WAV file when there is no sound output.
constexpr int InDatei = 7115;
constexpr int Ende = 1, Hilfe = 32;
constexpr int PausenTimer = 7000, ZeitTimer = 7002;
constexpr unsigned long ZeitTakt = 500;
constexpr unsigned long Sprung = 5000;
} // namespace spieler

struct SpielSatz {
    int nummer = 0;
    std::string titel;
    std::string datei;
};

// What the player plays, taken from the document when the command runs.
struct Spielplan {
    std::string titel, komponist;
    std::vector<SpielSatz> saetze;
    uint16_t geraet = 1;
};
// The marked movements of a job with their files (job.fileName as the stem).
Spielplan BaueSpielplan(const KVD& dok, const AUSGABE& job, uint16_t geraet);

// The window as the player sees it.
class SpielerAnsicht {
  public:
    virtual ~SpielerAnsicht() = default;
    // A text field: 341, 342, 343, 7112 or 7113.
    virtual void ZeigeText(int id, const std::string& text) = 0;
    virtual void SetzeAktiv(int id, bool an) = 0;
    // The two-state buttons 7105 and 7114.
    virtual void SetzeGedrueckt(int id, bool gedrueckt) = 0;
    virtual void SetzeLautstaerke(int wert) = 0;
    virtual void Animiere(bool an) = 0;
    virtual void StarteTimer(int id, unsigned long ms) = 0;
    virtual void StoppeTimer(int id) = 0;
    // Runs f later on the window's own thread (the device reports from its own).
    virtual void Nachreichen(std::function<void()> f) = 0;
};

class MidiSpieler {
  public:
    // ui shows the device's messages; profil (may be null) holds the settings.
    MidiSpieler(Spielplan plan, SpielerAnsicht& ansicht, Oberflaeche* ui);
    ~MidiSpieler();

    // Opening the window: settings, buttons, the device with the first movement.
    void Oeffne();
    // A command of a control; 7110 takes its value from Lautstaerke.
    void Befehl(int id);
    void Lautstaerke(int wert);
    void Timer(int id);
    // "~Ende": stops, closes the device, deletes the files, saves the settings.
    void Beende();
    // Without a sound output: device 1 plays into the WAV file from now on (the
    // profile's KLANGDATEI), opened again on the current movement. False when the
    // file cannot be used (the device has said why).
    bool SpieleInDatei(const std::string& wav);
    // The device did not open: nothing plays.
    bool ohneTon() const { return !mmpm_; }

    // The state: 7400, 7401, 7402, 7403 or 7405.
    int zustand() const { return zustand_; }
    int satzIndex() const { return aktuell_; }
    const PLAYINI& einstellungen() const { return ini_; }
    MMPM* geraet() { return mmpm_.get(); }
    const Spielplan& plan() const { return plan_; }
    bool beendet() const { return beendet_; }

  private:
    void setzeZustand(int id, int sekunden = 0);
    void lautstaerke();
    void zeit();
    void spiele(unsigned long pauseMs = 0, bool nachStille = false);
    void stop();
    void satzEnde(unsigned lauf);
    void wechsle(int richtung); // -1 previous, +1 next
    void zeigeSatz();
    // After the device opened: its buttons and the state "Stop".
    void bereit();
    // Play at the end of the last movement begins the piece again.
    void vonVorn();
    bool inPause() const; // "%ds Satzpause" or the pause before the start

    Spielplan plan_;
    SpielerAnsicht& ansicht_;
    Oberflaeche* ui_;
    PLAYINI ini_ = PLAYINI::Standard();
    PAUSEABSPIELEN pausen_ = PAUSEABSPIELEN::Standard();
    std::unique_ptr<MMPM> mmpm_;
    bool inDatei_ = false; // the WAV file is offered
    int zustand_ = 0;
    int aktuell_ = 0;
    bool pausiert_ = false;
    bool beendet_ = false;
    unsigned lauf_ = 0; // counts the play requests: an old end notice is ignored
    std::shared_ptr<bool> lebt_;
};

} // namespace klav
