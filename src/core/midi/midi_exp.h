// MIDI export: the marked movements and voices of a piece as a Standard MIDI File.
#pragma once

#include "common/zeit.h"
#include "score/note.h"
#include "workspace/schnappschuss.h"

#include <cstdint>
#include <string>
#include <vector>

namespace klav {

struct AUSGABE;
struct Bearbeiten;
class Oberflaeche;

// Modes of AUSGABE::mode for the export.
constexpr uint8_t MidiTyp0 = 0;
constexpr uint8_t MidiTyp2 = 2;
constexpr uint8_t MidiJeSatz = 0xFF;

// The file of movement satz of a MidiJeSatz export: "%s-%x-%x.mid" of the stem,
// the movement and the device.
std::string SatzDateiName(const std::string& stamm, int satz, int device);

// Sounding length in ticks of 1920 per whole note: value, dots, then the
// shortening of Pizzicato (0.6), Portato (0.9) and Strong Pizzicato (0.4).
inline long RechneDauer(const NOTE& note) {
    const unsigned wert = note.duration();
    if (wert == 0) return 0; // a damaged entry sounds for no time
    long t = MidiTicksProGanze / static_cast<long>(wert);
    switch (note.dots()) {
    case 0:
        break;
    case 1:
        t = t + t / 2;
        break;
    default:
        t = t + t / 4 + t / 2;
        break;
    }
    switch (note.ornament()) {
    case 7:
        return t * 6 / 10;
    case 9:
        return t * 9 / 10;
    case 10:
        return t * 4 / 10;
    default:
        return t;
    }
}

// An export as its worker runs it: the score as it was when the job was taken, and
// where it goes.
struct MidiAuftrag {
    Schnappschuss bild;
    std::string fileName; // the file, or for MidiJeSatz the stem of the names
    uint8_t mode = MidiTyp0;
    uint8_t device = 0;
    Oberflaeche* ui = nullptr; // messages when no progress dialog shows them
};

// Takes the marked voices of the job, on the thread that owns its document.
MidiAuftrag NimmMidiAuftrag(const AUSGABE& a);

// Writes the file(s) of the job; true on success. lauf (may be null) receives the
// movement titles and is polled for cancelling.
int MidiExportAuftrag(const MidiAuftrag& m, Bearbeiten* lauf);

// The export of the job over an explicit selection, taken now; none without the job's
// window.
int MidiExportAuswahl(AUSGABE* a, const Auswahl& auswahl, Bearbeiten* lauf);
// The same over the marked voices.
int Midi_Export(AUSGABE* a, Bearbeiten* lauf = nullptr);

// The worker of the export commands, the player and the external sequencer.
bool MidiExport2Thread(Bearbeiten& b, const MidiAuftrag& m);

} // namespace klav
