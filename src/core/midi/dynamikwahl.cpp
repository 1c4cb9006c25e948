/*
 * Thins out dynamic marks in two passes. The first lists the sounding notes with the level in
 * force at each; the second clears their marks and sets new ones from that list alone, so
 * overwriting the notes cannot disturb the decision.
 */
#include "midi/dynamikwahl.h"

#include <algorithm>

namespace klav {

void WaehleDynamik(std::vector<NOTE>& noten) {
    std::vector<std::size_t> toene;
    std::vector<unsigned> stufe;
    unsigned jetzt = KeineDynamik;
    for (std::size_t i = 0; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        if (!n.istTon()) continue;
        if (n.dynamic() != KeineDynamik) jetzt = n.dynamic();
        toene.push_back(i);
        stufe.push_back(jetzt);
    }
    const auto haelt = [&](std::size_t k) {
        // The window shrinks at the end, so the last note always holds and the search below finds
        // a level.
        const std::size_t bis = std::min(stufe.size(), k + DynamikHaelt);
        return std::all_of(stufe.begin() + static_cast<std::ptrdiff_t>(k),
                           stufe.begin() + static_cast<std::ptrdiff_t>(bis),
                           [&](unsigned s) { return s == stufe[k]; });
    };
    unsigned gezeigt = KeineDynamik;
    for (std::size_t k = 0; k < toene.size(); ++k) {
        NOTE& n = noten[toene[k]];
        n.setDynamic(KeineDynamik);
        if (k == 0) {
            std::size_t erste = 0;
            // Levels p f p p p: the first p and the f do not hold, so the first note gets the p
            // from index 2.
            while (erste < stufe.size() && !haelt(erste))
                ++erste;
            gezeigt = stufe[erste < stufe.size() ? erste : 0];
            n.setDynamic(gezeigt);
            continue;
        }
        if (stufe[k] != gezeigt && haelt(k)) {
            gezeigt = stufe[k];
            n.setDynamic(gezeigt);
        }
    }
}

} // namespace klav
