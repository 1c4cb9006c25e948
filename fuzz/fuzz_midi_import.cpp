// The MIDI import on arbitrary bytes: it must end with a message, never read or
// allocate beyond the data, and never crash.
#include "midi/lade_midi.h"
#include "score/klangeinstellungen.h"
#include "score/kvd.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// Each document reads the profile; a private empty home keeps that cheap and away
// from the user's settings.
std::string heim;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char vorlage[] = "/tmp/klavmidifuzz.XXXXXX";
    if (char* d = mkdtemp(vorlage)) heim = d;
    std::atexit([] { std::filesystem::remove_all(heim); });
    setenv("HOME", heim.c_str(), 1);
    setenv("XDG_CONFIG_HOME", heim.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    klav::MIDIIMPORT m = klav::MIDIIMPORT::Standard();
    // The first byte, when there is one, varies the settings that steer the quantising.
    if (laenge > 0) {
        m.setAllowedPlain(daten[0]);
        m.setAllowedDoubleDotted(static_cast<uint8_t>(daten[0] >> 1));
        m.setPositionGrid(static_cast<uint8_t>(1u << (daten[0] & 7)));
    }
    klav::KVD dok(nullptr);
    LadeMIDIDaten(dok, nullptr, daten, laenge, m, klav::DYNAMIK::Standard(), "fuzz");
    return 0;
}
