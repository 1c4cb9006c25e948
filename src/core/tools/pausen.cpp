/*
 * Closes the silent stretches of a voice with rests without moving an entry in time. Offsets count
 * from the entry before, so each new rest also changes the offset of the entry after it.
 * PausenStimme plans all onsets first, then builds a second list while it tracks how far the sound
 * reaches, and replaces the voice at the end. The allowed values reach it as bit masks, packed
 * into one integer for the job and unpacked again.
 */
#include "tools/pausen.h"

#include "analysis/satzplan.h"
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
// Indexed by the bit number of the masks, longest first; the searches in PausenStimme rely on this
// order to find the largest value that fits.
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

NOTE LueckenPause(unsigned wert, unsigned punkte) {
    NOTE pause = NeuePause(wert);
    pause.setDots(punkte);
    pause.setDynamic(KeineDynamik);
    pause.setSlur(KeinBogen);
    return pause;
}

// The offset from an entry at 'von' to a rest at 'bis': the written length of the
// note or rest 'vorher' (at 'von') when that is the distance, as the tool has always
// written it, else the distance itself.
bool Abstand(const NOTE* vorher, Zeit von, Zeit bis, Bruch& b) {
    // A rest a quarter after a quarter note takes over that note's own fraction; if a clef stands
    // between them, or the note is longer than the distance, the distance is converted instead.
    if (vorher && vorher->istNoteOderPause()) {
        const Bruch l = LaengeBruch(*vorher);
        if (BruchZeit(l.num, l.den).t == bis - von) {
            b = l;
            return true;
        }
    }
    return GenauerZeitBruch(bis - von, b);
}

} // namespace

void PauseEinfuegen(std::vector<NOTE>& noten, std::size_t k, unsigned wert, unsigned punkte) {
    if (k > noten.size()) k = noten.size();
    NOTE pause = LueckenPause(wert, punkte);
    // vorher and danach point into noten, so both must be finished with before the insert, which
    // may move the entries.
    const NOTE* vorher = k > 0 ? &noten[k - 1] : nullptr;
    if (vorher && vorher->istNoteOderPause()) SetzeOffset(pause, LaengeBruch(*vorher));
    if (k < noten.size()) {
        // The entry after it keeps its time: it loses the rest's offset, exactly.
        NOTE& danach = noten[k];
        const Zeit t = OffsetZeit(danach).t - OffsetZeit(pause).t;
        SetzeOffset(danach, ZeitAlsBruch(t));
    }
    noten.insert(noten.begin() + static_cast<std::ptrdiff_t>(k), pause);
}

void PausenStimme(std::vector<NOTE>& noten, const ZulaessigePausen& erlaubt) {
    StimmenPlan plan;
    PlaneZeiten(noten, plan);
    std::vector<NOTE> aus;
    aus.reserve(noten.size() * 2);
    // Kept as a maximum, so a short note under a longer one that still sounds opens no gap.
    // Starting at 0, it also makes silence before the first entry a gap.
    Zeit klingtBis = 0; // where the entries so far stop sounding
    Zeit letzter = 0;   // the onset of the last entry written
    for (std::size_t i = 0; i < noten.size(); ++i) {
        NOTE e = noten[i];
        const Zeit t = plan.beginn[i];
        if (t > klingtBis) {
            Zeit luecke = t - klingtBis;
            bool gefuellt = false;
            Bruch uebrig; // the entry's offset after the last rest
            // A rest goes in only where it and the entry after it keep exact times.
            auto setze = [&](unsigned wert, unsigned punkte) {
                // At the limit only further rests are refused; the voice's own entries are still
                // copied.
                if (aus.size() >= MaxPausenEintraege) return false;
                const NOTE pause = LueckenPause(wert, punkte);
                const Zeit beginn = t - luecke, laenge = NotenZeit(pause).t;
                Bruch vor, nach;
                // Both fractions are found before anything changes, so a refused rest leaves aus,
                // luecke and uebrig as the last successful one set them.
                if (!Abstand(aus.empty() ? nullptr : &aus.back(), letzter, beginn, vor) ||
                    !GenauerZeitBruch(t - beginn, nach))
                    return false;
                uebrig = nach;
                aus.push_back(pause);
                SetzeOffset(aus.back(), vor);
                letzter = beginn;
                luecke -= laenge;
                gefuellt = true;
                return true;
            };
            const auto passt = [&](unsigned wert, unsigned punkte) {
                return NotenZeit(LueckenPause(wert, punkte)).t <= luecke;
            };
            // First the largest allowed plain value alone, as often as it fits. With the default
            // masks a gap of 11/8 gets a whole rest here, and the dotted quarter below takes the
            // remaining 3/8.
            for (int w = 0; w < 7; ++w)
                if (Erlaubt(erlaubt.plain, w)) {
                    while (passt(Werte[w], 0) && setze(Werte[w], 0)) {
                    }
                    break;
                }
            bool gesetzt = true;
            // Each pass places one rest and starts again at the whole; at equal base value more
            // dots win. A pass that places none ends the search, and what is left of the gap stays
            // silent within the entry's offset.
            while (luecke > 0 && gesetzt) {
                gesetzt = false;
                for (int w = 0; w < 7 && !gesetzt; ++w) {
                    if (Erlaubt(erlaubt.doubleDotted, w) && passt(Werte[w], 2))
                        gesetzt = setze(Werte[w], 2);
                    else if (Erlaubt(erlaubt.dotted, w) && passt(Werte[w], 1))
                        gesetzt = setze(Werte[w], 1);
                    else if (Erlaubt(erlaubt.plain, w) && passt(Werte[w], 0))
                        gesetzt = setze(Werte[w], 0);
                    else
                        continue;
                    if (!gesetzt) break;
                }
            }
            // Without a new rest the entry keeps the fraction it was written with.
            if (gefuellt) SetzeOffset(e, uebrig);
        }
        // Entries that do not sound move the mark too, so the gap before a clef is not filled a
        // second time at the next note.
        klingtBis = std::max(klingtBis, t);
        if (e.istNoteOderPause()) klingtBis = std::max(klingtBis, t + plan.laenge[i]);
        aus.push_back(e);
        letzter = t;
    }
    noten = std::move(aus);
}

int32_t PausenParameter(const ZulaessigePausen& z) {
    // Widened before shifting, since a mask with bit 7 set would not fit a signed int when shifted
    // by 24. The default masks give 0x000E0C1F.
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
