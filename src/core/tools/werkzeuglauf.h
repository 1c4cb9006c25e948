// The walk of the score tools over the marked voices of a job, on a snapshot of them.
#pragma once

#include "score/note.h"

#include <functional>
#include <vector>

namespace klav {

struct AUSGABE;
struct Bearbeiten;
class Oberflaeche;
class Schnappschuss;

// Tested before each entry; false stops the walk (the run was cancelled).
using Weiter = std::function<bool()>;
// What a tool does with the entries of one voice.
using StimmenArbeit = std::function<void(std::vector<NOTE>&)>;

// Under the progress dialog: the piece's title and composer shown, per movement of the
// snapshot its title shown, per voice a cancel test (false at once when cancelled),
// the voice processed, then progress (voice number + 1) x 100 / voices of the
// movement; progress 100 at the end and true.
bool BearbeiteMarkierteStimmen(Bearbeiten& lauf, Schnappschuss& bild, const StimmenArbeit& stimme);

// A modal tool run through ui: the marked voices of the job taken, the worker run on
// them under the progress dialog, then the voices it reached written back into the
// job's document (also after a cancel: the voices done so far stay done). The
// modal dialog keeps the user out of the document until then. True when complete.
bool BearbeiteAufSchnappschuss(AUSGABE& job, Oberflaeche* ui,
                               const std::function<bool(Bearbeiten&, Schnappschuss&)>& worker);

// For the dialog-owned workers: the snapshot's voices in order while weiter holds.
void FuerMarkierteStimmen(Schnappschuss& bild, const Weiter& weiter,
                          const std::function<void(short, short, std::vector<NOTE>&)>& stimme);
// Message 599 through ui when weiter no longer holds.
void MeldeWennGestoppt(const Weiter& weiter, Oberflaeche* ui);

} // namespace klav
