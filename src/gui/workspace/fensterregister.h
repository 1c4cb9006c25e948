// The windows and program sessions open on a document, kept beside it on the GUI
// side: one text, graphical and lyrics editor and page view each, the internal player per device,
// and the sessions of the external sequencer programs.
#pragma once

#include "common/oberflaeche.h"
#include "playback/rtmidi.h"

#include <vector>

namespace klav {

class KVD;

// Where an editor stood when it closed; opened again on that movement it stands there.
struct EditorStand {
    int satz = -1;     // -1: nothing kept
    int stimme = 0;    // the voice shown (the graphical editor's top row)
    long position = 0; // graphical: the time at the left edge; text: the current entry
    int rollen = 0;    // text: the list's scroll bar
    int laenge = -1;   // graphical: the tool's length (durationIndex)
};

struct DokumentFenster {
    Fenster textEditorWindow = nullptr;
    Fenster graphicEditorWindow = nullptr;
    Fenster lyricsEditorWindow = nullptr;
    Fenster notenbildWindow = nullptr; // the live page view
    // Indexed by device; grown as players open.
    std::vector<Fenster> playerWindows;
    // externalSequencerSession and importSequencerSession.
    SequencerSitzungen sequencer;
    EditorStand textStand, graphikStand;
};

// The entry of a document, made empty on first use.
DokumentFenster& FensterVon(const KVD* dok);
// A window of the document has closed: its place in the entry is cleared (nothing
// when the document has no entry any more).
void FensterGeschlossen(const KVD* dok, Fenster f);
// Closes the windows of a document that is about to go, as its destruction always
// has: command 1 (OK) to the text and lyrics editors and every player, a close request
// to the graphical editor and the page view; then its entry is forgotten.
void SchliesseDokumentFenster(Oberflaeche* ui, const KVD* dok);

} // namespace klav
