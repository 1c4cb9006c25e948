// A voice as text, as the text note editor lists it.
#pragma once

#include <string>

namespace klav {

class KVD;

// "Satz: " title, "Stimme: " name, then one line per entry (EintragZeile with the
// movement's word list); "" when the voice does not exist.
std::string StimmenListe(const KVD& dok, int s, int v);

} // namespace klav
