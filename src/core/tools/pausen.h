// Rests in the silent gaps of a voice (command 1029).
#pragma once

#include "score/note.h"

#include <cstdint>
#include <vector>

namespace klav {

class MIDIIMPORT;
struct Bearbeiten;
class Schnappschuss;

// The allowed-value fields of the "PAUSEN 2.5" record: bit i allows 1/2^i.
struct ZulaessigePausen {
    uint8_t plain = 0x1F;
    uint8_t triplets = 0x0C; // kept with the record; gaps are filled without triplets
    uint8_t dotted = 0x0E;
    uint8_t doubleDotted = 0x00;
};
ZulaessigePausen HoleZulaessigePausen(const MIDIIMPORT& r);
void SetzeZulaessigePausen(MIDIIMPORT& r, const ZulaessigePausen& z);

// Inserts at k a rest of value 1/wert with punkte dots that starts where the entry
// before it stops sounding; the entry after it loses that much offset.
void PauseEinfuegen(std::vector<NOTE>& noten, std::size_t k, unsigned wert, unsigned punkte);
// Fills every gap of the voice with the allowed rest values; a voice grows to at most
// MaxPausenEintraege entries (a damaged file's long offsets with only 1/64 allowed).
constexpr std::size_t MaxPausenEintraege = std::size_t{1} << 20;
void PausenStimme(std::vector<NOTE>& noten, const ZulaessigePausen& erlaubt);

// The allowed values travel in the job's parameter, one byte each: plain, triplets,
// dotted, double-dotted from the low byte up.
int32_t PausenParameter(const ZulaessigePausen& z);
ZulaessigePausen PausenAusParameter(int32_t parameter);

// The worker over the voices of the snapshot with the values allowed for this run.
bool PausenThread(Bearbeiten& lauf, Schnappschuss& bild, const ZulaessigePausen& erlaubt);

} // namespace klav
