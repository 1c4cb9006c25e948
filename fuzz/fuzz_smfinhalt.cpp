// The players' reading of a MIDI file on arbitrary bytes, then the file played from
// its start and from its middle: nothing may read beyond the data, hang or leave a
// note sounding.
#include "playback/abspieler.h"

#include <cstdint>
#include <cstdlib>

namespace {
struct Stumm : klav::Klangziel {
    void Sende(uint8_t, uint8_t, uint8_t) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    klav::SmfInhalt inhalt;
    if (!klav::LiesSmf(daten, laenge, inhalt)) return 0;
    Stumm ziel;
    klav::Abspieler a(ziel);
    a.Lade(inhalt, 0);
    const double ende = a.LaengeMs();
    a.Seek(ende / 2, 0);
    a.Spiele(0);
    // A handful of steps through the time line, to its end.
    for (int i = 1; i <= 8; ++i)
        a.Schritt(ende * i / 8 + 1);
    if (a.Klingend() != 0) std::abort();
    return 0;
}
