/*
 * Splits a voice in two at a pitch and converts between pitch numbers and their names. TeileStimme
 * keeps a separate running time for each half, because an entry that goes to one side leaves its
 * offset to be made up on the other. The worker applies this to the first voice of the snapshot's
 * first movement and passes the removed half on.
 */
#include "tools/teilen.h"

#include "common/bearbeit.h"
#include "editors/notenblock.h"
#include "midi/rechneton.h"
#include "tools/brueche.h"
#include "workspace/schnappschuss.h"

#include <cctype>

namespace klav {

namespace {
const char* const Stufen[12] = {"C",   "CIS", "D",   "DIS", "E",   "F",
                                "FIS", "G",   "GIS", "A",   "AIS", "H"};
}

std::string TeilenTonName(int index) {
    if (index < 0 || index > 191) return {};
    int oktave = index / 12;
    std::string name = Stufen[index % 12];
    // Octaves 5 and 6 carry no digit, and the digits grow away from them: 48 is "C1", 84 is "c1".
    if (oktave <= 5) {
        if (oktave < 5) name += std::to_string(5 - oktave);
        return name;
    }
    for (auto& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (oktave > 6) name += std::to_string(oktave - 6);
    return name;
}

int TeilenTonIndex(const std::string& name) {
    // Compares whole names, so upper and lower case are different octaves.
    for (int i = 0; i < 192; ++i)
        if (TeilenTonName(i) == name) return i;
    return -1;
}

namespace {
// An entry keeps its own fraction when no entry between left it; the time is exact
// (offsets of /256 add up without the 384ths' rounding).
void SetzeZeit(NOTE& n, Zeit summe, Zeit eigene) {
    if (summe != eigene) SetzeOffset(n, ZeitAlsBruch(summe));
}
} // namespace

std::vector<NOTE> TeileStimme(std::vector<NOTE>& noten, int grenze, bool hoehere) {
    std::vector<NOTE> bleibt, geht;
    // Time since the last entry that stayed (k) and since the last that left (m). With low, high,
    // low notes a quarter apart and the high one leaving, the third note's offset becomes a half.
    Zeit k = 0, m = 0;
    for (NOTE n : noten) {
        const Zeit t = OffsetZeit(n).t;
        k += t;
        m += t;
        if (n.istNoteOderPause()) {
            const int p = RechneTon(n) + 24;
            // A pitch equal to grenze stays in the voice in both directions.
            if (hoehere ? p > grenze : p < grenze) {
                SetzeZeit(n, m, t);
                m = 0;
                geht.push_back(n);
            } else {
                SetzeZeit(n, k, t);
                k = 0;
                bleibt.push_back(n);
            }
        } else {
            // Copied before n gets its new offset, as the copy needs the original one when m
            // equals t.
            NOTE kopie = n;
            SetzeZeit(n, k, t);
            k = 0;
            bleibt.push_back(n);
            SetzeZeit(kopie, m, t);
            m = 0;
            geht.push_back(kopie);
        }
    }
    noten = std::move(bleibt);
    return geht;
}

void TeilenThread(Schnappschuss& bild, int grenze, bool hoehere, const Weiter& weiter,
                  Oberflaeche* ui, Zwischenablage* ablage) {
    if (weiter && !weiter()) {
        MeldeWennGestoppt(weiter, ui);
        return;
    }
    if (bild.saetze().empty() || bild.saetze().front().stimmen.empty()) return;
    BildStimme& st = bild.saetze().front().stimmen.front();
    std::vector<NOTE> geht = TeileStimme(st.noten(), grenze, hoehere);
    if (ablage) SchreibeNotenBlock(ablage, geht.data(), geht.size());
}

} // namespace klav
