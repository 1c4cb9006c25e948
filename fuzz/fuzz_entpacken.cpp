// The unpacker on arbitrary archives: no crash, and nothing ever appears beside the
// target directory, whatever the entries' names and links say.
#include "installer/entpacken.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string& wurzel() {
    static const std::string w = [] {
        char vorlage[] = "/tmp/klav-fuzz-entpacken-XXXXXX";
        if (!::mkdtemp(vorlage)) std::abort();
        return std::string(vorlage);
    }();
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const std::string ziel = wurzel() + "/ziel";
    klav::EntpackeDaten(daten, laenge, ziel, {});
    for (const auto& e : fs::directory_iterator(wurzel()))
        if (e.path() != ziel) std::abort();
    std::error_code fehler;
    fs::remove_all(ziel, fehler);
    return 0;
}
