#include "tools/taktstriche.h"

#include "score/kvd.h"
#include "tools/brueche.h"
#include "tools/werkzeuglauf.h"
#include "workspace/ausgabe.h"

namespace klav {

namespace {

bool IstStrich(const NOTE& n, unsigned typ) {
    return n.kind() == ArtTaktstrich && n.barType() == typ;
}

// Entries before which a computed line may stand.
bool TraegtStrich(const NOTE& n) {
    return n.istNoteOderPause() || n.kind() == ArtLiedtext ||
           (n.kind() == ArtTaktstrich && (n.barType() == 7 || n.barType() == 8));
}

NOTE Strich(const NOTE& vorlage, unsigned typ, Bruch offset) {
    NOTE s = vorlage;
    s.setKind(ArtTaktstrich);
    s.setBarType(typ);
    SetzeOffset(s, offset);
    return s;
}

Bruch Ticks384(long t) {
    if (t <= 0) return {0, 1};
    return Summe({0, 384}, {static_cast<unsigned>(t), 384});
}

// Common time, alla breve and a damaged meter with a 0 count as 4/4.
bool IstVierViertel(const NOTE& takt) {
    return takt.meterNum() == 0 || takt.meterDen() == 0 || takt.meterNum() >= TaktC ||
           takt.meterDen() >= TaktC;
}

} // namespace

void TaktStimme(std::vector<NOTE>& noten, const Weiter& weiter) {
    long taktLaenge = 384;
    long halberTakt = 192;
    long position = 0;
    bool halbGesetzt = false;
    std::size_t i = 1;
    while (i < noten.size() && (!weiter || weiter())) {
        const NOTE e = noten[i];
        const long t = OffsetTicks(e);
        if (t != 0) {
            position += t;
            halbGesetzt = false;
        }
        if (e.kind() == ArtTaktstrich) {
            unsigned b = e.barType();
            if (b == 1 || (b == StrichAutomatisch && position == taktLaenge)) {
                position = 0;
            } else if (!halbGesetzt && b == StrichPunktiert && position == halberTakt) {
                halbGesetzt = true;
            } else if (b == StrichAutomatisch || b == StrichPunktiert) {
                noten.erase(noten.begin() + static_cast<std::ptrdiff_t>(i));
                if (i < noten.size()) {
                    Bruch summe = Summe({noten[i].offsetNum(), noten[i].offsetDen()},
                                        {e.offsetNum(), e.offsetDen()});
                    SetzeOffset(noten[i], summe);
                }
                position -= t;
                continue;
            }
        }
        if (position >= taktLaenge) {
            if (position == taktLaenge && e.kind() == ArtTaktstrich && e.barType() >= 2 &&
                e.barType() <= 5) {
                position = 0;
            } else if (TraegtStrich(e)) {
                // A line the entries before it passed without a note to stand before
                // cannot lie before the entry's own start: it is put right there.
                long ueber = position - taktLaenge;
                if (ueber > t) ueber = t;
                noten.insert(noten.begin() + static_cast<std::ptrdiff_t>(i),
                             Strich(e, StrichAutomatisch, Ticks384(t - ueber)));
                SetzeOffset(noten[i + 1], Ticks384(ueber));
                position = 0;
                ++i; // the entry is examined again with what is left of its offset
                continue;
            }
        }
        if (!halbGesetzt && position == halberTakt && TraegtStrich(e)) {
            noten.insert(noten.begin() + static_cast<std::ptrdiff_t>(i),
                         Strich(e, StrichPunktiert, {e.offsetNum(), e.offsetDen()}));
            ++i;
            SetzeOffset(noten[i], {0, 1});
            halbGesetzt = true;
        }
        if (e.kind() == ArtTakt) {
            unsigned zaehler = IstVierViertel(e) ? 4 : e.meterNum();
            unsigned nenner = IstVierViertel(e) ? 4 : e.meterDen();
            taktLaenge = static_cast<long>(zaehler) * 384 / nenner;
            if (taktLaenge < 1) taktLaenge = 1;
            halberTakt = zaehler % 2 == 0 ? taktLaenge / 2 : taktLaenge * 2;
            position = 0;
        }
        ++i;
    }
}

void TaktLoeschen(std::vector<NOTE>& noten) {
    std::size_t i = 0;
    while (i < noten.size()) {
        if (IstStrich(noten[i], StrichAutomatisch) || IstStrich(noten[i], StrichPunktiert)) {
            long t = OffsetTicks(noten[i]);
            noten.erase(noten.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < noten.size()) SetzeOffset(noten[i], TickBruch(OffsetTicks(noten[i]) + t));
            continue;
        }
        ++i;
    }
}

} // namespace klav

namespace klav {

void Takt(short s, short v, AUSGABE* job) {
    if (!job || !job->document) return;
    if (auto* noten = job->document->HoleNoten(s, v))
        TaktStimme(*noten, [job] { return JobLaeuft(job); });
}

void TaktLoeschen(short s, short v, AUSGABE* job) {
    if (!job || !job->document) return;
    if (auto* noten = job->document->HoleNoten(s, v)) TaktLoeschen(*noten);
}

bool TaktThread(Bearbeiten& lauf) {
    return BearbeiteMarkierteStimmen(lauf, [](short s, short v, AUSGABE* job) { Takt(s, v, job); });
}

bool TaktLoeschenThread(Bearbeiten& lauf) {
    return BearbeiteMarkierteStimmen(
        lauf, [](short s, short v, AUSGABE* job) { TaktLoeschen(s, v, job); });
}

} // namespace klav
