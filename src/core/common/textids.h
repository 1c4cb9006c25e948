// The names of the string ids the code refers to, generated from the string table
// (resources/texte.inc): each KLAV_BENANNT(id, Name, text) line is txt::Name = id.
#pragma once

namespace klav::txt {

#define KLAV_TEXT(id, text)
#define KLAV_BENANNT(id, name, text) constexpr int name = id;
#include "texte.inc"
#undef KLAV_BENANNT
#undef KLAV_TEXT

// Every named id, in the order of the table.
inline constexpr int BenannteIds[] = {
#define KLAV_TEXT(id, text)
#define KLAV_BENANNT(id, name, text) id,
#include "texte.inc"
#undef KLAV_BENANNT
#undef KLAV_TEXT
};

} // namespace klav::txt
