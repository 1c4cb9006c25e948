#include "tools/abstaende.h"

#include "analysis/satzplan.h"
#include "tools/brueche.h"
#include "tools/werkzeuglauf.h"

namespace klav {

void NotenAbstaendeKorrigieren(std::vector<NOTE>& noten) {
    StimmenPlan plan;
    PlaneZeiten(noten, plan);
    // The exact onset each moment should get and the one its written offsets give: a
    // length the fields cannot hold (a double-dotted 128th) is written rounded down, and
    // the next offset makes up for it.
    Zeit soll = 0, ist = 0;
    const NOTE* letzte = nullptr; // the last note or rest since the last moment began
    for (std::size_t i = 0; i < noten.size(); ++i) {
        NOTE& n = noten[i];
        const bool neuerMoment = plan.beginn[i] != (i > 0 ? plan.beginn[i - 1] : 0);
        if (n.kind() == ArtLiedtext) {
            SetzeOffset(n, {0, 1});
        } else if (neuerMoment || (i > 0 && noten[i - 1].kind() == ArtLiedtext)) {
            Bruch b{0, 1};
            if (letzte) {
                soll += plan.laenge[static_cast<std::size_t>(letzte - noten.data())];
                b = LaengeBruch(*letzte);
                if (BruchZeit(b.num, b.den).t != soll - ist) b = ZeitAlsBruch(soll - ist);
            }
            SetzeOffset(n, b);
            ist += BruchZeit(b.num, b.den).t;
            letzte = nullptr;
        }
        if (n.istNoteOderPause()) letzte = &n;
    }
}

bool NotenAbstaendeKorrigierenThread(Bearbeiten& lauf, Schnappschuss& bild) {
    return BearbeiteMarkierteStimmen(
        lauf, bild, [](std::vector<NOTE>& noten) { NotenAbstaendeKorrigieren(noten); });
}

} // namespace klav
