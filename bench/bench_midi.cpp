// MIDI export of a large piece and import of a large file; the import is measured
// next to midicsv reading the same file.
#include "common/prozess.h"
#include "common/speicher.h"
#include "kern_bench.h"
#include "midi/lade_midi.h"
#include "midi/midi_exp.h"
#include "midi/mididat.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Times the in-process MIDI export and import, alone and paired with the external converters
// csvmidi and midicsv. The export side builds one document in memory and writes it again on each
// pass. The import side reads a generated file that is created on first request and then shared by
// its benchmarks through its path. The converters run as child processes, so their times include
// process start.
klav::bench::NullUi ui;

// 64 voices of 20 000 notes on 16 channels, and the export of all of them.
struct ExportStueck {
    // The export job keeps a pointer to this member, so a copied or moved object would still point
    // at the old document.
    klav::KVD dok{&ui};
    klav::AuswahlSatz es{0, {}};
    klav::AUSGABE a;

    explicit ExportStueck(const std::string& aus) {
        dok.NeuerSatz(&ui, 0);
        for (int v = 0; v < 64; ++v) {
            dok.NeueStimme(&ui, 0, v);
            // Channels wrap after sixteen voices: voices 0, 16, 32 and 48 all play on channel 0.
            dok.HoleStimme(0, v)->setMidiChannel(static_cast<uint8_t>(v % 16));
            auto* n = dok.HoleNoten(0, v);
            // The first note has offset 0/1 and each later one 1/8, equal to its length, so the
            // eighths follow one another without gaps. Adding v shifts the pitch pattern from
            // voice to voice.
            for (int i = 0; i < 20000; ++i)
                n->push_back(klav::NeueNote(static_cast<unsigned>((i + v) % 7), 0,
                                            static_cast<unsigned>(5 + (i + v) % 4), 8, i ? 1 : 0,
                                            i ? 8 : 1));
            es.stimmen.push_back(v);
        }
        a.document = &dok;
        a.window = &ui;
        a.fileName = aus;
    }
    bool Exportiere() { return klav::MidiExportAuswahl(&a, {es}, nullptr) == 1; }
};

void BM_Export64x20000(benchmark::State& state) {
    ExportStueck stueck(klav::bench::PrivatesHeim() + "/export.mid");
    for (auto _ : state)
        benchmark::DoNotOptimize(stueck.Exportiere());
}
BENCHMARK(BM_Export64x20000)->Unit(benchmark::kMillisecond);

// The export against csvmidi writing the same events from their CSV text (made once
// from the export with midicsv), in turn.
void BM_ExportGegenCsvmidi(benchmark::State& state) {
    const std::string heim = klav::bench::PrivatesHeim();
    ExportStueck stueck(heim + "/vergleich.mid");
    // One export has to run before the timing, because midicsv needs the finished file to make the
    // text that csvmidi reads.
    if (!stueck.Exportiere()) return state.SkipWithError("Export fehlgeschlagen");
    klav::ProzessAuftrag text;
    text.programm = "midicsv";
    text.argumente = {heim + "/vergleich.mid", heim + "/vergleich.csv"};
    text.ausgabe = klav::AusgabeArt::Verwerfen;
    if (!klav::FuehreAus(text).Erfolg()) return state.SkipWithError("midicsv fehlt");
    klav::ProzessAuftrag peer;
    peer.programm = "csvmidi";
    peer.argumente = {heim + "/vergleich.csv", heim + "/csvmidi.mid"};
    peer.ausgabe = klav::AusgabeArt::Verwerfen;
    klav::bench::Vergleich v;
    for (auto _ : state) {
        v.Eigen([&] { benchmark::DoNotOptimize(stueck.Exportiere()); });
        v.Peer([&] { benchmark::DoNotOptimize(klav::FuehreAus(peer).status); });
    }
    v.Melde(state);
}
BENCHMARK(BM_ExportGegenCsvmidi)->Unit(benchmark::kMillisecond)->Iterations(10);

// 200 000 notes on four channels, written once.
const std::string& GrosseDatei() {
    // The static initialiser runs once per process; later calls only return the path.
    static const std::string pfad = [] {
        // The heap as the programs set it up.
        klav::RichteSpeicherEin();
        std::string p = klav::bench::PrivatesHeim() + "/gross.mid";
        klav::MidiDatei m;
        // Four notes at a time, released a sixteenth later.
        klav::Open_MidiDatei(m, p.c_str());
        klav::Write_Header_Chunk(m, 0, 1, 480);
        klav::Open_Track_Chunk(m);
        // 50 000 rounds of four notes give the 200 000. Pitches run from 40 (c = 0, i % 12 = 0) to
        // 72 (40 + 21 + 11). Velocities stay within 20 to 119, since a note-on with velocity 0
        // counts as a note-off in MIDI.
        for (int i = 0; i < 50000; ++i) {
            for (unsigned short c = 0; c < 4; ++c)
                klav::Write_Note_On(m, 0, c, static_cast<unsigned short>(40 + 7 * c + i % 12),
                                    static_cast<unsigned short>(20 + i % 100));
            // Times are deltas to the previous event: only the first release waits 120 ticks, a
            // quarter of 480, and the other three fall on the same tick. The pitch formula must
            // match the one above, or notes would be left sounding.
            for (unsigned short c = 0; c < 4; ++c)
                klav::Write_Note_Off(m, c == 0 ? 120 : 0, c,
                                     static_cast<unsigned short>(40 + 7 * c + i % 12), 0);
        }
        klav::Close_Track_Chunk(m);
        klav::Close_MidiDatei(m);
        return p;
    }();
    return pfad;
}

void importiere() {
    // A new document for each import keeps the passes independent; its construction and
    // destruction are part of the measured time.
    klav::KVD dok(&ui);
    klav::Lade_MIDI(dok, &ui, GrosseDatei());
    benchmark::DoNotOptimize(dok.HoleNotenAnzahl(0, 0));
}

klav::ProzessAuftrag midicsv() {
    klav::ProzessAuftrag a;
    a.programm = "midicsv";
    // Given no output file, midicsv writes its text to standard output, which is discarded.
    a.argumente = {GrosseDatei()};
    a.ausgabe = klav::AusgabeArt::Verwerfen;
    return a;
}

void BM_Import200000Noten(benchmark::State& state) {
    for (auto _ : state)
        importiere();
}
BENCHMARK(BM_Import200000Noten)->Unit(benchmark::kMillisecond);

void BM_MidicsvLiestDieselbeDatei(benchmark::State& state) {
    const klav::ProzessAuftrag a = midicsv();
    for (auto _ : state)
        benchmark::DoNotOptimize(klav::FuehreAus(a).status);
}
BENCHMARK(BM_MidicsvLiestDieselbeDatei)->Unit(benchmark::kMillisecond);

// The import and midicsv on the same file, in turn.
void BM_ImportGegenMidicsv(benchmark::State& state) {
    // Building the job also creates the MIDI file, which keeps that work out of the timed loop.
    const klav::ProzessAuftrag a = midicsv();
    klav::bench::Vergleich v;
    for (auto _ : state) {
        v.Eigen(importiere);
        v.Peer([&] { benchmark::DoNotOptimize(klav::FuehreAus(a).status); });
    }
    v.Melde(state);
}
BENCHMARK(BM_ImportGegenMidicsv)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
