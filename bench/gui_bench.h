// What every window benchmark needs: a silent user interface with its own profile
// in a temporary home, Qt offscreen, then the registered benchmarks.
#pragma once

#include "common/inifile.h"
#include "common/oberflaeche.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace klav::bench {

class Stumm : public Oberflaeche {
  public:
    Antwort Nachricht(int, const std::string&, Symbol, Knoepfe) override {
        return Antwort::Abbruch;
    }
    std::optional<std::string> FrageIniPfad(const std::string&) override { return profil; }
    std::string profil;
};

inline int FensterBenchmarks(int argc, char** argv, Stumm& ui) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir heim;
    qputenv("HOME", heim.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (heim.path() + "/config").toUtf8());
    ui.profil = (heim.path() + "/Klavaro").toStdString();
    QDir().mkpath(QString::fromStdString(ui.profil));
    QApplication app(argc, argv);
    std::string ort;
    IniPfadDlg(&ui, &ort);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace klav::bench
