/*
 * Looks up texts by id in a table compiled in from texte.inc and fills their placeholders. The
 * list is included twice, once as pairs for the lookup and once as bare ids for the check at build
 * time. The first lookup sorts a copy of the pairs; Text searches it by bisection, and the other
 * text functions build on Text.
 */
#include "common/texte.h"

#include "common/eindeutig.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace klav {

namespace {

struct Eintrag {
    int id;
    const char* text;
};

constexpr Eintrag eintraege[] = {
#define KLAV_TEXT(id, text) {id, text},
#define KLAV_BENANNT(id, name, text) {id, text},
#include "texte.inc"
#undef KLAV_BENANNT
#undef KLAV_TEXT
};

constexpr int alleIds[] = {
#define KLAV_TEXT(id, text) id,
#define KLAV_BENANNT(id, name, text) id,
#include "texte.inc"
#undef KLAV_BENANNT
#undef KLAV_TEXT
};
// A line the table holds twice (a union merge keeps both sides) stops the build.
static_assert(JedeIdEinmal(alleIds), "resources/texte.inc lists an id more than once");

// The table file may list ids in any order; it is sorted once for the lookup.
const std::vector<Eintrag>& tabelle() {
    static const std::vector<Eintrag> t = [] {
        std::vector<Eintrag> v(std::begin(eintraege), std::end(eintraege));
        std::stable_sort(v.begin(), v.end(),
                         [](const Eintrag& a, const Eintrag& b) { return a.id < b.id; });
        return v;
    }();
    return t;
}

} // namespace

const char* Text(int id) {
    const auto& t = tabelle();
    auto it =
        std::lower_bound(t.begin(), t.end(), id, [](const Eintrag& e, int i) { return e.id < i; });
    // The search stops at the first id not below the wanted one: with ids 10 and 20, 15 lands on
    // 20 and must give "".
    if (it == t.end() || it->id != id) return "";
    return it->text;
}

std::vector<int> DoppelteTextIds() {
    std::vector<int> doppelt;
    const auto& t = tabelle();
    // Sorting has put equal ids side by side, so comparing neighbours is enough; an id listed
    // three times is reported twice.
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i].id == t[i - 1].id) doppelt.push_back(t[i].id);
    return doppelt;
}

namespace {

std::string ersetze(std::string t, const char* platzhalter, const std::string& durch) {
    auto p = t.find(platzhalter);
    // 2 is the length of "%s" and "%d". A text without the placeholder comes back unchanged.
    if (p != std::string::npos) t.replace(p, 2, durch);
    return t;
}

} // namespace

std::string TextMit(int id, const std::string& einsetzen) {
    return ersetze(Text(id), "%s", einsetzen);
}

std::string TextMitZahl(int id, long zahl, const std::string& einsetzen) {
    // The number goes in first: its digits cannot contain "%s", whereas an inserted path could
    // contain "%d" and catch the number.
    return ersetze(ersetze(Text(id), "%d", std::to_string(zahl)), "%s", einsetzen);
}

std::string MeldungsTitel(int id) {
    // The installer's own results carry its title.
    switch (id) {
    case txt::InstallationErfolgreich:
    case txt::AuspackFehler:
    case txt::ZielVoll:
        return Text(txt::InstallationTitel);
    default:
        return "Klavaro";
    }
}

} // namespace klav
