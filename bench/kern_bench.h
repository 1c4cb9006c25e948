// What the core benchmarks share: a user interface that answers every message with
// "Ok", and a private home so the settings of the user running them stay untouched.
#pragma once

#include "common/oberflaeche.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace klav::bench {

struct NullUi : Oberflaeche {
    Antwort Nachricht(int, const std::string&, Symbol, Knoepfe) override { return Antwort::Ok; }
};

// Made at the first call (HOME and XDG_CONFIG_HOME point there), removed at exit.
inline const std::string& PrivatesHeim() {
    static const std::string pfad = [] {
        char vorlage[] = "/tmp/klavbench.XXXXXX";
        std::string p = mkdtemp(vorlage);
        setenv("HOME", p.c_str(), 1);
        setenv("XDG_CONFIG_HOME", p.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(PrivatesHeim()); });
        return p;
    }();
    return pfad;
}

// Klavaro and its peer measured in turn in one run, so both see the same machine: each
// iteration times one of each. The medians and their ratio (Klavaro / peer) are counters.
class Vergleich {
  public:
    template <class F> void Eigen(F&& f) { eigen_.push_back(zeit(f)); }
    template <class F> void Peer(F&& f) { peer_.push_back(zeit(f)); }
    void Melde(benchmark::State& state) {
        const double e = median(eigen_), p = median(peer_);
        state.counters["klavaro_ms"] = e;
        state.counters["peer_ms"] = p;
        state.counters["verhaeltnis"] = p > 0 ? e / p : 0;
    }

  private:
    template <class F> static double zeit(F& f) {
        const auto anfang = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - anfang)
            .count();
    }
    static double median(std::vector<double> w) {
        if (w.empty()) return 0;
        std::nth_element(w.begin(), w.begin() + static_cast<long>(w.size() / 2), w.end());
        return w[w.size() / 2];
    }
    std::vector<double> eigen_, peer_;
};

} // namespace klav::bench
