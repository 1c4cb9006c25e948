// The help library parser on arbitrary bytes: no crash, and whatever it accepts
// is consistent (every indexed panel can be looked up).
#include "shell/hilfedatei.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    auto datei = klav::HilfeDatei::Zerlege(reinterpret_cast<const char*>(daten), laenge);
    if (!datei) return 0;
    for (const klav::HilfePanel* p : datei->Index())
        if (datei->Panel(p->nummer) != p) std::abort();
    return 0;
}
