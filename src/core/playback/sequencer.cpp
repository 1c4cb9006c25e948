#include "playback/sequencer.h"

namespace klav {

SequencerListe HoleSequencer() {
    return SequencerListe{};
}

} // namespace klav
