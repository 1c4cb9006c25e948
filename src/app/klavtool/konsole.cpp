#include "konsole.h"

#include "common/textids.h"

#include <cstdio>

namespace klav {

Antwort Konsole::Nachricht(int textId, const std::string& text, Symbol /*symbol*/,
                           Knoepfe knoepfe) {
    if (ersetzen_ && textId == txt::DateiExistiert) return Antwort::Ja;
    ++meldungen_;
    // Every access to an unreadable profile says the same; once is enough.
    const bool profil =
        textId == txt::IniOeffnen || textId == txt::IniDefekt || textId == txt::VerzeichnisFehlt;
    if (!profil || !profilGemeldet_) std::fprintf(stderr, "klavtool: %s\n", text.c_str());
    if (profil) profilGemeldet_ = true;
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
