/*
 * Renders one voice as plain text: it looks up movement and voice, splits the movement's noteText
 * into words once, and formats the entries in order against that one list.
 */
#include "editors/stimmenliste.h"

#include "editors/eingabe.h"
#include "editors/woerter.h"
#include "score/kvd.h"

namespace klav {

std::string StimmenListe(const KVD& dok, int s, int v) {
    const SATZ* satz = dok.HoleSatz(s);
    const STIMME* stimme = dok.HoleStimme(s, v);
    if (!satz || !stimme) return "";
    std::vector<std::string> words = WortListe(satz->noteText);
    std::string text = "Satz: " + satz->title() + "\nStimme: " + stimme->name() + "\n";
    for (std::size_t i = 0; i < stimme->noten.size(); ++i)
        text += EintragZeile(stimme->noten[i], i, words) + "\n";
    return text;
}

} // namespace klav
