// The start of klavtool as a process, with a command that needs neither sound nor GUI
// (dump of a small document), against /bin/true started the same way; the peak memory
// of klavtool and the shared libraries it loads.
#include "common/prozess.h"
#include "kern_bench.h"
#include "score/kvd.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>

namespace {

klav::ProzessAuftrag auftrag(const std::string& programm, std::vector<std::string> argumente) {
    klav::ProzessAuftrag a;
    a.programm = programm;
    a.argumente = std::move(argumente);
    a.ausgabe = klav::AusgabeArt::Verwerfen;
    return a;
}

const std::string& kleinesDokument() {
    static const std::string pfad = [] {
        std::string p = klav::bench::PrivatesHeim() + "/klein.kvd";
        klav::bench::NullUi ui;
        klav::KVD dok(&ui);
        dok.NeuerSatz(&ui, 0);
        dok.NeueStimme(&ui, 0, 0);
        for (int i = 0; i < 16; ++i)
            dok.HoleNoten(0, 0)->push_back(
                klav::NeueNote(static_cast<unsigned>(i % 7), 0, 4, 4, i ? 1 : 0, i ? 4 : 1));
        dok.SichernAls(&ui, p, false);
        return p;
    }();
    return pfad;
}

// The libraries, as the dynamic loader lists them without running the program.
int bibliotheken() {
    klav::ProzessAuftrag a = auftrag(KLAVTOOL_PFAD, {});
    a.ausgabe = klav::AusgabeArt::Getrennt;
    klav::SetzeVariable(a.umgebung, "LD_TRACE_LOADED_OBJECTS=1");
    const klav::ProzessErgebnis e = klav::FuehreAus(a);
    std::fprintf(stderr, "klavtool lädt:\n%s", e.ausgabe.c_str());
    int n = 0;
    for (char c : e.ausgabe)
        n += c == '\n';
    return n;
}

void BM_KlavtoolStartGegenTrue(benchmark::State& state) {
    const klav::ProzessAuftrag klavtool = auftrag(KLAVTOOL_PFAD, {"dump", kleinesDokument()});
    const klav::ProzessAuftrag peer = auftrag("/bin/true", {});
    klav::bench::Vergleich v;
    for (auto _ : state) {
        v.Eigen([&] {
            if (!klav::FuehreAus(klavtool).Erfolg()) state.SkipWithError("klavtool scheiterte");
        });
        v.Peer([&] { klav::FuehreAus(peer); });
    }
    v.Melde(state);
    // The largest child this process waited for: klavtool, /bin/true is smaller.
    rusage r{};
    ::getrusage(RUSAGE_CHILDREN, &r);
    state.counters["klavtool_MiB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
    state.counters["bibliotheken"] = bibliotheken();
}
BENCHMARK(BM_KlavtoolStartGegenTrue)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
