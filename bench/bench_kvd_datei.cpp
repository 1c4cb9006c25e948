// Loading and saving a large document (64 voices x 50 000 entries, about 22 MB)
// against reading and writing the same number of bytes with plain buffered I/O.
#include "common/speicher.h"
#include "kern_bench.h"
#include "score/kvd.h"
#include "score/lader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Saves one large generated document in a temporary home, then times loading and saving it through
// klav::KVD and, for comparison, moving equally many bytes with stdio. The four benchmarks share
// that home through umgebung(), whose first call builds everything before the timed loop begins.
// The file size measured there sets the baselines' buffer lengths and every throughput figure, so
// the rates can be compared directly.
constexpr int Stimmen = 64;
constexpr int Eintraege = 50000;

struct Umgebung {
    std::string basis;
    std::string dokument;
    std::size_t groesse = 0;

    Umgebung() {
        klav::RichteSpeicherEin();
        // mkdtemp writes the final name over the X's, so it needs a writable array rather than a
        // literal.
        char vorlage[] = "/tmp/klavbench.XXXXXX";
        basis = ::mkdtemp(vorlage);
        std::filesystem::create_directories(basis + "/Klavaro");
        ::setenv("HOME", basis.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (basis + "/config").c_str(), 1);
        dokument = basis + "/gross.kvd";
        klav::KVD dok(nullptr);
        dok.NeuerSatz(nullptr, 0);
        for (int v = 0; v < Stimmen; ++v) {
            dok.NeueStimme(nullptr, 0, v);
            std::vector<klav::NOTE> noten;
            noten.reserve(Eintraege);
            for (int i = 0; i < Eintraege; ++i)
                noten.push_back(klav::NeueNote(i % 7, 0, 7, 8, i % 2, 8));
            dok.SetzeNoten(0, v, std::move(noten));
        }
        dok.SichernAls(nullptr, dokument, true);
        groesse = std::filesystem::file_size(dokument);
    }
    ~Umgebung() { std::filesystem::remove_all(basis); }
};

// A static, because Google Benchmark may call a function repeatedly to settle its iteration count;
// otherwise 64 x 50 000 = 3.2 million entries would be built and saved again each time.
Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

void laden(const Umgebung& u) {
    klav::KVD dok(nullptr);
    klav::Lade_KVD2(dok, nullptr, u.dokument);
    benchmark::DoNotOptimize(dok.HoleNotenAnzahl(0, Stimmen - 1));
}

// Read into memory allocated for the purpose, as a loader has to.
void einfachLesen(const Umgebung& u) {
    std::unique_ptr<char[]> puffer(new char[u.groesse]);
    std::FILE* f = std::fopen(u.dokument.c_str(), "rb");
    std::size_t n = std::fread(puffer.get(), 1, u.groesse, f);
    std::fclose(f);
    benchmark::DoNotOptimize(puffer.get());
    benchmark::DoNotOptimize(n);
}

void BM_Laden(benchmark::State& state) {
    auto& u = umgebung();
    for (auto _ : state)
        laden(u);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * u.groesse));
}

void BM_EinfachLesen(benchmark::State& state) {
    auto& u = umgebung();
    for (auto _ : state)
        einfachLesen(u);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * u.groesse));
}

// The load and the plain read in turn, so both see the same machine.
void BM_LadenGegenEinfachLesen(benchmark::State& state) {
    auto& u = umgebung();
    klav::bench::Vergleich v;
    for (auto _ : state) {
        v.Eigen([&] { laden(u); });
        v.Peer([&] { einfachLesen(u); });
    }
    v.Melde(state);
}

void BM_Sichern(benchmark::State& state) {
    auto& u = umgebung();
    klav::KVD dok(nullptr);
    klav::Lade_KVD2(dok, nullptr, u.dokument);
    for (auto _ : state) {
        // Marks the document as changed again, so each round saves from the same state as after an
        // edit.
        dok.SetzeVeraendert();
        if (dok.Sichern(true) != 1) state.SkipWithError("Sichern fehlgeschlagen");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * u.groesse));
}

// The same bytes through stdio, made durable the same way (flush and fsync): a save
// that is not on the disk yet is not a save.
void BM_EinfachSchreiben(benchmark::State& state) {
    auto& u = umgebung();
    std::vector<char> puffer(u.groesse, 'x');
    std::string ziel = u.basis + "/einfach.bin";
    for (auto _ : state) {
        std::FILE* f = std::fopen(ziel.c_str(), "wb");
        std::fwrite(puffer.data(), 1, puffer.size(), f);
        // fsync covers only what has reached the kernel, so stdio's own buffer has to be emptied
        // first.
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * u.groesse));
}

} // namespace

BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EinfachLesen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LadenGegenEinfachLesen)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Sichern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EinfachSchreiben)->Unit(benchmark::kMillisecond);
