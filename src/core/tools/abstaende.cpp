/*
 * Recomputes the offsets of a voice from the lengths of its notes and rests, for a list, one voice
 * or the marked voices of a run.
 */
#include "tools/abstaende.h"

#include "common/bearbeit.h"
#include "score/kvd.h"
#include "tools/brueche.h"
#include "tools/werkzeuglauf.h"
#include "workspace/ausgabe.h"

namespace klav {

void NotenAbstaendeKorrigieren(std::vector<NOTE>& noten) {
    Bruch laenge{0, 1};
    for (std::size_t i = 0; i < noten.size(); ++i) {
        NOTE& n = noten[i];
        if (n.kind() == ArtLiedtext) {
            // A lyric gives up its offset, so the entry after it takes the waiting length even if
            // it stood at the same moment.
            SetzeOffset(n, {0, 1});
        } else if (!ImSelbenMoment(n) || (i > 0 && noten[i - 1].kind() == ArtLiedtext)) {
            SetzeOffset(n, laenge);
            // The length is used up once: after a quarter, a bar line gets 1/4 and a note
            // following it gets 0/1.
            laenge = {0, 1};
        }
        if (n.istNoteOderPause()) laenge = LaengeBruch(n);
    }
}

void NotenAbstaendeKorrigieren(short s, short v, AUSGABE* job) {
    if (!job || !job->document) return;
    if (auto* noten = job->document->HoleNoten(s, v)) NotenAbstaendeKorrigieren(*noten);
}

bool NotenAbstaendeKorrigierenThread(Bearbeiten& lauf) {
    return BearbeiteMarkierteStimmen(
        lauf, [](short s, short v, AUSGABE* job) { NotenAbstaendeKorrigieren(s, v, job); });
}

} // namespace klav
