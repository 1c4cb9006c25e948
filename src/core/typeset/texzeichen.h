// The marks of a note or chord (ornaments, slurs, dynamics, triplets) and lyrics.
#pragma once

#include "typeset/texzustand.h"

namespace klav {

// x is the chord's extreme position: its lowest note for stem up, its highest for down.
// hoch is its highest note, mitte the staff's middle line.
// A trill with a wavy line stays open on its staff until BeendeTriller at the note's end.
void SchreibeOrnament(TexLauf& L, TexSpalte& sp, int x, int hoch, int mitte, unsigned code, int i,
                      int j, bool aufwaerts);
void BeendeTriller(TexLauf& L, TexSpalte& sp, int i, int j);
void SchreibeBogen(TexLauf& L, TexSpalte& sp, int x, unsigned code, const NOTE& e, int i, int j,
                   bool aufwaerts);
// The chord's lowest and highest positions where they reach below a staff with lyrics
// under it or above the staff under such lyrics, for TeX to keep the lyric line clear.
void SchreibeHoehen(const TexLauf& L, TexSpalte& sp, int tief, int hoch, int mitte, int i, int j);
void SchreibeDynamik(TexLauf& L, TexSpalte& sp, int x, unsigned code, const NOTE* e, std::size_t n,
                     int i, int j);
// The triplet number on the first triplet note of every beat (or of every two notes of
// the plain value, when they are shorter); a bracket over the group when it has no beam.
void SchreibeTriole(const TexLauf& L, TexSpalte& sp, const NOTE* e, std::size_t n, int i, int j,
                    int hauptPosition, bool aufwaerts, bool balken);
// What a lyrics entry prints: its words without their grouping braces, joined by blanks
// (word 0 when it points past the list).
std::string LiedtextWorte(const std::vector<std::string>& woerter, const NOTE& e);
// The words of a lyrics entry: above the staff, or sung below it with a spacing group.
void SchreibeLiedtext(const TexLauf& L, TexSpalte& sp, const NOTE& e);

} // namespace klav
