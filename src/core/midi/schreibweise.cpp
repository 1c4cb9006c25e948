#include "midi/midi_imp.h"

#include "analysis/planzeit.h"

#include <algorithm>
#include <cstdint>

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

// The letter and accidental of pitch class p (0..11) on the letter stufe, with the
// octave moved when the letter lies across c; false beyond a double accidental.
bool aufStufe(int p, int stufe, int& zeichen, int& oktave) {
    int z = p - halbton[stufe];
    int o = 0;
    if (z < -6) {
        z += 12;
        o = -1;
    } else if (z > 6) {
        z -= 12;
        o = 1;
    }
    if (z < -2 || z > 2) return false;
    zeichen = z;
    oktave += o;
    return true;
}

int klasse(int p) {
    return (p % 12 + 12) % 12;
}

// The letter pitch class p takes from the signature alone.
int stufeVon(int tonart, int p) {
    return tonart < 0 ? bStufe[p] : kreuzStufe[p];
}

// The letters of a signature's minor key raised: its 6th and 7th (b and c sharp in
// d minor), or -1 for a pitch class that is neither.
int erhoehteStufe(int tonart, int p) {
    if (tonart < -7 || tonart > 7) return -1;
    const int dur = klasse(tonart * 7);              // tonic of the major key
    const int moll = (dur + 9) % 12;                 // its relative minor
    const int durStufe = ((tonart * 4) % 7 + 7) % 7; // the major key's letter
    if (p == (moll + 11) % 12) return (durStufe + 4) % 7;
    if (p == (moll + 9) % 12) return (durStufe + 3) % 7;
    return -1;
}

bool leitereigen(int tonart, int p) {
    constexpr bool dur[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
    return dur[klasse(p - tonart * 7)];
}

// The pitch class of a tone, with the octave of the c below it.
int klasseVon(const NOTE& n, int& oktave) {
    oktave = static_cast<int>(n.octave());
    int p = halbton[n.kind()] + n.accidental();
    while (p < 0) {
        p += 12;
        --oktave;
    }
    while (p > 11) {
        p -= 12;
        ++oktave;
    }
    return p;
}

// Which way tone p of entry i goes: +1 up a semitone, -1 down, 0 neither, from the
// first of the next few moments that does not hold it again (a tie, a repeated
// note). Asked only for tones outside the key, so the walk is rare.
int richtung(const std::vector<NOTE>& noten, std::size_t i, int p) {
    std::size_t j = i + 1;
    for (int moment = 0; moment < 8; ++moment) {
        // The first entry of the next moment: the next one that takes time.
        while (j < noten.size() && OffsetZeit(noten[j]).t == 0)
            ++j;
        if (j >= noten.size()) return 0;
        unsigned maske = 0;
        do {
            if (noten[j].istTon()) {
                int o;
                maske |= 1u << klasseVon(noten[j], o);
            }
            ++j;
        } while (j < noten.size() && OffsetZeit(noten[j]).t == 0);
        if (maske == 0 || maske & 1u << p) continue;
        const bool auf = maske & 1u << (p + 1) % 12;
        const bool ab = maske & 1u << (p + 11) % 12;
        return auf == ab ? 0 : auf ? 1 : -1;
    }
    return 0;
}

} // namespace

// Tones the key does not hold are spelt by where they go: one that moves up a
// semitone next is the raised letter below (c sharp before d), whatever the
// signature; the raised 6th and 7th of the signature's minor key keep their letter
// in a minor key, and in a major one where they go neither way (the leading tone of
// d minor is c sharp also when a file gives F major); one that moves down is the
// lowered letter above (a flat before g); any other follows the signature.
void SchreibweiseAnpassen(std::vector<NOTE>& noten) {
    int tonart = 0;
    bool moll = false;
    for (std::size_t i = 0; i < noten.size(); ++i) {
        NOTE& n = noten[i];
        if (n.kind() == ArtTonart) {
            tonart = n.keyAccidentals();
            moll = n.keyMode() == 1;
            continue;
        }
        if (!n.istTon()) continue;
        int oktave = 0;
        const int p = klasseVon(n, oktave);
        int stufe = stufeVon(tonart, p);
        int zeichen = tonart < 0 ? bZeichen[p] : kreuzZeichen[p];
        const int weg = leitereigen(tonart, p) ? 0 : richtung(noten, i, p);
        int o = oktave, z = zeichen;
        const int erhoeht = erhoehteStufe(tonart, p);
        if (weg > 0 && aufStufe(p, (stufeVon(tonart, (p + 1) % 12) + 6) % 7, z, o)) {
            stufe = (stufeVon(tonart, (p + 1) % 12) + 6) % 7, zeichen = z, oktave = o;
        } else if ((weg == 0 || moll) && erhoeht >= 0 && aufStufe(p, erhoeht, z, o)) {
            stufe = erhoeht, zeichen = z, oktave = o;
        } else if (weg < 0 && aufStufe(p, (stufeVon(tonart, (p + 11) % 12) + 1) % 7, z, o)) {
            stufe = (stufeVon(tonart, (p + 11) % 12) + 1) % 7, zeichen = z, oktave = o;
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
