// Document texts as XML 1.0 character data. A piece can hold any bytes in its texts
// (a damaged file, an import), XML only well-formed UTF-8 of the characters it allows.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace klav {

// Whether XML 1.0 allows the character (the Char production).
bool IstXmlZeichen(uint32_t zeichen);
// Whether text is UTF-8 of such characters only.
bool IstXmlText(const std::string& text);

// Cleans texts for one export and remembers what it had to replace, so that one
// message can name it.
class XmlTexte {
  public:
    // text with every character XML cannot hold, and every byte that is no UTF-8,
    // replaced by U+FFFD.
    std::string Text(const std::string& text);
    bool Ersetzt() const { return !zeichen_.empty() || !bytes_.empty(); }
    // What was replaced, e.g. "U+0001, U+FFFF, Byte 0xFF"; a long list ends in "...".
    std::string Namen() const;
    // Takes over what another cleaner replaced.
    void Dazu(const XmlTexte& andere);

  private:
    std::set<uint32_t> zeichen_;
    std::set<uint8_t> bytes_;
};

} // namespace klav
