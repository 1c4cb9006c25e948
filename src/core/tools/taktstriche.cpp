#include "tools/taktstriche.h"

#include "analysis/satzplan.h"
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

// Offsets of lines and of the entries they cut, as the tool has always written them.
Bruch StrichZeit(Zeit z) {
    return ZeitAlsBruch(z, TicksAlsBruch);
}

Zeit Abstand(const NOTE& n) {
    return OffsetZeit(n).t;
}

// The bar length of a meter entry; common time, alla breve and a damaged meter with a
// 0 take a whole note.
Zeit TaktLaenge(const NOTE& takt) {
    const Taktart a = NormaleTaktart(takt);
    return std::max<Zeit>(a.laenge(), 1);
}

// A voice that does not end on a bar line gets an automatic one after its last note.
void SchliesseAb(std::vector<NOTE>& aus) {
    std::size_t k = aus.size();
    Zeit seither = 0;
    while (k > 0 && !aus[k - 1].istNoteOderPause()) {
        const NOTE& x = aus[k - 1];
        if (EndetTakt(x)) return;
        seither += Abstand(x);
        --k;
    }
    if (k == 0) return;
    Zeit klingt = 0;
    for (std::size_t a = k; a > 0; --a) {
        klingt = std::max(klingt, NotenZeit(aus[a - 1]).t);
        if (Abstand(aus[a - 1]) != 0) break;
    }
    aus.push_back(
        Strich(aus.back(), StrichAutomatisch, StrichZeit(std::max<Zeit>(klingt - seither, 0))));
}

} // namespace

void TaktStimme(std::vector<NOTE>& noten, const Weiter& weiter) {
    if (noten.size() < 2) return;
    // Exact time: offsets of /256 and note values down to a double-dotted 128th
    // add up to the bar.
    Zeit taktLaenge = ZeitProGanze;
    Zeit halberTakt = ZeitProGanze / 2;
    Zeit position = 0;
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
            const Zeit t = Abstand(e);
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
                        SetzeOffset(noten[i + 1], StrichZeit(Abstand(noten[i + 1]) + t));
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
                    Zeit ueber = position - taktLaenge;
                    if (ueber > t) ueber = t;
                    aus.push_back(Strich(e, StrichAutomatisch, StrichZeit(t - ueber)));
                    SetzeOffset(e, StrichZeit(ueber));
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
                taktLaenge = TaktLaenge(e);
                halberTakt = NormaleTaktart(e).zaehler % 2 == 0 ? taktLaenge / 2 : taktLaenge * 2;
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
    Zeit uebertrag = 0;
    bool offen = false; // a removed line's time waits for the next entry
    for (const NOTE& n : noten) {
        if (IstStrich(n, StrichAutomatisch) || IstStrich(n, StrichPunktiert)) {
            uebertrag += Abstand(n);
            offen = true;
            continue;
        }
        NOTE e = n;
        if (offen) SetzeOffset(e, ZeitAlsBruch(Abstand(e) + uebertrag, TickBruch));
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
