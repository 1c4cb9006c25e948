#include "midi/takteinteilung.h"

#include "analysis/satzplan.h"

#include <algorithm>
#include <cstdint>

namespace klav {

namespace {

constexpr std::size_t Kopf = 4;

Zeit laenge(unsigned duration, unsigned dots) {
    if (dots == 0) return BruchZeit(1, duration).t;
    return dots == 1 ? BruchZeit(3, 2 * duration).t : BruchZeit(7, 4 * duration).t;
}

// A damaged meter counts as 4/4, as everywhere the score is read.
Zeit taktLaenge(const NOTE& takt) {
    return std::max<Zeit>(1, NormaleTaktart(takt).laenge());
}

struct Wert {
    unsigned duration, dots;
    Zeit laenge;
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
void zerlege(Zeit p, Zeit t, std::vector<std::pair<Zeit, Wert>>& aus) {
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
    Zeit zeit;
    int rang; // at one time: bar line, then signs, then notes
    std::size_t folge;
    NOTE n;
};

bool gleicherTon(const NOTE& a, const NOTE& b) {
    return a.kind() == b.kind() && a.accidental() == b.accidental() && a.octave() == b.octave();
}

struct Ton {
    Zeit start, ende;
    NOTE n;
    std::size_t folge;
};

} // namespace

void HaengeImportAn(std::vector<NOTE>& noten, NOTE n, Zeit t, Zeit& zuletzt) {
    constexpr Zeit Feld = 511 * ZeitProGanze;
    while (t - zuletzt > Feld) {
        NOTE pause = NeuePause(1, 511, 1);
        noten.push_back(pause);
        zuletzt += Feld;
    }
    const Zeit abstand = std::max<Zeit>(0, t - zuletzt);
    unsigned num = 0, den = 1;
    if (!ZeitBruch(abstand, num, den)) {
        // Finest first; every grid holds the gap rounded down once the gap fits its field.
        for (unsigned d : {384u, 256u, 192u, 128u, 96u, 64u, 48u, 32u, 16u, 8u, 4u, 2u, 1u}) {
            const Zeit z = abstand * d / ZeitProGanze;
            if (z > 511) continue;
            ZeitBruch(z * (ZeitProGanze / d), num, den);
            break;
        }
    }
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    zuletzt += BruchZeit(num, den).t;
    noten.push_back(n);
}

bool TakteEinteilen(std::vector<NOTE>& noten, int64_t& budget) {
    if (noten.size() <= Kopf) return true;
    // Absolute times; the rests of the file's gaps are made again below.
    std::vector<Ton> toene;
    toene.reserve(noten.size() - Kopf);
    std::vector<Zeitpunkt> zeichen;
    std::vector<std::pair<Zeit, Zeit>> takte; // meter changes: time, bar length
    Zeit t = 0;
    for (std::size_t i = Kopf; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        t += OffsetZeit(n).t;
        if (n.istTon())
            toene.push_back({t, t + NotenZeit(n).t, n, i});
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
    Zeit schluss = 0;
    for (const Ton& x : toene)
        schluss = std::max(schluss, x.ende);
    for (const Zeitpunkt& z : zeichen)
        schluss = std::max(schluss, z.zeit);

    // Bar ends up to the first one at or after the last sound.
    std::vector<Zeit> enden;
    Zeit anfang = 0, lang = taktLaenge(noten[3]);
    std::size_t naechster = 0;
    // A damaged meter of tiny bars under a long note would make far more bars than
    // the file has bytes; the bars stop where the file's budget ends. The entries
    // rebuilt here are given back to it first.
    const int64_t verfuegbar = budget + static_cast<int64_t>(noten.size() - Kopf);
    bool vollstaendig = true;
    for (;;) {
        Zeit ende = anfang + lang;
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
    const Zeit erster = taktLaenge(noten[3]);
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
    for (Zeit e : enden)
        aus.push_back({e, 0, folge++, NeuerTaktstrich(0)});
    // Each note and each silence within one bar at a time, in note values.
    std::vector<std::pair<Zeit, Wert>> teile;
    auto lege = [&](Zeit von, Zeit bis, NOTE vorlage, std::size_t rang, bool ton) {
        teile.clear();
        Zeit a = von;
        // The bars from the one von lies in: a search, not a walk from the first bar, as
        // a file can hold thousands of notes and bars.
        for (auto it = std::upper_bound(enden.begin(), enden.end(), von); it != enden.end(); ++it) {
            const Zeit e = *it;
            if (e <= a) continue;
            const Zeit b = std::min(e, bis);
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
    std::vector<std::pair<Zeit, Zeit>> klang;
    klang.reserve(toene.size());
    for (const Ton& x : toene)
        klang.push_back({x.start, x.ende});
    // The notes come in time order; only chords of different lengths need the sort.
    if (!std::is_sorted(klang.begin(), klang.end())) std::sort(klang.begin(), klang.end());
    Zeit frei = 0;
    const Zeit letztesEnde = enden.back();
    for (std::size_t k = 0; k <= klang.size(); ++k) {
        const Zeit bis = k < klang.size() ? klang[k].first : letztesEnde;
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
    Zeit vorher = 0;
    for (const Zeitpunkt& z : aus)
        HaengeImportAn(noten, z.n, z.zeit, vorher);
    budget -= static_cast<int64_t>(noten.size()) - static_cast<int64_t>(vorherAnzahl);
    return vollstaendig;
}

} // namespace klav
