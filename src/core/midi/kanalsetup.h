// The controller set-up of one channel as the export and the channel test send it.
#pragma once

#include "midi/mididat.h"
#include "score/klangeinstellungen.h"

namespace klav {

// At delta 0, for every enabled slot: slot 0 as one pitch-wheel event (fine value
// first), slots 1..15 as two control changes (coarse, then fine); then the program
// change. Values beyond 127 are taken as 127, a controller beyond 127 is left out.
void SchreibeKanalRegler(MidiDatei& m, const KANAL_EINST& k, int kanal);

} // namespace klav
