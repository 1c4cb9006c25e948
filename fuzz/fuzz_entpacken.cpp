// The unpacker on arbitrary archives: no crash, and nothing ever appears beside the
// target directory, whatever the entries' names and links say.
#include "installer/entpacken.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// In memory where the system has it: the unpacking writes and removes a tree per input.
// Never destroyed: the clean-up at exit still needs it.
const std::string& wurzel() {
    static const std::string* w = [] {
        std::string vorlage = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        vorlage += "/klav-fuzz-entpacken-XXXXXX";
        if (!::mkdtemp(vorlage.data())) std::abort();
        return new std::string(vorlage);
    }();
    return *w;
}

const bool aufraeumen = std::atexit([] {
                            std::error_code fehler;
                            fs::remove_all(wurzel(), fehler);
                        }) == 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    (void)aufraeumen;
    const std::string ziel = wurzel() + "/ziel";
    klav::EntpackeDaten(daten, laenge, ziel, {});
    for (const auto& e : fs::directory_iterator(wurzel()))
        if (e.path() != ziel) std::abort();
    std::error_code fehler;
    fs::remove_all(ziel, fehler);
    return 0;
}
