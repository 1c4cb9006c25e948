// Names and texts of the entry fields as the text note editor shows them.
#pragma once

#include <string>

namespace klav {

// Dynamic mark: 0..10 as "ppp" .. "fff" ("Dec", "Cres"); 5 and 11..15 empty.
std::string DynamikText(unsigned wert);
// The lower-cased text must equal one of the words; anything else is 5 (none).
unsigned DynamikWert(const std::string& text);
// Slur: 0 "a", 2 "e", anything else empty.
std::string BogenText(unsigned wert);
// First character a/A begins (0), e/E ends (2), anything else is no slur (1).
unsigned BogenWert(const std::string& text);
// Ornament 1..35 by name; 0 empty; any other value "?".
std::string VerzierungName(unsigned wert);

// Clef 0..6 ("Violinschlüssel" ..), "" beyond.
std::string SchluesselName(unsigned clefType);
// Mode 0..7 ("Dur" .. "äolisch"), "" beyond.
std::string ModusName(unsigned keyMode);
// The 15 key texts "7b" .. "0#" .. "7#" for -7..+7; "" beyond.
std::string TonartText(int keyAccidentals);
constexpr int TonartAnzahl = 15;
// Entry types 0..6 "Note" .. "Liedtext".
std::string EintragTypName(int entryType);
constexpr int EintragTypAnzahl = 7;
// Lyrics: anchor 0..2, place 0..2, align 0..2; "" beyond.
std::string LiedAnkerName(unsigned lyricAnchor);
std::string LiedPlatzName(unsigned lyricPlace);
std::string LiedAusrichtungName(unsigned lyricAlign);

// The list text of a bar line 0..9, drawn with box and block characters; "" beyond.
std::string TaktstrichText(unsigned barType);
// What a bar type is called ("Einfacher Taktstrich", "Wiederholung Ende" ...).
std::string TaktstrichName(unsigned barType);

} // namespace klav
