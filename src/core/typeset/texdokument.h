// The frame of the generated LaTeX document: preamble, title block and the set-up
// and end of every movement around its score walk.
#pragma once

#include "typeset/texschutz.h"
#include "typeset/texzustand.h"

#include <string>
#include <vector>

namespace klav {

class Schnappschuss;
class STUECK;

// The layout fields go into the preamble as they stand, so each is checked first: paper
// options a comma list of words of letters, digits, "." and "-" (blanks around them and
// empty items as the clean-up leaves them), a class or page style a name of letters.
bool GueltigeKlassenOptionen(const std::string& optionen);
bool GueltigerTexName(const std::string& name);

// The class options after the clean-up of the paper options and with the font size;
// options that fail the check are left out for the default.
std::string KlassenOptionen(const LAYOUT& layout);
// Writes the preamble, with the encodings the texts of the file need; returns the names
// of the layout fields left out for their defaults because they failed the check ("" when
// none did), for the one message.
std::string SchreibePraeambel(TexLauf& L, const TexSchriftbedarf& schriften = {});
void SchreibeTitel(TexLauf& L, const STUECK& stueck);

struct SatzAuftrag {
    int satz = 0;
    std::vector<int> stimmen; // the selected voices, ascending
    bool uniformSize = false;
    bool weitererSatz = false; // another selected movement follows
};
// The characters of the texts the title block and the movement set, before the preamble
// is written.
void ErfasseSchriften(TexSchriftbedarf& b, const STUECK& stueck);
void ErfasseSchriften(TexSchriftbedarf& b, const Schnappschuss& bild, const SatzAuftrag& auftrag);
// Everything of one movement, from "{\\parindent" to its verse text and page break.
void SchreibeSatz(TexLauf& L, const Schnappschuss& bild, const SatzAuftrag& auftrag);

// Verse text with single line feeds as LaTeX line breaks and empty lines between stanzas.
std::string StrophenText(const std::string& text);

} // namespace klav
