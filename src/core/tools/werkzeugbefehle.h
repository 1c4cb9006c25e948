// The tool commands of the workspace list for a job over the marked voices. The
// caller fills document, window and marks and keeps the job until they return; a job
// without window gets ui as its requesting window.
#pragma once

namespace klav {

struct AUSGABE;
class Oberflaeche;
struct ZulaessigePausen;

// 503 when the document has no voice, 598 when nothing is marked; 1 when the tool may run.
int WerkzeugBereit(const AUSGABE* job, Oberflaeche* ui);

// Under the progress dialog (340, icon 402), modal; true when the run was complete.
bool TaktstricheAusrechnen(AUSGABE* job, Oberflaeche* ui); // 1025
bool TaktstricheLoeschen(AUSGABE* job, Oberflaeche* ui);   // 1026
// 1024: the spacing, then (unless it was cancelled) the bar lines again.
bool NotenAbstaendeKorrigierenBefehl(AUSGABE* job, Oberflaeche* ui);
// 1029 after its dialog: the rests with the values allowed for this run.
bool PausenAusrechnen(AUSGABE* job, Oberflaeche* ui, const ZulaessigePausen& erlaubt);

} // namespace klav
