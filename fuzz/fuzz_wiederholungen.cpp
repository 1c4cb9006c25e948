// The repeat walk of the MIDI export on any sequence of bar lines and notes in one
// or two voices: the export must end, and never write more than the walk with
// every repeat once per pass of its section allows.
#include "arbeitsverzeichnis.h"
#include "common/oberflaeche.h"
#include "common/textids.h"
#include "midi/midi_exp.h"
#include "midi/wiederholung.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Stumm : klav::Oberflaeche {
    klav::Antwort Nachricht(int id, const std::string&, klav::Symbol, klav::Knoepfe) override {
        letzte = id;
        return klav::Antwort::Abbruch;
    }
    int letzte = 0;
};

std::string heim;
Stumm ui;
// One document for all inputs, never destroyed: its destructor would reach for the
// string table after the static objects are gone.
klav::KVD* dok = nullptr;
std::vector<klav::NOTE> eintraege;

constexpr std::size_t MaxEintraege = 48;
// Header, the channel set-up of all 16 channels with every controller, the end of
// the track; then per entry played at most a note-on and a note-off of 7 bytes each.
constexpr uint64_t Rahmen = 4096;
constexpr uint64_t JeEintrag = 14;

// One byte, one entry: below 80 a bar line of type 0..9 right after the entry
// before or a quarter later, else a note of the step and value the bits give.
klav::NOTE eintrag(uint8_t b) {
    if (b < 80) return klav::NeuerTaktstrich(b % 10, (b / 10) % 2, (b / 10) % 2 ? 4 : 1);
    const unsigned num = (b >> 3) & 1, den = (b >> 4) & 1 ? 8 : 4;
    return klav::NeueNote(b % 7, 0, 6 + ((b >> 5) & 1), den, num, num ? den : 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heim = klav::fuzz::Arbeitsverzeichnis("wiederholungen");
    setenv("HOME", heim.c_str(), 1);
    setenv("XDG_CONFIG_HOME", heim.c_str(), 1);
    for (int b = 0; b < 256; ++b)
        eintraege.push_back(eintrag(static_cast<uint8_t>(b)));
    dok = new klav::KVD(&ui);
    dok->NeuerSatz(&ui, 0);
    dok->NeueStimme(&ui, 0, 0);
    dok->NeueStimme(&ui, 0, 1);
    // The piece's own settings: no profile is read per input.
    dok->piece.setUseDefaultChannels(0);
    dok->piece.setUseDefaultDynamics(0);
    return 0;
}

// The first byte's low bit chooses one or two voices; a byte 0xFF begins the second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    if (laenge == 0) return 0;
    const int stimmen = 1 + (daten[0] & 1);
    std::vector<klav::NOTE>* noten[2] = {dok->HoleNoten(0, 0), dok->HoleNoten(0, 1)};
    noten[0]->clear();
    noten[1]->clear();
    int v = 0;
    for (size_t i = 1; i < laenge; ++i) {
        if (daten[i] == 0xFF && v + 1 < stimmen) {
            ++v;
            continue;
        }
        if (noten[v]->size() < MaxEintraege) noten[v]->push_back(eintraege[daten[i]]);
    }

    klav::AUSGABE a;
    a.document = dok;
    a.window = &ui;
    a.fileName = heim + "/aus.mid";
    klav::AuswahlSatz es{0, {0}};
    if (stimmen == 2) es.stimmen.push_back(1);
    ui.letzte = 0;
    const int ergebnis = klav::MidiExportAuswahl(&a, {es}, nullptr);
    if (ui.letzte == klav::txt::WiederholungOhneEnde || ergebnis != 1) __builtin_trap();

    uint64_t erlaubt = 0;
    for (int s = 0; s < stimmen; ++s)
        erlaubt += 2 * klav::EinmalWiederholt(*noten[s]);
    if (std::filesystem::file_size(a.fileName) > Rahmen + JeEintrag * erlaubt) __builtin_trap();
    return 0;
}
