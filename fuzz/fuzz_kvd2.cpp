// The document loader on arbitrary bytes: no crash, no read or allocation beyond them.
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"

#include <string>

namespace {

// Answers each message with Ok at once, so the loader can report through a real interface object
// without waiting for anybody.
class Stumm : public klav::Oberflaeche {
  public:
    klav::Antwort Nachricht(int, const std::string&, klav::Symbol, klav::Knoepfe) override {
        return klav::Antwort::Ok;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    Stumm ui;
    klav::KVD dok(nullptr);
    klav::SpeicherQuelle quelle(daten, laenge);
    klav::LadeKVD2Daten(dok, &ui, quelle);
    unsigned long summe = 0;
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            summe += dok.HoleNotenAnzahl(s, v);
    // An entry takes Groesse bytes, so a sum above the input's length means the loader made
    // entries the data cannot have held.
    if (summe * klav::NOTE::Groesse > laenge) std::abort();
    return 0;
}
