// The system clipboard under the private format, usable from any thread.
#pragma once

#include "editors/notenblock.h"

namespace klav {

class SystemZwischenablage : public Zwischenablage {
  public:
    bool LegeAb(const std::vector<uint8_t>& bild) override;
    std::optional<std::vector<uint8_t>> Hole() const override;
};

} // namespace klav
