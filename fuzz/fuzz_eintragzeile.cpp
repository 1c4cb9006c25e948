// Entries and lyrics come from document files: any entry must list, show in the form
// and read back without a crash.
#include "editors/eingabe.h"
#include "editors/woerter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t laenge) {
    if (laenge < klav::NOTE::Groesse) return 0;
    klav::NOTE e = klav::NOTE::ausBytes(daten);
    std::string text(reinterpret_cast<const char*>(daten + klav::NOTE::Groesse),
                     laenge - klav::NOTE::Groesse);
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> words = klav::WortListe(text);
    std::string zeile = klav::EintragZeile(e, laenge, words);
    if (zeile.size() < 13) std::abort();
    klav::EINGABE form;
    klav::ZeigeEintrag(e, words, form);
    klav::NOTE zurueck = e;
    klav::LeseEingabe(form, zurueck, nullptr);
    klav::EintragTicks(e);
    klav::NaechsterAbstand(e);
    return 0;
}
