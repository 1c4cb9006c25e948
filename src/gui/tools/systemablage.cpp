/*
 * Wraps each clipboard call in AufGuiThread, which returns only after the lambda has run, so the
 * captured local result is complete when read.
 */
#include "tools/systemablage.h"

#include "tools/fensteroberflaeche.h"

namespace klav {

bool SystemZwischenablage::LegeAb(const std::vector<uint8_t>& bild) {
    bool gelegt = false;
    AufGuiThread([&] { gelegt = ablage_.LegeAb(bild); });
    return gelegt;
}

std::optional<std::vector<uint8_t>> SystemZwischenablage::Hole() const {
    std::optional<std::vector<uint8_t>> ergebnis;
    AufGuiThread([&] { ergebnis = ablage_.Hole(); });
    return ergebnis;
}

} // namespace klav
