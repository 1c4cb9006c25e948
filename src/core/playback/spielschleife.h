// A player window without a window system: timers and the device's end notices are
// served by a loop on the calling thread (the command-line tool, the tests).
#pragma once

#include "playback/midispieler.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace klav {

class SchleifenAnsicht : public SpielerAnsicht {
  public:
    void ZeigeText(int /*id*/, const std::string& /*text*/) override {}
    void SetzeAktiv(int /*id*/, bool /*an*/) override {}
    void SetzeGedrueckt(int /*id*/, bool /*gedrueckt*/) override {}
    void SetzeLautstaerke(int /*wert*/) override {}
    void Animiere(bool /*an*/) override {}
    void StarteTimer(int id, unsigned long ms) override;
    void StoppeTimer(int id) override;
    void Nachreichen(std::function<void()> f) override;

    // Serves the timers of spieler and what was handed in until bis() holds or the
    // time is up; false on the time-out.
    bool Laufe(MidiSpieler& spieler, const std::function<bool()>& bis,
               std::chrono::milliseconds hoechstens);

  private:
    using Uhr = std::chrono::steady_clock;
    std::mutex mutex_;
    std::condition_variable wecker_;
    std::deque<std::function<void()>> auftraege_;
    std::map<int, std::pair<Uhr::time_point, unsigned long>> timer_;
};

struct AUSGABE;

// "klavtool play": writes the job's movements (mode 0xFF, fileName the stem) and plays
// them on device geraet until the last has ended; the player's state line goes to
// ansicht. 0 when nothing could be written or played (the message has been shown).
int SpieleAuftrag(Oberflaeche* ui, const AUSGABE& job, SchleifenAnsicht& ansicht);

} // namespace klav
