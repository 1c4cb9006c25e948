// klavtool-play: "klavtool play" in a program of its own, the only one that loads the
// synthesizer and the sound libraries.
#include "konsole.h"
#include "lauf.h"
#include "spielen.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "play") != 0) return 2;
    return klav::KlavtoolLauf(argc, argv, [](int n, char** v, klav::Konsole& konsole) {
        return klav::SpielBefehl(konsole, n, v);
    });
}
