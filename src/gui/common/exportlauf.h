// An export beside the editing: one run at a time of a kind, under the modeless
// progress dialog 340. The run owns what its worker reads, a copy of the score taken
// on the GUI thread when it started, so the user may go on editing, or replace the
// document, meanwhile.
#pragma once

#include "common/bearbeit.h"

#include <memory>

class QWidget;

namespace klav {

// What a run holds: its record and, in a derived type, the copy its worker reads.
struct ExportLauf {
    virtual ~ExportLauf() = default;
    Bearbeiten lauf;
};

class ExportLaeufe {
  public:
    // Shows the dialog and starts the worker; the run goes with the dialog. False,
    // with a beep, while a run of this kind goes on: nothing was started then.
    bool Starte(QWidget* owner, std::unique_ptr<ExportLauf> lauf);
    bool Laeuft() const { return laufend_ != nullptr; }
    // Before the program ends: returns once the running worker has ended, the windows
    // served meanwhile (the worker's messages wait for them) by an event loop that
    // ends with the progress dialog.
    void Warte();

  private:
    ExportLauf* laufend_ = nullptr;
};

} // namespace klav
