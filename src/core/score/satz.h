// SATZ (movement, 2431 bytes in memory, 2423 in the file) with its voices and texts.
#pragma once

#include "common/bytes.h"
#include "score/klangeinstellungen.h"
#include "score/satzeinstellungen.h"
#include "score/stimme.h"

#include <optional>
#include <string>
#include <vector>

namespace klav {

// The base holds the fixed-size image, while voices and texts live beside it as members. Changing
// stimmen leaves the count byte in the image as it was until fuerDatei runs.
class SATZ : public ByteBild<2431> {
  public:
    // Eight bytes less than the image: the words at 2423 and 2427 lie behind this block.
    static constexpr std::size_t DateiBlock = 2423;
    static constexpr std::size_t KanaeleVersatz = 260;
    // The 44 bytes of SYSTEME end at 2404, exactly where the usePieceDynamics flag begins.
    static constexpr std::size_t SystemeVersatz = 2360;
    static constexpr std::size_t DynamikVersatz = 2408;
    static constexpr std::size_t AnzahlVersatz = 2418;

    std::string title() const { return text(0, 128); }
    std::string composer() const { return text(128, 128); }
    int32_t usePieceChannels() const { return i32(256); }
    int32_t usePieceSystems() const { return i32(2356); }
    int32_t usePieceDynamics() const { return i32(2404); }
    KANAL_EINST channels() const;
    SYSTEME systems() const;
    DYNAMIK dynamics() const;
    // May lag behind stimmen.size(), which is the count to use in memory.
    uint8_t gespeicherteAnzahl() const { return u8(AnzahlVersatz); }

    void setTitle(const std::string& v) { setText(0, 128, v); }
    void setComposer(const std::string& v) { setText(128, 128, v); }
    void setUsePieceChannels(int32_t v) { setI32(256, v); }
    void setUsePieceSystems(int32_t v) { setI32(2356, v); }
    void setUsePieceDynamics(int32_t v) { setI32(2404, v); }
    void setChannels(const KANAL_EINST& k);
    void setSystems(const SYSTEME& s);
    void setDynamics(const DYNAMIK& d);
    void fuerDatei();

    // Order matters, as voices are addressed by their index here.
    std::vector<STIMME> stimmen;
    // Lyrics texts; none and the empty text are different.
    std::optional<std::string> noteText;
    std::optional<std::string> verseText;
};

} // namespace klav
