// The changes of a document, reported to everyone who mirrors it: the workspace list,
// the editors and the settings pages.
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
    // The entries of voice v of movement s changed (count, array or contents).
    virtual void NotenGeaendert(uint8_t /*s*/, uint8_t /*v*/) {}
    // The movement's or voice's name changed (v = -1 for the movement itself).
    virtual void NameGeaendert(uint8_t /*s*/, int /*v*/) {}
    // A settings block changed: of the piece (s = -1), of movement s (v = -1) or of
    // its voice v; also when the profile defaults they fall back on were replaced.
    virtual void EinstellungGeaendert(int /*s*/, int /*v*/) {}
    // The movement record shows the open icon while an editor is open on it.
    virtual void SatzOffen(uint8_t /*s*/, bool /*offen*/) {}
    // The piece title, which is also the list's title.
    virtual void TitelGeaendert(const std::string& /*titel*/) {}
    // The document's file name (a save as, a load).
    virtual void DateiNameGeaendert(const std::string& /*name*/) {}
    // The modified flag went from 0 to 1, or back to 0 by a save.
    virtual void VeraendertGesetzt() {}
    virtual void Gesichert() {}
    // Last notice of a document being destroyed (after its movements went).
    virtual void DokumentGeschlossen() {}
};

} // namespace klav
