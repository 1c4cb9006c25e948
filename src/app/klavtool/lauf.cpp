#include "lauf.h"

#include "konsole.h"
#include "ziele.h"

#include "common/inifile.h"
#include "common/speicher.h"

#include <cstring>

namespace klav {

namespace {

// The commands that read the profile: all but the two that only show a file.
bool liestProfil(const char* name) {
    for (const char* b : {"convert", "import-v1", "apply", "midi", "import-midi", "musicxml",
                          "import-musicxml", "tex", "typeset", "play", "render"})
        if (std::strcmp(name, b) == 0) return true;
    return false;
}

} // namespace

int KlavtoolLauf(int argc, char** argv, KlavtoolBefehl befehl) {
    RichteSpeicherEin();
    Konsole konsole;
    if (NimmErsetzen(argc, argv)) konsole.erlaubeErsetzen();
    if (liestProfil(argv[1]) && !OeffneIni(&konsole)) return 1;
    const int ergebnis = befehl(argc, argv, konsole);
    // Whatever the command made of it: a run that showed a message did not succeed.
    return ergebnis == 0 && konsole.meldungen() ? 1 : ergebnis;
}

} // namespace klav
