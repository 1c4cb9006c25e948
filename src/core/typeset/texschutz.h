// Texts of the document (titles, names, lyrics) as TeX input that prints them as typed.
#pragma once

#include <string>

namespace klav {

// TeX's special characters become commands that print them; no text can run a
// command of its own. UTF-8 stays as it is; control characters become blanks.
std::string TexSchutz(const std::string& text);

// Test seam: with marks on, every protected text stands between the bytes 1 and 2, which
// no text can bring along (control characters become blanks), so a check can tell the
// document's bytes from the generator's.
void SetzeTexSchutzMarken(bool an);

} // namespace klav
