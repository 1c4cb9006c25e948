// The MusiXTeX generator: the selected movements and voices of a piece as one LaTeX file.
#pragma once

#include "common/textids.h"
#include "workspace/ausgabe.h"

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

// Writes the full score of the marked voices (appending when the job says so); the
// progress fields of lauf follow the run. 1 when the file was written completely.
int ErzeugeTeX(AUSGABE* a, Bearbeiten* lauf = nullptr);
// One part per voice number, all in the file of the full score.
void EinzelstimmenErzeugen(AUSGABE* a, Bearbeiten* lauf = nullptr);

// The worker of the generate dialog: full score (mode nonzero) or single parts.
bool ErzeugenArbeiter(Bearbeiten& b);

} // namespace klav
