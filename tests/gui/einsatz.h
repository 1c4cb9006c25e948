// A piece for the GUI tests built through the main window's own commands.
#pragma once

#include "common/befehlsids.h"
#include "score/kvd.h"
#include "score/note.h"
#include "shell/hauptfenster.h"
#include "workspace/arbeitsliste.h"

#include <vector>

namespace klav::test {

// One movement with one voice of four quarters.
inline void FuelleEinenSatz(Hauptfenster& f) {
    f.Befehl(cmd::NeuerSatz);
    f.Liste()->SetzeKontext(0, -1);
    f.Befehl(cmd::NeueStimme);
    std::vector<NOTE> noten = *f.Dokument()->HoleNoten(0, 0);
    for (int k = 0; k < 4; ++k)
        noten.push_back(NeueNote(ArtC, 0, 7, 4, k ? 1 : 0, k ? 4 : 1));
    f.Dokument()->SetzeNoten(0, 0, noten);
}

} // namespace klav::test
