/*
 * Converts between texts and the stored program and controller numbers, decides which controller
 * slots can be used and copies slot data between two settings. Flags and values belong to a
 * channel while names and controller numbers do not, hence the two copy functions.
 */
#include "midi/kanalwerte.h"

#include "common/zahltext.h"
#include "midi/gmnamen.h"

#include <cstdio>

namespace klav {

std::string InstrumentEintrag(int program) {
    char nummer[16];
    // The width of three puts the number where ProgrammVonEintrag reads it: program 127 gives
    // "128".
    std::snprintf(nummer, sizeof nummer, "%3d", program + 1);
    return std::string(nummer) + " - " + GMName(program);
}

uint8_t ProgrammVonEintrag(std::string_view text) {
    const int32_t n = DezimalWert(text.substr(0, 3));
    // Numbers out of range fall back to program 0, so 129 gives 0.
    return n >= 1 && n <= 128 ? static_cast<uint8_t>(n - 1) : 0;
}

bool ReglerNutzbar(const KANAL_EINST& k, int slot) {
    return !k.controllerName(slot).empty() && k.coarseController(slot) != 0;
}

bool FeinReglerNutzbar(const KANAL_EINST& k, int slot) {
    return ReglerNutzbar(k, slot) && k.fineController(slot) != 0;
}

void UebernimmReglerwerte(KANAL_EINST& ziel, const KANAL_EINST& quelle, int c) {
    for (int slot = 0; slot < KANAL_EINST::Regler; ++slot) {
        ziel.setEnabled(c, slot, quelle.enabled(c, slot));
        ziel.setCoarseValue(c, slot, quelle.coarseValue(c, slot));
        ziel.setFineValue(c, slot, quelle.fineValue(c, slot));
    }
}

void UebernimmReglernamen(KANAL_EINST& ziel, const KANAL_EINST& quelle) {
    for (int slot = 0; slot < KANAL_EINST::Regler; ++slot) {
        ziel.setControllerName(slot, quelle.controllerName(slot));
        ziel.setCoarseController(slot, quelle.coarseController(slot));
        ziel.setFineController(slot, quelle.fineController(slot));
    }
}

uint8_t ReglerNummerVon(std::string_view text) {
    const int32_t n = DezimalWert(text);
    // A negative result becomes 0, and 200 is cut to 127.
    if (n < 0) return 0;
    return static_cast<uint8_t>(n > GroessteReglerNummer ? GroessteReglerNummer : n);
}

} // namespace klav
