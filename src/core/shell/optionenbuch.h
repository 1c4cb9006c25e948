// The options notebook's working copies of the default records, read when it
// opens and written back, through one opened profile, when it closes; its page rows;
// the immediate effects of a changed directory on the other pages; and what the first
// start checks.
#pragma once

#include "common/einstellungen.h"
#include "common/programmsatz.h"
#include "common/verzeichnisse.h"
#include "midi/importeinstellungen.h"
#include "playback/abspieleinstellungen.h"
#include "score/klangeinstellungen.h"
#include "score/satzeinstellungen.h"
#include "typeset/programme.h"

#include <array>
#include <string>

namespace klav {

class Oberflaeche;

struct OptionenBuch {
    VERZEICHNISSE verzeichnisse;
    LAYOUT layout;
    NOTENABSTAND abstand;
    SYSTEME systeme;
    MUSICTEX musicTeX;
    KANAL_EINST kanaele;
    DYNAMIK dynamik;
    MIDIIMPORT midiImport;
    MIDIIMPORT pausen;
    PAUSEABSPIELEN pauseAbspielen;
    KLANGDATEI klangdatei; // shown on the internal player's page with the pauses
    SICHERN sichern;
    PROG_PAR rtMidi;
    // The seven programs of musicTeX, which the program pages edit.
    std::array<PROG_PAR, MUSICTEX::Anzahl> programme;
    // The text of the environment page: generated, or the user's file.
    std::string umgebung;
    // False while the user's file could not be shown (unreadable, too long): it is then
    // not overwritten unless the user writes a text of his own.
    bool umgebungSchreiben = true;
};

// Reads the thirteen records (their defaults where the profile has none) and the text of
// the environment page.
OptionenBuch OeffneOptionenBuch(Oberflaeche* ui);
// Writes the environment file (in generated mode its text made again from the stored
// directories), then the thirteen records through one opened profile, in the order of the
// reading; the library path is applied again. 1 when the records were written.
int SchliesseOptionenBuch(Oberflaeche* ui, OptionenBuch& b);

// The refresh messages of the pages: +2 the program sets and the environment, +3 the
// environment only.
constexpr int FrischeProgramme = 2;
constexpr int FrischeUmgebung = 3;
// An entry of the directories page typed: the TeX-files and TeX directories reach the
// copy at once; the refresh the notebook passes on (0 for the other entries).
int VerzeichnisEingabe(VERZEICHNISSE& v, int index, const std::string& text);
// The notebook passes a refresh on: +2 fills every program that is not user-defined from
// its set under the TeX directory; +2 and +3 regenerate the environment in generated
// mode.
void Frische(OptionenBuch& b, int nachricht);
// The environment page's box changed: generated mode regenerates, user mode loads the
// file envFilePath names (nothing when it cannot be read, 507 when too long).
void SetzeBenutzerUmgebung(Oberflaeche* ui, OptionenBuch& b, bool an);
// User mode, the file entry changed: the new path is kept and its file loaded.
void SetzeUmgebungsDatei(Oberflaeche* ui, OptionenBuch& b, const std::string& pfad);

// The rows of the notebook, in their order.
struct OptionenZeile {
    int text;   // tab text id; 0 for a page behind the tab before it
    bool haupt; // a major tab; a minor one sits under the major before it
    int dialog;
};
constexpr int OptionenZeilenAnzahl = 22;
const std::array<OptionenZeile, OptionenZeilenAnzahl>& OptionenZeilen();
// The rows of the program pages (5..11, 0-based 4..10) and of "~Ansehen".
constexpr int ErsteProgrammZeile = 4;
int ProgrammZeile(int programm);
constexpr int AnsehenZeile = 6;

// Whether the notebook opens on "~Ansehen": the first start, when the profile lacks
// "MUSICTEX 2.5" or "RTMIDI 2.5".
bool OeffnetAufAnsehen(Oberflaeche* ui);
// What of TeX Live is missing under the TeX directory: "" when latex and musixflx are
// there, else the text that names them and the Debian packages that bring them.
std::string FehlendesTexLive(const VERZEICHNISSE& v);

} // namespace klav
