// The MusicXML import on arbitrary bytes (XML or an .mxl archive): it must end with
// a piece or a message, never read beyond the data, and never crash.
#include "musicxml/mxlimport.h"
#include "score/kvd.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    klav::KVD dok(nullptr);
    klav::LadeMusicXMLDaten(dok, nullptr, daten, laenge, "fuzz");
    return 0;
}
