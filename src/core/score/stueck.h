// STUECK (piece, 2567 bytes in memory, 2559 in the file) with its movements.
#pragma once

#include "common/bytes.h"
#include "score/klangeinstellungen.h"
#include "score/satz.h"
#include "score/satzeinstellungen.h"

#include <string>
#include <vector>

namespace klav {

// Movements live in saetze beside the image, and each of them owns its voices in turn, so copying
// a STUECK copies the whole score.
class STUECK : public ByteBild<2567> {
  public:
    // Ends before the two elemskip fields at 2559 and 2563, which make up the last 8 bytes of the
    // image.
    static constexpr std::size_t DateiBlock = 2559;
    // The 132 bytes of LAYOUT end at 392, where the useDefaultChannels flag stands; each embedded
    // record has its flag in the four bytes before it.
    static constexpr std::size_t LayoutVersatz = 260;
    static constexpr std::size_t KanaeleVersatz = 396;
    static constexpr std::size_t SystemeVersatz = 2496;
    static constexpr std::size_t DynamikVersatz = 2544;
    static constexpr std::size_t AnzahlVersatz = 2554;

    std::string title() const { return text(0, 128); }
    std::string composer() const { return text(128, 128); }
    int32_t useDefaultLayout() const { return i32(256); }
    int32_t useDefaultChannels() const { return i32(392); }
    int32_t useDefaultSystems() const { return i32(2492); }
    int32_t useDefaultDynamics() const { return i32(2540); }
    LAYOUT layout() const;
    KANAL_EINST channels() const;
    SYSTEME systems() const;
    DYNAMIK dynamics() const;
    uint8_t gespeicherteAnzahl() const { return u8(AnzahlVersatz); }
    // Lies behind DateiBlock but is a setting, not a derived value, so the history compares it
    // like any other field.
    int32_t elemskipFixed() const { return i32(2559); }
    int32_t elemskip() const { return i32(2563); }

    void setTitle(const std::string& v) { setText(0, 128, v); }
    void setComposer(const std::string& v) { setText(128, 128, v); }
    void setUseDefaultLayout(int32_t v) { setI32(256, v); }
    void setUseDefaultChannels(int32_t v) { setI32(392, v); }
    void setUseDefaultSystems(int32_t v) { setI32(2492, v); }
    void setUseDefaultDynamics(int32_t v) { setI32(2540, v); }
    void setLayout(const LAYOUT& l);
    void setChannels(const KANAL_EINST& k);
    void setSystems(const SYSTEME& s);
    void setDynamics(const DYNAMIK& d);
    void setElemskipFixed(int32_t v) { setI32(2559, v); }
    void setElemskip(int32_t v) { setI32(2563, v); }
    // Refreshes the count of this piece alone; movements and voices have their own fuerDatei.
    void fuerDatei();

    // The index here is the movement number used by the history.
    std::vector<SATZ> saetze;
};

} // namespace klav
