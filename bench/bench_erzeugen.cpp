// The MusiXTeX generator on a piece of 24 voices x 5 000 entries, and its share of the
// whole chain (generator, latex, musixflx, latex) on a piece TeX can set in one go; the
// generator on a voice of 100 000 entries at one moment and the single parts of 255
// movements of 255 voices (each below one second).
#include "grenzdokumente.h"
#include "satzstueck.h"

#include "common/prozess.h"
#include "common/verzeichnisse.h"
#include "score/kvd.h"
#include "typeset/erzeugen.h"
#include "typeset/programme.h"
#include "typeset/texkette.h"
#include "workspace/ausgabe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Fills a 24-voice document, has klav::ErzeugeTeX write it as a .tex file below a temporary home,
// and times that step alone or against the programs that typeset the result. Both benchmarks call
// umgebung() first, so HOME and XDG_CONFIG_HOME point into that home before a document exists.
// Fuelle then fills the document and Auftrag wraps a pointer to it, so the document must outlive
// the job. Starte runs each later program on what the step before it left in the same folder.
struct Umgebung {
    std::string basis;
    Umgebung() {
        char vorlage[] = "/tmp/klavbench.XXXXXX";
        basis = ::mkdtemp(vorlage);
        std::filesystem::create_directories(basis + "/Klavaro/TEX");
        ::setenv("HOME", basis.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (basis + "/config").c_str(), 1);
    }
    ~Umgebung() { std::filesystem::remove_all(basis); }
};

// Google Benchmark can call a function several times while it settles the iteration count; the
// static lets one folder serve all calls and is destroyed at normal exit.
Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

// Bars of eighths (beamed in fours), quarters with lyrics-free chords and rests.
void Fuelle(klav::KVD& dok, int eintraege) {
    dok.NeuerSatz(nullptr, 0);
    for (int v = 0; v < 24; ++v) {
        dok.NeueStimme(nullptr, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        st->setSystem(static_cast<uint8_t>(1 + v / 4));
        st->setSubSystem(static_cast<uint8_t>(1 + v % 4));
        std::vector<klav::NOTE> noten{klav::NeuerSchluessel(0), klav::NeueTonart(v % 3 - 1),
                                      klav::NeuerTakt(4, 4)};
        klav::bench::FuelleTakte(noten, eintraege, 7);
        dok.SetzeNoten(0, v, std::move(noten));
    }
}

klav::AUSGABE Auftrag(klav::KVD& dok, const std::string& datei) {
    klav::AUSGABE a;
    a.document = &dok;
    a.mode = 1;
    a.fileName = datei;
    for (int v = 0; v < 24; ++v)
        a.marks[0][static_cast<std::size_t>(v)] = 1;
    return a;
}

void BM_ErzeugeTeX(benchmark::State& state) {
    umgebung();
    klav::KVD dok(nullptr);
    Fuelle(dok, 5000);
    klav::AUSGABE a = Auftrag(dok, umgebung().basis + "/gross");
    for (auto _ : state)
        benchmark::DoNotOptimize(klav::ErzeugeTeX(&a));
    // Read after the loop, once the .tex exists; the document does not change between rounds, so
    // one size stands for each of them.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(a.fileName + ".tex")));
}
BENCHMARK(BM_ErzeugeTeX)->Unit(benchmark::kMillisecond);

// Arg: the kind of entries at the moment (klav::bench::Moment).
void BM_ErzeugeTeXEinMoment(benchmark::State& state) {
    umgebung();
    klav::KVD dok(nullptr);
    klav::bench::EinMomentDokument(dok, static_cast<klav::bench::Moment>(state.range(0)), 100000);
    klav::AUSGABE a;
    a.document = &dok;
    a.mode = 1;
    a.fileName = umgebung().basis + "/moment";
    a.marks[0][0] = 1;
    for (auto _ : state)
        if (klav::ErzeugeTeX(&a) != 1) state.SkipWithError("ErzeugeTeX fehlgeschlagen");
}
BENCHMARK(BM_ErzeugeTeXEinMoment)
    ->Arg(static_cast<int>(klav::bench::Moment::Akkord))
    ->Arg(static_cast<int>(klav::bench::Moment::Pausen))
    ->Arg(static_cast<int>(klav::bench::Moment::Gemischt))
    ->Unit(benchmark::kMillisecond);

void BM_Einzelstimmen255x255(benchmark::State& state) {
    umgebung();
    klav::KVD dok(nullptr);
    klav::bench::VieleStimmenDokument(dok);
    klav::AUSGABE a;
    a.document = &dok;
    a.mode = 0;
    a.fileName = umgebung().basis + "/stimmen";
    for (auto _ : state)
        klav::EinzelstimmenErzeugen(&a);
    state.counters["MB"] =
        static_cast<double>(std::filesystem::file_size(a.fileName + ".tex")) / 1e6;
}
BENCHMARK(BM_Einzelstimmen255x255)->Unit(benchmark::kMillisecond);

// One program of the chain as the typesetting path starts it, its output dropped.
void Starte(const klav::TexAufruf& aufruf, const std::string& dir) {
    const klav::VERZEICHNISSE v = klav::VERZEICHNISSE::Standard();
    klav::ProzessAuftrag a;
    a.programm = aufruf.programm;
    a.argumente = aufruf.argumente;
    a.umgebung = klav::TexProgrammUmgebung(v);
    // The chain passes bare names such as kette.tex, so the program has to start in the folder the
    // generator wrote to.
    a.verzeichnis = dir;
    a.ausgabe = klav::AusgabeArt::Verwerfen;
    benchmark::DoNotOptimize(klav::FuehreAus(a).status);
}

// Counter "anteil": the generator's share of the whole chain in per cent.
void BM_AnteilAnDerKette(benchmark::State& state) {
    umgebung();
    klav::KVD dok(nullptr);
    Fuelle(dok, static_cast<int>(state.range(0)));
    klav::AUSGABE a = Auftrag(dok, umgebung().basis + "/kette");
    const klav::VERZEICHNISSE v = klav::VERZEICHNISSE::Standard();
    const klav::MUSICTEX m = klav::MUSICTEX::Standard(v.texFilesDir());
    const klav::TexAufruf latex = klav::LatexAufruf(m, v, "kette.tex");
    double erzeuger = 0, gesamt = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        klav::ErzeugeTeX(&a);
        auto t1 = std::chrono::steady_clock::now();
        Starte(latex, umgebung().basis);
        Starte(klav::MusixflxAufruf(m, v, "kette"), umgebung().basis);
        // MusiXTeX needs two passes: the first records widths, musixflx works out the spacing from
        // them, and this one sets the final lines.
        Starte(latex, umgebung().basis);
        auto t2 = std::chrono::steady_clock::now();
        erzeuger += std::chrono::duration<double>(t1 - t0).count();
        gesamt += std::chrono::duration<double>(t2 - t0).count();
    }
    // gesamt includes the generator's own time: 0.1 s of 2 s gives 5.
    state.counters["anteil"] = gesamt > 0 ? 100.0 * erzeuger / gesamt : 0;
}
BENCHMARK(BM_AnteilAnDerKette)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
