// What the piece, movement and voice settings notebooks edit: working copies taken
// from the document when a notebook opens, put back whole when it closes. Closing
// always stores (there is no discarding close) and marks the document modified.
#pragma once

#include "score/kvd.h"

namespace klav {

// The piece notebook: the header (title, composer, the four flags) and the blocks.
struct StueckBuch {
    STUECK kopf; // the piece's bytes without its movements
    LAYOUT layout;
    NOTENABSTAND abstand; // elemskipFixed as one byte, elemskip
    SYSTEME systeme;
    DYNAMIK dynamik;
    KANAL_EINST kanaele;
};
StueckBuch OeffneStueckBuch(const KVD& dok);
void SchliesseStueckBuch(KVD& dok, const StueckBuch& b);

// The movement notebook of movement s.
struct SatzBuch {
    int satz = 0;
    SATZ kopf; // the movement's bytes without voices and texts
    SYSTEME systeme;
    DYNAMIK dynamik;
    KANAL_EINST kanaele;
};
SatzBuch OeffneSatzBuch(const KVD& dok, int s);
// 0 when the movement no longer exists.
int SchliesseSatzBuch(KVD& dok, const SatzBuch& b);

// The voice notebook of voice v of movement s.
struct StimmeBuch {
    int satz = 0;
    int stimme = 0;
    STIMME kopf; // the voice's bytes without entries
    DYNAMIK dynamik;
    // The effective staff systems of the movement; a staff the notebook adds goes
    // back into the record they come from.
    SYSTEME systeme;
};
StimmeBuch OeffneStimmeBuch(const KVD& dok, int s, int v);
int SchliesseStimmeBuch(KVD& dok, const StimmeBuch& b);

// The limits of the voice page from the effective staff systems of its movement:
// the count of systems and the count of staves of system k (1-based).
int SystemAnzahl(const SYSTEME& s);
int UntersystemAnzahl(const SYSTEME& s, int system);

// The most staves one system holds.
constexpr int MaxUntersysteme = 4;
// Gives system (1-based) one staff more; its new count, or 0 when it has the most
// already (or there is no such system).
int NeuesUntersystem(SYSTEME& s, int system);

// The interval list of the voice page (strings 589 down to 565) and its spin: entry
// i and transposition v always correspond as i = 12 - v.
constexpr int IntervallAnzahl = 25;
int IntervallText(int eintrag);
int IntervallEintrag(int transpose);
int IntervallTranspose(int eintrag);

} // namespace klav
