// Note spacing correction (command 1024): each entry's offset becomes the length
// of the note before it; chords (offset 0) stay chords.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

struct Bearbeiten;
class Schnappschuss;

void NotenAbstaendeKorrigieren(std::vector<NOTE>& noten);
// The worker over the voices of the snapshot; command 1024 runs TaktThread after it.
bool NotenAbstaendeKorrigierenThread(Bearbeiten& lauf, Schnappschuss& bild);

} // namespace klav
