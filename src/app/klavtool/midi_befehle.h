// The MIDI commands of klavtool.
#pragma once

namespace klav {

class Konsole;

// klavtool midi FILE.KVD [-t 0|2] [-o OUT.mid]: the whole piece as a MIDI file.
int MidiBefehl(Konsole& konsole, int argc, char** argv);
// klavtool import-midi IN.mid [-o OUT.KVD]: with the profile's import settings.
int ImportMidiBefehl(Konsole& konsole, int argc, char** argv);

} // namespace klav
