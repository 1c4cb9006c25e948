// Damaged voices planned: any entries, up to four voices on any staves. The plan must
// not crash, overflow or break its own invariants.
#include "analysis/satzplan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t laenge) {
    if (laenge < 1) return 0;
    klav::SATZ satz;
    const unsigned stimmen = 1 + (daten[0] & 3);
    for (unsigned v = 0; v < stimmen; ++v) {
        klav::STIMME st;
        // Bit 2 spreads the voices over systems, bit 3 gathers them in one subsystem. For 0x06
        // three voices get the pairs 0/0, 1/1 and 2/2; for 0x0B all four share 1/1.
        st.setSystem(static_cast<uint8_t>((daten[0] >> 2) & 1 ? v : 1));
        st.setSubSystem(static_cast<uint8_t>((daten[0] >> 3) & 1 ? 1 : v));
        satz.stimmen.push_back(st);
    }
    std::size_t i = 1;
    // Entries are dealt to the voices in turn; a tail shorter than one entry is ignored.
    for (unsigned k = 0; i + klav::NOTE::Groesse <= laenge; ++k, i += klav::NOTE::Groesse)
        satz.stimmen[k % stimmen].noten.push_back(klav::NOTE::ausBytes(daten + i));
    const klav::SatzPlan plan = klav::PlaneSatz(satz, klav::SYSTEME::Standard());
    for (const klav::StimmenPlan& p : plan.stimmen) {
        klav::Zeit t = 0;
        for (const klav::Takt& takt : p.takte) {
            // Bars must follow each other from 0 without gap or overlap, each longer than zero.
            if (takt.beginn != t || takt.laenge <= 0) std::abort();
            t += takt.laenge;
        }
        if (!p.takte.empty() && t != p.ende) std::abort();
        // Equal onsets are allowed, falling ones are not.
        for (std::size_t e = 1; e < p.beginn.size(); ++e)
            if (p.beginn[e] < p.beginn[e - 1]) std::abort();
        for (const klav::Bindungskette& k : p.ketten)
            if (k.noten.size() < 2 || k.klingt < 0) std::abort();
        if (!p.beginn.empty()) {
            // The lookups only have to survive, also at the very end of the voice.
            p.TaktBei(p.ende / 2);
            p.TaktartBei(p.ende);
            p.SchluesselBei(0);
            p.EintragBei(p.ende);
        }
    }
    return 0;
}
