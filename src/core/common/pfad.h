// Path, placeholder and blank helpers. "/" is the only separator; there are no drives.
#pragma once

#include <cstddef>
#include <string>

namespace klav {

// Splits a path in place: the path keeps its directory (without the trailing "/",
// except for the root), the whole name part goes to name when given; name may be
// the path itself.
void Trenne_Pfad(std::string& pfad, std::string* name);
// The name part of a path (everything after the last "/").
std::string NameVon(std::string pfad);
// Appends a name to a directory path, with "/" between them when needed.
void Verbinde_Pfad(std::string& pfad, const std::string& name);
// Removes the extension of the last path component in place; the extension
// (without the dot, at most 255 characters) goes to extension when given.
void Trenne_Extension(std::string& pfad, std::string* extension);
// Copies min(length of quelle - start, maximum) characters from start.
void Teilstring(std::string& ziel, const std::string& quelle, std::size_t start,
                std::size_t maximum);
// Replaces the first occurrence of platzhalter in text; 1 when one was replaced.
int ErsetzeNurPlatzhalter(const std::string& platzhalter, std::string& text,
                          const std::string& ersatz);
// Replaces the first occurrence, or appends a blank and the replacement.
void ErsetzePlatzhalter(const std::string& platzhalter, std::string& text,
                        const std::string& ersatz);
// Removes every blank (code 32); other white space stays.
void Loesche_Leerzeichen(std::string& text);
// Replaces every blank by an underscore.
void ErsetzeLeerzeichen(std::string& text);

} // namespace klav
