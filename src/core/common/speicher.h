// Heap settings for a program that holds large scores.
#pragma once

namespace klav {

// Entry arrays are many blocks of a few hundred kilobytes. By default the C library
// maps each of them separately and gives freed memory straight back to the system,
// so every load of a large piece pays for faulting all of it in again. The editor
// keeps freed score memory instead (up to 256 MB) for the next document.
void RichteSpeicherEin();

} // namespace klav
