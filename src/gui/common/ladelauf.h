// An import on a worker under the modal progress dialog 340: the file is read into
// a document no window knows, and only when the worker is done does its piece go to
// the live document, on the GUI thread, so a big file never freezes the window.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace klav {

class KVD;
class Oberflaeche;

// Reads file into bild on the worker, its messages to meldungen; false when the
// file gave no piece (reported).
using ImportLeser = std::function<bool(KVD& bild, Oberflaeche* meldungen, const std::string& file)>;

// Runs lies under the dialog, then hands the piece to the fresh document dok. False
// when the file gave no piece or the user cancelled.
bool LadeImDialog(QWidget* owner, KVD& dok, Oberflaeche* ui, const std::string& file,
                  const ImportLeser& lies);

} // namespace klav
