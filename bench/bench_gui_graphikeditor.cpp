// Painting the graphical editor's client area offscreen: 24 rows of 25 columns of
// dense voices, and a row scrolled to the end of a 20 000-entry voice, each against
// the same area with nothing but the staff lines (voices without entries); the dense
// rows also with the symbols from the music font's outlines.
#include "editors/graphikeditor.h"
#include "editors/symbolmaler.h"

#include "gui_bench.h"
#include "score/kvd.h"
#include "tools/graphikklick.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

klav::bench::Stumm ui;

// Sixteenths with accidentals, dots, slurs and dynamics, a bar line every bar.
std::vector<klav::NOTE> dicht(std::size_t eintraege, bool leer) {
    std::vector<klav::NOTE> noten = {klav::NeuerSchluessel(0), klav::NeueTonart(3),
                                     klav::NeuerTakt(4, 4)};
    if (leer) return noten;
    for (std::size_t i = 0; noten.size() < eintraege; ++i) {
        if (i % 16 == 15) noten.push_back(klav::NeuerTaktstrich(1, 0, 1));
        klav::NOTE n = klav::NeueNote(i % 7, static_cast<int>(i % 3) - 1, 6 + i % 3, 16,
                                      noten.size() > 3 ? 1 : 0, 16);
        n.setSlur(i % 4 == 0 ? 0 : i % 4 == 3 ? 2 : 1);
        n.setDynamic(i % 11);
        n.setOrnament(i % 5 == 0 ? 1 + i % 35 : 0);
        noten.push_back(n);
    }
    return noten;
}

struct Aufbau {
    klav::KVD dok{&ui};
    klav::GraphikEditor ed{&ui};
    QImage bild{1600, 1200, QImage::Format_RGB32};

    Aufbau(int stimmen, std::size_t eintraege, bool leer) {
        dok.NeuerSatz(&ui, 0);
        for (int v = 0; v < stimmen; ++v) {
            dok.NeueStimme(&ui, 0, v);
            dok.SetzeNoten(0, v, dicht(eintraege, leer));
        }
        ed.LadeSymbole();
        ed.einstellungen.setVisibleVoices(static_cast<int16_t>(stimmen));
        ed.einstellungen.setColumns(25);
        ed.einstellungen.setRaster(16);
        ed.Starte({&dok, 0, 0});
        ed.SetzeGroesse(bild.width(), bild.height());
    }
    void male(klav::SymbolMaler& maler) {
        klav::Zeichnungen liste;
        ed.Zeichne(liste);
        QPainter p(&bild);
        maler.Male(p, bild.height(), liste);
    }
};

void Volle24Zeilen(benchmark::State& state, bool leer) {
    Aufbau a(24, 400, leer);
    klav::SymbolMaler maler(a.ed.anzeige.symbols);
    for (auto _ : state)
        a.male(maler);
}

void Volle24ZeilenAusUmrissen(benchmark::State& state) {
    Aufbau a(24, 400, false);
    klav::SymbolUmrisse umrisse;
    if (!umrisse.Lade(klav::SymbolVerzeichnis(&ui))) state.SkipWithError("no music font");
    klav::SymbolMaler maler(a.ed.anzeige.symbols, &umrisse);
    for (auto _ : state)
        a.male(maler);
}

void EndeDerLangenStimme(benchmark::State& state, bool leer) {
    Aufbau a(1, 20000, leer);
    a.ed.einstellungen.setVisibleVoices(3);
    // The left edge two bars before the end of the long voice.
    long ende = 0;
    for (const klav::NOTE& n : *a.dok.HoleNoten(0, 0))
        ende += klav::OffsetTicks(n);
    klav::Zeitpunkt t = klav::AusTicks(leer ? 0 : ende - 2 * 384);
    a.ed.anzeige.scrollWhole = t.ganze;
    a.ed.anzeige.scrollTicks = t.ticks;
    klav::SymbolMaler maler(a.ed.anzeige.symbols);
    for (auto _ : state)
        a.male(maler);
}

// One click near the end of the long voice: a quarter inserted with automatic spacing,
// bar lines and lyrics, then its row painted; the voice is set back between clicks.
void KlickAmEndeDerLangenStimme(benchmark::State& state) {
    Aufbau a(1, 20000, false);
    a.ed.einstellungen.setAutoSpacing(1);
    a.ed.einstellungen.setAutoBarLines(1);
    a.ed.einstellungen.setLyricsEveryNote(1);
    long ende = 0;
    for (const klav::NOTE& n : *a.dok.HoleNoten(0, 0))
        ende += klav::OffsetTicks(n);
    klav::Zeitpunkt t = klav::AusTicks(ende - 384);
    a.ed.anzeige.scrollWhole = t.ganze;
    a.ed.anzeige.scrollTicks = t.ticks;
    const std::vector<klav::NOTE> vorher = *a.dok.HoleNoten(0, 0);
    klav::SymbolMaler maler(a.ed.anzeige.symbols);
    const int x = a.bild.width() * 12 / 25, y = a.bild.height() / 2;
    for (auto _ : state) {
        klav::KlickWirkung k = klav::BearbeiteKlick(a.ed, x, y, klav::Maustaste::Links);
        if (!k.geaendert) state.SkipWithError("the click changed nothing");
        a.male(maler);
        state.PauseTiming();
        a.dok.SetzeNoten(0, 0, vorher);
        // The window has painted the voice since: its plan is renewed.
        a.ed.Plan();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(Volle24Zeilen, dicht, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Volle24Zeilen, nur_linien, true)->Unit(benchmark::kMillisecond);
BENCHMARK(Volle24ZeilenAusUmrissen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndeDerLangenStimme, dicht, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndeDerLangenStimme, nur_linien, true)->Unit(benchmark::kMillisecond);
BENCHMARK(KlickAmEndeDerLangenStimme)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return klav::bench::FensterBenchmarks(argc, argv, ui);
}
