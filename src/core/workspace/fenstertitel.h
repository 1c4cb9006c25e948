// The title of the window a document belongs to: "Klavaro - " and the document's name,
// kept by the file commands as the name changes; and its status line.
#pragma once

#include "score/beobachter.h"

#include <cstdint>
#include <string>

namespace klav {

class Oberflaeche;

class FensterTitel : public DokumentBeobachter {
  public:
    explicit FensterTitel(Oberflaeche* ui) : ui_(ui) {}
    void DateiNameGeaendert(const std::string& name) override;

  private:
    Oberflaeche* ui_;
};

// The status line of that window: what a command wrote ("Dokument gesichert: ...")
// stands until the document's next change, which makes it out of date.
class StatusZeile : public DokumentBeobachter {
  public:
    explicit StatusZeile(Oberflaeche* ui) : ui_(ui) {}
    void SatzEingefuegt(uint8_t) override { leere(); }
    void SatzEntfernt(uint8_t) override { leere(); }
    void StimmeEingefuegt(uint8_t, uint8_t) override { leere(); }
    void StimmeEntfernt(uint8_t, uint8_t) override { leere(); }
    void NotenGeaendert(uint8_t, uint8_t) override { leere(); }
    void NameGeaendert(uint8_t, int) override { leere(); }
    void EinstellungGeaendert(int, int) override { leere(); }
    void TitelGeaendert(const std::string&) override { leere(); }
    void VeraendertGesetzt() override { leere(); }

  private:
    void leere();
    Oberflaeche* ui_;
};

} // namespace klav
