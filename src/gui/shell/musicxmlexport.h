// The MusicXML export command beside the editing: the file is written from a copy
// of the piece under the modeless progress dialog, as the MIDI export is.
#pragma once

#include <string>

class QWidget;

namespace klav {

class KVD;
class Oberflaeche;

// Starts the export of dok into file (and its siblings for further movements);
// 1 when it was started, 0 while another MusicXML export runs. A failure is reported
// by the worker through the dialog; success goes to the status line.
int MusicXmlExportBefehl(QWidget* owner, Oberflaeche* ui, const KVD& dok, const std::string& file);
bool MusicXmlExportLaeuft();
// Before the program ends: as WarteAufMidiExport.
void WarteAufMusicXmlExport();

} // namespace klav
