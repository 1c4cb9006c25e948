// The title of the window a document belongs to: "Klavaro - " and the document's name,
// kept by the file commands as the name changes.
#pragma once

#include "score/beobachter.h"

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

} // namespace klav
