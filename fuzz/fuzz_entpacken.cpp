// The unpacker on arbitrary archives: no crash, and nothing ever appears beside the
// target directory, whatever the entries' names and links say.
#include "arbeitsverzeichnis.h"
#include "installer/entpacken.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string& wurzel() {
    return klav::fuzz::Arbeitsverzeichnis("entpacken");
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
