// The MusicXML export and import on workers under the progress dialog: the export
// beside the editing from a copy of the piece (modeless, as the MIDI export), the
// import into a document of its own that replaces the old one when it is done.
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

// The loader of the file commands: reads file on a worker under the modal progress
// dialog into a document no window knows, then hands the piece to dok. False when
// the file gave no piece (reported) or the user cancelled.
bool LadeMusicXmlImDialog(QWidget* owner, KVD& dok, Oberflaeche* ui, const std::string& file);

} // namespace klav
