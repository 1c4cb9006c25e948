// Voices written short for the tests of the plan, one token per entry, separated by
// blanks:
//   f7#/2.(    a note: step c..h, octave (7 is c1), # ## b bb, /duration, dots, ( starts
//              a slur, ) ends one
//   r/4        a rest
//   |n         a bar line of type n
//   M3/4 MC MA a meter (C common time, A alla breve), Kn a clef, Tn a key (T-2: two
//              flats), Pn a tempo on the quarter, L a lyrics entry
// An entry follows the note or rest before it by that one's length; & in front puts
// it into the previous entry's moment, @num/den after it gives its offset.
#pragma once

#include "score/note.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace klav::test {

inline std::vector<NOTE> Stimme(const std::string& text) {
    std::vector<NOTE> v;
    std::istringstream ein(text);
    std::string w;
    unsigned num = 0, den = 1; // the offset the next entry waits for
    while (ein >> w) {
        bool chord = false;
        if (w[0] == '&') {
            chord = true;
            w.erase(0, 1);
        }
        unsigned eNum = chord ? 0 : num, eDen = chord ? 1 : den;
        if (const auto at = w.find('@'); at != std::string::npos) {
            const std::string o = w.substr(at + 1);
            w.erase(at);
            eNum = static_cast<unsigned>(std::stoul(o.substr(0, o.find('/'))));
            eDen = static_cast<unsigned>(std::stoul(o.substr(o.find('/') + 1)));
        }
        NOTE n;
        const std::string schritte = "cdefgah";
        if (w[0] == 'r' || schritte.find(w[0]) != std::string::npos) {
            std::size_t k = 1;
            unsigned oktave = 0;
            int vz = 0;
            if (w[0] != 'r') {
                oktave = static_cast<unsigned>(w[k++] - '0');
                while (k < w.size() && (w[k] == '#' || w[k] == 'b'))
                    vz += w[k++] == '#' ? 1 : -1;
            }
            if (k >= w.size() || w[k] != '/') throw std::invalid_argument(w);
            std::size_t ende = 0;
            const unsigned d = static_cast<unsigned>(std::stoul(w.substr(k + 1), &ende));
            k += 1 + ende;
            unsigned dots = 0;
            while (k < w.size() && w[k] == '.')
                ++dots, ++k;
            n = w[0] == 'r' ? NeuePause(d)
                            : NeueNote(static_cast<unsigned>(schritte.find(w[0])), vz, oktave, d);
            n.setDots(dots);
            if (k < w.size() && w[k] == '(') n.setSlur(BogenAnfang);
            if (k < w.size() && w[k] == ')') n.setSlur(BogenEnde);
            if (!chord) {
                num = dots == 0 ? 1 : dots == 1 ? 3 : 7;
                den = dots == 0 ? d : dots == 1 ? 2 * d : 4 * d;
            }
        } else {
            if (w[0] == '|')
                n = NeuerTaktstrich(static_cast<unsigned>(std::stoul(w.substr(1))));
            else if (w == "MC")
                n = NeuerTakt(TaktC, TaktC);
            else if (w == "MA")
                n = NeuerTakt(TaktAllaBreve, TaktAllaBreve);
            else if (w[0] == 'M')
                n = NeuerTakt(static_cast<unsigned>(std::stoul(w.substr(1, w.find('/') - 1))),
                              static_cast<unsigned>(std::stoul(w.substr(w.find('/') + 1))));
            else if (w[0] == 'K')
                n = NeuerSchluessel(static_cast<unsigned>(std::stoul(w.substr(1))));
            else if (w[0] == 'T')
                n = NeueTonart(std::stoi(w.substr(1)));
            else if (w[0] == 'P')
                n = NeuesTempo(static_cast<unsigned>(std::stoul(w.substr(1))), 4);
            else if (w == "L") {
                n.setKind(ArtLiedtext);
                n.setWordCount(1);
                n.setFirstWord(1);
            } else
                throw std::invalid_argument(w);
            if (!chord) num = 0, den = 1;
        }
        n.setOffsetNum(eNum);
        n.setOffsetDen(eDen);
        v.push_back(n);
    }
    return v;
}

} // namespace klav::test
