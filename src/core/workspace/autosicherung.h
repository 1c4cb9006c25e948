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

// Timer 1 fired: the automatic save, with the question 557 when it is to be confirmed.
void AutoSichern(KVD& dok, Oberflaeche* ui);

} // namespace klav
