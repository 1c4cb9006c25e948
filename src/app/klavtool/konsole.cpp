#include "konsole.h"

#include <cstdio>

namespace klav {

Antwort Konsole::Nachricht(int /*textId*/, const std::string& text, Symbol /*symbol*/,
                           Knoepfe knoepfe) {
    ++meldungen_;
    std::fprintf(stderr, "klavtool: %s\n", text.c_str());
    // Questions are answered so that nothing is overwritten or lost.
    return knoepfe == Knoepfe::Ok
               ? Antwort::Ok
               : (knoepfe == Knoepfe::Abbruch ? Antwort::Abbruch : Antwort::Nein);
}

std::optional<std::string> Konsole::FrageIniPfad(const std::string& vorgabe) {
    if (gefragt_) return std::nullopt;
    gefragt_ = true;
    return vorgabe;
}

} // namespace klav
