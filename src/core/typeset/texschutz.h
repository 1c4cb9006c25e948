// Texts of the document (titles, names, lyrics) as TeX input that prints them as typed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace klav {

// Where a character's glyph comes from: the document's default encoding (OT1), another
// text encoding of the installed fonts, the math fonts' music signs, or nowhere.
enum class TexSchrift : uint8_t { Grund, T1, LGR, T2A, Musik, Keine };

TexSchrift SchriftFuer(uint32_t zeichen);

// TeX's special characters become commands that print them; no text can run a
// command of its own. Characters of another encoding stand in \kvschrift{encoding}{...},
// ♭ ♯ ♮ become the music signs, and a character no font has (or a byte that is no
// UTF-8) becomes the visible substitute \kversatz. Control characters become blanks.
std::string TexSchutz(const std::string& text);

// The characters of the texts a TeX file sets that the default encoding has not, each
// once, in the order they were first met (a malformed byte stands as itself).
class TexSchriftbedarf {
  public:
    void Erfasse(const std::string& text);
    bool Braucht(TexSchrift s) const;
    // The preamble line that loads the encodings needed ("" when none is).
    std::string FontencZeile() const;
    // The characters that print as the substitute when the file loads the encodings
    // geladen, for the message: "„ꙮ“ (U+A66E), Byte 0xFF".
    std::string Ersetzte(const std::vector<TexSchrift>& geladen) const;
    std::vector<TexSchrift> Schriften() const;

  private:
    std::vector<std::pair<std::string, TexSchrift>> zeichen_;
};

// The encodings a preamble line written by FontencZeile loads; empty for any other line.
std::vector<TexSchrift> FontencSchriften(const std::string& zeile);

// Test seam: with marks on, every protected text stands between the bytes 1 and 2, which
// no text can bring along (control characters become blanks), so a check can tell the
// document's bytes from the generator's.
void SetzeTexSchutzMarken(bool an);

} // namespace klav
