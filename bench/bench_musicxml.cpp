// MusicXML export and import of a movement of 64 voices with 20 000 entries each
// (bar lines every four quarters), and the export of a voice of 100 000 entries at one
// moment: each below one second.
#include "grenzdokumente.h"
#include "kern_bench.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "score/kvd.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

klav::bench::NullUi ui;

void baue(klav::KVD& dok) {
    dok.NeuerSatz(&ui, 0);
    for (int v = 0; v < 64; ++v) {
        dok.NeueStimme(&ui, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        st->setSystem(static_cast<uint8_t>(v / 11 + 1));
        st->setSubSystem(static_cast<uint8_t>(v % 11 / 3 + 1));
        auto* n = dok.HoleNoten(0, v);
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
        benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size(),
                                                 pugi::parse_default | pugi::parse_embed_pcdata));
    }
}
BENCHMARK(BM_PugixmlLiestDenselbenText)->Unit(benchmark::kMillisecond);

} // namespace
