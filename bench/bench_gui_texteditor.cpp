// Appending and changing an entry in a voice of 20 000 entries in the text note
// editor window, list redraw included (offscreen).
#include "editors/texteditorfenster.h"

#include "common/inifile.h"
#include "score/kvd.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class Stumm : public klav::Oberflaeche {
  public:
    klav::Antwort Nachricht(int, const std::string&, klav::Symbol, klav::Knoepfe) override {
        return klav::Antwort::Abbruch;
    }
    std::optional<std::string> FrageIniPfad(const std::string&) override { return profil; }
    std::string profil;
};

Stumm ui;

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
        dynamik->setText(++i % 2 ? "ff" : "p");
        knopf->click();
        QApplication::processEvents();
    }
}
BENCHMARK(Veraendern)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir heim;
    qputenv("HOME", heim.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (heim.path() + "/config").toUtf8());
    ui.profil = (heim.path() + "/Klavaro").toStdString();
    QDir().mkpath(QString::fromStdString(ui.profil));
    QApplication app(argc, argv);
    std::string ort;
    klav::IniPfadDlg(&ui, &ort);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
