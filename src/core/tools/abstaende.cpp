#include "tools/abstaende.h"

#include "tools/brueche.h"
#include "tools/werkzeuglauf.h"

namespace klav {

void NotenAbstaendeKorrigieren(std::vector<NOTE>& noten) {
    Bruch laenge{0, 1};
    for (std::size_t i = 0; i < noten.size(); ++i) {
        NOTE& n = noten[i];
        if (n.kind() == ArtLiedtext) {
            SetzeOffset(n, {0, 1});
        } else if (!ImSelbenMoment(n) || (i > 0 && noten[i - 1].kind() == ArtLiedtext)) {
            SetzeOffset(n, laenge);
            laenge = {0, 1};
        }
        if (n.istNoteOderPause()) laenge = LaengeBruch(n);
    }
}

bool NotenAbstaendeKorrigierenThread(Bearbeiten& lauf, Schnappschuss& bild) {
    return BearbeiteMarkierteStimmen(
        lauf, bild, [](std::vector<NOTE>& noten) { NotenAbstaendeKorrigieren(noten); });
}

} // namespace klav
