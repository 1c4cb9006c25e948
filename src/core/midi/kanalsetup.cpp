/*
 * Turns the stored slots of one channel into MIDI events in slot order, ending with the program
 * change, all without advancing time.
 */
#include "midi/kanalsetup.h"

namespace klav {

void SchreibeKanalRegler(MidiDatei& m, const KANAL_EINST& k, int kanal) {
    const char c = static_cast<char>(kanal);
    auto wert = [](uint8_t v) { return static_cast<char>(MidiDatenbyte(v)); };
    auto regler = [&](uint8_t nummer, uint8_t v) {
        // The number is tested, not limited like the value: limiting it would address a different
        // controller.
        if (nummer <= 127) Write_Control_Change(m, 0, c, static_cast<char>(nummer), wert(v));
    };
    for (int slot = 0; slot < KANAL_EINST::Regler; ++slot) {
        // A disabled slot sends nothing.
        if (!k.enabled(kanal, slot)) continue;
        if (slot == 0) {
            Write_Pitch_Wheel_Change(m, 0, c, wert(k.fineValue(kanal, 0)),
                                     wert(k.coarseValue(kanal, 0)));
        } else {
            regler(k.coarseController(slot), k.coarseValue(kanal, slot));
            regler(k.fineController(slot), k.fineValue(kanal, slot));
        }
    }
    Write_Program_Change(m, 0, c, wert(k.program(kanal)));
}

} // namespace klav
