/*
 * Fills a job's marks matrix from the workspace list and walks it in score order.
 * FrageMarkierungen sets the marks; a walk then starts with a HoleErste function and feeds each
 * result into the matching HoleNaechste function until -1 comes back. Counts are cut to the matrix
 * size, so the forward walks end at index 254 at the latest.
 */
#include "workspace/ausgabe.h"

#include "score/kvd.h"

#include <algorithm>

namespace klav {

namespace {

constexpr short Keine = -1;
constexpr int Grenze = 255; // rows and columns of the marks matrix

int satzAnzahl(const AUSGABE* a) {
    if (!a || !a->document) return 0;
    return std::min<int>(a->document->HoleSatzAnzahl(), Grenze);
}

// voiceCount of s, or 255 for a movement that does not exist.
int stimmenAnzahl(const AUSGABE* a, short s) {
    if (!a || !a->document) return 0;
    return a->document->HoleStimmenAnzahl(s);
}

bool imRaster(int i) {
    return i >= 0 && i < Grenze;
}

// A movement counts as marked when the 16-bit sum of its marks is positive.
bool markiert(const AUSGABE* a, int s) {
    if (!a || !imRaster(s)) return false;
    const int n = std::min(stimmenAnzahl(a, static_cast<short>(s)), Grenze);
    // The marks set by FrageMarkierungen are 0 or 1, so the sum is at most 255 and cannot wrap.
    // Other values need care: a lone mark of 65536 would be cut to 0.
    int16_t summe = 0;
    for (int v = 0; v < n; ++v)
        summe = static_cast<int16_t>(summe + a->marks[s][v]);
    return summe > 0;
}

bool stimmeMarkiert(const AUSGABE* a, int s, int v) {
    return imRaster(s) && imRaster(v) && a->marks[s][v] != 0;
}

} // namespace

short HoleErsteSatzNummer(const AUSGABE* a) {
    return HoleNaechsteSatzNummer(a, -1);
}

short HoleNaechsteSatzNummer(const AUSGABE* a, short s) {
    const int n = satzAnzahl(a);
    // s + 1 is computed as int, so the largest short does not overflow, and a start below -1
    // begins at movement 0.
    for (int i = std::max(s + 1, 0); i < n; ++i)
        if (markiert(a, i)) return static_cast<short>(i);
    return Keine;
}

int NaechsterSatz(const AUSGABE* a, short s) {
    return HoleNaechsteSatzNummer(a, s) != Keine ? 1 : 0;
}

short HoleVorigeSatzNummer(const AUSGABE* a, short s) {
    // Passing the movement count as s begins at the last movement; s = 0 finds nothing before it.
    for (int i = std::min(s - 1, Grenze - 1); i >= 0; --i)
        if (markiert(a, i)) return static_cast<short>(i);
    return Keine;
}

int VorigerSatz(const AUSGABE* a, short s) {
    return HoleVorigeSatzNummer(a, s) != Keine ? 1 : 0;
}

int SatzMarkiert(const AUSGABE* a, short s) {
    return markiert(a, s) ? 1 : 0;
}

short HoleErsteStimmenNummer(const AUSGABE* a, short s) {
    return HoleNaechsteStimmenNummer(a, s, -1);
}

short HoleLetzteStimmenNummer(const AUSGABE* a, short s) {
    if (!a || !imRaster(s)) return Keine;
    for (int v = std::min(stimmenAnzahl(a, s), Grenze) - 1; v >= 0; --v)
        if (stimmeMarkiert(a, s, v)) return static_cast<short>(v);
    return Keine;
}

short HoleNaechsteStimmenNummer(const AUSGABE* a, short s, short v) {
    if (!a || !imRaster(s)) return Keine;
    const int n = std::min(stimmenAnzahl(a, s), Grenze);
    for (int i = std::max(v + 1, 0); i < n; ++i)
        if (stimmeMarkiert(a, s, i)) return static_cast<short>(i);
    return Keine;
}

// Unlike the forward walk this does not look at the voice count, so v must not exceed it: a job
// over the whole piece has marks in columns that have no voice.
short HoleVorigeStimmenNummer(const AUSGABE* a, short s, short v) {
    if (!a || !imRaster(s)) return Keine;
    for (int i = std::min(v - 1, Grenze - 1); i >= 0; --i)
        if (stimmeMarkiert(a, s, i)) return static_cast<short>(i);
    return Keine;
}

int StimmeExistiert(const KVD* dok) {
    if (!dok) return 0;
    for (int s = 0; s < dok->HoleSatzAnzahl(); ++s)
        if (dok->HoleStimmenAnzahl(s) > 0) return 1;
    return 0;
}

namespace {

void markiere(const ArbeitsListe::Eintrag& e, AUSGABE* a) {
    if (!imRaster(e.satz)) return;
    auto& zeile = a->marks[e.satz];
    if (e.istStimme) {
        if (imRaster(e.stimme)) zeile[e.stimme] = 1;
        return;
    }
    // Without a document every column is marked; the walks stop at voiceCount anyway.
    const int n =
        a->document ? std::min<int>(a->document->HoleStimmenAnzahl(e.satz), Grenze) : Grenze;
    for (int v = 0; v < n; ++v)
        zeile[v] = 1;
}

} // namespace

int FrageMarkierungen(const ArbeitsListe& liste, AUSGABE* a) {
    if (!a) return 0;
    // Cleared before any check, so a call that returns 0 leaves no marks of an earlier selection
    // behind.
    for (auto& zeile : a->marks)
        zeile.fill(0);
    const int anzahl = liste.Anzahl();
    const int kontext = liste.Kontext();
    if (kontext < 0 || kontext >= anzahl) return 0;
    const ArbeitsListe::Eintrag eintrag = liste.Hole(kontext);
    // With records 2 and 5 selected, a menu opened on 3 marks record 3 alone, while one opened on
    // 5 marks both 2 and 5.
    if (!eintrag.ausgewaehlt) {
        markiere(eintrag, a);
        return 1;
    }
    for (int i = 0; i < anzahl; ++i) {
        const ArbeitsListe::Eintrag e = liste.Hole(i);
        if (e.ausgewaehlt) markiere(e, a);
    }
    return 1;
}

// The marks must still be those the job ran with, since they alone tell which voices are reported.
void MeldeMarkierteStimmen(const AUSGABE& a) {
    if (!a.document) return;
    for (short s = HoleErsteSatzNummer(&a); s >= 0; s = HoleNaechsteSatzNummer(&a, s))
        for (short v = HoleErsteStimmenNummer(&a, s); v >= 0;
             v = HoleNaechsteStimmenNummer(&a, s, v))
            a.document->NotenGeaendert(s, v);
}

} // namespace klav
