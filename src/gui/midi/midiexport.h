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
// it (503, 598), asks for the file, takes the marked voices as they are now and
// starts the export on them; the user can go on working meanwhile, and may even
// replace the document. While one export runs, the command starts no second one.
// False when nothing was started.
bool MidiExportBefehl(QWidget* owner, const AUSGABE& auftrag);
bool MidiExportLaeuft();

// Before the program ends: returns once the running export has written its file and
// its worker has ended, the windows served meanwhile (the worker's messages wait for
// them) by an event loop that ends with the progress dialog.
void WarteAufMidiExport();

} // namespace klav
