// MusicXML export and import of a movement of 64 voices with 20 000 entries each
// (bar lines every four quarters), and the export of a voice of 100 000 entries at one
// moment: each below one second. The import of 10 000 parts (below 200 MB and 2 s) and of
// .mxl containers, with the peak memory each import adds (getrusage in a child that
// imports once) as a counter.
#include "grenzdokumente.h"
#include "kern_bench.h"
#include "musicxml/mxlcontainer.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "score/kvd.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times MusicXML conversion in memory: baue fills a document, MusicXMLText turns it into a string,
// and LadeMusicXMLDaten reads such a string into a new document. The import and pugixml benchmarks
// build the same text before their loops, so the gap between their times shows roughly what the
// import spends beyond parsing.
klav::bench::NullUi ui;

void baue(klav::KVD& dok) {
    dok.NeuerSatz(&ui, 0);
    for (int v = 0; v < 64; ++v) {
        dok.NeueStimme(&ui, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        // Eleven voices to a system, at most three to a subsystem: voice 63 gets system 6 (63 / 11
        // + 1) and subsystem 3 (8 / 3 + 1).
        st->setSystem(static_cast<uint8_t>(v / 11 + 1));
        st->setSubSystem(static_cast<uint8_t>(v % 11 / 3 + 1));
        auto* n = dok.HoleNoten(0, v);
        // The limit counts bar lines too and is tested once per round. At i = 16000 there are 19
        // 999 entries, so a bar line and a note still go in and the voice ends with 20 001.
        for (int i = 0; n->size() < 20000; ++i) {
            if (i && i % 4 == 0) n->push_back(klav::NeuerTaktstrich(1, 1, 4));
            n->push_back(klav::NeueNote(static_cast<unsigned>((i + v) % 7), (i % 5 == 0) ? 1 : 0,
                                        static_cast<unsigned>(6 + (i + v) % 3), 4, i % 4 ? 1 : 0,
                                        i % 4 ? 4 : 1));
        }
    }
}

void BM_MusicXmlExport64x20000(benchmark::State& state) {
    klav::KVD dok(&ui);
    baue(dok);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string xml = klav::MusicXMLText(dok, 0);
        bytes = xml.size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MusicXmlExport64x20000)->Unit(benchmark::kMillisecond);

// Arg: the kind of entries at the moment (klav::bench::Moment).
void BM_MusicXmlExportEinMoment(benchmark::State& state) {
    klav::KVD dok(&ui);
    klav::bench::EinMomentDokument(dok, static_cast<klav::bench::Moment>(state.range(0)), 100000);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = klav::MusicXMLText(dok, 0).size();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MusicXmlExportEinMoment)
    ->Arg(static_cast<int>(klav::bench::Moment::Akkord))
    ->Arg(static_cast<int>(klav::bench::Moment::Pausen))
    ->Arg(static_cast<int>(klav::bench::Moment::Gemischt))
    ->Unit(benchmark::kMillisecond);

void BM_MusicXmlImport64x20000(benchmark::State& state) {
    klav::KVD quelle(&ui);
    baue(quelle);
    const std::string xml = klav::MusicXMLText(quelle, 0);
    for (auto _ : state) {
        klav::KVD dok(&ui);
        klav::LadeMusicXMLDaten(dok, &ui, reinterpret_cast<const uint8_t*>(xml.data()), xml.size(),
                                "bench");
        benchmark::DoNotOptimize(dok.HoleNotenAnzahl(0, 0));
    }
}
BENCHMARK(BM_MusicXmlImport64x20000)->Unit(benchmark::kMillisecond);

// The XML library alone reading the same text: the part of the import that is parsing.
void BM_PugixmlLiestDenselbenText(benchmark::State& state) {
    klav::KVD quelle(&ui);
    baue(quelle);
    const std::string xml = klav::MusicXMLText(quelle, 0);
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy, so the text stays intact for the next round.
        benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size(),
                                                 pugi::parse_default | pugi::parse_embed_pcdata));
    }
}
BENCHMARK(BM_PugixmlLiestDenselbenText)->Unit(benchmark::kMillisecond);

// How far the peak resident size of a child rises while it imports the bytes once,
// in MB; -1 when the import failed. The child first gives back the free memory it
// inherited and starts its peak anew (clear_refs), or the import would reuse pages
// counted before it.
double SpitzeDesImports(const std::string& daten) {
    int rohr[2];
    if (pipe(rohr) != 0) return -1;
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        malloc_trim(0);
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        rusage vorher{}, nachher{};
        getrusage(RUSAGE_SELF, &vorher);
        klav::KVD dok(&ui);
        const bool ok = klav::LadeMusicXMLDaten(
            dok, &ui, reinterpret_cast<const uint8_t*>(daten.data()), daten.size(), "bench");
        getrusage(RUSAGE_SELF, &nachher);
        const double mb =
            ok ? static_cast<double>(nachher.ru_maxrss - vorher.ru_maxrss) / 1024 : -1;
        const bool geschrieben = write(rohr[1], &mb, sizeof mb) == sizeof mb;
        _exit(geschrieben ? 0 : 1);
    }
    close(rohr[1]);
    double mb = -1;
    if (kind < 0 || read(rohr[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    close(rohr[0]);
    if (kind > 0) waitpid(kind, nullptr, 0);
    return mb;
}

std::string ZehntausendTeile() {
    std::string xml = "<score-partwise version=\"4.0\"><part-list>";
    for (int k = 0; k < 10000; ++k)
        xml += "<score-part id=\"P" + std::to_string(k) + "\"><part-name>T" + std::to_string(k) +
               "</part-name></score-part>";
    xml += "</part-list>";
    for (int k = 0; k < 10000; ++k)
        xml += "<part id=\"P" + std::to_string(k) +
               "\"><measure><attributes><divisions>1</divisions></attributes><note><pitch><step>"
               "C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>"
               "</measure></part>";
    return xml + "</score-partwise>";
}

std::string AlsMxl(const std::string& xml) {
    std::vector<uint8_t> archiv;
    klav::PackeMXL(xml, archiv);
    return std::string(archiv.begin(), archiv.end());
}

// Each iteration is one import in a child; the time includes starting it.
void importiereImKind(benchmark::State& state, const std::string& daten, std::size_t text) {
    double mb = 0;
    for (auto _ : state)
        mb = SpitzeDesImports(daten);
    state.counters["SpitzeMB"] = mb;
    state.counters["TextMB"] = static_cast<double>(text) / 1e6;
    state.counters["SpitzeJeText"] = mb * 1048576 / static_cast<double>(text);
}

void BM_MusicXmlImport10000Teile(benchmark::State& state) {
    const std::string xml = ZehntausendTeile();
    importiereImKind(state, xml, xml.size());
}
BENCHMARK(BM_MusicXmlImport10000Teile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MxlImport10000Teile(benchmark::State& state) {
    const std::string xml = ZehntausendTeile();
    importiereImKind(state, AlsMxl(xml), xml.size());
}
BENCHMARK(BM_MxlImport10000Teile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MxlImport64x20000(benchmark::State& state) {
    klav::KVD quelle(&ui);
    baue(quelle);
    const std::string xml = klav::MusicXMLText(quelle, 0);
    importiereImKind(state, AlsMxl(xml), xml.size());
}
BENCHMARK(BM_MxlImport64x20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
