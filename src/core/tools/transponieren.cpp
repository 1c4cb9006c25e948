/*
 * Moves the notes of a voice by whole octaves, or by an interval that fixes both the semitones and
 * the letter steps. HoleIntervall turns a signed semitone count into that interval,
 * TransponiereStimme applies it entry by entry, and the two thread functions run the work in place
 * over the marked voices of a job. A cancel is noticed between entries and nothing is rolled back,
 * so entries already changed stay changed.
 */
#include "tools/transponieren.h"

#include "common/bearbeit.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "tools/werkzeuglauf.h"
#include "workspace/ausgabe.h"

namespace klav {

namespace {

const int halbton[7] = {0, 2, 4, 5, 7, 9, 11};

// The upward interval names follow "reine Prim" in the string table.
const Intervall intervalle[13] = {
    {0, 0, txt::ReinePrim},      {0, 7, txt::ReinePrim + 1},   {1, 2, txt::ReinePrim + 2},
    {2, -3, txt::ReinePrim + 3}, {2, 4, txt::ReinePrim + 4},   {3, -1, txt::ReinePrim + 5},
    {3, 6, txt::ReinePrim + 6},  {4, 1, txt::ReinePrim + 7},   {5, -4, txt::ReinePrim + 8},
    {5, 3, txt::ReinePrim + 9},  {6, -2, txt::ReinePrim + 10}, {6, 5, txt::ReinePrim + 11},
    {7, 0, txt::ReinePrim + 12},
};

// Not reduced to one octave, so spellings compare across the octave border: letter 6 with one
// sharp in octave 0 gives 12, the same as plain letter 0 in octave 1.
int Tonhoehe(int stufe, int vorzeichen, int oktave) {
    return halbton[stufe] + vorzeichen + 12 * oktave;
}

void Stufe(int& stufe, int& oktave, int schritte) {
    stufe += schritte;
    while (stufe > 6) {
        stufe -= 7;
        ++oktave;
    }
    while (stufe < 0) {
        stufe += 7;
        --oktave;
    }
}

int Begrenzt(int wert, int tief, int hoch) {
    return wert < tief ? tief : wert > hoch ? hoch : wert;
}

bool laeuft(const Weiter& weiter) {
    return !weiter || weiter();
}

} // namespace

// When the result is false, out is untouched.
bool HoleIntervall(int halbtoene, Intervall& out) {
    if (halbtoene < -12 || halbtoene > 12) return false;
    out = intervalle[halbtoene < 0 ? -halbtoene : halbtoene];
    if (halbtoene < 0) {
        out.stufen = -out.stufen;
        out.tonart = -out.tonart;
        // The downward names stand below it: 576 "-übermäßige Prim" .. 565 "-reine Oktave".
        out.namensText = txt::ReinePrim + halbtoene;
    }
    return true;
}

void OktaveStimme(std::vector<NOTE>& noten, int oktaven, const Weiter& weiter) {
    for (auto& note : noten) {
        if (!laeuft(weiter)) return;
        if (!note.istTon()) continue;
        note.setOctave(
            static_cast<unsigned>(Begrenzt(static_cast<int>(note.octave()) + oktaven, 0, 15)));
    }
}

bool TransponiereStimme(std::vector<NOTE>& noten, int halbtoene, bool tonartAendern,
                        const Weiter& weiter) {
    Intervall iv;
    if (!HoleIntervall(halbtoene, iv)) return false;
    for (auto& note : noten) {
        if (!laeuft(weiter)) return true;
        if (note.istTon()) {
            int l = static_cast<int>(note.kind());
            int a = note.accidental();
            int o = static_cast<int>(note.octave());
            // Taken before the letter moves, because l and o are overwritten by the next step.
            const int ziel = Tonhoehe(l, a, o) + halbtoene;
            Stufe(l, o, iv.stufen);
            // The letter is now fixed by the interval and the accidental makes up the difference;
            // at most one of the two loops runs. Letter 2 up 4 semitones becomes letter 4 (pitch
            // 7), and one sharp brings it to 8.
            while (Tonhoehe(l, a, o) > ziel) {
                if (a <= -2) {
                    Stufe(l, o, -1);
                    a = 2;
                } else {
                    --a;
                }
            }
            while (Tonhoehe(l, a, o) < ziel) {
                if (a >= 2) {
                    // Past a double sharp the next letter takes over from its double flat: letter
                    // 0 with two sharps, up 1, ends as letter 1 with one sharp (pitch 3).
                    Stufe(l, o, 1);
                    a = -2;
                } else {
                    ++a;
                }
            }
            note.setKind(static_cast<unsigned>(l));
            note.setAccidental(a);
            // Clamped only after the pitch matched, since o may be -1 here; such a note keeps its
            // letter and accidental but lands in octave 0.
            note.setOctave(static_cast<unsigned>(Begrenzt(o, 0, 15)));
        } else if (note.kind() == ArtTonart && tonartAendern) {
            int k = note.keyAccidentals() + iv.tonart;
            // Twelve fifths lead to the same key, so 2 sharps plus 7 gives 9 and becomes 3 flats
            // (-3).
            if (k >= 8) k -= 12;
            if (k < -7) k += 12;
            note.setKeyAccidentals(k);
        }
    }
    return true;
}

namespace {

void MeldeWennGestoppt(AUSGABE* job, Oberflaeche* ui) {
    if (!JobLaeuft(job)) Melde(ui, txt::BearbeitungAbgebrochen, Symbol::Warnung, Knoepfe::Abbruch);
}

} // namespace

void OktaveThread(AUSGABE* job, Oberflaeche* ui, const NachStimme& nachStimme) {
    if (!job) return;
    FuerMarkierteStimmen(job, [&](short s, short v) {
        if (auto* noten = job->document->HoleNoten(s, v))
            OktaveStimme(*noten, job->parameter, [job] { return JobLaeuft(job); });
        if (nachStimme) nachStimme(s, v);
    });
    MeldeWennGestoppt(job, ui);
}

void TransponiereThread(AUSGABE* job, Oberflaeche* ui, const NachStimme& nachStimme) {
    if (!job) return;
    FuerMarkierteStimmen(job, [&](short s, short v) {
        if (auto* noten = job->document->HoleNoten(s, v))
            TransponiereStimme(*noten, job->parameter, job->mode != 0,
                               [job] { return JobLaeuft(job); });
        if (nachStimme) nachStimme(s, v);
    });
    MeldeWennGestoppt(job, ui);
}

} // namespace klav
