// Bar lines the program computes itself (commands 1025 and 1026): automatic lines
// (type 0) at bar ends and dotted half-bar lines (type 9). The user's lines stay.
#pragma once

#include "score/note.h"
#include "tools/werkzeuglauf.h"

#include <vector>

namespace klav {

struct Bearbeiten;
class Schnappschuss;

constexpr unsigned StrichAutomatisch = 0;
constexpr unsigned StrichPunktiert = 9;
// A voice grows to at most this many entries: a damaged meter of 1/253 with long
// offsets would otherwise ask for millions of bar lines.
constexpr std::size_t MaxTaktEintraege = std::size_t{1} << 20;

// Computes the bar lines of one voice, removing computed lines that no longer fall
// on a bar end; weiter is tested before each entry. A meter with 0 in either field
// counts as 4/4, like common time and alla breve.
void TaktStimme(std::vector<NOTE>& noten, const Weiter& weiter = {});
// Removes every automatic and dotted line; the entry after one takes over its offset.
void TaktLoeschen(std::vector<NOTE>& noten);

// Workers of Bearbeiten over the voices of the snapshot.
bool TaktThread(Bearbeiten& lauf, Schnappschuss& bild);
bool TaktLoeschenThread(Bearbeiten& lauf, Schnappschuss& bild);

} // namespace klav
