/*
 * Drives an Abspieler from its own thread, with mutex_ guarding the player, the output and the
 * clock. The public methods lock, pass the command on with the current device time and, where
 * playing starts or resumes, wake the thread. lauf then lets the player send what is due and
 * either renders the next block or sleeps until the next event. A rendering output's clock is the
 * sound made so far, a live one's is the time since construction.
 */
#include "playback/spielwerk.h"

namespace klav {

Spielwerk::Spielwerk(Klangausgabe& ausgabe)
    : ausgabe_(ausgabe), abspieler_(ausgabe), blockMs_(ausgabe.BlockMs()),
      start_(std::chrono::steady_clock::now()) {
    // Started last, because lauf uses the other members at once.
    faden_ = std::thread([this] { lauf(); });
}

Spielwerk::~Spielwerk() {
    {
        std::lock_guard<std::mutex> l(mutex_);
        // Stop and ende_ are set under the lock, so the thread cannot miss the end between its
        // test and its wait; join comes after the release, as lauf needs mutex_ to finish.
        abspieler_.Stop(jetzt());
        ende_ = true;
    }
    wecker_.notify_all();
    faden_.join();
}

double Spielwerk::jetzt() const {
    if (blockMs_ > 0) return gerendert_;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

void Spielwerk::lauf() {
    std::unique_lock<std::mutex> l(mutex_);
    while (!ende_) {
        if (abspieler_.Schritt(jetzt()) && fertig_) {
            // Called on a copy and without the lock, so the callback may itself call Spiele or
            // Lade, which would otherwise block on mutex_.
            auto f = fertig_;
            l.unlock();
            f();
            l.lock();
            continue;
        }
        if (blockMs_ > 0) {
            // The sound of the block follows the events due at its start. Rendered
            // under the lock, a command of another thread lands between two blocks, at
            // the device time it was given, never somewhere inside one. The file grows
            // as fast as a listener would hear it.
            ausgabe_.RendereBlock();
            gerendert_ += blockMs_;
            const auto ziel =
                start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double, std::milli>(gerendert_));
            // With blocks of 10 ms, the 300th is followed by a wait until 3 s after start_. If
            // rendering lags, the wait returns at once and the loop catches up. Other wake-ups do
            // not shorten it, only ende_ does.
            wecker_.wait_until(l, ziel, [this] { return ende_; });
            continue;
        }
        const double naechste = abspieler_.NaechsteZeit();
        // Negative means that no event is pending, so only a notice ends the wait.
        if (naechste < 0) {
            wecker_.wait(l);
        } else {
            const auto ziel =
                start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double, std::milli>(naechste));
            wecker_.wait_until(l, ziel);
        }
    }
}

void Spielwerk::Lade(SmfInhalt inhalt) {
    std::lock_guard<std::mutex> l(mutex_);
    abspieler_.Lade(std::move(inhalt), jetzt());
}

void Spielwerk::Spiele(std::function<void()> fertig, double pauseMs, bool nachStille) {
    {
        std::lock_guard<std::mutex> l(mutex_);
        fertig_ = std::move(fertig);
        abspieler_.Spiele(jetzt(), pauseMs, nachStille);
    }
    wecker_.notify_all();
}

void Spielwerk::Pause() {
    std::lock_guard<std::mutex> l(mutex_);
    abspieler_.Pause(jetzt());
}

void Spielwerk::Weiter() {
    {
        std::lock_guard<std::mutex> l(mutex_);
        abspieler_.Weiter(jetzt());
    }
    wecker_.notify_all();
}

void Spielwerk::Stop() {
    std::lock_guard<std::mutex> l(mutex_);
    abspieler_.Stop(jetzt());
}

void Spielwerk::Seek(double ms) {
    std::lock_guard<std::mutex> l(mutex_);
    abspieler_.Seek(ms, jetzt());
}

double Spielwerk::Tell() {
    std::lock_guard<std::mutex> l(mutex_);
    return abspieler_.Tell(jetzt());
}

double Spielwerk::LaengeMs() {
    std::lock_guard<std::mutex> l(mutex_);
    return abspieler_.LaengeMs();
}

Abspieler::Zustand Spielwerk::zustand() {
    std::lock_guard<std::mutex> l(mutex_);
    return abspieler_.zustand();
}

int Spielwerk::Klingend() {
    std::lock_guard<std::mutex> l(mutex_);
    return abspieler_.Klingend();
}

void Spielwerk::Sende(uint8_t status, uint8_t d1, uint8_t d2) {
    std::lock_guard<std::mutex> l(mutex_);
    // Sent on the caller's thread; the lock keeps it from mixing with what lauf is sending.
    ausgabe_.Sende(status, d1, d2);
}

} // namespace klav
