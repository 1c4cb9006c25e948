// Running a piece of a test in a forked child, and looking at what a directory holds.
#pragma once

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace klav::test {

// Runs f in a child and returns 0 when it returned true. dateiGrenze limits the size
// of every file the child writes, as a full disk would; the test program keeps its own
// limits.
inline int ImKind(const std::function<bool()>& f, rlim_t dateiGrenze = RLIM_INFINITY) {
    const pid_t kind = ::fork();
    if (kind < 0) return -1;
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze{dateiGrenze, dateiGrenze};
        if (dateiGrenze != RLIM_INFINITY) ::setrlimit(RLIMIT_FSIZE, &grenze);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(kind, &status, 0) != kind) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names of the files in a directory, hidden ones included, sorted; directories
// are left out.
inline std::vector<std::string> Dateien(const std::string& verzeichnis) {
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(verzeichnis))
        if (e.is_regular_file()) namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

} // namespace klav::test
