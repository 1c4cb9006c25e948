/*
 * Turns a run of notes into a byte image and back, and passes that image through a Zwischenablage.
 * Writing builds the complete image before handing it over in one call; reading fetches it, limits
 * the count to the bytes present and copies the entries out.
 */
#include "editors/notenblock.h"

#include "common/bytes.h"

namespace klav {

std::vector<uint8_t> SchreibeNotenBlockBild(const NOTE* noten, std::size_t anzahl) {
    std::vector<uint8_t> bild(NOTENBLOCK::Kopf + anzahl * NOTE::Groesse);
    schreibeU32(bild.data(), static_cast<uint32_t>(anzahl));
    // The buffer already has its final size, so no later growth moves it away from the address
    // stored here.
    auto adresse = reinterpret_cast<std::uintptr_t>(bild.data() + NOTENBLOCK::Kopf);
    schreibeU32(bild.data() + 4, static_cast<uint32_t>(adresse));
    for (std::size_t i = 0; i < anzahl; ++i)
        noten[i].inBytes(bild.data() + NOTENBLOCK::Kopf + i * NOTE::Groesse);
    return bild;
}

NOTENBLOCK LeseNotenBlockBild(const uint8_t* daten, std::size_t laenge) {
    NOTENBLOCK block;
    if (daten == nullptr || laenge < NOTENBLOCK::Kopf) return block;
    block.entryCount = leseU32(daten);
    block.entryAddress = leseU32(daten + 4);
    // Only whole entries count: 20 bytes after the head hold 20 / 7 = 2, so a stored count of 5
    // yields two entries while entryCount stays 5.
    std::size_t vorhanden = (laenge - NOTENBLOCK::Kopf) / NOTE::Groesse;
    std::size_t anzahl = block.entryCount < vorhanden ? block.entryCount : vorhanden;
    block.entries.reserve(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i)
        block.entries.push_back(NOTE::ausBytes(daten + NOTENBLOCK::Kopf + i * NOTE::Groesse));
    return block;
}

bool SchreibeNotenBlock(Zwischenablage* ablage, const NOTE* noten, std::size_t anzahl) {
    if (ablage == nullptr) return false;
    return ablage->LegeAb(SchreibeNotenBlockBild(noten, anzahl));
}

std::vector<NOTE> LeseNotenBlock(const Zwischenablage* ablage) {
    if (ablage == nullptr) return {};
    auto bild = ablage->Hole();
    if (!bild) return {};
    return LeseNotenBlockBild(bild->data(), bild->size()).entries;
}

bool HatNotenBlock(const Zwischenablage* ablage) {
    return ablage != nullptr && ablage->Hole().has_value();
}

} // namespace klav
