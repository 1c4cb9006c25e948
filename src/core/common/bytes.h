// Little-endian byte images: the records that reach files and the profile are
// kept as plain byte arrays and read through these accessors, so their layout
// never depends on the compiler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace klav {

inline uint8_t leseU8(const uint8_t* p) {
    return p[0];
}
inline int8_t leseI8(const uint8_t* p) {
    return static_cast<int8_t>(p[0]);
}
inline uint16_t leseU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (static_cast<uint16_t>(p[1]) << 8));
}
inline uint32_t leseU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t leseI32(const uint8_t* p) {
    return static_cast<int32_t>(leseU32(p));
}

inline void schreibeU8(uint8_t* p, uint8_t v) {
    p[0] = v;
}
inline void schreibeI8(uint8_t* p, int8_t v) {
    p[0] = static_cast<uint8_t>(v);
}
inline void schreibeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void schreibeU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void schreibeI32(uint8_t* p, int32_t v) {
    schreibeU32(p, static_cast<uint32_t>(v));
}

// A NUL-terminated text in a fixed array: everything up to the first NUL or the capacity.
std::string leseText(const uint8_t* p, std::size_t kapazitaet);
// Stores at most kapazitaet-1 bytes, cut at a UTF-8 character boundary, and fills the
// rest of the array with NUL.
void schreibeText(uint8_t* p, std::size_t kapazitaet, const std::string& text);

// Fixed-size byte image with typed access by offset; the records derive from it.
template <std::size_t N> class ByteBild {
  public:
    static constexpr std::size_t Groesse = N;

    uint8_t* daten() { return bild_.data(); }
    const uint8_t* daten() const { return bild_.data(); }
    const std::array<uint8_t, N>& bytes() const { return bild_; }
    bool operator==(const ByteBild& o) const { return bild_ == o.bild_; }
    bool operator!=(const ByteBild& o) const { return bild_ != o.bild_; }

    // Copies up to N bytes over the image (a shorter stored record fills only its part).
    void uebernimm(const uint8_t* quelle, std::size_t laenge) {
        std::memcpy(bild_.data(), quelle, laenge < N ? laenge : N);
    }

  protected:
    uint8_t u8(std::size_t o) const { return bild_[o]; }
    int8_t i8(std::size_t o) const { return leseI8(&bild_[o]); }
    uint16_t u16(std::size_t o) const { return leseU16(&bild_[o]); }
    uint32_t u32(std::size_t o) const { return leseU32(&bild_[o]); }
    int32_t i32(std::size_t o) const { return leseI32(&bild_[o]); }
    std::string text(std::size_t o, std::size_t kap) const { return leseText(&bild_[o], kap); }

    void setU8(std::size_t o, uint8_t v) { bild_[o] = v; }
    void setI8(std::size_t o, int8_t v) { schreibeI8(&bild_[o], v); }
    void setU16(std::size_t o, uint16_t v) { schreibeU16(&bild_[o], v); }
    void setU32(std::size_t o, uint32_t v) { schreibeU32(&bild_[o], v); }
    void setI32(std::size_t o, int32_t v) { schreibeI32(&bild_[o], v); }
    void setText(std::size_t o, std::size_t kap, const std::string& t) {
        schreibeText(&bild_[o], kap, t);
    }

    std::array<uint8_t, N> bild_{};
};

} // namespace klav
