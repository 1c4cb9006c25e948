// The sequencer devices the playback layer offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klav {

struct SequencerListe {
    uint16_t anzahl = 0;
    uint16_t standard = 0; // 1-based default device, 0 when there is none
    std::vector<std::string> namen;
};

// The devices present now. The device layer is not connected yet: no device.
SequencerListe HoleSequencer();

} // namespace klav
