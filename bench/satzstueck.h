// The pieces the typesetting benchmarks set: two staves of eighths and quarters, about a
// page per EintraegeJeSeite entries of each voice.
#pragma once

#include "score/kvd.h"

#include <vector>

namespace klav::bench {

inline constexpr int Stimmen = 2;
inline constexpr int EintraegeJeSeite = 100;

// Bars of 4/4 after a voice's first entries: eighths (beamed in fours) and quarters, one
// sharp among them, up to eintraege entries.
inline void FuelleTakte(std::vector<klav::NOTE>& noten, int eintraege, unsigned oktave) {
    unsigned abstand = 0;
    int imTakt = 0;
    while (static_cast<int>(noten.size()) < eintraege) {
        const int art = static_cast<int>(noten.size()) % 12;
        const unsigned dauer = art < 8 ? 8 : 4;
        noten.push_back(klav::NeueNote(static_cast<unsigned>(art % 7), art == 5 ? 1 : 0, oktave,
                                       dauer, abstand, abstand ? 384 : 1));
        abstand = 384 / dauer;
        imTakt += static_cast<int>(abstand);
        if (imTakt >= 384) {
            noten.push_back(klav::NeuerTaktstrich(1, abstand, 384));
            abstand = 0;
            imTakt = 0;
        }
    }
}

// Two staves of eighths and quarters with chords' worth of accidentals, in 4/4 bars.
inline void Fuelle(klav::KVD& dok, int eintraege) {
    dok.NeuerSatz(nullptr, 0);
    for (int v = 0; v < Stimmen; ++v) {
        dok.NeueStimme(nullptr, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        st->setSystem(static_cast<uint8_t>(1 + v));
        st->setSubSystem(1);
        std::vector<klav::NOTE> noten{klav::NeuerSchluessel(v == 0 ? 0 : 1), klav::NeueTonart(0),
                                      klav::NeuerTakt(4, 4)};
        FuelleTakte(noten, eintraege, v == 0 ? 7 : 5);
        dok.SetzeNoten(0, v, std::move(noten));
    }
}

} // namespace klav::bench
