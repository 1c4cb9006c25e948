// klavtool: shows and converts Klavaro documents from the command line.
#include "anwenden.h"
#include "ausgabe.h"
#include "konsole.h"

#include "common/speicher.h"
#include "score/kvd.h"
#include "shell/texte.h"

#include <cstdio>
#include <cstring>

namespace {

int benutzung() {
    std::fprintf(stderr, "Aufruf: klavtool dump DATEI.KVD\n"
                         "        klavtool convert EIN.KVD AUS.KVD\n"
                         "        klavtool import-v1 HAUPT.KVD [-o AUS.KVD]\n"
                         "        klavtool apply DATEI.KVD -o AUS.KVD WERKZEUG ...\n");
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
    // A first-version document: saved in the current format with -o, else listed.
    if (std::strcmp(argv[1], "import-v1") == 0 &&
        (argc == 3 || (argc == 5 && std::strcmp(argv[3], "-o") == 0))) {
        klav::KVD dok(&konsole, argv[2], klav::Ladeart::KVD1);
        if (konsole.meldungen()) return 1;
        if (argc == 3) {
            klav::SchreibeDokument(dok, stdout);
            return 0;
        }
        if (dok.SichernAls(&konsole, argv[4]) == 0)
            klav::Melde(&konsole, klav::txt::SichernFehler, klav::Symbol::Fehler,
                        klav::Knoepfe::Abbruch);
        return konsole.meldungen() ? 1 : 0;
    }
    if (std::strcmp(argv[1], "apply") == 0) return klav::Anwenden(argc, argv, konsole);
    return benutzung();
}
