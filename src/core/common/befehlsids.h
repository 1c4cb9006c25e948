// The names of the command ids, generated from their list (common/befehlsids.inc):
// each KLAV_BEFEHL(Name, id) line is cmd::Name = id.
#pragma once

#include "common/eindeutig.h"

namespace klav::cmd {

#define KLAV_BEFEHL(name, id) constexpr int name = id;
#include "common/befehlsids.inc"
#undef KLAV_BEFEHL

// Every named command id, in the order of the list.
inline constexpr int AlleIds[] = {
#define KLAV_BEFEHL(name, id) id,
#include "common/befehlsids.inc"
#undef KLAV_BEFEHL
};

static_assert(JedeIdEinmal(AlleIds), "common/befehlsids.inc names a command id twice");

} // namespace klav::cmd
