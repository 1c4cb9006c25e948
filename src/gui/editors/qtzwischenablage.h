// The system clipboard for NOTENBLOCK records under the private MIME type.
#pragma once

#include "editors/notenblock.h"

namespace klav {

// Only for the GUI thread: a worker carries its record there first.
class QtZwischenablage : public Zwischenablage {
  public:
    bool LegeAb(const std::vector<uint8_t>& bild) override;
    std::optional<std::vector<uint8_t>> Hole() const override;
};

} // namespace klav
