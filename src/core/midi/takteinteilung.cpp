#include "midi/takteinteilung.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace klav {

namespace {

// 1/192 and the double-dotted 1/64 of a whole note both divide it.
constexpr int64_t Ganze = ImportGanze;
constexpr std::size_t Kopf = 4;

int64_t laenge(unsigned duration, unsigned dots) {
    if (duration == 0) return 0;
    const int64_t t = Ganze / duration;
    return dots == 0 ? t : dots == 1 ? t + t / 2 : t + t / 2 + t / 4;
}

int64_t taktLaenge(const NOTE& takt) {
    unsigned z = takt.meterNum(), n = takt.meterDen();
    if (z == 0 || n == 0 || z >= TaktC || n >= TaktC) z = n = 4;
    return std::max<int64_t>(1, int64_t{z} * Ganze / n);
}

struct Wert {
    unsigned duration, dots;
    int64_t laenge;
};

// Note values a span is made of, longest first: plain, dotted and triplet values.
const std::vector<Wert>& werte() {
    static const std::vector<Wert> w = [] {
        std::vector<Wert> v;
        for (unsigned d : {1u, 2u, 4u, 8u, 16u, 32u, 64u}) {
            v.push_back({d, 0, laenge(d, 0)});
            if (d > 1) v.push_back({d, 1, laenge(d, 1)});
        }
        for (unsigned d : {3u, 6u, 12u, 24u, 48u, 96u})
            v.push_back({d, 0, laenge(d, 0)});
        std::stable_sort(v.begin(), v.end(),
                         [](const Wert& a, const Wert& b) { return a.laenge > b.laenge; });
        return v;
    }();
    return w;
}

// The values of a span from p on, appended with their start times: the longest that
// fits, then the rest the same way. A rest shorter than every value (a 1/192 left by
// the grid) is given up.
void zerlege(int64_t p, int64_t t, std::vector<std::pair<int64_t, Wert>>& aus) {
    const std::vector<Wert>& w = werte();
    auto naechster = w.begin();
    while (t > 0) {
        // Longest first: what did not fit before does not fit the smaller rest either.
        naechster = std::find_if(naechster, w.end(), [&](const Wert& x) { return x.laenge <= t; });
        if (naechster == w.end()) break;
        aus.push_back({p, *naechster});
        p += naechster->laenge;
        t -= naechster->laenge;
    }
}

struct Zeitpunkt {
    int64_t zeit;
    int rang; // at one time: bar line, then signs, then notes
    std::size_t folge;
    NOTE n;
};

bool gleicherTon(const NOTE& a, const NOTE& b) {
    return a.kind() == b.kind() && a.accidental() == b.accidental() && a.octave() == b.octave();
}

struct Ton {
    int64_t start, ende;
    NOTE n;
    std::size_t folge;
};

} // namespace

int64_t ImportLaenge(const NOTE& n) {
    return laenge(n.duration(), n.dots());
}

int64_t ImportTicks(const NOTE& n) {
    return n.offsetDen() == 0 ? 0 : int64_t{n.offsetNum()} * Ganze / n.offsetDen();
}

// offsetNum/offsetDen of a span, in the finest grid the import writes.
void SetzeImportOffset(NOTE& n, int64_t t) {
    static const unsigned nenner[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192};
    unsigned den = 192;
    for (unsigned d : nenner)
        if ((t * d) % Ganze == 0) {
            den = d;
            break;
        }
    int64_t num = t * den / Ganze;
    // A span beyond the field (a bar of a damaged huge meter) is told in wholes.
    if (num > 511) {
        den = 1;
        num = std::min<int64_t>(511, t / Ganze);
    }
    n.setOffsetNum(static_cast<unsigned>(num));
    n.setOffsetDen(den);
}

bool TakteEinteilen(std::vector<NOTE>& noten, int64_t& budget) {
    if (noten.size() <= Kopf) return true;
    // Absolute times; the rests of the file's gaps are made again below.
    std::vector<Ton> toene;
    toene.reserve(noten.size() - Kopf);
    std::vector<Zeitpunkt> zeichen;
    std::vector<std::pair<int64_t, int64_t>> takte; // meter changes: time, bar length
    int64_t t = 0;
    for (std::size_t i = Kopf; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        t += ImportTicks(n);
        if (n.istTon())
            toene.push_back({t, t + ImportLaenge(n), n, i});
        else if (n.kind() == ArtTakt)
            takte.push_back({t, taktLaenge(n)});
        if (!n.istNoteOderPause() && n.kind() != ArtTaktstrich) zeichen.push_back({t, 1, i, n});
    }
    // Notes the import split in time sound as one again. The notes are in time order,
    // so the next piece of a note always stands after the last one joined; joined
    // pieces are dropped in one pass at the end (erasing each would move the rest).
    std::vector<bool> verbunden(toene.size(), false);
    for (std::size_t a = 0; a < toene.size(); ++a) {
        if (verbunden[a] || toene[a].n.slur() != ImportFortsetzung) continue;
        for (std::size_t b = a + 1; b < toene.size() && toene[b].start <= toene[a].ende; ++b) {
            if (verbunden[b] || toene[b].start != toene[a].ende ||
                !gleicherTon(toene[a].n, toene[b].n))
                continue;
            toene[a].ende = toene[b].ende;
            toene[a].n.setSlur(toene[b].n.slur());
            verbunden[b] = true;
            if (toene[a].n.slur() != ImportFortsetzung) break;
        }
        toene[a].n.setSlur(KeinBogen);
    }
    std::size_t bleibt = 0;
    for (std::size_t a = 0; a < toene.size(); ++a)
        if (!verbunden[a]) toene[bleibt++] = toene[a];
    toene.resize(bleibt);
    int64_t schluss = 0;
    for (const Ton& x : toene)
        schluss = std::max(schluss, x.ende);
    for (const Zeitpunkt& z : zeichen)
        schluss = std::max(schluss, z.zeit);

    // Bar ends up to the first one at or after the last sound.
    std::vector<int64_t> enden;
    int64_t anfang = 0, lang = taktLaenge(noten[3]);
    std::size_t naechster = 0;
    // A damaged meter of tiny bars under a long note would make far more bars than
    // the file has bytes; the bars stop where the file's budget ends. The entries
    // rebuilt here are given back to it first.
    const int64_t verfuegbar = budget + static_cast<int64_t>(noten.size() - Kopf);
    bool vollstaendig = true;
    for (;;) {
        int64_t ende = anfang + lang;
        while (naechster < takte.size() && takte[naechster].first < ende) {
            if (takte[naechster].first > anfang) {
                enden.push_back(takte[naechster].first);
                anfang = takte[naechster].first;
            }
            lang = takte[naechster].second;
            ende = anfang + lang;
            ++naechster;
        }
        enden.push_back(ende);
        anfang = ende;
        if (ende >= schluss && naechster >= takte.size()) break;
        if (static_cast<int64_t>(enden.size()) >= verfuegbar) {
            vollstaendig = false;
            break;
        }
    }

    // A file's pickup is a short first meter that gives way to the piece's at the end
    // of the first bar: the piece's meter stands at the start, the bar stays short.
    const int64_t erster = taktLaenge(noten[3]);
    if (!takte.empty() && takte[0].first == erster && takte[0].second > erster) {
        auto takt = std::find_if(zeichen.begin(), zeichen.end(), [&](const Zeitpunkt& z) {
            return z.n.kind() == ArtTakt && z.zeit == erster;
        });
        if (takt != zeichen.end()) {
            NOTE n = takt->n;
            n.setOffsetNum(noten[3].offsetNum());
            n.setOffsetDen(noten[3].offsetDen());
            noten[3] = n;
            zeichen.erase(takt);
        }
    }
    // Signs after the last bar the budget allowed go with the music they belong to.
    if (!vollstaendig)
        zeichen.erase(std::remove_if(zeichen.begin(), zeichen.end(),
                                     [&](const Zeitpunkt& z) { return z.zeit > enden.back(); }),
                      zeichen.end());
    std::vector<Zeitpunkt> aus;
    // Each note is mostly one value, a silence between notes one or two.
    aus.reserve(zeichen.size() + enden.size() + 3 * toene.size());
    aus = zeichen;
    std::size_t folge = noten.size();
    for (int64_t e : enden)
        aus.push_back({e, 0, folge++, NeuerTaktstrich(0)});
    // Each note and each silence within one bar at a time, in note values.
    std::vector<std::pair<int64_t, Wert>> teile;
    auto lege = [&](int64_t von, int64_t bis, NOTE vorlage, std::size_t rang, bool ton) {
        teile.clear();
        int64_t a = von;
        // The bars from the one von lies in: a search, not a walk from the first bar, as
        // a file can hold thousands of notes and bars.
        for (auto it = std::upper_bound(enden.begin(), enden.end(), von); it != enden.end(); ++it) {
            const int64_t e = *it;
            if (e <= a) continue;
            const int64_t b = std::min(e, bis);
            zerlege(a, b - a, teile);
            a = b;
            if (a >= bis) break;
        }
        for (std::size_t k = 0; k < teile.size(); ++k) {
            NOTE n = vorlage;
            n.setDuration(teile[k].second.duration);
            n.setDots(teile[k].second.dots);
            if (k > 0) n.setDynamic(KeineDynamik);
            if (ton && teile.size() > 1)
                n.setSlur(k == 0 ? BogenAnfang : k + 1 == teile.size() ? BogenEnde : KeinBogen);
            aus.push_back({teile[k].first, 2, rang * 1024 + k, n});
        }
    };
    for (const Ton& x : toene)
        lege(x.start, x.ende, x.n, x.folge, true);
    // Silence: where no note sounds, up to the last bar end.
    std::vector<std::pair<int64_t, int64_t>> klang;
    klang.reserve(toene.size());
    for (const Ton& x : toene)
        klang.push_back({x.start, x.ende});
    // The notes come in time order; only chords of different lengths need the sort.
    if (!std::is_sorted(klang.begin(), klang.end())) std::sort(klang.begin(), klang.end());
    int64_t frei = 0;
    const int64_t letztesEnde = enden.back();
    for (std::size_t k = 0; k <= klang.size(); ++k) {
        const int64_t bis = k < klang.size() ? klang[k].first : letztesEnde;
        if (bis > frei) lege(frei, bis, NeuePause(1), 0, false);
        if (k < klang.size()) frei = std::max(frei, klang[k].second);
    }
    std::stable_sort(aus.begin(), aus.end(), [](const Zeitpunkt& a, const Zeitpunkt& b) {
        if (a.zeit != b.zeit) return a.zeit < b.zeit;
        if (a.rang != b.rang) return a.rang < b.rang;
        return a.folge < b.folge;
    });
    const std::size_t vorherAnzahl = noten.size();
    noten.resize(Kopf);
    noten.reserve(Kopf + aus.size());
    int64_t vorher = 0;
    for (Zeitpunkt& z : aus) {
        SetzeImportOffset(z.n, z.zeit - vorher);
        vorher = z.zeit;
        noten.push_back(z.n);
    }
    budget -= static_cast<int64_t>(noten.size()) - static_cast<int64_t>(vorherAnzahl);
    return vollstaendig;
}

} // namespace klav
