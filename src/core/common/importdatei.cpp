/*
 * Reads a file in binary blocks of 64 KiB into one vector and derives an import title from a path.
 */
#include "common/importdatei.h"

#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/textids.h"

#include <cstdio>

namespace klav {

bool LiesImportDatei(Oberflaeche* ui, const std::string& file, std::vector<uint8_t>& daten) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        Melde(ui, txt::NichtGefunden, Symbol::Information, Knoepfe::Ok, file);
        return false;
    }
    // Cleared only after the open succeeded, so a missing file leaves the caller's bytes alone;
    // after a read error the part read so far remains.
    daten.clear();
    uint8_t puffer[65536];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0)
        daten.insert(daten.end(), puffer, puffer + n);
    // Taken before fclose, because the stream may not be queried afterwards.
    const bool lesefehler = std::ferror(f) != 0;
    std::fclose(f);
    if (lesefehler) {
        Melde(ui, txt::LeseFehler, Symbol::Fehler, Knoepfe::Ok);
        return false;
    }
    return true;
}

std::string ImportName(const std::string& file) {
    std::string name = NameVon(file);
    Trenne_Extension(name, nullptr);
    return name;
}

} // namespace klav
