// The external sequencer: the hand-off of the marked voices to the program of the
// "RTMIDI 2.5" record (RTMidi), the recording for import (command 118), and what the
// end of either program does.
#pragma once

#include "common/sitzungen.h"

#include <string>

namespace klav {

class Oberflaeche;
struct AUSGABE;

// The file both use: the temporary directory followed by "kv-play.mid".
std::string RTMidiDatei(Oberflaeche* ui);

// Writes the job's voices into a.fileName (format 2 when the program reads it, else
// 0) under the progress dialog, then starts the program on the file with its own
// directory as start directory. The handle (0 when the export failed or was
// cancelled, or the program could not start after message 508); beimEnde gets its end.
ProgrammHandle RTMidi(AUSGABE& a, ProgrammEndeMeldung beimEnde);

// Command 118: the program started on the recording file.
ProgrammHandle RTMidiAufnahme(Oberflaeche* ui, ProgrammEndeMeldung beimEnde);

// The sessions of a document's external programs.
struct SequencerSitzungen {
    ProgrammHandle externalSequencerSession = 0;
    ProgrammHandle importSequencerSession = 0;
};
enum class SequencerEnde { Fremd, Abgespielt, Aufgenommen };
// The end notice of program h on the main window's thread: the playback session ends
// and its file is deleted; the recording session ends and the caller posts 119;
// Fremd for a program that is neither (the tool chain's).
SequencerEnde SequencerBeendet(Oberflaeche* ui, SequencerSitzungen& s, ProgrammHandle h);

} // namespace klav
