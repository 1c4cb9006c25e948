/*
 * Turns the device clock into a place in the music and sends the events due there. While playing,
 * the place is position_ plus the time since startZeit_; otherwise position_ alone holds it. The
 * caller drives everything by calling Schritt, and NaechsteZeit tells it when the next call is
 * worthwhile. Events pass through sende, which counts the sounding notes per key, so that alleAus
 * can end exactly those.
 */
#include "playback/abspieler.h"

#include <algorithm>

namespace klav {

namespace {
constexpr uint8_t NoteAus = 0x80, NoteAn = 0x90, Regler = 0xB0;
constexpr uint8_t AllerKlangAus = 120, AlleNotenAus = 123;

// A note-on with velocity 0 is a note-off by the MIDI standard.
bool istAus(const SpielEreignis& e) {
    const uint8_t art = e.status & 0xF0;
    return art == NoteAus || (art == NoteAn && e.d2 == 0);
}
bool istAn(const SpielEreignis& e) {
    return (e.status & 0xF0) == NoteAn && e.d2 != 0;
}
} // namespace

void Abspieler::Lade(SmfInhalt inhalt, double jetzt) {
    // Stops first, while the old length still bounds the position; the new values then overwrite
    // what Stop stored.
    Stop(jetzt);
    inhalt_ = std::move(inhalt);
    laenge_ = inhalt_.LaengeMs();
    position_ = 0;
}

double Abspieler::Tell(double jetzt) const {
    if (zustand_ != Zustand::Spielt) return position_;
    // Before the start has come the difference is negative, so the position holds still during the
    // pause.
    return std::clamp(position_ + std::max(0.0, jetzt - startZeit_), 0.0, laenge_);
}

void Abspieler::sende(const SpielEreignis& e) {
    const int k = e.status & 0x0F;
    benutzt_.set(k);
    if (istAus(e)) {
        uint8_t& n = an_[k][e.d1];
        if (n == 0) return; // nothing of it sounds (it began before a seek point)
        --n;
    } else if (istAn(e)) {
        uint8_t& n = an_[k][e.d1];
        // Another note-on would wrap the count to 0 and leave the key hanging, so it is not sent.
        if (n == 255) return;
        ++n;
    }
    ziel_.Sende(e.status, e.d1, e.d2);
}

void Abspieler::alleAus() {
    for (int k = 0; k < 16; ++k) {
        for (int t = 0; t < 128; ++t) {
            // Sent directly, one note-off per counted note-on; going through sende would lower the
            // count a second time.
            for (; an_[k][t] > 0; --an_[k][t])
                ziel_.Sende(static_cast<uint8_t>(NoteAus | k), static_cast<uint8_t>(t), 0);
        }
        // Stopped music is silent at once, as a tape stops: no note rings on in its
        // release, and the sound ends where the file does.
        if (!benutzt_.test(k)) continue;
        ziel_.Sende(static_cast<uint8_t>(Regler | k), AllerKlangAus, 0);
        ziel_.Sende(static_cast<uint8_t>(Regler | k), AlleNotenAus, 0);
    }
    ziel_.Verstumme();
}

int Abspieler::Klingend() const {
    int n = 0;
    for (const auto& k : an_)
        for (uint8_t t : k)
            n += t;
    return n;
}

void Abspieler::starteBei(double beginn, double jetzt) {
    startZeit_ = beginn;
    zustand_ = Zustand::Spielt;
    begonnen_ = false;
    // A start in the future is left to Schritt, which sets up the channels when the moment comes.
    if (beginn <= jetzt) klingeAn();
}

void Abspieler::verstummt(double jetzt) {
    // A stop during the waiting pause leaves the earlier moment standing, as no music had sounded
    // since.
    if (zustand_ == Zustand::Spielt && begonnen_) stilleSeit_ = jetzt;
}

void Abspieler::klingeAn() {
    // Everything before the position sets the channels up as it would have; the notes
    // it switched on and not yet off sound again from here.
    const int64_t tick = inhalt_.tempo.TickVonMs(position_);
    std::array<std::array<uint8_t, 128>, 16> gehalten{}, staerke{};
    std::size_t i = 0;
    const auto& ev = inhalt_.ereignisse;
    // Events exactly at the position are left for Schritt, so none is sent twice. The scan relies
    // on events sorted by tick.
    for (; i < ev.size() && ev[i].tick < tick; ++i) {
        const SpielEreignis& e = ev[i];
        const int k = e.status & 0x0F;
        if (istAn(e)) {
            ++gehalten[k][e.d1];
            staerke[k][e.d1] = e.d2;
        } else if (istAus(e)) {
            if (gehalten[k][e.d1]) --gehalten[k][e.d1];
        } else {
            sende(e); // programs, controllers, pitch bends
        }
    }
    for (int k = 0; k < 16; ++k)
        for (int t = 0; t < 128; ++t)
            for (int n = 0; n < gehalten[k][t]; ++n)
                sende({tick, static_cast<uint8_t>(NoteAn | k), static_cast<uint8_t>(t),
                       staerke[k][t]});
    naechstes_ = i;
    begonnen_ = true;
}

void Abspieler::Spiele(double jetzt, double pauseMs, bool nachStille) {
    if (zustand_ == Zustand::Spielt) return;
    // Silent since 1000 with a pause of 2000: a call at 1500 starts at 3000 with nachStille, at
    // 3500 without. A call at 3500 with nachStille starts at once.
    starteBei(std::max(jetzt, (nachStille ? stilleSeit_ : jetzt) + pauseMs), jetzt);
}

void Abspieler::Pause(double jetzt) {
    if (zustand_ != Zustand::Spielt) return;
    // Tell and verstummt both depend on the playing state, so the state changes last.
    position_ = Tell(jetzt);
    verstummt(jetzt);
    alleAus();
    zustand_ = Zustand::Pausiert;
}

void Abspieler::Weiter(double jetzt) {
    if (zustand_ == Zustand::Pausiert) starteBei(jetzt, jetzt);
}

void Abspieler::Stop(double jetzt) {
    if (zustand_ == Zustand::Spielt) position_ = Tell(jetzt);
    verstummt(jetzt);
    alleAus();
    zustand_ = Zustand::Gestoppt;
}

void Abspieler::Seek(double ms, double jetzt) {
    Stop(jetzt);
    position_ = std::clamp(ms, 0.0, laenge_);
}

double Abspieler::NaechsteZeit() const {
    if (zustand_ != Zustand::Spielt) return -1;
    if (!begonnen_) return startZeit_;
    const double ms = naechstes_ < inhalt_.ereignisse.size()
                          ? inhalt_.tempo.MsVonTick(inhalt_.ereignisse[naechstes_].tick)
                          : laenge_;
    // With startZeit_ 5000 and position_ 2000, an event at 2600 is due at 5600.
    return startZeit_ + (std::min(ms, laenge_) - position_);
}

bool Abspieler::Schritt(double jetzt) {
    if (zustand_ != Zustand::Spielt) return false;
    if (!begonnen_) {
        if (jetzt + 1e-6 < startZeit_) return false;
        klingeAn();
    }
    const double stand = position_ + (jetzt - startZeit_);
    const auto& ev = inhalt_.ereignisse;
    // A late call sends everything that has fallen due since the last one, in order.
    for (; naechstes_ < ev.size(); ++naechstes_) {
        const SpielEreignis& e = ev[naechstes_];
        // Rounding of the tempo map must not hold an event back past its moment.
        if (inhalt_.tempo.MsVonTick(e.tick) > stand + 1e-6) break;
        sende(e);
    }
    // The end needs both: all events sent and the full length elapsed, since the file may last
    // beyond its last event.
    if (naechstes_ < ev.size() || stand + 1e-6 < laenge_) return false;
    alleAus();
    // The music fell silent at its end, not at this later step.
    stilleSeit_ = startZeit_ + (laenge_ - position_);
    position_ = laenge_;
    zustand_ = Zustand::Gestoppt;
    return true;
}

} // namespace klav
