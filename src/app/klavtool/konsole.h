// The user interface of the command-line tool: messages go to standard error.
#pragma once

#include "common/oberflaeche.h"

namespace klav {

class Konsole : public Oberflaeche {
  public:
    Antwort Nachricht(int textId, const std::string& text, Symbol symbol, Knoepfe knoepfe) override;
    // Without a dialog the default profile directory is taken once.
    std::optional<std::string> FrageIniPfad(const std::string& vorgabe) override;
    int meldungen() const { return meldungen_; }
    // --force: the call may replace existing outputs, so the overwrite question is
    // answered yes (the names were checked before anything was written).
    void erlaubeErsetzen() { ersetzen_ = true; }
    bool ersetzen() const { return ersetzen_; }

  private:
    bool ersetzen_ = false;
    int meldungen_ = 0;
    bool gefragt_ = false;
    bool profilGemeldet_ = false;
};

} // namespace klav
