/*
 * Fills the silent stretches of a voice with rests, longest allowed values first. PausenStimme
 * walks the entries once and builds a new list that replaces the voice at the end; each rest is
 * made by a helper that also takes the rest's offset off the entry behind it, so the gap is
 * divided, not lengthened. The allowed values are bit masks, exchanged with the import settings or
 * packed into one integer, and PausenThread applies the filling to the voices of a snapshot.
 */
#include "tools/pausen.h"

#include "common/bearbeit.h"
#include "midi/importeinstellungen.h"
#include "score/klangeinstellungen.h"
#include "score/kvd.h"
#include "tools/brueche.h"
#include "tools/werkzeuglauf.h"
#include "workspace/ausgabe.h"

#include <algorithm>

namespace klav {

namespace {
// Bit i of a mask belongs to Werte[i], so 0x0E allows 1/2, 1/4 and 1/8. The order from long to
// short is what makes the loops below try long rests first.
constexpr unsigned Werte[7] = {1, 2, 4, 8, 16, 32, 64};

bool Erlaubt(uint8_t maske, int i) {
    return (maske >> i) & 1;
}
} // namespace

ZulaessigePausen HoleZulaessigePausen(const MIDIIMPORT& r) {
    return {r.allowedPlain(), r.allowedTriplets(), r.allowedDotted(), r.allowedDoubleDotted()};
}

void SetzeZulaessigePausen(MIDIIMPORT& r, const ZulaessigePausen& z) {
    r.setAllowedPlain(z.plain);
    r.setAllowedTriplets(z.triplets);
    r.setAllowedDotted(z.dotted);
    r.setAllowedDoubleDotted(z.doubleDotted);
}

namespace {

// The rest of value 1/wert with punkte dots after vorher; danach (the entry it is put
// before) loses the rest's offset.
NOTE NeueLueckenPause(const NOTE* vorher, NOTE* danach, unsigned wert, unsigned punkte) {
    NOTE pause = NeuePause(wert);
    pause.setDots(punkte);
    pause.setDynamic(KeineDynamik);
    pause.setSlur(KeinBogen);
    if (vorher && vorher->istNoteOderPause()) SetzeOffset(pause, LaengeBruch(*vorher));
    if (danach) {
        // With a quarter note before and danach a whole note after that, the rest starts at 1/4
        // and danach keeps 3/4.
        long t = OffsetTicks(*danach) - OffsetTicks(pause);
        if (t < 1)
            danach->setOffsetNum(0);
        else
            SetzeOffset(*danach, TickBruch(t));
    }
    return pause;
}

} // namespace

void PauseEinfuegen(std::vector<NOTE>& noten, std::size_t k, unsigned wert, unsigned punkte) {
    if (k > noten.size()) k = noten.size();
    // Built before the insertion, which may move the elements both pointers refer to.
    NOTE pause = NeueLueckenPause(k > 0 ? &noten[k - 1] : nullptr,
                                  k < noten.size() ? &noten[k] : nullptr, wert, punkte);
    noten.insert(noten.begin() + static_cast<std::ptrdiff_t>(k), pause);
}

void PausenStimme(std::vector<NOTE>& noten, const ZulaessigePausen& erlaubt) {
    std::vector<NOTE> aus;
    aus.reserve(noten.size() * 2);
    // Ticks for which something still sounds, counted from the start of the entry copied last;
    // only offset beyond that is a gap.
    long klingt = 0;
    for (NOTE e : noten) {
        long luecke = OffsetTicks(e) - klingt;
        if (luecke > 0) {
            auto setze = [&](unsigned wert, unsigned punkte, long laenge) {
                // At the cap no further rest is placed and both loops end; the voice's own entries
                // are still copied.
                if (aus.size() >= MaxPausenEintraege) return false;
                aus.push_back(
                    NeueLueckenPause(aus.empty() ? nullptr : &aus.back(), &e, wert, punkte));
                luecke -= laenge;
                return true;
            };
            for (int w = 0; w < 7; ++w)
                if (Erlaubt(erlaubt.plain, w)) {
                    const long laenge = TicksProGanze / Werte[w];
                    while (laenge <= luecke && setze(Werte[w], 0, laenge)) {
                    }
                    break;
                }
            bool gesetzt = true;
            // Each round places one rest and starts again at the longest value. With the default
            // masks a gap of 7/8 becomes a dotted half and an eighth; a remainder shorter than
            // every allowed value stays in e's offset.
            while (luecke > 0 && gesetzt) {
                gesetzt = false;
                for (int w = 0; w < 7 && !gesetzt; ++w) {
                    const long einfach = TicksProGanze / Werte[w], doppelt = einfach * 7 / 4,
                               punktiert = einfach * 3 / 2;
                    if (Erlaubt(erlaubt.doubleDotted, w) && doppelt <= luecke)
                        gesetzt = setze(Werte[w], 2, doppelt);
                    else if (Erlaubt(erlaubt.dotted, w) && punktiert <= luecke)
                        gesetzt = setze(Werte[w], 1, punktiert);
                    else if (Erlaubt(erlaubt.plain, w) && einfach <= luecke)
                        gesetzt = setze(Werte[w], 0, einfach);
                    else
                        continue;
                    if (!gesetzt) break;
                }
            }
        }
        // An earlier note may outlast e: a half note with e a quarter later still sounds for a
        // quarter.
        klingt = luecke < 0 ? klingt - OffsetTicks(e) : 0;
        if (e.istNoteOderPause()) klingt = std::max(klingt, LaengeTicks(e));
        aus.push_back(e);
    }
    noten = std::move(aus);
}

int32_t PausenParameter(const ZulaessigePausen& z) {
    uint32_t p = z.plain | (uint32_t{z.triplets} << 8) | (uint32_t{z.dotted} << 16) |
                 (uint32_t{z.doubleDotted} << 24);
    return static_cast<int32_t>(p);
}

ZulaessigePausen PausenAusParameter(int32_t parameter) {
    auto p = static_cast<uint32_t>(parameter);
    return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
            static_cast<uint8_t>(p >> 24)};
}

bool PausenThread(Bearbeiten& lauf, Schnappschuss& bild, const ZulaessigePausen& erlaubt) {
    return BearbeiteMarkierteStimmen(
        lauf, bild, [&erlaubt](std::vector<NOTE>& noten) { PausenStimme(noten, erlaubt); });
}

} // namespace klav
