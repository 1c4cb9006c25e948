// The MIDI import of the file commands: the options asked on the GUI thread, then
// the file read on a worker under the modal progress dialog.
#pragma once

#include <string>

class QWidget;

namespace klav {

class KVD;
class Oberflaeche;

// As Lade_MIDI, the reading under the dialog (see LadeImDialog); its messages are
// shown through the dialog. False when the options were cancelled, the user
// cancelled the reading, or the file gave no piece.
bool LadeMidiImDialog(QWidget* owner, KVD& dok, Oberflaeche* ui, const std::string& file);

} // namespace klav
