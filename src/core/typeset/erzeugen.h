// The MusiXTeX generator: the selected movements and voices of a piece as one LaTeX file.
#pragma once

#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <cstddef>
#include <functional>
#include <string>

namespace klav {

struct Bearbeiten;

// The first two bytes of AUSGABE::parameter: append to the file, keep all systems one size.
bool AnhaengeModus(const AUSGABE& a);
bool EinheitlicheGroesse(const AUSGABE& a);
void SetzeAnhaengeModus(AUSGABE& a, bool an);
void SetzeEinheitlicheGroesse(AUSGABE& a, bool an);

// The file the job writes: its fileName, else the document's texBase, with ".tex".
std::string TexDateiName(const AUSGABE& a);

// A run of the generator as its worker sees it, taken on the document's thread: the
// voices to set as they were then (for single parts every voice), the file and the
// directories.
struct TexAuftrag {
    Schnappschuss bild;
    std::string datei; // TexDateiName
    bool partitur = true;
    bool anhaengen = false;
    bool einheitlich = false;
    VERZEICHNISSE verzeichnisse = VERZEICHNISSE::Standard();
    Oberflaeche* ui = nullptr; // messages when no progress dialog shows them
    // Told of every entry of the full score as the walk takes it, with the size of the
    // text this run has written by then (the text of its column follows).
    std::function<void(std::size_t stelle, int satz, int stimme, std::size_t eintrag)> beiEintrag;
    bool stellenMarken = false; // TexLauf::stellenMarken
};
// The full score of the marked voices (mode nonzero) or single parts.
TexAuftrag NimmTexAuftrag(const AUSGABE& a);

// Writes the full score of the job's voices (appending when the job says so); the
// progress fields of lauf follow the run. 1 when the file was written completely.
int ErzeugeTeX(const TexAuftrag& t, Bearbeiten* lauf = nullptr);
// One part per voice number, all in the file of the full score.
void EinzelstimmenErzeugen(const TexAuftrag& t, Bearbeiten* lauf = nullptr);
// The same for a job taken now.
int ErzeugeTeX(AUSGABE* a, Bearbeiten* lauf = nullptr);
void EinzelstimmenErzeugen(AUSGABE* a, Bearbeiten* lauf = nullptr);

// The worker of the generate dialog: full score or single parts; false when the full
// score was not written (the failure was reported).
bool ErzeugenArbeiter(Bearbeiten& b, const TexAuftrag& t);

} // namespace klav
