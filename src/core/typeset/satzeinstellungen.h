// Typesetting settings records: page layout, staff systems, note spacing.
// Their fields are read by the typesetter; the document embeds LAYOUT and SYSTEME.
#pragma once

#include "common/bytes.h"

namespace klav {

class LAYOUT : public ByteBild<132> {
  public:
    static LAYOUT Standard();
};

class SYSTEME : public ByteBild<44> {
  public:
    static constexpr int MaxSysteme = 6;

    uint8_t systemCount() const { return u8(6); }
    // Staffs of system i (0-based, below MaxSysteme).
    uint8_t staffCount(int i) const { return u8(8 + static_cast<std::size_t>(i)); }
    void setSystemCount(uint8_t v) { setU8(6, v); }
    void setStaffCount(int i, uint8_t v) { setU8(8 + static_cast<std::size_t>(i), v); }

    static SYSTEME Standard();
};

// NOTENABSTAND (5 bytes): fixed note spacing flag and spacing in 1/100 mm.
class NOTENABSTAND : public ByteBild<5> {
  public:
    uint8_t fixed() const { return u8(0); }
    int32_t spacing() const { return i32(1); }
    void setFixed(uint8_t v) { setU8(0, v); }
    void setSpacing(int32_t v) { setI32(1, v); }
};

} // namespace klav
