// Splitting a voice at a pitch (command 1028): the higher (or lower) notes leave the
// voice for the clipboard, with a copy of its other entries.
#pragma once

#include "score/note.h"
#include "tools/werkzeuglauf.h"

#include <string>
#include <vector>

namespace klav {

class Oberflaeche;
class Schnappschuss;
class Zwischenablage;

constexpr int TeilenStart = 84; // c1

// Pitch index 0..191 (12 x octave + semitone) and its name in the split dialog:
// "C5" .. "H5" for octave 0 up to "c9" .. "h9" for octave 15; sharps "CIS", "cis".
std::string TeilenTonName(int index);
// The index of a name of that list, or -1.
int TeilenTonIndex(const std::string& name);

// Removes the notes and rests above grenze (hoehere) or below it from the voice and
// returns them, with a copy of every entry that is neither, timed among themselves.
std::vector<NOTE> TeileStimme(std::vector<NOTE>& noten, int grenze, bool hoehere);

// The worker of dialog 12200: the first voice of the snapshot at grenze; the moved
// entries go to the clipboard (none: dropped). Nothing is split when weiter no longer
// holds; message 599 then.
void TeilenThread(Schnappschuss& bild, int grenze, bool hoehere, const Weiter& weiter,
                  Oberflaeche* ui, Zwischenablage* ablage);

} // namespace klav
