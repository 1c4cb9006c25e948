// PLAYINI (per device, 6 bytes) and PAUSEABSPIELEN (10 bytes) of the internal player.
#pragma once

#include "common/bytes.h"

namespace klav {

class PLAYINI : public ByteBild<6> {
  public:
    uint16_t volume() const { return u16(0); }
    int32_t flag() const { return i32(2); }
    void setVolume(uint16_t v) { setU16(0, v); }
    void setFlag(int32_t v) { setI32(2, v); }
    static PLAYINI Standard();
};

class PAUSEABSPIELEN : public ByteBild<10> {
  public:
    static PAUSEABSPIELEN Standard();
};

} // namespace klav
