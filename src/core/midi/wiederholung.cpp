#include "midi/wiederholung.h"

namespace klav {

namespace {

constexpr unsigned WiederholungAnfang = 4;
constexpr unsigned WiederholungEnde = 5;
constexpr unsigned WiederholungEndeUndAnfang = 6;
constexpr unsigned ErsteVolta = 7;
constexpr unsigned ZweiteVolta = 8;

unsigned taktTyp(const NOTE& n) {
    return n.kind() == ArtTaktstrich ? n.barType() : 0;
}

bool istEnde(unsigned typ) {
    return typ == WiederholungEnde || typ == WiederholungEndeUndAnfang;
}

bool istAbschnittsgrenze(unsigned typ) {
    return typ == WiederholungAnfang || istEnde(typ);
}

// The section start before entry i: the last bar line of type 4, 5 or 6 before it,
// else 0 (continuing at 0 goes on with entry 1, as the walk always has).
uint32_t abschnittsanfang(const std::vector<NOTE>& noten, uint32_t i) {
    while (i > 0) {
        --i;
        if (istAbschnittsgrenze(taktTyp(noten[i]))) return i;
    }
    return 0;
}

} // namespace

Wiederholung::Wiederholung(const std::vector<NOTE>& noten)
    : noten_(&noten), genommen_(noten.size(), false) {}

uint32_t Wiederholung::zurueck(uint32_t i) {
    genommen_[i] = true;
    repeatReturn_ = i;
    return abschnittsanfang(*noten_, i);
}

uint32_t Wiederholung::taktstrich(uint32_t i, unsigned typ) {
    // The voice may have grown since the walk began.
    if (i >= genommen_.size()) genommen_.resize(i + 1, false);
    switch (typ) {
    case WiederholungEnde:
    case WiederholungEndeUndAnfang: {
        if (genommen_[i]) break; // passed; the next section begins here
        const uint32_t anfang = zurueck(i);
        // The section is played again, its second endings with it.
        for (uint32_t k = anfang + 1; k < i; ++k)
            genommen_[k] = false;
        return anfang;
    }
    case ErsteVolta:
        if (!inFirstEnding_) {
            inFirstEnding_ = true;
            break;
        }
        inFirstEnding_ = false;
        // Behind the bar line that sent the walk back; a stale one before this
        // ending is no place to skip to.
        if (repeatReturn_ > i) return repeatReturn_;
        break;
    case ZweiteVolta:
        if (inFirstEnding_ && !genommen_[i]) return zurueck(i);
        break;
    default:
        break;
    }
    return i;
}

uint64_t EinmalWiederholt(const std::vector<NOTE>& noten) {
    uint64_t summe = noten.size();
    uint32_t anfang = 0;
    // Entries replayed by the second endings of the current section, per pass.
    uint64_t volten = 0;
    for (uint32_t i = 0; i < noten.size(); ++i) {
        const unsigned typ = taktTyp(noten[i]);
        if (typ == ZweiteVolta) volten += i - anfang;
        if (!istAbschnittsgrenze(typ)) continue;
        summe += istEnde(typ) ? (i - anfang) + 2 * volten : volten;
        volten = 0;
        anfang = i;
    }
    return summe + volten;
}

} // namespace klav
