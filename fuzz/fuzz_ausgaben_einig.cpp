// Random voices built from the input bytes, each choice one byte: the TeX text, the
// MusicXML export, the MIDI export and the graphical editor's drawing of the voice
// must agree on its bars, meters, tones, accidentals and ties.
#include "../tests/core/ausgaben_einig.h"
#include "../tests/core/zufallsstimme.h"
#include "arbeitsverzeichnis.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string heim, midi;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heim = klav::fuzz::Arbeitsverzeichnis("ausgaben");
    midi = heim + "/s.mid";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One document for all inputs, never destroyed: its destructor would reach for the
    // string table after the static objects are gone.
    static klav::KVD* dok = [] {
        auto* d = new klav::KVD(nullptr);
        d->NeuerSatz(nullptr, 0);
        d->NeueStimme(nullptr, 0, 0);
        return d;
    }();
    std::size_t p = 0;
    klav::test::ZufallsQuelle q{[&](unsigned n) { return p < size ? data[p++] % n : 0u; }};
    dok->SetzeNoten(0, 0, klav::test::ZufallsStimme(q, 1 + static_cast<int>(q(3))));
    const std::vector<std::string> fehler =
        klav::test::Vergleiche(klav::test::LiesAusgaben(*dok, 0, 0, midi));
    if (!fehler.empty()) {
        std::fputs(klav::test::Zeilen(fehler).c_str(), stderr);
        __builtin_trap();
    }
    return 0;
}
