#include "midi/stimmtrennung.h"

#include "midi/rechneton.h"
#include "midi/takteinteilung.h"

#include <algorithm>

namespace klav {

namespace {

struct Lage {
    Zeit frei = 0;        // the end of everything the voice holds so far
    Zeit akkord = -1;     // the start of its last chord
    Zeit akkordEnde = -1; // and that chord's end
};

} // namespace

std::vector<std::vector<NOTE>> TrenneStimmen(std::vector<NOTE>& noten, std::size_t hoechstens) {
    const std::size_t n = noten.size();
    std::vector<Zeit> start(n), ende(n);
    Zeit t = 0;
    for (std::size_t i = 0; i < n; ++i) {
        t += OffsetZeit(noten[i]).t;
        start[i] = t;
        ende[i] = t + (noten[i].istTon() ? NotenZeit(noten[i]).t : 0);
    }
    const auto ton = [&](std::size_t i) { return noten[i].istTon() && RechneTon(noten[i]) >= 0; };
    // A note the import split in time continues in the next one of its key that starts
    // where it ends: the whole chain sounds as one and stays in one voice.
    std::vector<std::size_t> folge(n, n);
    std::vector<bool> fortsetzung(n, false);
    for (std::size_t a = 0; a < n; ++a) {
        if (!ton(a) || noten[a].slur() != ImportFortsetzung) continue;
        for (std::size_t b = a + 1; b < n && start[b] <= ende[a]; ++b)
            if (ton(b) && !fortsetzung[b] && start[b] == ende[a] &&
                RechneTon(noten[b]) == RechneTon(noten[a])) {
                folge[a] = b;
                fortsetzung[b] = true;
                break;
            }
    }
    std::vector<Zeit> kette(ende);
    for (std::size_t i = n; i-- > 0;)
        if (folge[i] < n) kette[i] = kette[folge[i]];

    std::vector<std::size_t> stimme(n, 0);
    std::vector<Lage> lagen;
    for (std::size_t i = 0; i < n; ++i) {
        if (!ton(i)) continue;
        if (fortsetzung[i]) continue; // placed with the start of its chain
        std::size_t v = 0;
        for (; v < lagen.size(); ++v) {
            const Lage& l = lagen[v];
            if (l.akkord == start[i] ? l.akkordEnde == kette[i] : l.frei <= start[i]) break;
        }
        if (v == lagen.size()) {
            if (lagen.size() < std::max<std::size_t>(1, hoechstens))
                lagen.emplace_back();
            else
                v = lagen.size() - 1;
        }
        Lage& l = lagen[v];
        l.frei = std::max(l.frei, kette[i]);
        l.akkord = start[i];
        l.akkordEnde = kette[i];
        for (std::size_t k = i; k < n; k = folge[k])
            stimme[k] = v;
    }
    if (lagen.size() <= 1) return {};

    std::vector<std::vector<NOTE>> aus(lagen.size());
    std::vector<Zeit> zuletzt(lagen.size(), 0);
    const auto lege = [&](std::size_t v, std::size_t i) {
        HaengeImportAn(aus[v], noten[i], start[i], zuletzt[v]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (ton(i))
            lege(stimme[i], i);
        else if (!noten[i].istNoteOderPause())
            for (std::size_t v = 0; v < aus.size(); ++v)
                lege(v, i);
    }
    noten = std::move(aus.front());
    aus.erase(aus.begin());
    return aus;
}

} // namespace klav
