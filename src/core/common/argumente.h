// A program's parameter text as an argument vector: split first, then the placeholders
// are replaced inside the arguments, so a file name never becomes extra arguments.
#pragma once

#include <string>
#include <vector>

namespace klav {

// Splits at blanks and tabs; a double quote starts or ends a group that keeps its blanks
// (the quotes themselves are dropped, "" is an empty argument). Backslashes are ordinary.
std::vector<std::string> TeileParameter(const std::string& text);

// The arguments of a parameter text for a file: every "%1" becomes datei (a set may
// name the file twice, as "-o %1-%d.png %1.dvi"), or datei is appended as an argument of
// its own when there is no "%1"; every "%2" becomes texDir. A replacement is never searched for
// placeholders again.
std::vector<std::string> ProgrammArgumente(const std::string& parameter, const std::string& datei,
                                           const std::string& texDir = {});

} // namespace klav
