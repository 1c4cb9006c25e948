/*
 * Finds program texts by id with a binary search; an unknown id gives an empty string.
 */
#include "shell/texte.h"

#include <algorithm>
#include <iterator>

namespace klav {

namespace {

struct Eintrag {
    int id;
    const char* text;
};

// texte.inc must list its ids in ascending order, or lower_bound can miss entries that are there.
constexpr Eintrag tabelle[] = {
#define KLAV_TEXT(id, text) {id, text},
#include "texte.inc"
#undef KLAV_TEXT
};

} // namespace

const char* Text(int id) {
    auto it = std::lower_bound(std::begin(tabelle), std::end(tabelle), id,
                               [](const Eintrag& e, int i) { return e.id < i; });
    if (it == std::end(tabelle) || it->id != id) return "";
    return it->text;
}

std::string TextMit(int id, const std::string& einsetzen) {
    std::string t = Text(id);
    auto p = t.find("%s");
    if (p != std::string::npos) t.replace(p, 2, einsetzen);
    return t;
}

} // namespace klav
