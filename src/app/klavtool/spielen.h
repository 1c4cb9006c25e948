// klavtool play: a piece through device 1, to the audio output or into a WAV file.
#pragma once

namespace klav {

class Konsole;

// klavtool play FILE.KVD [--movement S] [-o OUT.wav]
int SpielBefehl(Konsole& konsole, int argc, char** argv);

} // namespace klav
