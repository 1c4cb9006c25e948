// The exchange commands of klavtool: MIDI and MusicXML.
#pragma once

namespace klav {

class Konsole;

// klavtool midi FILE.KVD [-t 0|2] [-o OUT.mid]: the whole piece as a MIDI file.
int MidiBefehl(Konsole& konsole, int argc, char** argv);
// klavtool import-midi IN.mid [-o OUT.KVD]: with the profile's import settings.
int ImportMidiBefehl(Konsole& konsole, int argc, char** argv);
// klavtool musicxml FILE.KVD [-o OUT.musicxml|OUT.mxl]: every movement, one file each.
int MusicXmlBefehl(Konsole& konsole, int argc, char** argv);
// klavtool import-musicxml IN.(musicxml|mxl|xml) [-o OUT.KVD].
int ImportMusicXmlBefehl(Konsole& konsole, int argc, char** argv);

} // namespace klav
