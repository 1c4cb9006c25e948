/*
 * Runs a player from a plain loop instead of a window's message queue. Laufe takes handed-in jobs
 * first, then the timer due earliest, and otherwise sleeps until the next due time, the deadline
 * or a notice from Nachreichen. SpieleAuftrag checks the job, has the files written, opens the
 * device and stays in that loop until the player is back at stop.
 */
#include "playback/spielschleife.h"

#include "common/bearbeit.h"
#include "midi/exportauftrag.h"
#include "midi/midi_exp.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

namespace klav {

void SchleifenAnsicht::StarteTimer(int id, unsigned long ms) {
    std::lock_guard<std::mutex> l(mutex_);
    // Starting a running id again replaces its period and counts from now.
    timer_[id] = {Uhr::now() + std::chrono::milliseconds(ms), ms};
}

void SchleifenAnsicht::StoppeTimer(int id) {
    std::lock_guard<std::mutex> l(mutex_);
    timer_.erase(id);
}

void SchleifenAnsicht::Nachreichen(std::function<void()> f) {
    {
        std::lock_guard<std::mutex> l(mutex_);
        auftraege_.push_back(std::move(f));
    }
    wecker_.notify_all();
}

bool SchleifenAnsicht::Laufe(MidiSpieler& spieler, const std::function<bool()>& bis,
                             std::chrono::milliseconds hoechstens) {
    const auto schluss = Uhr::now() + hoechstens;
    std::unique_lock<std::mutex> l(mutex_);
    // bis runs with mutex_ held, so it must not call StarteTimer, StoppeTimer or Nachreichen,
    // which lock it too.
    while (!bis()) {
        if (!auftraege_.empty()) {
            auto f = std::move(auftraege_.front());
            auftraege_.pop_front();
            // The job runs unlocked because it may start timers or hand in more work, and mutex_
            // is not recursive.
            l.unlock();
            f();
            l.lock();
            continue;
        }
        auto naechster = timer_.end();
        for (auto it = timer_.begin(); it != timer_.end(); ++it)
            if (naechster == timer_.end() || it->second.first < naechster->second.first)
                naechster = it;
        const auto jetzt = Uhr::now();
        if (jetzt >= schluss) return false;
        if (naechster != timer_.end() && naechster->second.first <= jetzt) {
            // Copied, since the entry may be erased by StoppeTimer once the lock is released. The
            // next due time counts from the last one, not from now: due at 100 with a period of 50
            // and served at 130, it is due again at 150.
            const int id = naechster->first;
            // A window timer repeats until it is stopped.
            naechster->second.first += std::chrono::milliseconds(naechster->second.second);
            l.unlock();
            spieler.Timer(id);
            l.lock();
            continue;
        }
        auto bisDann = schluss;
        if (naechster != timer_.end()) bisDann = std::min(bisDann, naechster->second.first);
        wecker_.wait_until(l, bisDann);
    }
    return true;
}

int SpieleAuftrag(Oberflaeche* ui, const AUSGABE& job, SchleifenAnsicht& ansicht) {
    if (!PruefeExportAuftrag(ui, job)) return 0;
    const MidiAuftrag m = NimmMidiAuftrag(job);
    Bearbeiten lauf;
    lauf.iconId = 403;
    lauf.worker = [&m](Bearbeiten& b) { return MidiExport2Thread(b, m); };
    if (!BearbeiteOhneDialog(lauf, ui)) return 0;
    MidiSpieler spieler(BaueSpielplan(*job.document, job, job.device), ansicht, ui);
    spieler.Oeffne();
    if (!spieler.geraet()) {
        spieler.Beende();
        return 0;
    }
    spieler.Befehl(spieler::Spielen);
    // Only the end of the last movement brings the player back to "Stop" by itself.
    ansicht.Laufe(
        spieler, [&spieler] { return spieler.zustand() == txt::SpielerStop; },
        std::chrono::hours(24));
    spieler.Beende();
    return 1;
}

} // namespace klav
