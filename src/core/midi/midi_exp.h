// MIDI export: the marked movements and voices of a piece as a Standard MIDI File.
#pragma once

#include "score/note.h"

#include <cstdint>
#include <vector>

namespace klav {

struct AUSGABE;
struct Bearbeiten;

// Modes of AUSGABE::mode for the export.
constexpr uint8_t MidiTyp0 = 0;
constexpr uint8_t MidiTyp2 = 2;
constexpr uint8_t MidiJeSatz = 0xFF;

// Sounding length in ticks of 1920 per whole note: value, dots, then the
// shortening of Pizzicato (0.6), Portato (0.9) and Strong Pizzicato (0.4).
long RechneDauer(const NOTE& note);

// One movement of an export with its voices in selection order.
struct ExportSatz {
    int satz;
    std::vector<int> stimmen;
};

// The export over an explicit selection; Midi_Export builds it from the marks.
// lauf (may be null) receives the movement titles and is polled for cancelling.
int MidiExportAuswahl(AUSGABE* a, const std::vector<ExportSatz>& auswahl, Bearbeiten* lauf);

// Writes the file(s) of the job; true on success.
int Midi_Export(AUSGABE* a, Bearbeiten* lauf = nullptr);

// The worker of the export commands, the player and the external sequencer:
// b.data is the AUSGABE.
bool MidiExport2Thread(Bearbeiten& b);

} // namespace klav
