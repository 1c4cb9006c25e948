// Helpers of the MIDI tests: midicsv as the independent reader, and pieces built
// entry by entry.
#pragma once

#include "score/kvd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace klav::test {

// The CSV text of midicsv for a file; fails the test when midicsv complains.
inline std::string MidiCsv(const std::string& pfad) {
    std::string befehl = "midicsv '" + pfad + "' 2>&1";
    std::FILE* p = ::popen(befehl.c_str(), "r");
    std::string text;
    if (!p) {
        ADD_FAILURE() << "midicsv nicht startbar";
        return text;
    }
    char puffer[4096];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, p)) > 0)
        text.append(puffer, n);
    int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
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
