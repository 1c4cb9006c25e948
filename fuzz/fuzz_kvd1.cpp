// First-version main files from the fuzzer; every note file is a piece of the
// same input, chosen by its number, so the note conversion is fuzzed as well.
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
std::string privatesHeim;
void raeumeAuf() {
    std::error_code ec;
    if (!privatesHeim.empty()) std::filesystem::remove_all(privatesHeim, ec);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A private home, so the settings store never touches the user's profile.
    char vorlage[] = "/tmp/fuzz_kvd1.XXXXXX";
    if (char* d = ::mkdtemp(vorlage)) {
        privatesHeim = d;
        ::setenv("HOME", d, 1);
        ::setenv("XDG_CONFIG_HOME", d, 1);
        std::atexit(raeumeAuf);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // One document for all runs: creating one reads the whole profile each time.
    static klav::KVD dok(nullptr);
    dok.piece.saetze.clear();
    klav::SpeicherQuelle hauptDatei(data, size);
    LadeKVD1Daten(dok, nullptr, hauptDatei, [&](unsigned nummer) -> std::unique_ptr<klav::Quelle> {
        if (size == 0 || nummer % 3 == 2) return nullptr; // some note files are missing
        const std::size_t ab = (static_cast<std::size_t>(nummer) * 8) % size;
        const std::size_t laenge = size - ab < 515 ? size - ab : 515; // up to 64 records and a tail
        return std::make_unique<klav::SpeicherQuelle>(data + ab, laenge);
    });
    return 0;
}
