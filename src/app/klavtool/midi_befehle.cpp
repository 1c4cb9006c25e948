/*
 * Carries out the MIDI and MusicXML commands in both directions. Each one derives a default output
 * name from the input, lets the options replace it, and has Ziele check the names before the
 * document is loaded. The exports load a KVD that must contain a voice and pass it to the
 * exporter; the two imports share importiere and differ only in loader and usual input. A wrong
 * call gives 2, and a message on the Konsole turns an otherwise successful run into 1.
 */
#include "midi_befehle.h"
#include "common/einstellungen.h"
#include "common/textids.h"

#include "konsole.h"
#include "ziele.h"

#include "common/pfad.h"
#include "common/texte.h"
#include "midi/lade_midi.h"
#include "midi/midi_exp.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace klav {

namespace {

// argv[2] is the input; the options follow. False on an unknown option.
bool liesOptionen(int argc, char** argv, std::string& aus, std::string* typ) {
    // aus and *typ keep the caller's defaults unless an option replaces them; a repeated option
    // overrides the earlier one. With typ null, -t counts as unknown, and so does an option whose
    // value is missing at the end.
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            aus = argv[++i];
        } else if (typ && std::strcmp(argv[i], "-t") == 0 && i + 1 < argc) {
            *typ = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// Takes the path by value, because Trenne_Extension changes it in place; argv stays as it was.
std::string mitEndung(std::string pfad, const char* endung) {
    Trenne_Extension(pfad, nullptr);
    return pfad + endung;
}

int fehlerAufruf() {
    std::fprintf(stderr, "Aufruf: klavtool midi DATEI.KVD [-t 0|2] [-o AUS.mid]\n"
                         "        klavtool import-midi EIN.mid [-o AUS.KVD]\n"
                         "        klavtool musicxml DATEI.KVD [-o AUS.musicxml|AUS.mxl]\n"
                         "        klavtool import-musicxml EIN.musicxml [-o AUS.KVD]\n");
    return 2;
}

// The document with at least one voice; false after a message.
bool ladeMitStimmen(Konsole& konsole, KVD& dok, const char* datei) {
    // Loading is judged by the message count, so any earlier message of this run also ends here.
    Lade_KVD2(dok, &konsole, datei);
    if (konsole.meldungen()) return false;
    if (!StimmeExistiert(&dok)) {
        Melde(&konsole, txt::KeineStimme, Symbol::Warnung, Knoepfe::Abbruch);
        return false;
    }
    return true;
}

// An import saved as aus. A warning (a cut or damaged file, voices sharing a staff,
// what a piece cannot hold) still leaves the part that was read: it is saved, and the
// exit status tells of the message.
int importiere(Konsole& konsole, const Lader& lader, const char* ein, const std::string& aus) {
    Ziele ziele;
    ziele.Eingabe(ein);
    ziele.KvdAusgabe(konsole, aus);
    if (!ziele.Pruefe(konsole)) return 1;
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    // Only a false result from the loader gives up; messages alone do not, so the count is left
    // until after the save.
    if (!lader(dok, &konsole, ein)) return 1;
    // Only 0 counts as a failed save here; any other result goes on to the message count.
    if (dok.SichernAls(&konsole, aus, HoleSicherungsKopie(&konsole)) == 0) return 1;
    return konsole.meldungen() ? 1 : 0;
}

} // namespace

int MidiBefehl(Konsole& konsole, int argc, char** argv) {
    if (argc < 3) return fehlerAufruf();
    std::string aus = mitEndung(argv[2], ".mid");
    std::string typ = "0";
    // The type is compared as text, so "00" or "1" is a wrong call. The default is "0".
    if (!liesOptionen(argc, argv, aus, &typ) || (typ != "0" && typ != "2")) return fehlerAufruf();
    Ziele ziele;
    ziele.Eingabe(argv[2]);
    ziele.Ausgabe(aus);
    if (!ziele.Pruefe(konsole)) return 1;
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    if (!ladeMitStimmen(konsole, dok, argv[2])) return 1;
    AUSGABE a;
    a.document = &dok;
    // With the Konsole as window, the exporter's messages enter the count tested at the end.
    a.window = &konsole;
    a.fileName = aus;
    a.mode = typ == "2" ? MidiTyp2 : MidiTyp0;
    // Marks every entry, whether or not the document has that voice, so the export is not limited
    // to a selection.
    for (auto& zeile : a.marks)
        zeile.fill(1);
    return Midi_Export(&a) && !konsole.meldungen() ? 0 : 1;
}

int ImportMidiBefehl(Konsole& konsole, int argc, char** argv) {
    if (argc < 3) return fehlerAufruf();
    std::string aus = mitEndung(argv[2], ".KVD");
    if (!liesOptionen(argc, argv, aus, nullptr)) return fehlerAufruf();
    // The null passed above for typ means that -t is refused for an import.
    return importiere(konsole, Lade_MIDI, argv[2], aus);
}

int MusicXmlBefehl(Konsole& konsole, int argc, char** argv) {
    if (argc < 3) return fehlerAufruf();
    std::string aus = mitEndung(argv[2], ".musicxml");
    if (!liesOptionen(argc, argv, aus, nullptr)) return fehlerAufruf();
    // The first file's name before anything is read, the numbered ones once the
    // movements are known.
    Ziele ziele;
    ziele.Eingabe(argv[2]);
    ziele.Ausgabe(aus);
    if (!ziele.Pruefe(konsole)) return 1;
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    if (!ladeMitStimmen(konsole, dok, argv[2])) return 1;
    // Starts at 1 because movement 0 goes into aus itself, already registered above. With three
    // movements, two more names are added; with one, none.
    for (int s = 1; s < dok.HoleSatzAnzahl(); ++s)
        ziele.Ausgabe(MusicXMLSatzDatei(aus, s));
    // Checks the full list a second time, still before the export, so a clash on a later
    // movement's file stops the run before the first is written.
    if (!ziele.Pruefe(konsole)) return 1;
    // --force selects the export; without it the variant for new files only is called.
    const int ok = konsole.ersetzen() ? MusicXML_Export(dok, &konsole, aus)
                                      : MusicXML_ExportNurNeu(dok, &konsole, aus);
    return ok && !konsole.meldungen() ? 0 : 1;
}

int ImportMusicXmlBefehl(Konsole& konsole, int argc, char** argv) {
    if (argc < 3) return fehlerAufruf();
    std::string aus = mitEndung(argv[2], ".KVD");
    if (!liesOptionen(argc, argv, aus, nullptr)) return fehlerAufruf();
    return importiere(konsole, Lade_MusicXML, argv[2], aus);
}

} // namespace klav
