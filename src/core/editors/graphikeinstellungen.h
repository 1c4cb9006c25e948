// GRAPHIKEDIT (settings of the graphical editor, 64 bytes).
#pragma once

#include "common/bytes.h"

namespace klav {

class GRAPHIKEDIT : public ByteBild<64> {
  public:
    static GRAPHIKEDIT Standard();
};

} // namespace klav
