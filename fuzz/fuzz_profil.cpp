// The settings store on arbitrary profile files: no crash, a file that cannot be used
// keeps every byte, and one that opens can be read and written.
#include "arbeitsverzeichnis.h"
#include "common/profildatei.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string& wurzel() {
    return klav::fuzz::Arbeitsverzeichnis("profil");
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which
// equals only an empty input.
std::vector<char> lies(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    const std::string ini = wurzel() + "/KLAV.INI";
    {
        // The stream lives only in this block, so its bytes are flushed and the file closed before
        // the store opens it.
        std::ofstream aus(ini, std::ios::binary | std::ios::trunc);
        aus.write(reinterpret_cast<const char*>(daten), static_cast<std::streamsize>(laenge));
    }
    const std::vector<char> vorher(daten, daten + laenge);
    klav::ProfilFehler fehler = klav::ProfilFehler::Keiner;
    if (auto profil = klav::ProfilDatei::Oeffne(ini, &fehler)) {
        if (fehler != klav::ProfilFehler::Keiner) std::abort();
        // The result is dropped: an arbitrary file may hold this entry or not, so the read only
        // has to survive.
        profil->Lies("KLAVARO", "SICHERN 2.02");
        const uint8_t satz[13] = {1, 0, 0, 0, 1, 0, 0, 0, 15, 1, 0, 0, 0};
        // A refused write is accepted. One that reports success must read back with 13 bytes;
        // their values are not compared.
        if (profil->Schreibe("KLAVARO", "SICHERN 2.02", satz, sizeof satz)) {
            auto gelesen = profil->Lies("KLAVARO", "SICHERN 2.02");
            if (!gelesen || gelesen->size() != sizeof satz) std::abort();
        }
    } else if (fehler == klav::ProfilFehler::Keiner || lies(ini) != vorher) {
        std::abort();
    }
    // Every input uses the same path, so nothing may stay behind for the next one.
    for (const char* rest : {"", "-journal"})
        std::remove((ini + rest).c_str());
    return 0;
}
