// Timer 1 of the window a document belongs to: started with the configured period at
// the document's first change, stopped when it is saved.
#pragma once

#include "score/beobachter.h"

namespace klav {

class KVD;
class Oberflaeche;

class AutoSicherung : public DokumentBeobachter {
  public:
    explicit AutoSicherung(Oberflaeche* ui) : ui_(ui) {}
    // The SICHERN record as it is at the moment of the change.
    void VeraendertGesetzt() override;
    void Gesichert() override;

  private:
    Oberflaeche* ui_;
};

// Timer 1 fired: stops it and says what is due. A window shows the question 557 so
// that it never takes the keyboard from the one the user types in, and hands the
// answer to AutoSicherungBeantwortet whenever it comes.
enum class AutoSicherungsSchritt { Nichts, Fragen, Sichern };
AutoSicherungsSchritt AutoSicherungFaellig(KVD& dok, Oberflaeche* ui);
// Yes (or no question): saves, the save-as dialog while the document has the default
// name. No: the timer runs again with the full period. Nothing when the document has
// been saved meanwhile.
void AutoSicherungBeantwortet(KVD& dok, Oberflaeche* ui, bool sichern);
// Both in one, with the question asked through ui.
void AutoSichern(KVD& dok, Oberflaeche* ui);

} // namespace klav
