// The MIDI export commands (120-122, 1031-1033): the file dialog "Export" and the
// export under the modeless progress dialog.
#pragma once

#include "workspace/ausgabe.h"

class QWidget;

namespace klav {

// The save dialog titled "Export" with the button "OK", starting from the name of
// the last export; on OK the name is remembered and put into a->fileName.
bool Export(QWidget* owner, AUSGABE* a);

// For a job whose document, window, marks and mode the caller has filled: checks
// it (503, 598), asks for the file and starts the export; the user can go on
// working meanwhile. While one export runs, the command starts no second one.
// False when nothing was started.
bool MidiExportBefehl(QWidget* owner, const AUSGABE& auftrag);

// Returns once no export runs any more, keeping the windows responsive meanwhile:
// the export reads the score, so its document must not go before it has ended.
void WarteAufMidiExport();

} // namespace klav
