// Helpers of the MIDI tests: midicsv as the independent reader, and pieces built
// entry by entry.
#pragma once

#include "programmlauf.h"
#include "score/kvd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace klav::test {

// The CSV text of midicsv for a file; fails the test when midicsv complains.
inline std::string MidiCsv(const std::string& pfad) {
    const ProzessErgebnis e = Programm("midicsv", {pfad}, AusgabeArt::Zusammen);
    const std::string& text = e.ausgabe;
    if (e.art == ProzessErgebnis::NichtGestartet) ADD_FAILURE() << "midicsv nicht startbar";
    EXPECT_TRUE(e.Erfolg()) << text;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("rror:"), std::string::npos) << text;
    return text;
}

// The CSV records whose type (third field) is one of the given ones, with the
// track and the type field dropped: "time, rest...".
inline std::vector<std::string> CsvEreignisse(const std::string& csv,
                                              const std::vector<std::string>& typen) {
    std::vector<std::string> aus;
    std::istringstream in(csv);
    std::string zeile;
    while (std::getline(in, zeile)) {
        std::size_t k1 = zeile.find(", ");
        if (k1 == std::string::npos) continue;
        std::size_t k2 = zeile.find(", ", k1 + 2);
        std::size_t k3 = zeile.find(", ", k2 + 2);
        if (k2 == std::string::npos) continue;
        std::string typ =
            zeile.substr(k2 + 2, k3 == std::string::npos ? std::string::npos : k3 - k2 - 2);
        for (const std::string& t : typen)
            if (typ == t) {
                std::string rest = k3 == std::string::npos ? "" : zeile.substr(k3);
                aus.push_back(zeile.substr(k1 + 2, k2 - k1 - 2) + ", " + typ + rest);
            }
    }
    return aus;
}

inline std::string Hex(const std::vector<uint8_t>& b) {
    std::string s;
    char h[4];
    for (uint8_t x : b) {
        std::snprintf(h, sizeof h, "%02X ", x);
        s += h;
    }
    return s;
}

} // namespace klav::test
