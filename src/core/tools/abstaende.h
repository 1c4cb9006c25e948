// Note spacing correction (command 1024): each entry's offset becomes the length
// of the note before it; chords (offset 0) stay chords.
#pragma once

#include "score/note.h"

#include <vector>

namespace klav {

struct AUSGABE;
struct Bearbeiten;

void NotenAbstaendeKorrigieren(std::vector<NOTE>& noten);
void NotenAbstaendeKorrigieren(short s, short v, AUSGABE* job);
// The worker (data: an AUSGABE); command 1024 runs TaktThread after it.
bool NotenAbstaendeKorrigierenThread(Bearbeiten& lauf);

} // namespace klav
