// Texts of the document (titles, names, lyrics) as TeX input that prints them as typed.
#pragma once

#include <string>

namespace klav {

// TeX's special characters become commands that print them; no text can run a
// command of its own. UTF-8 stays as it is; control characters become blanks.
std::string TexSchutz(const std::string& text);

} // namespace klav
