// The document loader on arbitrary bytes: no crash, no read or allocation beyond them.
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

class Stumm : public klav::Oberflaeche {
  public:
    klav::Antwort Nachricht(int, const std::string&, klav::Symbol, klav::Knoepfe) override {
        return klav::Antwort::Ok;
    }
};

// The document reads the profile when it is created: give it a private one.
void bereiteProfilVor() {
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    char vorlage[] = "/tmp/klavfuzz.XXXXXX";
    std::string basis = ::mkdtemp(vorlage);
    std::filesystem::create_directories(basis + "/Klavaro");
    ::setenv("HOME", basis.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (basis + "/config").c_str(), 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    bereiteProfilVor();
    Stumm ui;
    klav::KVD dok(nullptr);
    klav::SpeicherQuelle quelle(daten, laenge);
    LadeKVD2Daten(dok, &ui, quelle);
    unsigned long summe = 0;
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            summe += dok.HoleNotenAnzahl(s, v);
    if (summe * klav::NOTE::Groesse > laenge) std::abort();
    return 0;
}
