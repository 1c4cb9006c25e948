#include "midi/midi_imp.h"

namespace klav {

namespace {
constexpr int halbton[7] = {0, 2, 4, 5, 7, 9, 11};
// Step and accidental of each pitch class, spelled with sharps and with flats.
constexpr int kreuzStufe[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr int kreuzZeichen[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
constexpr int bStufe[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
constexpr int bZeichen[12] = {0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0};

void setzeOktave(NOTE& n, int oktave) {
    if (oktave >= 0 && oktave <= 15) n.setOctave(static_cast<unsigned>(oktave));
}

// In a minor key the leading tone is the raised step below the tonic (c sharp in
// d minor): its step, or -1 for a pitch class that is not the leading tone.
int leittonStufe(int tonart, bool moll, int p) {
    if (!moll || tonart < -7 || tonart > 7) return -1;
    const int dur = ((tonart * 7) % 12 + 12) % 12;   // tonic of the relative major
    const int grundton = (dur + 9) % 12;             // its minor tonic
    const int durStufe = ((tonart * 4) % 7 + 7) % 7; // the relative major's letter
    const int stufe = (durStufe + 5 + 6) % 7;        // the letter below the minor tonic
    return p == (grundton + 11) % 12 ? stufe : -1;
}
} // namespace

void SchreibweiseAnpassen(std::vector<NOTE>& noten) {
    int tonart = 0;
    bool moll = false;
    for (NOTE& n : noten) {
        if (n.kind() == ArtTonart) {
            tonart = n.keyAccidentals();
            moll = n.keyMode() == 1;
            continue;
        }
        if (!n.istTon()) continue;
        int oktave = static_cast<int>(n.octave());
        int p = halbton[n.kind()] + n.accidental();
        while (p < 0) {
            p += 12;
            --oktave;
        }
        while (p > 11) {
            p -= 12;
            ++oktave;
        }
        int stufe = tonart < 0 ? bStufe[p] : kreuzStufe[p];
        int zeichen = tonart < 0 ? bZeichen[p] : kreuzZeichen[p];
        if (const int leitton = leittonStufe(tonart, moll, p); leitton >= 0) {
            // h sharp below c: the letter lies in the octave below.
            zeichen = p - halbton[leitton];
            if (zeichen < -6) {
                zeichen += 12;
                --oktave;
            }
            stufe = leitton;
        } else if (tonart >= 6 && stufe == ArtF && zeichen == 0) {
            stufe = ArtE;
            zeichen = 1;
        } else if (tonart >= 7 && stufe == ArtC && zeichen == 0) {
            stufe = ArtH;
            zeichen = 1;
            --oktave;
        } else if (tonart <= -6 && stufe == ArtH && zeichen == 0) {
            stufe = ArtC;
            zeichen = -1;
            ++oktave;
        } else if (tonart <= -7 && stufe == ArtE && zeichen == 0) {
            stufe = ArtF;
            zeichen = -1;
        }
        if (oktave < 0 || oktave > 15) continue; // no spelling fits the octave field
        n.setKind(static_cast<unsigned>(stufe));
        n.setAccidental(zeichen);
        setzeOktave(n, oktave);
    }
}

} // namespace klav
