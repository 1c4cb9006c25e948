// What a WAV file of 16-bit samples holds, read independently of the renderer: its
// length and where its sound starts and ends.
#pragma once

#include "testumgebung.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace klav::test {

struct WavKlang {
    bool gueltig = false;
    double laengeMs = 0;
    double ersterKlangMs = -1; // the first sample above the threshold, -1 for silence
    double letzterKlangMs = -1;
    int spitze = 0;
    // The stretches of sound (first and last loud sample, ms) between silences of at
    // least the given length.
    std::vector<std::pair<double, double>> abschnitte;
};

inline WavKlang LiesWav(const std::string& pfad, int schwelle = 64, double stilleMs = 500) {
    WavKlang w;
    const std::vector<uint8_t> b = LiesDatei(pfad);
    auto le16 = [&](std::size_t i) { return static_cast<uint32_t>(b[i] | b[i + 1] << 8); };
    auto le32 = [&](std::size_t i) { return le16(i) | le16(i + 2) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return w;
    uint32_t kanaele = 0, rate = 0, bits = 0;
    for (std::size_t p = 12; p + 8 <= b.size();) {
        const uint32_t n = le32(p + 4);
        if (!std::memcmp(b.data() + p, "fmt ", 4) && p + 24 <= b.size()) {
            kanaele = le16(p + 10);
            rate = le32(p + 12);
            bits = le16(p + 22);
        } else if (!std::memcmp(b.data() + p, "data", 4) && bits == 16 && kanaele && rate) {
            const std::size_t anfang = p + 8;
            const std::size_t frames = std::min<std::size_t>(n, b.size() - anfang) / (2 * kanaele);
            w.gueltig = true;
            w.laengeMs = frames * 1000.0 / rate;
            for (std::size_t f = 0; f < frames; ++f) {
                for (uint32_t k = 0; k < kanaele; ++k) {
                    const int s = static_cast<int16_t>(le16(anfang + (f * kanaele + k) * 2));
                    w.spitze = std::max(w.spitze, std::abs(s));
                    if (std::abs(s) < schwelle) continue;
                    const double ms = f * 1000.0 / rate;
                    if (w.ersterKlangMs < 0) w.ersterKlangMs = ms;
                    if (w.abschnitte.empty() || ms - w.abschnitte.back().second >= stilleMs)
                        w.abschnitte.push_back({ms, ms});
                    w.abschnitte.back().second = ms;
                    w.letzterKlangMs = ms;
                }
            }
            return w;
        }
        p += 8 + n + (n & 1);
    }
    return w;
}

} // namespace klav::test
