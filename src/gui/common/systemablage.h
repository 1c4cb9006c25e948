// The system clipboard for the core: the NOTENBLOCK image under the private MIME type
// (NotenBlockFormat). Usable from any thread; every access runs on the GUI thread.
#pragma once

#include "editors/notenblock.h"

namespace klav {

class SystemZwischenablage : public Zwischenablage {
  public:
    bool LegeAb(const std::vector<uint8_t>& bild) override;
    // The bytes as the clipboard holds them; the core's reader takes only the
    // entries they really contain.
    std::optional<std::vector<uint8_t>> Hole() const override;
    // Whether the window system offers a clipboard at all.
    static bool Vorhanden();
};

} // namespace klav
