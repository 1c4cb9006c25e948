// The clipboard record reader must take any bytes another program left under our format.
#include "editors/notenblock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t laenge) {
    klav::NOTENBLOCK block = klav::LeseNotenBlockBild(daten, laenge);
    if (block.entries.size() > block.entryCount) std::abort();
    if (klav::NOTENBLOCK::Kopf + block.entries.size() * klav::NOTE::Groesse > laenge &&
        !block.entries.empty())
        std::abort();
    for (const klav::NOTE& n : block.entries)
        if (n.kind() > 15) std::abort();
    return 0;
}
