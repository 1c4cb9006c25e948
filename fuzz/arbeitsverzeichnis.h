// A fuzz target's scratch directory: in memory where the system has it (a file is
// written per input), removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace klav::fuzz {

// Made on the first call. Never destroyed: the clean-up at exit still needs it.
inline const std::string& Arbeitsverzeichnis(const char* name) {
    static const std::string* w = [name] {
        std::string vorlage = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        vorlage += std::string("/klav-fuzz-") + name + "-XXXXXX";
        if (!::mkdtemp(vorlage.data())) std::abort();
        auto* pfad = new std::string(vorlage);
        std::atexit([] {
            std::error_code fehler;
            std::filesystem::remove_all(*w, fehler);
        });
        return pfad;
    }();
    return *w;
}

} // namespace klav::fuzz
