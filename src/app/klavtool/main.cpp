// klavtool: shows and converts Klavaro documents from the command line.
#include "ausgabe.h"
#include "konsole.h"
#include "satz.h"

#include "common/speicher.h"
#include "score/kvd.h"
#include "shell/texte.h"

#include <cstdio>
#include <cstring>

namespace {

int benutzung() {
    std::fprintf(stderr,
                 "Aufruf: klavtool dump DATEI.KVD\n"
                 "        klavtool convert EIN.KVD AUS.KVD\n"
                 "        klavtool tex DATEI.KVD [-o BASIS] [--parts] [--uniform] [--append]\n"
                 "        klavtool typeset DATEI.KVD [-o AUS.pdf]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return benutzung();
    klav::RichteSpeicherEin();
    klav::Konsole konsole;
    if (std::strcmp(argv[1], "dump") == 0 && argc == 3) {
        klav::KVD dok(&konsole, argv[2]);
        klav::SchreibeDokument(dok, stdout);
        return konsole.meldungen() ? 1 : 0;
    }
    if (std::strcmp(argv[1], "convert") == 0 && argc == 4) {
        int ergebnis;
        {
            klav::KVD dok(&konsole, argv[2]);
            if (konsole.meldungen()) return 1;
            ergebnis = dok.SichernAls(&konsole, argv[3]);
            if (ergebnis == 0)
                klav::Melde(&konsole, klav::txt::SichernFehler, klav::Symbol::Fehler,
                            klav::Knoepfe::Abbruch);
        }
        return konsole.meldungen() ? 1 : 0;
    }
    if (std::strcmp(argv[1], "tex") == 0) return klav::KlavtoolTex(argc, argv, konsole);
    if (std::strcmp(argv[1], "typeset") == 0) return klav::KlavtoolTypeset(argc, argv, konsole);
    return benutzung();
}
