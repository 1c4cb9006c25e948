// What the core benchmarks share: a user interface that answers every message with
// "Ok", and a private home so the settings of the user running them stay untouched.
#pragma once

#include "common/oberflaeche.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace klav::bench {

struct NullUi : Oberflaeche {
    Antwort Nachricht(int, const std::string&, Symbol, Knoepfe) override { return Antwort::Ok; }
};

// Made at the first call (HOME and XDG_CONFIG_HOME point there), removed at exit.
inline const std::string& PrivatesHeim() {
    static const std::string pfad = [] {
        char vorlage[] = "/tmp/klavbench.XXXXXX";
        std::string p = mkdtemp(vorlage);
        setenv("HOME", p.c_str(), 1);
        setenv("XDG_CONFIG_HOME", p.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(PrivatesHeim()); });
        return p;
    }();
    return pfad;
}

} // namespace klav::bench
