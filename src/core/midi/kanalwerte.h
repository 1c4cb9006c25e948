// How the channel pages show and store KANAL_EINST: the instrument list, the usable
// controller slots and the per-channel blocks that "~Widerrufen" and "~Standard" restore.
#pragma once

#include "score/klangeinstellungen.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace klav {

// Entry n of the instrument list: the number n + 1 right-aligned in three
// characters, " - " and the General MIDI name ("  1 - Acoustic Grand Piano").
std::string InstrumentEintrag(int program);
// The program a list text names: its first three characters read as a number n,
// n - 1 when 1 <= n <= 128, else 0.
uint8_t ProgrammVonEintrag(std::string_view text);

// A slot whose name is not empty and whose coarse number is not 0.
bool ReglerNutzbar(const KANAL_EINST& k, int slot);
// A usable slot whose fine number is not 0 as well.
bool FeinReglerNutzbar(const KANAL_EINST& k, int slot);

// The enabled flags and values of channel c (bytes 1..96 of its block) from quelle;
// the program stays.
void UebernimmReglerwerte(KANAL_EINST& ziel, const KANAL_EINST& quelle, int c);
// The controller names and numbers of all slots from quelle.
void UebernimmReglernamen(KANAL_EINST& ziel, const KANAL_EINST& quelle);

// A controller number as typed: the leading digits, at most 127 (a MIDI data byte).
uint8_t ReglerNummerVon(std::string_view text);
constexpr int GroessteReglerNummer = 127;

} // namespace klav
