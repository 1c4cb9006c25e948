// The internal player: from the play command to the first note sounding, for a
// movement of 64 voices — the export of its file, opening device 1 (FluidSynth with
// its soundfont, rendering into a WAV file) and the start of playing.
#include "common/befehlsids.h"
#include "kern_bench.h"
#include "midi/midi_exp.h"
#include "playback/sequencer.h"
#include "score/kvd.h"
#include "workspace/containerbefehle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct KeineListe : klav::ArbeitsListe {
    int Anzahl() const override { return 0; }
    Eintrag Hole(int) const override { return {}; }
    int Kontext() const override { return -1; }
};

klav::bench::NullUi ui;

void BM_PlayBisZurErstenNote64Stimmen(benchmark::State& state) {
    klav::bench::PrivatesHeim();
    klav::SetzeKlangdatei(klav::bench::PrivatesHeim() + "/bench.wav");
    klav::KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    for (int v = 0; v < 64; ++v) {
        dok.NeueStimme(&ui, 0, v);
        auto* noten = dok.HoleNoten(0, v);
        for (int i = 0; i < 400; ++i)
            noten->push_back(klav::NeueNote(static_cast<unsigned>(i % 7), 0, 5 + v % 4, 8,
                                            i ? 1 : 0, i ? 8 : 1));
    }
    KeineListe liste;
    for (auto _ : state) {
        klav::Auftrag job = klav::BaueAuftrag(&ui, klav::cmd::InternSpieler + 1, dok, liste, true);
        if (!klav::Midi_Export(job.get())) {
            state.SkipWithError("export failed");
            break;
        }
        klav::MMPM m(&ui, klav::SatzDateiName(job->fileName, 0, 1), 1);
        if (!m.deviceId() || !m.Play({})) {
            state.SkipWithError("device 1 did not open");
            break;
        }
        while (m.Klingend() == 0)
            std::this_thread::yield();
        state.PauseTiming();
        m.Stop();
        state.ResumeTiming();
    }
    klav::SetzeKlangdatei("");
}
BENCHMARK(BM_PlayBisZurErstenNote64Stimmen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
