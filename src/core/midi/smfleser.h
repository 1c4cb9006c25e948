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

// Reads a variable-length quantity of at most four bytes below ende; false when it
// runs out or has a fifth continuation byte.
inline bool liesVarLen(const uint8_t*& p, const uint8_t* ende, uint32_t& wert) {
    wert = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= ende) return false;
        uint8_t b = *p++;
        wert = (wert << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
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
// time at the end of the track.
template <class F> int64_t LiesEreignisse(const uint8_t* p, const uint8_t* ende, F&& f) {
    int64_t zeit = 0;
    uint8_t status = 0;
    auto daten = [&](int n) { return ende - p >= n; };
    while (p < ende) {
        uint32_t delta;
        if (!liesVarLen(p, ende, delta)) break;
        zeit += delta;
        if (p >= ende) break;
        if (*p & 0x80) status = *p++;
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
            if (!liesVarLen(p, ende, n) || static_cast<uint64_t>(ende - p) < n) break;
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
            if (!liesVarLen(p, ende, n) || static_cast<uint64_t>(ende - p) < n) break;
            e.meta = p;
            e.metaLaenge = n;
            p += n;
        } else {
            continue; // no status yet, or a system byte without data
        }
        f(e);
    }
    return zeit;
}

} // namespace klav::smf
