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

// The clef entry of a voice (its first entry): of the treble clef, the treble clef
// an octave lower and the bass clef the one that puts its notes on the fewest ledger
// lines (a tie keeps them in that order); a voice without notes keeps its clef. Where
// a long stretch of bars lies out of its range, the clef changes at a bar line, when
// that saves more ledger lines than twelve for each change.
void WaehleSchluessel(std::vector<NOTE>& noten);

} // namespace klav
