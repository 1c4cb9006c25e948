// The sung text of a MIDI file (lyric events, or a karaoke file's text events) as the
// lyrics of an imported voice.
#pragma once

#include "analysis/planzeit.h"
#include "score/note.h"

#include <string>
#include <vector>

namespace klav {

// One syllable as the file gives it, at its score time.
struct Silbe {
    Zeit zeit = 0;
    std::string text;
};

// The words of the syllables, in order: a karaoke line mark ("/", "\") taken off, a
// syllable that the next one continues (no space between them) ending in "-", the
// braces and backslashes of the word list's syntax and control characters left out,
// a text that is no UTF-8 read as Latin-1. Empty syllables give no word.
std::vector<std::string> SilbenWoerter(const std::vector<Silbe>& silben,
                                       std::vector<std::size_t>& silbeVonWort);

// How many of the syllables begin exactly where a tone of the voice begins.
std::size_t TreffendeSilben(const std::vector<NOTE>& noten, const std::vector<Silbe>& silben);

// Puts words[i] (word numbers erstesWort + i of the movement's text) under the tone of
// the voice whose onset lies nearest to its syllable's time, one lyrics entry for the
// words of each moment before its first tone. Each entry takes one of budget; false
// when it ran out and the rest was left out.
bool SetzeSilben(std::vector<NOTE>& noten, const std::vector<Silbe>& silben,
                 const std::vector<std::size_t>& silbeVonWort, unsigned erstesWort,
                 int64_t& budget);

} // namespace klav
