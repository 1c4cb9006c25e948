// What an imported voice's pitches tell: the key that fits them best and the clef
// that keeps them near the staff.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

struct GefundeneTonart {
    int keyAccidentals = 0;
    unsigned keyMode = 0; // 0 Dur, 1 Moll
};

// The major or minor key whose profile of pitch-class weights correlates best with
// the sounding time of each pitch class in the voices (a key-finding profile of
// listening tests). Without notes: C major.
GefundeneTonart FindeTonart(const std::vector<const std::vector<NOTE>*>& stimmen);

// The clef entry of a voice (its first entry) by range: when most notes lie below
// middle c, the treble clef sounding an octave lower if none goes below the c an
// octave under it, else the bass clef; otherwise it stays.
void WaehleSchluessel(std::vector<NOTE>& noten);

} // namespace klav
