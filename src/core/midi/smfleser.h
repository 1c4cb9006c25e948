// Reading the chunks and events of a Standard MIDI File held in memory. Every
// read is checked against the end of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace klav::smf {

inline uint32_t be16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
inline uint32_t be24(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 16 | be16(p + 1);
}
inline uint32_t be32(const uint8_t* p) {
    return be16(p) << 16 | be16(p + 2);
}

// One event of a track as the reader hands it on.
struct Ereignis {
    int64_t zeit = 0;
    uint8_t status = 0;
    uint8_t d1 = 0, d2 = 0;
    uint8_t metaTyp = 0;
    const uint8_t* meta = nullptr;
    uint32_t metaLaenge = 0;
};

// Why the events of a track ended before its data did.
enum class Schaden : uint8_t {
    Keiner,
    Spurende,   // an event or a length runs past the end of the track
    OffeneZahl, // a variable-length quantity with a fifth continuation byte
    OhneStatus, // data bytes with no status that takes them
};

// Reads a variable-length quantity of at most four bytes below ende; false when it
// runs out (schaden Spurende) or has a fifth continuation byte (OffeneZahl).
inline bool liesVarLen(const uint8_t*& p, const uint8_t* ende, uint32_t& wert,
                       Schaden* schaden = nullptr) {
    wert = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= ende) {
            if (schaden) *schaden = Schaden::Spurende;
            return false;
        }
        uint8_t b = *p++;
        wert = (wert << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    if (schaden) *schaden = Schaden::OffeneZahl;
    return false;
}

// Finds the track tag at p (also behind one stray byte, as a pad byte leaves it) and
// moves p past the length field; ende becomes the end of the track's data, never
// beyond the file; abgeschnitten tells whether the file ends before the track does.
// False when there is no track chunk.
inline bool findeSpur(const uint8_t*& p, const uint8_t* dateiEnde, const uint8_t*& spurEnde,
                      bool* abgeschnitten = nullptr) {
    auto rest = [&] { return static_cast<std::size_t>(dateiEnde - p); };
    if (rest() >= 8 && std::memcmp(p, "MTrk", 4) == 0) {
        p += 4;
    } else if (rest() >= 9 && std::memcmp(p + 1, "MTrk", 4) == 0) {
        p += 5;
    } else {
        return false;
    }
    const uint32_t laenge = be32(p);
    p += 4;
    spurEnde = laenge <= rest() ? p + laenge : dateiEnde;
    if (abgeschnitten) *abgeschnitten = laenge > rest();
    return true;
}

// Reads the events of one track from p to ende, calling f for each; returns the
// time at the end of the track. The track ends at the first damage, which schaden
// names; bytes after an end-of-track event count as no damage (some writers pad
// there).
template <class F>
int64_t LiesEreignisse(const uint8_t* p, const uint8_t* ende, F&& f, Schaden* schaden = nullptr) {
    int64_t zeit = 0;
    uint8_t status = 0;
    Schaden s = Schaden::Keiner;
    bool spurEnde = false;
    auto daten = [&](int n) {
        if (ende - p >= n) return true;
        s = Schaden::Spurende;
        return false;
    };
    while (p < ende) {
        uint32_t delta;
        if (!liesVarLen(p, ende, delta, &s)) break;
        zeit += delta;
        if (!daten(1)) break;
        const bool neuerStatus = (*p & 0x80) != 0;
        if (neuerStatus) status = *p++;
        Ereignis e;
        e.zeit = zeit;
        e.status = status;
        const uint8_t art = status & 0xF0;
        if (art == 0x80 || art == 0x90 || art == 0xA0 || art == 0xB0 || art == 0xE0) {
            if (!daten(2)) break;
            e.d1 = p[0];
            e.d2 = p[1];
            p += 2;
        } else if (art == 0xC0 || art == 0xD0) {
            if (!daten(1)) break;
            e.d1 = *p++;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t n;
            if (!liesVarLen(p, ende, n, &s)) break;
            if (static_cast<uint64_t>(ende - p) < n) {
                s = Schaden::Spurende;
                break;
            }
            p += n;
            continue;
        } else if (status == 0xF2) {
            if (!daten(2)) break;
            p += 2;
            continue;
        } else if (status == 0xF3) {
            if (!daten(1)) break;
            p += 1;
            continue;
        } else if (status == 0xFF) {
            if (!daten(1)) break;
            e.metaTyp = *p++;
            uint32_t n;
            if (!liesVarLen(p, ende, n, &s)) break;
            if (static_cast<uint64_t>(ende - p) < n) {
                s = Schaden::Spurende;
                break;
            }
            e.meta = p;
            e.metaLaenge = n;
            p += n;
            spurEnde = spurEnde || e.metaTyp == 0x2F;
        } else if (neuerStatus) {
            continue; // a system byte without data
        } else {
            // No status yet, or one that takes no data: nothing after this can be
            // told apart from noise.
            s = Schaden::OhneStatus;
            break;
        }
        f(e);
    }
    if (schaden) *schaden = spurEnde ? Schaden::Keiner : s;
    return zeit;
}

} // namespace klav::smf
