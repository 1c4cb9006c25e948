// Access to the string table (resources/texte.inc) by id.
#pragma once

#include "common/textids.h"

#include <string>
#include <vector>

namespace klav {

// The text of a string id; "" for an id without text.
const char* Text(int id);
// The text with its first "%s" replaced by einsetzen.
std::string TextMit(int id, const std::string& einsetzen);
// The text with its first "%d" replaced by zahl, then its first "%s" by einsetzen.
std::string TextMitZahl(int id, long zahl, const std::string& einsetzen = {});
// The caption of the message box of a text: "Klavaro", or the one its text names.
std::string MeldungsTitel(int id);
// Ids that stand more than once in the table (a mistake in resources/texte.inc).
std::vector<int> DoppelteTextIds();

} // namespace klav
