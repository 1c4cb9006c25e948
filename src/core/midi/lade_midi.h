// The MIDI import as a document loader, and the set of every format's loader that the
// file commands are given.
#pragma once

#include "midi/importeinstellungen.h"
#include "score/lader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klav {

// MIDI import into the fresh document: the options, then the file. False when the
// options were cancelled or the file gave no piece.
bool Lade_MIDI(KVD& dok, Oberflaeche* ui, const std::string& file);
// Its two steps: the options from the profile, shown to the user to change (false
// when cancelled); then the file with them (false, reported, when it gave no piece).
bool FrageMIDIOptionen(Oberflaeche* ui, MIDIIMPORT& einstellungen, DYNAMIK& dynamik);
bool LadeMIDIDatei(KVD& dok, Oberflaeche* ui, const std::string& file,
                   const MIDIIMPORT& einstellungen, const DYNAMIK& dynamik);
// The import of a file held in memory with the given settings; name gives the
// default piece title; false when the data is no readable MIDI file. Without alsPartitur the voices
// keep the entries as the grid gives them: no bar lines, rests, ties or staves of their own.
bool LadeMIDIDaten(KVD& dok, Oberflaeche* ui, const uint8_t* daten, std::size_t laenge,
                   const MIDIIMPORT& einstellungen, const DYNAMIK& dynamik, const std::string& name,
                   bool alsPartitur = true);

// Where an imported voice goes: a system of its own, the second staff of the system
// of the voice before it (a piano's left hand), or the staff of the voice before it
// (a voice split off that one).
enum class Platz : uint8_t { EigenesSystem, ZweiteZeile, GleicheZeile };

// Each voice of an imported movement on a staff of its own (or where plaetze puts
// it): one system per voice up to six, then up to four staves in each; the movement
// gets those systems. The result is how many voices had to share a staff beyond
// those put on one on purpose.
int VerteileAufSysteme(SATZ& satz, const SYSTEME& vorgabe, const std::vector<Platz>& plaetze = {});

// KVD2, KVD1 and MIDI.
DokumentLader AlleLader();

} // namespace klav
