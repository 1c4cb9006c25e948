// The environment file reader and the TeX log readers on arbitrary bytes: no crash, the
// entries fit the block, no entry is empty, and the error lines begin with TeX's "!".
#include "common/umgebungsdatei.h"
#include "typeset/texkette.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const std::string text(reinterpret_cast<const char*>(daten), laenge);
    if (auto e = klav::UmgebungsEintraege(text)) {
        std::size_t belegt = 1;
        for (const std::string& eintrag : *e) {
            if (eintrag.empty()) std::abort();
            belegt += eintrag.size() + 1;
        }
        if (belegt > klav::UmgebungsBlockGroesse) std::abort();
    }
    const std::string zeilen = klav::TexFehlerZeilen(text);
    if (!zeilen.empty() && zeilen[0] != '!') std::abort();
    const std::string erster = klav::ErsterTexFehler(text, "a.tex");
    if (erster.empty() != zeilen.empty()) std::abort();
    return 0;
}
