// The first start of klav is told by the records the options notebook writes.
#pragma once

namespace klav {

class Oberflaeche;

enum class Erstaufruf {
    KeinProfil, // the profile could not be opened: no check
    Ja,         // "MUSICTEX 2.5" or "RTMIDI 2.5" is missing
    Nein,
};

Erstaufruf PruefeErstaufruf(Oberflaeche* ui);

} // namespace klav
