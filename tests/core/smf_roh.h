// A Standard MIDI File built byte by byte in the test, independent of the
// program's own writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace klav::test {

struct RohSpur {
    std::vector<uint8_t> b;
    // Delta time as a variable-length quantity, then the bytes as given.
    void varLen(uint32_t v) {
        uint8_t tmp[5];
        int n = 0;
        tmp[n++] = v & 0x7F;
        while (v >>= 7)
            tmp[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
        while (n)
            b.push_back(tmp[--n]);
    }
    RohSpur& ev(uint32_t delta, std::initializer_list<int> bytes) {
        varLen(delta);
        for (int x : bytes)
            b.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    RohSpur& text(uint32_t delta, int typ, const std::string& t) {
        ev(delta, {0xFF, typ});
        varLen(static_cast<uint32_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    // 72 reads as mf with the default dynamics.
    RohSpur& an(uint32_t delta, int kanal, int taste, int vel = 72) {
        return ev(delta, {0x90 | kanal, taste, vel});
    }
    RohSpur& aus(uint32_t delta, int kanal, int taste) {
        return ev(delta, {0x80 | kanal, taste, 0});
    }
};

inline void haenge32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Header and track chunks; each track gets its end-of-track event.
inline std::vector<uint8_t> RohSmf(int format, int division, std::vector<RohSpur> spuren,
                                   int spurenImKopf = -1) {
    std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format)};
    int n = spurenImKopf < 0 ? static_cast<int>(spuren.size()) : spurenImKopf;
    b.push_back(static_cast<uint8_t>(n >> 8));
    b.push_back(static_cast<uint8_t>(n));
    b.push_back(static_cast<uint8_t>(division >> 8));
    b.push_back(static_cast<uint8_t>(division));
    for (RohSpur& s : spuren) {
        s.ev(0, {0xFF, 0x2F, 0});
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        haenge32(b, static_cast<uint32_t>(s.b.size()));
        b.insert(b.end(), s.b.begin(), s.b.end());
    }
    return b;
}

} // namespace klav::test
