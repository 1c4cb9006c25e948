// The page view offscreen, from a change of the document (one note of the first voice
// changed) to the new page on the screen, for pieces of 1, 10 and 40 pages; stage by
// stage: the pause after the change, the snapshot, the TeX file, the chain (the format's
// check, latex, musixflx, latex, dvipdfmx), reading the PDF, loading and drawing the page
// (medians in milliseconds as counters).
#include "gui_bench.h"
#include "satzstueck.h"
#include "score/kvd.h"
#include "typeset/notenbildfenster.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

klav::bench::Stumm ui;

double Median(std::vector<double> w) {
    if (w.empty()) return 0;
    std::nth_element(w.begin(), w.begin() + static_cast<long>(w.size() / 2), w.end());
    return w[w.size() / 2];
}

// Until the view shows the newest run; false when it never came.
bool WarteAufSeite(const klav::NotenbildFenster& f) {
    QElapsedTimer uhr;
    uhr.start();
    while (f.GezeigterLauf() < f.GestarteterLauf() || f.Setzt() || f.GestarteterLauf() == 0) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (uhr.elapsed() > 120000) return false;
    }
    return true;
}

void BM_AenderungBisSeite(benchmark::State& state) {
    const int seiten = static_cast<int>(state.range(0));
    auto dok = std::make_unique<klav::KVD>(&ui);
    klav::bench::Fuelle(*dok, seiten * klav::bench::EintraegeJeSeite);
    auto* f = new klav::NotenbildFenster(dok.get(), &ui);
    f->resize(800, 1000);
    f->show();
    // The format and the first page are made before the clock runs.
    if (!WarteAufSeite(*f) || f->Bild().isNull()) {
        state.SkipWithError("no page");
        delete f;
        return;
    }
    std::vector<double> gesamt, auftrag, erzeugen, kette, lesen, zeichnen;
    std::vector<double> schritte[5];
    unsigned art = 0;
    for (auto _ : state) {
        std::vector<klav::NOTE> noten = *dok->HoleNoten(0, 0);
        noten[3].setKind(art++ % 7);
        const auto t0 = std::chrono::steady_clock::now();
        dok->SetzeNoten(0, 0, std::move(noten));
        if (!WarteAufSeite(*f) || !f->Status().isEmpty()) {
            state.SkipWithError(qPrintable(f->Status()));
            break;
        }
        const double t =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        state.SetIterationTime(t / 1000);
        const klav::NotenbildZeiten& z = f->Zeiten();
        gesamt.push_back(t);
        auftrag.push_back(z.auftrag);
        erzeugen.push_back(z.erzeugen);
        kette.push_back(z.kette);
        lesen.push_back(z.lesen);
        zeichnen.push_back(z.zeichnen);
        for (int k = 0; k < 5; ++k)
            schritte[k].push_back(z.schritte[k]);
    }
    state.counters["seiten"] = f->Seiten();
    state.counters["gesamt_ms"] = Median(gesamt);
    state.counters["pause_ms"] = klav::NotenbildFenster::Wartezeit;
    state.counters["auftrag_ms"] = Median(auftrag);
    state.counters["erzeugen_ms"] = Median(erzeugen);
    state.counters["kette_ms"] = Median(kette);
    state.counters["lesen_ms"] = Median(lesen);
    state.counters["zeichnen_ms"] = Median(zeichnen);
    const char* const namen[5] = {"format_ms", "latex1_ms", "musixflx_ms", "latex2_ms",
                                  "dvipdfmx_ms"};
    for (int k = 0; k < 5; ++k)
        state.counters[namen[k]] = Median(schritte[k]);
    delete f;
}
BENCHMARK(BM_AenderungBisSeite)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->ArgName("seiten")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    return klav::bench::FensterBenchmarks(argc, argv, ui);
}
