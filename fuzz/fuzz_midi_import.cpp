// The MIDI import on arbitrary bytes: it must end with a message, never read or
// allocate beyond the data, and never crash.
#include "midi/importeinstellungen.h"
#include "midi/lade_midi.h"
#include "score/klangeinstellungen.h"
#include "score/kvd.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    klav::MIDIIMPORT m = klav::MIDIIMPORT::Standard();
    // The first byte, when there is one, varies the settings that steer the quantising.
    if (laenge > 0) {
        m.setAllowedPlain(daten[0]);
        m.setAllowedDoubleDotted(static_cast<uint8_t>(daten[0] >> 1));
        m.setPositionGrid(static_cast<uint8_t>(1u << (daten[0] & 7)));
    }
    klav::KVD dok(nullptr);
    klav::LadeMIDIDaten(dok, nullptr, daten, laenge, m, klav::DYNAMIK::Standard(), "fuzz");
    return 0;
}
