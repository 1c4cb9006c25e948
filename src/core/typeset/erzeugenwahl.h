// The choices of the generate dialog "MusiXTeX Erzeugen" and how they reach the job.
#pragma once

#include "common/textids.h"
#include "workspace/ausgabe.h"

#include <string>

namespace klav {

class KVD;
class Oberflaeche;

struct ErzeugenWahl {
    bool partitur = true;
    bool einheitlich = false;
    bool anhaengen = false;
    std::string datei;
    bool artWaehlbar = true;       // full score or single parts
    bool anhaengenWaehlbar = true; // "An vorhandene Datei anhängen"
    bool dateiWaehlbar = true;     // the file name field

    // The remembered choices of the program run (the file name is not among them).
    ErzeugenWahl gemerkt() const;
};

// The file name field of the TeX dialogs: the job's fileName shown fixed, else the
// document's texBase, which the user may edit.
struct TexDateiFeld {
    std::string datei;
    bool waehlbar = true;
};
TexDateiFeld TexDateiFeldStart(const AUSGABE& a);
// The file the command works on; the text of an editable field becomes the texBase.
std::string TexDateiFeldUebernehmen(AUSGABE& a, const TexDateiFeld& f);

// The job of the full-score command: every voice of every movement, for the full score.
AUSGABE ErzeugenAuftragGanzesStueck(KVD& dok, Oberflaeche* fenster);

// The dialog's start: the remembered choices, bound by the job. A job that comes with
// a mode forces the full score; one with a file name shows it fixed and never appends.
ErzeugenWahl ErzeugenStart(const AUSGABE& a, const ErzeugenWahl& gemerkt);
// "~Erzeugen": mode, append and uniform size into the job; a file name the user could
// edit becomes the document's texBase.
void ErzeugenUebernehmen(AUSGABE& a, const ErzeugenWahl& w);

} // namespace klav
