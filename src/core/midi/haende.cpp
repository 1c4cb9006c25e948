/*
 * Decides whether a voice looks like two-handed playing and splits it at HandGrenze. TeileHaende
 * keeps one running time over all entries and a last time for each staff, so HaengeImportAn can
 * place an entry relative to its own staff.
 */
#include "midi/haende.h"

#include "midi/rechneton.h"
#include "midi/takteinteilung.h"

#include <algorithm>

namespace klav {

bool BeideHaende(const std::vector<NOTE>& noten) {
    std::size_t oben = 0, unten = 0;
    int tiefster = 127, hoechster = 0;
    for (const NOTE& n : noten) {
        if (!n.istTon()) continue;
        const int k = RechneTon(n);
        if (k < 0) continue;
        (k >= HandGrenze ? oben : unten)++;
        tiefster = std::min(tiefster, k);
        hoechster = std::max(hoechster, k);
    }
    const std::size_t alle = oben + unten;
    // Keys 48 to 72 span 24 and fail, 48 to 73 pass. With 12 notes each side needs 3. Without a
    // usable note the span is 0 - 127, so the answer is false.
    return hoechster - tiefster > 24 && 4 * oben >= alle && 4 * unten >= alle;
}

std::vector<NOTE> TeileHaende(std::vector<NOTE>& noten) {
    std::vector<NOTE> oben, unten;
    Zeit zeit = 0, zuletztOben = 0, zuletztUnten = 0;
    const auto lege = [&](std::vector<NOTE>& ziel, Zeit& zuletzt, const NOTE& n) {
        HaengeImportAn(ziel, n, zeit, zuletzt);
    };
    for (const NOTE& n : noten) {
        zeit += OffsetZeit(n).t;
        if (n.istTon() && RechneTon(n) >= 0) {
            if (RechneTon(n) >= HandGrenze)
                lege(oben, zuletztOben, n);
            else
                lege(unten, zuletztUnten, n);
        } else if (!n.istNoteOderPause()) {
            // Entries that are neither note nor rest go to both staves.
            lege(oben, zuletztOben, n);
            lege(unten, zuletztUnten, n);
        }
    }
    noten = std::move(oben);
    return unten;
}

} // namespace klav
