// GRAPHIKEDIT (settings of the graphical editor, 64 bytes).
#pragma once

#include "common/bytes.h"
#include "common/inifile.h"

namespace klav {

class GRAPHIKEDIT : public ByteBild<64> {
  public:
    static constexpr const char* Schluessel = "GRAPHIKEDIT EINSTELLUNGEN 2.6";
    static GRAPHIKEDIT Standard();
};

inline int HoleIniGraphikEdit(Oberflaeche* ui, GRAPHIKEDIT& r, IniDatei* p = nullptr) {
    return HoleIniRecord(ui, r, p);
}
inline int SchreibeIniGraphikEdit(Oberflaeche* ui, const GRAPHIKEDIT& r, IniDatei* p = nullptr) {
    return SchreibeIniRecord(ui, r, p);
}

} // namespace klav
