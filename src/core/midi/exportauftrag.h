// What the export commands check and remember before the export runs.
#pragma once

#include <string>

namespace klav {

class Oberflaeche;
struct AUSGABE;

// Message 503 when the document has no voice, 598 when nothing is marked; 1 when
// the job may run.
int PruefeExportAuftrag(Oberflaeche* ui, const AUSGABE& a);

// The initial name of the export file dialog: the last name chosen since the
// program started, else the exchange directory followed by "/*.MID".
std::string HoleExportVorgabe(Oberflaeche* ui);
void MerkeExportName(const std::string& name);

} // namespace klav
