// How the MusiXTeX and systems pages show and store their fields: the page-number
// options, the note spacing in millimetres and the music-size options.
#pragma once

#include "score/satzeinstellungen.h"

#include <cstdint>
#include <string>

namespace klav {

// The options "Keine", "Fußzeile", "Kopfzeile" of the MusiXTeX page.
enum SeitenstilOption : int { StilKeine = 6006, StilFusszeile = 6007, StilKopfzeile = 6008 };
// "empty" and "plain" have their options; any other style is shown as "Kopfzeile".
int SeitenstilVon(const std::string& pageStyle);
// The style stored for an option: "empty", "plain", or "headings".
const char* SeitenstilText(int option);

// The spacing of NOTENABSTAND (1/100 mm) as the field shows it, in mm with one decimal.
std::string NotenabstandText(int32_t hundertstel);
// The field's text as a decimal fraction of mm, times 100, truncated toward zero.
int32_t NotenabstandWert(const std::string& text);

// The size options "16pt", "20pt", "24pt", "28.8pt" of the systems page.
enum GroesseOption : int { Groesse16 = 6106, Groesse20 = 6107, Groesse24 = 6108, Groesse28 = 6109 };
int GroesseVon(uint8_t musicSize);
uint8_t MusicSizeVon(int option);
// The lower limit of the six size spins: the smallest music size cannot go below 75 %.
int KleinsteSystemgroesse(int option);

} // namespace klav
