// The walk of the score tools over the marked voices of a job.
#pragma once

#include <functional>

namespace klav {

struct AUSGABE;
struct Bearbeiten;
class KVD;

// Tested before each entry; false stops the walk (the job's window was cleared).
using Weiter = std::function<bool()>;

// The job's window as the dialog-owned workers share it with their dialog: set while
// the job may run, cleared (from the dialog's thread) to stop it.
bool JobLaeuft(const AUSGABE* job);
void StoppeJob(AUSGABE* job);

// Under the progress dialog: the piece's title and composer shown, the document
// marked modified, per marked movement its title shown, per marked voice a cancel
// test (false at once when cancelled), the voice processed, then progress
// (voices done x 100 / voices of the movement); progress 100 at the end and true.
// False as well when the job names no document. A document not yet marked modified
// is marked from the worker thread: callers with windows mark it before the run.
bool BearbeiteMarkierteStimmen(Bearbeiten& lauf,
                               const std::function<void(short, short, AUSGABE*)>& stimme);

// For the dialog-owned workers: the marked voices in order while the job's window
// is set.
void FuerMarkierteStimmen(AUSGABE* job, const std::function<void(short, short)>& stimme);

} // namespace klav
