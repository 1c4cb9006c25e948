/*
 * Writes a short MIDI file that plays a scale with one channel's settings. ErzeugeKanalTest finds
 * the temporary directory and reports failure to the user; SchreibeKanalTest does the writing.
 */
#include "midi/kanaltest.h"

#include "common/inifile.h"
#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "midi/kanalsetup.h"
#include "midi/mididat.h"

namespace klav {

bool SchreibeKanalTest(const std::string& pfad, const KANAL_EINST& k, int kanal) {
    MidiDatei m;
    if (!Open_MidiDatei(m, pfad.c_str())) return false;
    const char c = static_cast<char>(kanal);
    // Format 0, one track, 48 ticks to the quarter; the delta of 48 before each note-off thus
    // makes every note a quarter long.
    Write_Header_Chunk(m, 0, 1, 48);
    Open_Track_Chunk(m);
    // Must precede the notes so that they sound with these settings.
    SchreibeKanalRegler(m, k, kanal);
    for (int taste : {60, 62, 64, 65, 67, 69, 71, 72}) {
        Write_Note_On(m, 0, static_cast<unsigned short>(kanal), static_cast<unsigned short>(taste),
                      71);
        Write_Note_Off(m, 48, static_cast<unsigned short>(kanal),
                       static_cast<unsigned short>(taste), 71);
    }
    Write_All_Notes_Off(m, 0, c);
    Close_Track_Chunk(m);
    return Close_MidiDatei(m);
}

std::string ErzeugeKanalTest(Oberflaeche* ui, const KANAL_EINST& k, int kanal) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    // The directory has to exist before the file is opened in it.
    ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Temp);
    std::string pfad = v.tempDir();
    Verbinde_Pfad(pfad, "kv-test.mid");
    if (!SchreibeKanalTest(pfad, k, kanal)) {
        Melde(ui, txt::MidiDateiOeffnen, Symbol::Fehler, Knoepfe::Abbruch);
        // An empty path tells the caller that it failed and the message was shown.
        return {};
    }
    return pfad;
}

} // namespace klav
