// Random voices as a musician could write them: bars filled to their meter, chords,
// accidentals, ties over beats and bar lines, meter, key and clef changes at bar
// lines. The choices come from a source, a generator in the tests and the input bytes
// in the fuzz target.
#pragma once

#include "score/note.h"

#include <functional>
#include <vector>

namespace klav::test {

struct ZufallsQuelle {
    std::function<unsigned(unsigned)> zahl; // 0 .. n - 1
    unsigned operator()(unsigned n) const { return n ? zahl(n) : 0; }
};

inline std::vector<NOTE> ZufallsStimme(const ZufallsQuelle& q, int takte = 0) {
    struct Mass {
        unsigned z, n;
        unsigned laenge; // in 128ths
    };
    static const Mass masse[] = {{4, 4, 128},         {3, 4, 96},
                                 {2, 4, 64},          {6, 8, 96},
                                 {TaktC, TaktC, 128}, {TaktAllaBreve, TaktAllaBreve, 128},
                                 {5, 8, 80},          {2, 2, 128}};
    std::vector<NOTE> v;
    unsigned abstand = 0; // 128ths from the previous onset
    auto setze = [&](NOTE n) {
        n.setOffsetNum(abstand);
        n.setOffsetDen(abstand ? 128 : 1);
        v.push_back(n);
        abstand = 0;
    };
    const unsigned schluessel[] = {0, 0, 0, 6, 3};
    NOTE clef = NeuerSchluessel(schluessel[q(5)], 0);
    if (clef.clefType() == 0 && q(6) == 0) clef.setClefOctave(-1);
    setze(clef);
    int tonart = static_cast<int>(q(11)) - 5;
    setze(NeueTonart(tonart));
    Mass mass = masse[q(8)];
    setze(NeuerTakt(mass.z, mass.n));
    if (takte <= 0) takte = 2 + static_cast<int>(q(6));
    // The tones of the previous moment that a tie may continue, and whether it is open.
    std::vector<NOTE> vorher;
    bool bindung = false;
    for (int takt = 0; takt < takte; ++takt) {
        unsigned rest = mass.laenge;
        while (rest > 0) {
            // Values that fit: 1/d with 0..2 dots, in 128ths.
            struct Wert {
                unsigned d, punkte, laenge;
            };
            std::vector<Wert> werte;
            // Even lengths only, so that a 64th always fills what is left.
            for (unsigned d : {1u, 2u, 4u, 8u, 16u, 32u, 64u})
                for (unsigned p = 0; p <= 2; ++p) {
                    const unsigned viertel = (128 / d) * (p == 0 ? 4 : p == 1 ? 6 : 7);
                    const unsigned l = viertel / 4;
                    if (viertel % 8 == 0 && l <= rest) werte.push_back({d, p, l});
                }
            const Wert w = werte[q(static_cast<unsigned>(werte.size()))];
            std::vector<NOTE> moment;
            if (bindung && !vorher.empty()) {
                // The tie goes on or ends here, on the same tones.
                const bool endet = q(2) == 0;
                for (NOTE n : vorher) {
                    n.setDuration(w.d);
                    n.setDots(w.punkte);
                    n.setSlur(endet ? BogenEnde : KeinBogen);
                    moment.push_back(n);
                }
                bindung = !endet;
            } else if (q(6) == 0) {
                moment.push_back(NeuePause(w.d));
                moment.back().setDots(w.punkte);
            } else {
                const unsigned toene = q(4) == 0 ? 2 + q(2) : 1;
                int hoehe = 30 + static_cast<int>(q(14)); // 7 * octave + step
                for (unsigned k = 0; k < toene; ++k) {
                    const int h = hoehe;
                    hoehe += 2 + static_cast<int>(q(3));
                    const int vz = q(3) == 0 ? static_cast<int>(q(5)) - 2 : 0;
                    NOTE n = NeueNote(static_cast<unsigned>(h % 7), vz,
                                      static_cast<unsigned>(h / 7), w.d);
                    n.setDots(w.punkte);
                    moment.push_back(n);
                }
                if (q(4) == 0) {
                    for (NOTE& n : moment)
                        n.setSlur(BogenAnfang);
                    bindung = true;
                }
            }
            for (std::size_t k = 0; k < moment.size(); ++k) {
                if (k) abstand = 0;
                setze(moment[k]);
            }
            vorher = moment[0].kind() == ArtPause ? std::vector<NOTE>{} : moment;
            abstand = w.laenge;
            rest -= w.laenge;
        }
        const unsigned typ = q(8) == 0 ? 2 : 1;
        NOTE strich = NeuerTaktstrich(takt + 1 == takte ? 3 : typ);
        strich.setOffsetNum(abstand);
        strich.setOffsetDen(128);
        v.push_back(strich);
        abstand = 0;
        if (takt + 1 == takte) break;
        if (q(5) == 0) {
            mass = masse[q(8)];
            setze(NeuerTakt(mass.z, mass.n));
        }
        if (q(6) == 0) {
            tonart = static_cast<int>(q(11)) - 5;
            setze(NeueTonart(tonart));
            // A new key ends the ties into it.
            if (bindung) {
                for (std::size_t k = v.size(); k-- > 0;)
                    if (v[k].istTon()) {
                        v[k].setSlur(BogenEnde);
                        if (ImSelbenMoment(v[k]) == false) break;
                    }
                bindung = false;
            }
        }
    }
    // An open tie ends with the voice.
    if (bindung)
        for (std::size_t k = v.size(); k-- > 0;)
            if (v[k].istTon()) {
                v[k].setSlur(BogenEnde);
                if (!ImSelbenMoment(v[k])) break;
            }
    return v;
}

} // namespace klav::test
