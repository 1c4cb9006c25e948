#include "midi/tonartsuche.h"

#include "midi/rechneton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace klav {

namespace {

constexpr std::array<double, 12> Dur = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                        2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
constexpr std::array<double, 12> Moll = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                         2.54, 4.75, 3.98, 2.69, 3.34, 3.17};
constexpr unsigned Bassschluessel = 6;

double korrelation(const std::array<double, 12>& x, const std::array<double, 12>& profil,
                   int grundton) {
    double mx = 0, my = 0;
    for (int i = 0; i < 12; ++i) {
        mx += x[static_cast<std::size_t>(i)];
        my += profil[static_cast<std::size_t>(i)];
    }
    mx /= 12;
    my /= 12;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < 12; ++i) {
        // Rotates the weights so that the tonic meets profil[0]: for grundton 7, i = 0 reads x[7].
        const double a = x[static_cast<std::size_t>((i + grundton) % 12)] - mx;
        const double b = profil[static_cast<std::size_t>(i)] - my;
        sxy += a * b;
        sxx += a * a;
        syy += b * b;
    }
    // Equal weights have no variance; 0 avoids dividing by zero.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// Sharps (positive) or flats of the major key on a pitch class.
int vorzeichenVonDur(int grundton) {
    // Each fifth up adds a sharp: 2 gives 14 % 12 = 2 sharps, 5 gives 11 and so 11 - 12 = -1, one
    // flat.
    const int quinten = grundton * 7 % 12;
    return quinten > 6 ? quinten - 12 : quinten;
}

double dauer(const NOTE& n) {
    if (n.duration() == 0) return 0;
    const double t = 1.0 / n.duration();
    return n.dots() == 0 ? t : n.dots() == 1 ? 1.5 * t : 1.75 * t;
}

} // namespace

GefundeneTonart FindeTonart(const std::vector<const std::vector<NOTE>*>& stimmen) {
    std::array<double, 12> gewicht{};
    bool toene = false;
    for (const std::vector<NOTE>* noten : stimmen)
        for (const NOTE& n : *noten) {
            const int k = n.istTon() ? RechneTon(n) : -1;
            if (k < 0) continue;
            gewicht[static_cast<std::size_t>(k % 12)] += dauer(n);
            toene = true;
        }
    GefundeneTonart beste;
    if (!toene) return beste;
    // Lies below every correlation, so the first candidate is taken; on a tie the earlier one
    // stays.
    double hoechste = -2;
    for (int g = 0; g < 12; ++g) {
        const double dur = korrelation(gewicht, Dur, g);
        if (dur > hoechste) {
            hoechste = dur;
            beste = {vorzeichenVonDur(g), 0};
        }
        const double moll = korrelation(gewicht, Moll, g);
        if (moll > hoechste) {
            hoechste = moll;
            // A minor key shares the signature of the major three semitones up: 9 gives 12 % 12 =
            // 0.
            beste = {vorzeichenVonDur((g + 3) % 12), 1};
        }
    }
    return beste;
}

void WaehleSchluessel(std::vector<NOTE>& noten) {
    if (noten.empty() || noten[0].kind() != ArtSchluessel) return;
    // Staff positions (octave * 7 + letter, c1 = 49) of the lowest and the highest line.
    struct Lage {
        NOTE schluessel;
        int unten, oben;
    };
    const Lage lagen[] = {
        {NeuerSchluessel(0, 0), 51, 59},              // treble: e1 .. f2
        {NeuerSchluessel(0, -1), 44, 52},             // treble an octave lower: e .. f1
        {NeuerSchluessel(Bassschluessel, 0), 39, 47}, // bass: G .. a
    };
    using Zeilen = std::array<uint64_t, 3>;
    // The ledger lines of each bar under each clef, and the bar lines that end the bars.
    std::vector<Zeilen> takte(1, Zeilen{});
    std::vector<std::size_t> striche;
    Zeilen hilfslinien{};
    bool toene = false;
    for (std::size_t i = 0; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        if (n.kind() == ArtTaktstrich) {
            striche.push_back(i);
            takte.push_back(Zeilen{});
            continue;
        }
        if (!n.istTon() || RechneTon(n) < 0) continue;
        toene = true;
        const int stelle = static_cast<int>(n.octave()) * 7 + static_cast<int>(n.kind());
        for (std::size_t l = 0; l < 3; ++l) {
            const int d = stelle < lagen[l].unten  ? lagen[l].unten - stelle
                          : stelle > lagen[l].oben ? stelle - lagen[l].oben
                                                   : 0;
            takte.back()[l] += static_cast<uint64_t>(d / 2);
            hilfslinien[l] += static_cast<uint64_t>(d / 2);
        }
    }
    if (!toene) return;
    // The fewest ledger lines; on a tie the clef listed first.
    std::size_t beste = 0;
    for (std::size_t l = 1; l < 3; ++l)
        if (hilfslinien[l] < hilfslinien[beste]) beste = l;
    noten[0] = lagen[beste].schluessel;

    // A long stretch out of that clef's range changes the clef at its bars: each change
    // must save the ledger lines of a few bars. The fewest ledger lines with changes
    // counted, by dynamic programming over the bars.
    constexpr uint64_t Wechsel = 12;
    std::vector<std::array<uint8_t, 3>> von(takte.size());
    Zeilen kosten = takte[0];
    for (std::size_t b = 1; b < takte.size(); ++b) {
        Zeilen neu{};
        for (std::size_t l = 0; l < 3; ++l) {
            std::size_t aus = l;
            for (std::size_t k = 0; k < 3; ++k)
                if (kosten[k] + Wechsel < kosten[aus] + (aus == l ? 0 : Wechsel)) aus = k;
            neu[l] = kosten[aus] + (aus == l ? 0 : Wechsel) + takte[b][l];
            von[b][l] = static_cast<uint8_t>(aus);
        }
        kosten = neu;
    }
    std::size_t ende = 0;
    for (std::size_t l = 1; l < 3; ++l)
        if (kosten[l] < kosten[ende]) ende = l;
    if (kosten[ende] >= hilfslinien[beste]) return;
    std::vector<std::size_t> schluessel(takte.size());
    schluessel.back() = ende;
    for (std::size_t b = takte.size() - 1; b > 0; --b)
        schluessel[b - 1] = von[b][schluessel[b]];
    noten[0] = lagen[schluessel[0]].schluessel;
    // From the last change back, so the places before stay where they are: each new clef
    // stands before the bar line its bar begins with (a clef comes first in its moment).
    for (std::size_t b = takte.size() - 1; b > 0; --b) {
        if (schluessel[b] == schluessel[b - 1]) continue;
        const std::size_t strich = striche[b - 1];
        NOTE neu = lagen[schluessel[b]].schluessel;
        neu.setOffsetNum(noten[strich].offsetNum());
        neu.setOffsetDen(noten[strich].offsetDen());
        noten[strich].setOffsetNum(0);
        noten[strich].setOffsetDen(1);
        noten.insert(noten.begin() + static_cast<std::ptrdiff_t>(strich), neu);
    }
}

} // namespace klav
