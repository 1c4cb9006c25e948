/*
 * Starts an external sequencer program on a MIDI file, either to play an exported job or to
 * record, and later tells which of the two has ended. SequencerBeendet compares the ended
 * program's handle with the two stored sessions and clears the one that matches.
 */
#include "playback/rtmidi.h"

#include "common/bearbeit.h"
#include "common/inifile.h"
#include "common/pfad.h"
#include "common/programmstart.h"
#include "common/verzeichnisse.h"
#include "midi/midi_exp.h"
#include "workspace/ausgabe.h"

#include <cstdio>

namespace klav {

std::string RTMidiDatei(Oberflaeche* ui) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Temp);
    std::string p = v.tempDir();
    Verbinde_Pfad(p, "kv-play.mid");
    return p;
}

ProgrammHandle RTMidi(AUSGABE& a, ProgrammEndeMeldung beimEnde) {
    PROG_PAR p;
    HoleIniRTMidi(a.window, p);
    // The format must be set before the job is taken from a for the export.
    a.mode = p.supportsType2() ? MidiTyp2 : MidiTyp0;
    const MidiAuftrag m = NimmMidiAuftrag(a);
    Bearbeiten lauf;
    lauf.iconId = 403;
    lauf.barWidth = 23;
    lauf.worker = [&m](Bearbeiten& b) { return MidiExport2Thread(b, m); };
    if (!lauf.bearbeite(a.window)) return 0;
    return TeX_Aufrufen(a.window, std::move(beimEnde), p, nullptr, "", a.fileName,
                        PfadProgrammVerzeichnis);
}

ProgrammHandle RTMidiAufnahme(Oberflaeche* ui, ProgrammEndeMeldung beimEnde) {
    PROG_PAR p;
    HoleIniRTMidi(ui, p);
    return TeX_Aufrufen(ui, std::move(beimEnde), p, nullptr, "", RTMidiDatei(ui),
                        PfadProgrammVerzeichnis);
}

SequencerEnde SequencerBeendet(Oberflaeche* ui, SequencerSitzungen& s, ProgrammHandle h) {
    // An idle session is stored as 0, so a handle of 0 would match it and delete the file or
    // report a recording.
    if (h == 0) return SequencerEnde::Fremd;
    if (h == s.externalSequencerSession) {
        s.externalSequencerSession = 0;
        std::remove(RTMidiDatei(ui).c_str());
        return SequencerEnde::Abgespielt;
    }
    if (h == s.importSequencerSession) {
        // The recording is not deleted here, because the caller still has to import it.
        s.importSequencerSession = 0;
        return SequencerEnde::Aufgenommen;
    }
    return SequencerEnde::Fremd;
}

} // namespace klav
