/*
 * Asks for the import options and, once they are confirmed, reads the file through LadeImDialog
 * with a loader that hands these options to LadeMIDIDatei.
 */
#include "midi/midiimportlauf.h"

#include "common/ladelauf.h"
#include "midi/lade_midi.h"

namespace klav {

bool LadeMidiImDialog(QWidget* owner, KVD& dok, Oberflaeche* ui, const std::string& file) {
    MIDIIMPORT einstellungen;
    DYNAMIK dynamik;
    if (!FrageMIDIOptionen(ui, einstellungen, dynamik)) return false;
    // The worker reads these copies, taken before it starts.
    return LadeImDialog(
        owner, dok, ui, file,
        [&einstellungen, &dynamik](KVD& bild, Oberflaeche* m, const std::string& datei) {
            // Both records are captured by reference and end with this function, so the loader
            // must not run after it returns.
            return LadeMIDIDatei(bild, m, datei, einstellungen, dynamik);
        });
}

} // namespace klav
