// Documents at the edges of what a piece holds, for the outputs that walk a voice
// moment by moment or a piece part by part: a voice whose entries all stand at one
// moment, and 255 movements of 255 voices each.
#pragma once

#include "score/kvd.h"

#include <cstdint>
#include <vector>

namespace klav::bench {

enum class Moment { Akkord, Pausen, Gemischt };

// One movement with one voice: clef, key and meter, then `eintraege` entries at one
// moment, the last a quarter later. Akkord: notes of every pitch, slurs opened and
// closed; Pausen: rests; Gemischt: notes, rests, lyrics, keys, meters, clefs, tempi
// and dotted bar lines in turn.
inline void EinMomentDokument(KVD& dok, Moment art, int eintraege) {
    dok.NeuerSatz(nullptr, 0);
    dok.HoleSatz(0)->noteText = std::string("Ky- ri- e e- lei- son");
    dok.NeueStimme(nullptr, 0, 0);
    std::vector<NOTE> noten{NeuerSchluessel(0), NeueTonart(-2), NeuerTakt(4, 4)};
    noten.reserve(static_cast<std::size_t>(eintraege) + 4);
    for (int i = 0; i < eintraege; ++i) {
        NOTE n = NeueNote(static_cast<unsigned>(i % 7), i % 5 - 2, static_cast<unsigned>(5 + i % 5),
                          (i / 7) % 2 ? 4 : 8);
        n.setSlur(static_cast<unsigned>(i % 3 == 2 ? KeinBogen : i % 3 * 2));
        if (art == Moment::Pausen) n = NeuePause(4);
        if (art == Moment::Gemischt) {
            switch (i % 9) {
            case 1:
                n = NeuePause(8);
                break;
            case 2: {
                NOTE lied = NeuerSchluessel(0);
                lied.setKind(ArtLiedtext);
                lied.setWordCount(1);
                lied.setFirstWord(static_cast<unsigned>(1 + i % 6));
                lied.setLyricAlign(1);
                n = lied;
                break;
            }
            case 3:
                n = NeueTonart(i % 15 - 7);
                break;
            case 4:
                n = NeuerTakt(3, 4);
                break;
            case 5:
                n = NeuerSchluessel(static_cast<unsigned>(i % 7));
                break;
            case 6:
                n = NeuesTempo(60 + static_cast<unsigned>(i % 100), 4);
                break;
            case 7:
                n = NeuerTaktstrich(9);
                break;
            default:
                break;
            }
        }
        noten.push_back(n);
    }
    noten.push_back(NeueNote(0, 0, 7, 4, 1, 4));
    dok.SetzeNoten(0, 0, std::move(noten));
}

// 255 movements of 255 voices, each voice a bar of four quarters on its own staff
// (systems 1..6, sub-systems 1..4 in turn).
inline void VieleStimmenDokument(KVD& dok, int saetze = 255, int stimmen = 255) {
    for (int s = 0; s < saetze; ++s) {
        dok.NeuerSatz(nullptr, s);
        for (int v = 0; v < stimmen; ++v) {
            dok.NeueStimme(nullptr, s, v);
            STIMME* st = dok.HoleStimme(s, v);
            st->setSystem(static_cast<uint8_t>(1 + v / 4 % 6));
            st->setSubSystem(static_cast<uint8_t>(1 + v % 4));
            std::vector<NOTE> noten{NeuerSchluessel(v % 2 ? 6 : 0), NeueTonart(s % 5 - 2),
                                    NeuerTakt(4, 4)};
            for (int i = 0; i < 4; ++i)
                noten.push_back(
                    NeueNote(static_cast<unsigned>((i + v) % 7), 0, 7, 4, i ? 1 : 0, i ? 4 : 1));
            noten.push_back(NeuerTaktstrich(1, 1, 4));
            dok.SetzeNoten(s, v, std::move(noten));
        }
    }
}

} // namespace klav::bench
