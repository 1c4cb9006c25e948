// The system clipboard of the editors, usable from a worker thread: every call is
// carried to the GUI thread.
#pragma once

#include "editors/qtzwischenablage.h"

namespace klav {

class SystemZwischenablage : public Zwischenablage {
  public:
    bool LegeAb(const std::vector<uint8_t>& bild) override;
    std::optional<std::vector<uint8_t>> Hole() const override;

  private:
    QtZwischenablage ablage_;
};

} // namespace klav
