// The score tools on voices read from a damaged document: any entry bytes, any
// parameters; they must end without a crash and within bounds.
#include "analysis/satzplan.h"
#include "tools/abstaende.h"
#include "tools/pausen.h"
#include "tools/taktstriche.h"
#include "tools/teilen.h"
#include "tools/transponieren.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    if (laenge < 4) return 0;
    const int halbtoene = static_cast<int>(daten[0] % 25) - 12;
    const int oktaven = static_cast<int>(daten[1] % 31) - 15;
    const klav::ZulaessigePausen erlaubt{daten[2], 0, daten[3],
                                         static_cast<uint8_t>(daten[2] ^ daten[3])};
    std::vector<klav::NOTE> stimme;
    for (size_t i = 4; i + klav::NOTE::Groesse <= laenge && stimme.size() < 4096;
         i += klav::NOTE::Groesse)
        stimme.push_back(klav::NOTE::ausBytes(daten + i));

    auto v = stimme;
    klav::OktaveStimme(v, oktaven);
    klav::TransponiereStimme(v, halbtoene, daten[0] & 1);
    klav::TaktStimme(v);
    klav::TaktLoeschen(v);
    klav::NotenAbstaendeKorrigieren(v);
    // Rests go into the gaps only: every other entry keeps its onset.
    const auto einsaetze = [](const std::vector<klav::NOTE>& n) {
        klav::StimmenPlan p;
        klav::PlaneBindungen(n, p);
        std::vector<klav::Zeit> t;
        for (size_t i = 0; i < n.size(); ++i)
            if (n[i].kind() != klav::ArtPause) t.push_back(p.beginn[i]);
        return t;
    };
    const std::vector<klav::Zeit> vorher = einsaetze(v);
    klav::PausenStimme(v, erlaubt);
    if (einsaetze(v) != vorher) __builtin_trap();
    auto raus = klav::TeileStimme(v, daten[1] % 192, daten[1] & 1);
    if (v.size() + raus.size() > 2 * (klav::MaxTaktEintraege + klav::MaxPausenEintraege))
        __builtin_trap();
    return 0;
}
