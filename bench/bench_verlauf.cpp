// The undo history: undoing a transposition of 64 voices x 20 000 entries, the cost of one
// edit's step in that piece, and the memory
// its steps take for 200 single-note clicks (automatic spacing and bar lines on) in a
// voice of 20 000 entries, with the shadow of the piece it compares against.
#include "common/befehlsids.h"
#include "editors/werkzeugleiste.h"
#include "kern_bench.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "tools/graphikklick.h"
#include "tools/transponieren.h"

#include <benchmark/benchmark.h>

namespace {

using namespace klav;

constexpr int Eintraege = 20000;

// Bars of four quarters with their bar lines, after clef, key, tempo and meter.
std::vector<NOTE> stimme() {
    std::vector<NOTE> n{NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
    for (int i = 0; n.size() < Eintraege; ++i) {
        n.push_back(NeueNote(static_cast<unsigned>(i % 7), 0, 7, 4, i % 4 ? 1 : 0, i % 4 ? 4 : 1));
        if (i % 4 == 3) n.push_back(NeuerTaktstrich(1, 1, 4));
    }
    return n;
}

std::unique_ptr<KVD> dokument(Oberflaeche* ui, int stimmen) {
    auto dok = std::make_unique<KVD>(ui);
    dok->NeuerSatz(ui, 0);
    for (int v = 0; v < stimmen; ++v) {
        dok->NeueStimme(ui, 0, v);
        dok->SetzeNoten(0, v, stimme());
    }
    dok->FuehreVerlauf();
    return dok;
}

void RueckgaengigTransposition(benchmark::State& state) {
    bench::PrivatesHeim();
    bench::NullUi ui;
    auto dok = dokument(&ui, 64);
    {
        VerlaufsSchritt schritt(dok.get(), cmd::Transponieren);
        for (int v = 0; v < 64; ++v) {
            std::vector<NOTE> n = *dok->HoleNoten(0, v);
            TransponiereStimme(n, 2, true);
            dok->SetzeNoten(0, v, std::move(n));
        }
    }
    for (auto _ : state) {
        if (!WendeVerlauf(dok.get(), true)) state.SkipWithError("nothing to undo");
        state.PauseTiming();
        WendeVerlauf(dok.get(), false);
        state.ResumeTiming();
    }
    state.counters["Schrittbytes"] = static_cast<double>(dok->verlauf()->Bytes());
}
BENCHMARK(RueckgaengigTransposition)->Unit(benchmark::kMillisecond);

// What one edit costs the history in that piece: the comparison of all 64 voices with
// the shadow, and the step of one changed entry.
void SchrittNachEinerNote(benchmark::State& state) {
    bench::PrivatesHeim();
    bench::NullUi ui;
    auto dok = dokument(&ui, 64);
    unsigned oktave = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (*dok->HoleNoten(0, 31))[10000].setOctave(oktave++ % 8);
        dok->NotenGeaendert(0, 31);
        state.ResumeTiming();
        SchliesseSchritt(dok.get(), cmd::GraphikEditor);
    }
}
BENCHMARK(SchrittNachEinerNote)->Unit(benchmark::kMillisecond);

// The click measured with what the history does after it (the comparison with the
// shadow and the step); the memory of the 200 steps as counters.
void KlickSpeicher(benchmark::State& state) {
    bench::PrivatesHeim();
    bench::NullUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        auto dok = dokument(&ui, 1);
        ANZEIGEN a;
        a.target = {dok.get(), 0, 0};
        a.scrollWhole = 2000; // the middle of the voice
        GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
        g.setAutoSpacing(1);
        g.setAutoBarLines(1);
        WERKZEUG w;
        Werkzeugleiste leiste(w, &ui, {" "});
        const Flaeche f{750, 600, g.columns(), g.visibleVoices()};
        const std::vector<std::string> woerter{" "};
        state.ResumeTiming();
        int geaendert = 0;
        // A click on a note already there changes nothing; the next one goes on.
        for (int k = 0; geaendert < 200 && k < 400; ++k) {
            const int x = 50 * (1 + k % 13) + 10;
            const int y = 20 * (6 + k % 9);
            geaendert += BearbeiteKlick(a, g, w, f, x, y, Maustaste::Links, woerter).geaendert;
        }
        state.PauseTiming();
        const Verlauf& v = *dok->verlauf();
        if (v.Schritte() != static_cast<std::size_t>(geaendert) || geaendert < 200)
            state.SkipWithError("the clicks were no steps");
        state.counters["Klicks"] = geaendert;
        state.counters["Verlaufsbytes"] = static_cast<double>(v.Bytes());
        state.counters["Schattenbytes"] = static_cast<double>(v.SchattenBytes());
        state.counters["Gesamtbytes"] = static_cast<double>(v.Bytes() + v.SchattenBytes());
        dok.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(KlickSpeicher)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
