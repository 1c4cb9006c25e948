// Appending and changing an entry in a voice of 20 000 entries in the text note
// editor window, list redraw included (offscreen).
#include "editors/texteditorfenster.h"

#include "gui_bench.h"
#include "score/kvd.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

// Opens the text editor window on a prefilled voice and times whole user actions: fill a field,
// click a button, then let the event loop handle what is pending. Aufbau owns document and window
// for one benchmark call. Both benchmarks select a row and process events before timing starts,
// which keeps the setup out of the figures. The fixed 200 iterations keep the voice near its
// starting length while Anhaengen adds to it.
klav::bench::Stumm ui;

struct Aufbau {
    std::unique_ptr<klav::KVD> dok;
    klav::TextEditorFenster* fenster = nullptr;

    explicit Aufbau(std::size_t eintraege) {
        dok = std::make_unique<klav::KVD>(&ui);
        dok->NeuerSatz(&ui, 0);
        dok->NeueStimme(&ui, 0, 0);
        auto& noten = *dok->HoleNoten(0, 0);
        while (noten.size() < eintraege)
            noten.push_back(klav::NeueNote(noten.size() % 7, 0, 7, 8, 1, 8));
        fenster = new klav::TextEditorFenster(dok.get(), 0, 0, &ui);
        fenster->resize(800, 700);
        fenster->show();
        QApplication::processEvents();
    }
    // The window was built on the raw document pointer, so it goes first; dok is released only
    // after this body.
    ~Aufbau() {
        fenster->close();
        delete fenster;
    }
    template <class T> T* kind(const char* name) { return fenster->findChild<T*>(name); }
};

void Anhaengen(benchmark::State& state) {
    Aufbau a(20000);
    auto* note = a.kind<QLineEdit>("note");
    auto* knopf = a.kind<QPushButton>("anhaengen");
    a.fenster->liste()->setCurrentIndex(a.fenster->liste()->model()->index(19999, 0));
    QApplication::processEvents();
    for (auto _ : state) {
        note->setText("g1");
        knopf->click();
        QApplication::processEvents();
    }
    state.counters["Eintraege"] = static_cast<double>(a.dok->HoleNotenAnzahl(0, 0));
}
BENCHMARK(Anhaengen)->Unit(benchmark::kMillisecond)->Iterations(200);

void Veraendern(benchmark::State& state) {
    Aufbau a(20000);
    auto* liste = a.fenster->liste();
    liste->setCurrentIndex(liste->model()->index(10000, 0));
    QApplication::processEvents();
    auto* dynamik = a.kind<QLineEdit>("dynamik");
    auto* knopf = a.kind<QPushButton>("veraendern");
    int i = 0;
    for (auto _ : state) {
        // The value alternates, ff on odd rounds and p on even ones, so no click repeats the value
        // of the one before.
        dynamik->setText(++i % 2 ? "ff" : "p");
        knopf->click();
        QApplication::processEvents();
    }
}
BENCHMARK(Veraendern)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return klav::bench::FensterBenchmarks(argc, argv, ui);
}
