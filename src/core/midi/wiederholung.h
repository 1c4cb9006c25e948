// The repeat walk of one voice in the MIDI export: where the walk goes on after a
// bar line, and how many entries a voice plays at most.
//
// A section runs from a repeat start (4), a repeat end (5) or a double repeat (6)
// — or the voice's start — up to the next of them. A repeat end (5, 6) sends the
// walk back to its section's start once and is passed the second time. A second
// ending (8) reached inside a first ending (7) sends it back once per pass of its
// section; a first ending reached again skips forward behind the bar line that
// sent the walk back. Every backward jump is made at most twice, so the walk ends.
#pragma once

#include "score/note.h"

#include <cstdint>
#include <vector>

namespace klav {

class Wiederholung {
  public:
    explicit Wiederholung(const std::vector<NOTE>& noten);

    // The index after which the walk goes on past the bar line of type typ at index i.
    uint32_t taktstrich(uint32_t i, unsigned typ);

  private:
    uint32_t zurueck(uint32_t i);

    const std::vector<NOTE>* noten_;
    // Bar lines whose jump back has been made in the current pass of their section.
    std::vector<bool> genommen_;
    uint32_t repeatReturn_ = 0;
    bool inFirstEnding_ = false;
};

// Entries the walk processes when every repeat is played once per pass of its
// section: the voice's entries plus, for each jump back, the entries it replays.
// No walk of the voice processes more.
uint64_t EinmalWiederholt(const std::vector<NOTE>& noten);

} // namespace klav
