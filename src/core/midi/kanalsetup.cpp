/*
 * Turns the enabled controller slots of one channel into MIDI events, in ascending slot order, and
 * skips the disabled ones.
 */
#include "midi/kanalsetup.h"

namespace klav {

void SchreibeKanalRegler(MidiDatei& m, const KANAL_EINST& k, int kanal) {
    const char c = static_cast<char>(kanal);
    for (int slot = 0; slot < KANAL_EINST::Regler; ++slot) {
        if (!k.enabled(kanal, slot)) continue;
        if (slot == 0) {
            Write_Pitch_Wheel_Change(m, 0, c, static_cast<char>(k.fineValue(kanal, 0)),
                                     static_cast<char>(k.coarseValue(kanal, 0)));
        } else {
            // Coarse goes first, since a MIDI receiver may reset the fine part when a new coarse
            // value arrives.
            Write_Control_Change(m, 0, c, static_cast<char>(k.coarseController(slot)),
                                 static_cast<char>(k.coarseValue(kanal, slot)));
            Write_Control_Change(m, 0, c, static_cast<char>(k.fineController(slot)),
                                 static_cast<char>(k.fineValue(kanal, slot)));
        }
    }
}

} // namespace klav
