// The environment file reader and the TeX log readers on arbitrary bytes: no crash, the
// entries fit the block, no entry is empty, the error lines begin with TeX's "!", and the
// byte the page view finds for the error lies in the TeX text (here the bytes again).
#include "common/umgebungsdatei.h"
#include "typeset/notenbildsatz.h"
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
    const std::size_t byte = klav::FehlerByte(text, erster, zeilen);
    if (byte != std::string::npos && byte > text.size()) std::abort();
    if ((byte == std::string::npos) != (klav::FehlerZeile(erster) <= 0)) std::abort();
    return 0;
}
