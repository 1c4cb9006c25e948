// Octave shift and transposition of voices (commands 1022 and 1023).
#pragma once

#include "score/note.h"
#include "tools/werkzeuglauf.h"

#include <vector>

namespace klav {

class Oberflaeche;
class Schnappschuss;

struct Intervall {
    int stufen;     // letter steps moved
    int tonart;     // change of the key signature in sharps
    int namensText; // string id of the interval name
};
// The interval of -12..12 semitones (both numbers negated downwards); the table
// has no other intervals, so anything else gives false.
bool HoleIntervall(int halbtoene, Intervall& out);

// Every pitched note (kinds 0..6) moves by oktaven octaves, clamped to 0..15.
void OktaveStimme(std::vector<NOTE>& noten, int oktaven, const Weiter& weiter = {});
// Moves every note by halbtoene (-12..12), spelled by interval; key entries change
// with the interval when tonartAendern is set. False for an interval beyond the table.
bool TransponiereStimme(std::vector<NOTE>& noten, int halbtoene, bool tonartAendern,
                        const Weiter& weiter = {});

// The workers of the two dialogs: over the voices of the snapshot while weiter holds
// (tested before each entry, too). When it stopped them they show message 599
// through ui. nachStimme, when given, is told of each voice done.
using NachStimme = std::function<void(short, short)>;
void OktaveThread(Schnappschuss& bild, int oktaven, const Weiter& weiter, Oberflaeche* ui,
                  const NachStimme& nachStimme = {});
void TransponiereThread(Schnappschuss& bild, int halbtoene, bool tonartAendern,
                        const Weiter& weiter, Oberflaeche* ui, const NachStimme& nachStimme = {});

} // namespace klav
