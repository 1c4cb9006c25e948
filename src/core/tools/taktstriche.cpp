#include "tools/taktstriche.h"

#include "tools/brueche.h"
#include "tools/werkzeuglauf.h"

#include <algorithm>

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

Bruch TicksAlsBruch(long t) {
    if (t <= 0) return {0, 1};
    Bruch b = Summe({0, TicksProGanze}, {static_cast<unsigned>(t), TicksProGanze});
    // Bounding a time of many bars can round it up (a third becomes a whole); the
    // entry's rest would then grow with every bar line put before it.
    if (BruchTicks(b.num, b.den) > t) return TickBruch(t);
    return b;
}

// Common time, alla breve and a damaged meter with a 0 count as 4/4.
bool IstVierViertel(const NOTE& takt) {
    return takt.meterNum() == 0 || takt.meterDen() == 0 || takt.meterNum() >= TaktC ||
           takt.meterDen() >= TaktC;
}

// A voice that does not end on a bar line gets an automatic one after its last note.
void SchliesseAb(std::vector<NOTE>& aus) {
    std::size_t k = aus.size();
    long seither = 0;
    while (k > 0 && !aus[k - 1].istNoteOderPause()) {
        const NOTE& x = aus[k - 1];
        if (x.kind() == ArtTaktstrich && x.barType() <= 6) return;
        seither += OffsetTicks(x);
        --k;
    }
    if (k == 0) return;
    long klingt = 0;
    for (std::size_t a = k; a > 0; --a) {
        klingt = std::max(klingt, LaengeTicks(aus[a - 1]));
        if (OffsetTicks(aus[a - 1]) != 0) break;
    }
    aus.push_back(
        Strich(aus.back(), StrichAutomatisch, TicksAlsBruch(std::max(klingt - seither, 0L))));
}

} // namespace

void TaktStimme(std::vector<NOTE>& noten, const Weiter& weiter) {
    if (noten.size() < 2) return;
    long taktLaenge = TicksProGanze;
    long halberTakt = TicksProGanze / 2;
    long position = 0;
    bool halbGesetzt = false;
    std::vector<NOTE> aus;
    aus.reserve(noten.size() + noten.size() / 4);
    aus.push_back(noten[0]);
    std::size_t i = 1;
    bool gestoppt = false;
    for (; i < noten.size() && !gestoppt; ++i) {
        NOTE e = noten[i];
        bool entfernt = false;
        // An entry that gets a bar line before it is examined again with the rest of
        // its offset, so an entry several bars away gets one line per bar.
        for (;;) {
            if ((weiter && !weiter()) || aus.size() >= MaxTaktEintraege) {
                gestoppt = true;
                break;
            }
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
                    if (i + 1 < noten.size())
                        SetzeOffset(noten[i + 1], Summe(OffsetBruch(noten[i + 1]), OffsetBruch(e)));
                    position -= t;
                    entfernt = true;
                    break;
                }
            }
            if (position >= taktLaenge) {
                if (position == taktLaenge && e.kind() == ArtTaktstrich && e.barType() >= 2 &&
                    e.barType() <= 5) {
                    position = 0;
                } else if (TraegtStrich(e) || e.kind() == ArtTakt) {
                    // A new meter starts a new bar: the full bar before it gets its line.
                    // A line the entries before passed without a note to stand before
                    // cannot lie before the entry's own start: it is put right there.
                    long ueber = position - taktLaenge;
                    if (ueber > t) ueber = t;
                    aus.push_back(Strich(e, StrichAutomatisch, TicksAlsBruch(t - ueber)));
                    SetzeOffset(e, TicksAlsBruch(ueber));
                    position = 0;
                    continue;
                }
            }
            if (!halbGesetzt && position == halberTakt && TraegtStrich(e)) {
                aus.push_back(Strich(e, StrichPunktiert, OffsetBruch(e)));
                SetzeOffset(e, {0, 1});
                halbGesetzt = true;
            }
            if (e.kind() == ArtTakt) {
                unsigned zaehler = IstVierViertel(e) ? 4 : e.meterNum();
                unsigned nenner = IstVierViertel(e) ? 4 : e.meterDen();
                taktLaenge = BruchTicks(zaehler, nenner);
                if (taktLaenge < 1) taktLaenge = 1;
                halberTakt = zaehler % 2 == 0 ? taktLaenge / 2 : taktLaenge * 2;
                position = 0;
            }
            break;
        }
        if (!entfernt) aus.push_back(e);
    }
    // The piece ends with a bar line where its last note ends.
    if (!gestoppt) SchliesseAb(aus);
    // Entries after a stop stay as they were.
    aus.insert(aus.end(), noten.begin() + static_cast<std::ptrdiff_t>(i), noten.end());
    noten = std::move(aus);
}

void TaktLoeschen(std::vector<NOTE>& noten) {
    std::vector<NOTE> aus;
    aus.reserve(noten.size());
    long uebertrag = 0;
    bool offen = false; // a removed line's time waits for the next entry
    for (const NOTE& n : noten) {
        if (IstStrich(n, StrichAutomatisch) || IstStrich(n, StrichPunktiert)) {
            uebertrag += OffsetTicks(n);
            offen = true;
            continue;
        }
        NOTE e = n;
        if (offen) SetzeOffset(e, TickBruch(OffsetTicks(e) + uebertrag));
        uebertrag = 0;
        offen = false;
        aus.push_back(e);
    }
    noten = std::move(aus);
}

} // namespace klav

namespace klav {

bool TaktThread(Bearbeiten& lauf, Schnappschuss& bild) {
    return BearbeiteMarkierteStimmen(lauf, bild,
                                     [](std::vector<NOTE>& noten) { TaktStimme(noten); });
}

bool TaktLoeschenThread(Bearbeiten& lauf, Schnappschuss& bild) {
    return BearbeiteMarkierteStimmen(lauf, bild,
                                     [](std::vector<NOTE>& noten) { TaktLoeschen(noten); });
}

} // namespace klav
