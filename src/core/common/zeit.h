// The time bases of the score: one tick count per whole note for everything that
// reads or writes the score, one for the MIDI export and one for MIDI files.
#pragma once

namespace klav {

// Editors, tools, typesetting, lyrics and both imports.
constexpr long TicksProGanze = 384;
constexpr long TicksProViertel = TicksProGanze / 4;
// The MIDI export schedules in finer ticks and writes files with this division.
constexpr long MidiTicksProGanze = 1920;
constexpr unsigned short MidiTicksProViertel = 480;

// num/den of a whole note in ticks of ganze per whole note, rounded down. A
// denominator of 0 occurs only in damaged files: such a span takes no time, so a
// damaged entry sounds and is set together with the one before it.
constexpr long BruchTicks(long num, long den, long ganze = TicksProGanze) {
    return den == 0 ? 0 : num * ganze / den;
}

} // namespace klav
