// The thread that plays a file on a device: it hands the due events of the timing
// component to the device's output at the device's time and reports the end.
#pragma once

#include "playback/abspieler.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace klav {

// The sound output of a device. A live output takes the events as they come; a
// rendering output makes its sound block by block, and its clock is the sound made.
class Klangausgabe : public Klangziel {
  public:
    // The length of one rendered block in ms; 0 for a live output.
    virtual double BlockMs() const { return 0; }
    // Renders one block (only for a rendering output); false when it failed.
    virtual bool RendereBlock() { return false; }
};

class Spielwerk {
  public:
    explicit Spielwerk(Klangausgabe& ausgabe);
    ~Spielwerk();
    Spielwerk(const Spielwerk&) = delete;
    Spielwerk& operator=(const Spielwerk&) = delete;

    void Lade(SmfInhalt inhalt);
    // fertig runs on the device's thread when the music has played to its end; the
    // pause as in Abspieler::Spiele, on the device's clock.
    void Spiele(std::function<void()> fertig, double pauseMs = 0, bool nachStille = false);
    void Pause();
    void Weiter();
    void Stop();
    void Seek(double ms);
    double Tell();
    double LaengeMs();
    Abspieler::Zustand zustand();
    int Klingend();
    // Sends one message outside the file (a volume controller) on the device's thread.
    void Sende(uint8_t status, uint8_t d1, uint8_t d2);

  private:
    double jetzt() const; // the device's clock, with mutex_ held
    void lauf();

    Klangausgabe& ausgabe_;
    Abspieler abspieler_;
    std::mutex mutex_;
    std::condition_variable wecker_;
    std::function<void()> fertig_;
    bool ende_ = false;
    const double blockMs_;
    double gerendert_ = 0; // ms of sound a rendering output has made
    std::chrono::steady_clock::time_point start_;
    std::thread faden_;
};

} // namespace klav
