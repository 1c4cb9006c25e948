// Structural changes of a document, reported to the workspace list that mirrors it.
#pragma once

#include <cstdint>
#include <string>

namespace klav {

class DokumentBeobachter {
  public:
    virtual ~DokumentBeobachter() = default;
    virtual void SatzEingefuegt(uint8_t /*s*/) {}
    virtual void SatzEntfernt(uint8_t /*s*/) {}
    virtual void StimmeEingefuegt(uint8_t /*s*/, uint8_t /*v*/) {}
    virtual void StimmeEntfernt(uint8_t /*s*/, uint8_t /*v*/) {}
    // The movement's or voice's name changed (v = -1 for the movement itself).
    virtual void NameGeaendert(uint8_t /*s*/, int /*v*/) {}
    // The movement record shows the open icon while an editor is open on it.
    virtual void SatzOffen(uint8_t /*s*/, bool /*offen*/) {}
    // The piece title, which is also the list's title.
    virtual void TitelGeaendert(const std::string& /*titel*/) {}
    virtual void VeraendertGesetzt() {}
};

} // namespace klav
