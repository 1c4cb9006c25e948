// Notes, rests, chords, accidentals and beams of one staff moment.
#pragma once

#include "typeset/texzustand.h"

#include <string>

namespace klav {

constexpr int KeinVorzeichen = 99;

// The vertical position 0..46 of a pitch on a staff with clef octave q.
int TonPosition(const NOTE& e, int q);
bool PositionGueltig(int p);
// "{!c}"; with an accidental (-2..2) "{!^c}". Empty for positions outside 0..46.
std::string Tonhoehe(int p, int vorzeichen = KeinVorzeichen);
// The position of the middle staff line of a clef.
int MittelLinie(int clefType);

// Writes the note, rest or chord at e (n entries left from e) of staff (i, j) into the
// column; returns the number of further entries it consumed.
std::size_t UebersetzeNote(TexLauf& L, TexSpalte& sp, const NOTE* e, std::size_t n, int i, int j,
                           int stemMode);

// A new bar: the staff's accidentals in force go back to the key.
void SetzeTaktVorzeichenZurueck(TexLauf& L, int i, int j);

// Whether alteration a at staff position p (step s) must be printed: it differs from
// what the reader assumes there (an earlier sign in the bar, else the key), or the
// bar before altered that position otherwise (a cautionary sign).
bool DruckeVorzeichen(TexLauf& L, int a, int p, int s, int i, int j);

} // namespace klav
