// klavtool: shows and converts Klavaro documents from the command line.
#include "anwenden.h"
#include "ausgabe.h"
#include "konsole.h"
#include "lauf.h"
#include "midi_befehle.h"
#include "satz.h"
#include "ziele.h"

#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/prozess.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "editors/stimmenliste.h"
#include "score/kvd.h"
#include "score/lader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Also reached for a known command with the wrong number of arguments, because befehl tests name
// and count together and falls through to its end. Returns 2, the status for a wrong call.
int benutzung() {
    std::fprintf(stderr,
                 "Aufruf: klavtool dump DATEI.KVD\n"
                 "        klavtool convert EIN.KVD AUS.KVD\n"
                 "        klavtool import-v1 HAUPT.KVD [-o AUS.KVD]\n"
                 "        klavtool apply DATEI.KVD -o AUS.KVD WERKZEUG ...\n"
                 "        klavtool list DATEI.KVD [SATZ [STIMME]]\n"
                 "        klavtool midi DATEI.KVD [-t 0|2] [-o AUS.mid]\n"
                 "        klavtool import-midi EIN.mid [-o AUS.KVD]\n"
                 "        klavtool musicxml DATEI.KVD [-o AUS.musicxml|AUS.mxl]\n"
                 "        klavtool import-musicxml EIN.musicxml [-o AUS.KVD]\n"
                 "        klavtool tex DATEI.KVD [-o BASIS] [--parts] [--uniform] [--append]\n"
                 "        klavtool typeset DATEI.KVD [-o AUS.pdf]\n"
                 "        klavtool play DATEI.KVD [--movement S] [-o AUS.wav]\n"
                 "        klavtool render DATEI.KVD -o AUS.png [--movement S] [--voice V] ...\n");
    std::fprintf(stderr, "%s\n", klav::Text(klav::txt::AufrufForce));
    return 2;
}

// A 1-based number as given on the command line, or -1.
int nummer(const char* text) {
    // The test of *text is needed for the empty string, where strtol converts nothing and *ende is
    // 0 as well. "12" gives 12; "0", "256" and "3x" give -1. As 0 is never returned, liste can use
    // it for "not given".
    char* ende = nullptr;
    long n = std::strtol(text, &ende, 10);
    return *text && *ende == 0 && n >= 1 && n <= 255 ? static_cast<int>(n) : -1;
}

// The voices as the text note editor lists them; movement and voice are 1-based.
int liste(int argc, char** argv, klav::Konsole& konsole) {
    // 0 means all, -1 a bad number. For "list X.KVD 2 3" the loops below run with s = 1 and v = 2
    // only.
    int satz = argc > 3 ? nummer(argv[3]) : 0;
    int stimme = argc > 4 ? nummer(argv[4]) : 0;
    if (satz < 0 || stimme < 0) return benutzung();
    // Only shown: the built-in defaults, the profile is not read.
    klav::KVD dok(&konsole);
    klav::Lade_KVD2(dok, &konsole, argv[2]);
    if (konsole.meldungen()) return 1;
    // A document without movements gives letzterSatz = -1 when none was named, so the loop does
    // not run and the result is 0.
    int ersterSatz = satz ? satz - 1 : 0;
    int letzterSatz = satz ? satz - 1 : dok.HoleSatzAnzahl() - 1;
    // Only a number from the command line needs this test; otherwise the range comes from the
    // document's own count.
    if (satz && !dok.HoleSatz(ersterSatz)) {
        std::fprintf(stderr, "Satz %d gibt es nicht.\n", satz);
        return 1;
    }
    for (int s = ersterSatz; s <= letzterSatz; ++s) {
        // The voice range is worked out anew for each movement, as their voice counts may differ.
        // A named voice comes with a named movement, since it is the argument after it, so the
        // outer loop then runs once.
        int erste = stimme ? stimme - 1 : 0;
        int letzte = stimme ? stimme - 1 : dok.HoleStimmenAnzahl(s) - 1;
        if (stimme && !dok.HoleStimme(s, erste)) {
            std::fprintf(stderr, "Stimme %d gibt es in Satz %d nicht.\n", stimme, s + 1);
            return 1;
        }
        for (int v = erste; v <= letzte; ++v)
            std::fputs(klav::StimmenListe(dok, s, v).c_str(), stdout);
    }
    return 0;
}

// "play" and "render" run in the program of that name beside this one, which alone loads
// the sound or GUI libraries; it gets this process and the same arguments.
int uebergib(const char* programm, char** argv) {
    // The helper is looked for in this program's own directory, not through the search path.
    const std::string pfad = klav::EigenesProgrammVerzeichnis() + "/" + programm;
    std::vector<std::string> argumente;
    // Starts after the program name and relies on the null pointer that ends argv, so no argc is
    // needed. The command name itself is passed along.
    for (char** a = argv + 1; *a; ++a)
        argumente.emplace_back(*a);
    klav::WechsleZu(pfad, argumente);
    // Reached only if the switch to the other program failed. The run has no Konsole yet, because
    // main calls this function before KlavtoolLauf.
    klav::Konsole konsole;
    klav::Melde(&konsole, klav::txt::HilfsprogrammFehlt, klav::Symbol::Fehler, klav::Knoepfe::Ok,
                pfad);
    return 1;
}

// Picks the command by name; list, dump, convert and import-v1 also check their argument count
// here, while the others receive argc and argv and check for themselves. The result is not final:
// KlavtoolLauf turns a 0 into 1 if a message was shown.
int befehl(int argc, char** argv, klav::Konsole& konsole) {
    if (std::strcmp(argv[1], "list") == 0 && argc >= 3 && argc <= 5)
        return liste(argc, argv, konsole);
    if (std::strcmp(argv[1], "dump") == 0 && argc == 3) {
        klav::KVD dok(&konsole);
        klav::Lade_KVD2(dok, &konsole, argv[2]);
        // Written even after a load message, so whatever could be read is still shown; the status
        // then tells of the message.
        klav::SchreibeDokument(dok, stdout);
        return konsole.meldungen() ? 1 : 0;
    }
    if (std::strcmp(argv[1], "convert") == 0 && argc == 4) {
        klav::Ziele ziele;
        ziele.Eingabe(argv[2]);
        ziele.KvdAusgabe(konsole, argv[3]);
        // The names are checked before loading, so a refused output costs no work and leaves the
        // files as they were.
        if (!ziele.Pruefe(konsole)) return 1;
        {
            // The inner block destroys dok before the message count is read for the exit status.
            klav::KVD dok(&konsole);
            klav::Lade_KVD2(dok, &konsole, argv[2]);
            if (konsole.meldungen()) return 1;
            // A failed save reports itself.
            dok.SichernAls(&konsole, argv[3], klav::HoleSicherungsKopie(&konsole));
        }
        return konsole.meldungen() ? 1 : 0;
    }
    // A first-version document: saved in the current format with -o, else listed.
    if (std::strcmp(argv[1], "import-v1") == 0 &&
        (argc == 3 || (argc == 5 && std::strcmp(argv[3], "-o") == 0))) {
        // Without -o the document goes to standard output, so there are no file names to check.
        if (argc == 5) {
            klav::Ziele ziele;
            ziele.Eingabe(argv[2]);
            ziele.KvdAusgabe(konsole, argv[4]);
            if (!ziele.Pruefe(konsole)) return 1;
        }
        // The new movements take over the profile's defaults.
        klav::KVD dok(&konsole, klav::HoleIniVorgaben(&konsole));
        klav::Lade_KVD1(dok, &konsole, argv[2]);
        // Must come before both ways out: the listing below returns 0 without looking at the count
        // again.
        if (konsole.meldungen()) return 1;
        if (argc == 3) {
            klav::SchreibeDokument(dok, stdout);
            return 0;
        }
        dok.SichernAls(&konsole, argv[4], klav::HoleSicherungsKopie(&konsole));
        return konsole.meldungen() ? 1 : 0;
    }
    if (std::strcmp(argv[1], "apply") == 0) return klav::Anwenden(argc, argv, konsole);
    if (std::strcmp(argv[1], "midi") == 0) return klav::MidiBefehl(konsole, argc, argv);
    if (std::strcmp(argv[1], "import-midi") == 0)
        return klav::ImportMidiBefehl(konsole, argc, argv);
    if (std::strcmp(argv[1], "musicxml") == 0) return klav::MusicXmlBefehl(konsole, argc, argv);
    if (std::strcmp(argv[1], "import-musicxml") == 0)
        return klav::ImportMusicXmlBefehl(konsole, argc, argv);
    if (std::strcmp(argv[1], "tex") == 0) return klav::KlavtoolTex(argc, argv, konsole);
    if (std::strcmp(argv[1], "typeset") == 0) return klav::KlavtoolTypeset(argc, argv, konsole);
    return benutzung();
}

} // namespace

// The argc test protects each later use of argv[1], including the one in KlavtoolLauf. The
// hand-over to another program comes before KlavtoolLauf, so this process opens no profile for it.
int main(int argc, char** argv) {
    if (argc < 2) return benutzung();
    if (std::strcmp(argv[1], "play") == 0) return uebergib("klavtool-play", argv);
#ifdef KLAV_MIT_RENDER
    // Without KLAV_MIT_RENDER the command goes on to befehl, which does not know it and answers
    // with the usage text.
    if (std::strcmp(argv[1], "render") == 0) return uebergib("klavtool-render", argv);
#endif
    return klav::KlavtoolLauf(argc, argv, befehl);
}
