// The plan of a movement of 64 voices x 20 000 entries (ties, slurs, accidentals,
// triplets and bar lines in every bar), planning again after one edit in a 20 000-entry
// voice through the document's cache, and that voice's own part of it.
#include "analysis/planspeicher.h"
#include "analysis/satzplan.h"
#include "kern_bench.h"
#include "score/kvd.h"

#include <benchmark/benchmark.h>

namespace {

using namespace klav;

constexpr std::size_t Eintraege = 20000;

// Bars of 4/4: a tied pair of sharps, a slurred pair, eighth triplets and a chord.
std::vector<NOTE> stimme() {
    std::vector<NOTE> n{NeuerSchluessel(0), NeueTonart(2), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (unsigned i = 0; n.size() < Eintraege; ++i) {
        NOTE a = NeueNote(ArtF, 1, 7, 8, n.size() > 4 ? 1 : 0, n.size() > 4 ? 4 : 1);
        a.setSlur(BogenAnfang);
        NOTE b = NeueNote(ArtF, 1, 7, 8, 1, 8);
        b.setSlur(BogenEnde);
        NOTE c = NeueNote(ArtG, 0, 7, 8, 1, 8);
        c.setSlur(BogenAnfang);
        NOTE d = NeueNote(ArtA, static_cast<int>(i % 3) - 1, 7, 8, 1, 8);
        d.setSlur(BogenEnde);
        n.insert(n.end(), {a, b, c, d});
        for (unsigned k = 0; k < 3; ++k)
            n.push_back(NeueNote(k, 0, 8, 12, 1, k ? 12 : 8));
        n.push_back(NeueNote(ArtC, 0, 7, 4, 1, 12));
        n.push_back(NeueNote(ArtE, 0, 7, 4, 0, 1));
        n.push_back(NeuerTaktstrich(1, 1, 4));
    }
    return n;
}

std::unique_ptr<KVD> dokument(Oberflaeche* ui, int stimmen) {
    auto dok = std::make_unique<KVD>(ui);
    dok->NeuerSatz(ui, 0);
    for (int v = 0; v < stimmen; ++v) {
        dok->NeueStimme(ui, 0, v);
        dok->HoleStimme(0, v)->setSubSystem(static_cast<uint8_t>(1 + v % 4));
        dok->SetzeNoten(0, v, stimme());
    }
    return dok;
}

void PlanVon64Stimmen(benchmark::State& state) {
    bench::PrivatesHeim();
    bench::NullUi ui;
    auto dok = dokument(&ui, 64);
    const SYSTEME systeme = dok->EffektiveSysteme(0);
    for (auto _ : state) {
        SatzPlan p = PlaneSatz(dok->piece.saetze[0], systeme);
        benchmark::DoNotOptimize(p.stimmen.data());
    }
}
BENCHMARK(PlanVon64Stimmen)->Unit(benchmark::kMillisecond);

// One note of a voice in the middle of the movement changed: that voice and the
// accidentals of its staff are planned again (voices alone on their staff, as in a
// piece for one instrument).
void NeuplanungNachEinerNote(benchmark::State& state) {
    bench::PrivatesHeim();
    bench::NullUi ui;
    auto dok = dokument(&ui, 1);
    PlanSpeicher speicher(*dok);
    speicher.Plan(0);
    unsigned oktave = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (*dok->HoleNoten(0, 0))[Eintraege / 2].setOctave(6 + oktave++ % 3);
        dok->NotenGeaendert(0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(speicher.Plan(0));
    }
}
BENCHMARK(NeuplanungNachEinerNote)->Unit(benchmark::kMicrosecond);

// The same in the movement of 64 voices, sixteen on each of its four staves: the voice
// and the accidentals of its staff over sixteen voices.
void NeuplanungImVollenSatz(benchmark::State& state) {
    bench::PrivatesHeim();
    bench::NullUi ui;
    auto dok = dokument(&ui, 64);
    PlanSpeicher speicher(*dok);
    speicher.Plan(0);
    unsigned oktave = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (*dok->HoleNoten(0, 32))[Eintraege / 2].setOctave(6 + oktave++ % 3);
        dok->NotenGeaendert(0, 32);
        state.ResumeTiming();
        benchmark::DoNotOptimize(speicher.Plan(0));
    }
}
BENCHMARK(NeuplanungImVollenSatz)->Unit(benchmark::kMicrosecond);

// The voice's own part of that, without the cache and the staff.
void PlanEinerStimme(benchmark::State& state) {
    const std::vector<NOTE> n = stimme();
    StimmenPlan p;
    for (auto _ : state) {
        PlaneStimme(n, p);
        benchmark::DoNotOptimize(p.beginn.data());
    }
}
BENCHMARK(PlanEinerStimme)->Unit(benchmark::kMicrosecond);

} // namespace
