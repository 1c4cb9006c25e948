// The word list of a movement's lyrics text: index 0 a single blank, 1..n-1 the words.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace klav {

// Words are runs without white space outside braces; "\{" and "\}" do not group.
int ZaehleWoerter(const char* text);
// The next word from the cursor; the cursor stops just after the word. Null when the
// cursor pointer or the cursor is null; "" with the cursor at the end when only
// white space is left.
std::optional<std::string> NaechstesWort(const char** cursor);
// What a word prints: without its grouping braces, "\\{" and "\\}" as the braces themselves.
std::string GedruckteSilbe(const std::string& wort);
// " " followed by every word of the text (just " " when there is none).
std::vector<std::string> WortListe(const std::optional<std::string>& noteText);

// The placeholder word that takes a tone or beat without an entry.
constexpr const char* PlatzhalterWort = "{}";

} // namespace klav
