// A piece of 1, 10 and 40 pages to PDF as `klavtool typeset` makes it (generator, latex,
// musixflx, latex, dvipdfmx): with the preloaded LaTeX format, with the plain chain, and
// MuseScore 3 writing the PDF of the same notes from its own file (made in the set-up from
// Klavaro's MusicXML export). Counter "verhaeltnis": Klavaro's time over MuseScore's.
#include "common/prozess.h"
#include "common/verzeichnisse.h"
#include "kern_bench.h"
#include "musicxml/mxlexport.h"
#include "satzstueck.h"
#include "score/kvd.h"
#include "typeset/erzeugen.h"
#include "typeset/programme.h"
#include "typeset/texkette.h"
#include "workspace/ausgabe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Stueck {
    std::string basis; // TeX file without ".tex"
    std::string mscz;  // MuseScore's own file, "" without mscore3
    std::unique_ptr<klav::KVD> dok;
    klav::AUSGABE auftrag;
};

Stueck& StueckMit(int seiten) {
    static std::map<int, Stueck> stuecke;
    Stueck& s = stuecke[seiten];
    if (s.dok) return s;
    const std::string dir = klav::bench::PrivatesHeim() + "/s" + std::to_string(seiten);
    std::filesystem::create_directories(dir);
    s.dok = std::make_unique<klav::KVD>(nullptr);
    klav::bench::Fuelle(*s.dok, seiten * klav::bench::EintraegeJeSeite);
    s.basis = dir + "/stueck";
    s.auftrag.document = s.dok.get();
    s.auftrag.mode = 1;
    s.auftrag.fileName = s.basis;
    for (int v = 0; v < klav::bench::Stimmen; ++v)
        s.auftrag.marks[0][static_cast<std::size_t>(v)] = 1;
    static klav::bench::NullUi ui;
    if (klav::IstAusfuehrbar("mscore3") &&
        klav::MusicXML_Export(*s.dok, &ui, dir + "/stueck.musicxml") == 1) {
        klav::ProzessAuftrag a;
        a.programm = "mscore3";
        a.argumente = {"-o", dir + "/stueck.mscz",
                       klav::MusicXMLSatzDatei(dir + "/stueck.musicxml", 0)};
        klav::SetzeVariable(a.umgebung, "QT_QPA_PLATFORM=offscreen");
        a.ausgabe = klav::AusgabeArt::Verwerfen;
        if (klav::FuehreAus(a).Erfolg()) s.mscz = dir + "/stueck.mscz";
    }
    return s;
}

// The pages of the last run, from TeX's log.
int Seiten(const std::string& basis) {
    std::ifstream f(basis + ".log");
    std::string zeile;
    while (std::getline(f, zeile)) {
        const auto p = zeile.find(".dvi (");
        if (p != std::string::npos) return std::atoi(zeile.c_str() + p + 6);
    }
    return 0;
}

double MuseScore(const Stueck& s) {
    klav::ProzessAuftrag a;
    a.programm = "mscore3";
    a.argumente = {"-o", s.basis + "-mscore.pdf", s.mscz};
    klav::SetzeVariable(a.umgebung, "QT_QPA_PLATFORM=offscreen");
    a.ausgabe = klav::AusgabeArt::Verwerfen;
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(klav::FuehreAus(a).status);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Argument 0: pages; argument 1: 1 with the format, 0 the plain chain. Klavaro and
// MuseScore take turns, so that both see the same machine.
void BM_Satz(benchmark::State& state) {
    Stueck& s = StueckMit(static_cast<int>(state.range(0)));
    klav::VERZEICHNISSE v = klav::VERZEICHNISSE::Standard();
    const klav::MUSICTEX m = klav::MUSICTEX::Standard(v.texFilesDir());
    if (state.range(1) == 0) {
        // A TEMP directory where no format directory can be made.
        const std::string temp = klav::bench::PrivatesHeim() + "/ohne-format";
        std::filesystem::create_directories(temp);
        std::ofstream(temp + "/latexformat") << "\n";
        v.setPfad(klav::VERZEICHNISSE::Temp, temp);
    }
    klav::ErzeugeTeX(&s.auftrag);
    if (!klav::SetzeTexDatei(s.basis, "", v, m).erfolg) {
        state.SkipWithError("the chain failed");
        return;
    }
    double klavaro = 0, musescore = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        klav::ErzeugeTeX(&s.auftrag);
        benchmark::DoNotOptimize(klav::SetzeTexDatei(s.basis, "", v, m).erfolg);
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(t);
        klavaro += t;
        if (!s.mscz.empty()) musescore += MuseScore(s);
    }
    state.counters["seiten"] = Seiten(s.basis);
    if (musescore > 0) state.counters["verhaeltnis"] = klavaro / musescore;
}
BENCHMARK(BM_Satz)
    ->ArgsProduct({{1, 10, 40}, {1, 0}})
    ->ArgNames({"seiten", "format"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
