#include "common/umgebungsdatei.h"

#include "common/importdatei.h"
#include "common/oberflaeche.h"
#include "common/textids.h"

#include <cstdint>

namespace klav {

std::optional<std::vector<std::string>> UmgebungsEintraege(const std::string& text) {
    std::vector<std::string> eintraege;
    std::size_t belegt = 1; // the terminator of the block
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.empty()) continue;
        if (zeile[0] == '+' && !eintraege.empty()) {
            // One separator only: a doubled one would put the working directory on a path.
            std::string& vorher = eintraege.back();
            std::string rest = zeile.substr(1);
            const bool trenner = !rest.empty() && rest[0] == ':';
            if (!trenner && !vorher.empty() && vorher.back() != ':' && !rest.empty()) {
                vorher += ':';
                ++belegt;
            }
            vorher += rest;
            belegt += rest.size();
        } else {
            if (zeile[0] == '+') zeile.erase(0, 1); // nothing to continue
            if (zeile.empty()) continue;
            belegt += zeile.size() + 1;
            eintraege.push_back(std::move(zeile));
        }
        if (belegt > UmgebungsBlockGroesse) return std::nullopt;
    }
    return eintraege;
}

UmgebungGelesen LeseUmgebungsBytes(const std::string& pfad, std::string& text) {
    text.clear();
    // Line ends and empty lines take no room in the block: a file of a few times its size
    // may still fit; one beyond that never does and is not read.
    EingabeDatei datei(pfad, 16 * UmgebungsBlockGroesse);
    switch (datei.oeffnung()) {
    case Oeffnung::Offen:
        break;
    case Oeffnung::Fehlt:
        return UmgebungGelesen::Fehlt;
    case Oeffnung::ZuGross:
        return UmgebungGelesen::ZuLang;
    case Oeffnung::Unlesbar:
    case Oeffnung::KeineDatei:
        return UmgebungGelesen::Unlesbar;
    }
    std::vector<uint8_t> bytes;
    if (!datei.LiesGanz(bytes)) return UmgebungGelesen::Unlesbar;
    std::string inhalt(bytes.begin(), bytes.end());
    if (!UmgebungsEintraege(inhalt)) return UmgebungGelesen::ZuLang;
    text = std::move(inhalt);
    return UmgebungGelesen::Ja;
}

std::optional<std::vector<std::string>> LeseUmgebung(Oberflaeche* ui, const std::string& pfad) {
    std::string text;
    switch (LeseUmgebungsBytes(pfad, text)) {
    case UmgebungGelesen::Fehlt:
    case UmgebungGelesen::Unlesbar:
        Melde(ui, txt::UmgebungFehlt, Symbol::Warnung, Knoepfe::Abbruch);
        return std::nullopt;
    case UmgebungGelesen::ZuLang:
        Melde(ui, txt::UmgebungZuLang, Symbol::Warnung, Knoepfe::Abbruch);
        return std::nullopt;
    case UmgebungGelesen::Ja:
        break;
    }
    return UmgebungsEintraege(text);
}

} // namespace klav
