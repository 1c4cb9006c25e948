/*
 * Spreads a movement's words over the entries of its voices as one-word lyric entries, following
 * tones, beats or both. The work happens in VerteileText, a single pass from one entry list to a
 * new one. Text applies it to one voice of a document, while VerteileLiedtext runs it over a
 * snapshot with LiedtextVerteilen as the worker. An entry stores its time as the distance from the
 * entry before it, so removing or inserting lyrics has to hand distances on to keep the music's
 * onsets in place.
 */
#include "editors/liedtext.h"

#include "analysis/satzplan.h"
#include "common/bearbeit.h"
#include "common/brueche.h"
#include "editors/woerter.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <numeric>

namespace klav {

namespace {

constexpr long Ganze = TicksProGanze;

long ticks(const NOTE& e) {
    return OffsetTicks(e);
}

// An offset of the given ticks as a reduced fraction of a whole note.
void setzeTicks(NOTE& e, long t) {
    // Dividing both parts by their common divisor reduces the fraction: a quarter of Ganze has the
    // divisor Ganze / 4 and is stored as 1/4.
    long g = std::gcd(t, Ganze);
    if (t == 0) g = Ganze;
    e.setOffsetNum(static_cast<unsigned>(t / g));
    e.setOffsetDen(static_cast<unsigned>(Ganze / g));
}

// Anchor 2 is the mark by which istAuto finds these entries again on a later run.
NOTE autoLied(unsigned place, unsigned align, long wort) {
    NOTE e;
    e.setOffsetDen(1);
    e.setKind(ArtLiedtext);
    e.setLyricAnchor(2);
    e.setLyricPlace(place);
    e.setLyricAlign(align);
    e.setWordCount(1);
    e.setFirstWord(static_cast<unsigned>(wort));
    return e;
}

// The bounds are tested before words[w] is read. Callers have already advanced their counter, so a
// placeholder word uses up its tone or beat and leaves it without a lyric.
bool platzierbar(long w, int n, const std::vector<std::string>& words) {
    return w < n && w < static_cast<long>(words.size()) && words[w] != PlatzhalterWort;
}

bool istAuto(const NOTE& e) {
    return e.kind() == ArtLiedtext && e.lyricAnchor() == 2;
}

// Removes the "Auto" entries; each one's offset goes to the entry after it.
std::vector<NOTE> ohneAuto(const std::vector<NOTE>& noten) {
    std::vector<NOTE> rest;
    rest.reserve(noten.size());
    // The distance of the removed entries not yet handed on, as a fraction. A removed lyric of 1/8
    // before a note of 1/8 leaves the note with 1/4; several in a row add up.
    long num = 0, den = 1;
    for (const NOTE& e : noten) {
        if (istAuto(e)) {
            if (!ImSelbenMoment(e)) {
                long n, d;
                AddiereBrueche(n, d, num, den, e.offsetNum(), e.offsetDen());
                num = n;
                den = d;
            }
            continue;
        }
        NOTE k = e;
        if (num != 0 && k.offsetDen() != 0) {
            long n, d;
            AddiereBrueche(n, d, num, den, k.offsetNum(), k.offsetDen());
            k.setOffsetNum(static_cast<unsigned>(n));
            k.setOffsetDen(static_cast<unsigned>(d));
        }
        // The carried distance belongs to the first kept entry alone; keeping it longer would
        // delay the later ones again.
        num = 0;
        den = 1;
        rest.push_back(k);
    }
    return rest;
}

// What the current moment holds so far: nothing to count, a tone, or a fixed lyric, which rules
// out an automatic one there.
enum class Gruppe { Keine, Note, Fixiert };

unsigned schlagEinheit(unsigned meterDen) {
    if (meterDen == TaktC) return 4;
    if (meterDen == TaktAllaBreve) return 2;
    // A beat unit of 0 has no length: count quarter notes.
    if (meterDen == 0) return 4;
    return meterDen;
}

} // namespace

// Does nothing when the job, its document or the voice is missing. The new list is complete before
// SetzeNoten replaces the one it was read from.
void Text(short s, short v, const TEXTAUSGABE* t, int n, const std::vector<std::string>& words) {
    if (!t || !t->job || !t->job->document) return;
    KVD& dok = *t->job->document;
    std::vector<NOTE>* noten = dok.HoleNoten(s, v);
    if (!noten) return;
    dok.SetzeNoten(s, v, VerteileText(*noten, *t, n, words));
}

// Tones and beats keep separate word counters, so with both switched on each runs through the
// words by itself. Fixed lyrics stay and set the counter, place and alignment for what follows.
std::vector<NOTE> VerteileText(const std::vector<NOTE>& noten, const TEXTAUSGABE& parameter, int n,
                               const std::vector<std::string>& words) {
    const TEXTAUSGABE* t = &parameter;
    std::vector<NOTE> ein = t->deleteAuto ? ohneAuto(noten) : noten;
    const long toneStep = t->toneStep < 1 ? 1 : t->toneStep;
    const long beatStep = t->beatStep < 1 ? 1 : t->beatStep;

    // Tone state.
    long w = 0, c = 1;
    unsigned tonPlatz = 0, tonAusrichtung = 2;
    Gruppe g = Gruppe::Keine;
    // Beat state.
    long ws = 0, taktZeit = 0, schwelle = -1;
    unsigned u = 1;
    unsigned schlagPlatz = 2, schlagAusrichtung = 2;

    std::vector<NOTE> aus;
    aus.reserve(ein.size() + ein.size() / 2 + 1);
    for (NOTE e : ein) {
        long x = ticks(e);
        if (t->perTone) {
            // A positive distance closes the previous moment, so a chord counts as one tone. The
            // lyric goes in before e with no distance of its own and thus falls on the closed
            // moment. With toneStep 2, moments 1, 3 and 5 get words.
            if (x > 0 && g == Gruppe::Note) {
                if (c == 1) {
                    ++w;
                    if (platzierbar(w, n, words))
                        aus.push_back(autoLied(tonPlatz, tonAusrichtung, w));
                    c = toneStep;
                } else {
                    --c;
                }
            }
            if (x > 0) g = Gruppe::Keine;
            if (e.istTon()) {
                // A tone listed after a fixed lyric of the same moment must not reopen it for an
                // automatic word.
                if (g != Gruppe::Fixiert) g = Gruppe::Note;
            } else if (e.kind() == ArtLiedtext && e.lyricAnchor() == 0) {
                g = Gruppe::Fixiert;
                tonPlatz = e.lyricPlace();
                tonAusrichtung = e.lyricAlign();
                // Continues after the last word the fixed lyric covers: first word 5 with 3 words
                // gives 7, so the next one placed is 8.
                w = static_cast<long>(e.firstWord()) + static_cast<long>(e.wordCount()) - 1;
                c = toneStep;
            }
        }
        if (t->perBeat) {
            const long L = Ganze / u;
            // The first beat at or after the previous entry, rounded up: from one and a half beats
            // into the bar it is 2 * L, with k = 2.
            long b = taktZeit % L == 0 ? taktZeit : (taktZeit / L + 1) * L;
            long k = b / L;
            long ort = taktZeit; // onset of the last entry placed before e
            bool versetzt = false;
            // Stops short of e's own onset; a beat falling there is taken when a later entry moves
            // time on, or counts as the start of the next bar if e resets the bar time.
            for (; b < taktZeit + x; b += L, ++k) {
                if (k % beatStep != 0 || b <= schwelle) continue;
                ++ws;
                if (!platzierbar(ws, n, words)) continue;
                NOTE lied = autoLied(schlagPlatz, schlagAusrichtung, ws);
                // Each lyric stores its distance from the last entry placed and e keeps the rest.
                // If e follows a half note after beat 0, with quarter beats, the lyrics get 0 and
                // 1/4 and e keeps 1/4, so its onset is unchanged.
                setzeTicks(lied, b - ort);
                aus.push_back(lied);
                ort = b;
                versetzt = true;
            }
            if (versetzt) setzeTicks(e, taktZeit + x - ort);
            taktZeit += x;
            // Meter changes and bar ends restart the bar time, so beatStep counts from the start
            // of each bar: step 2 in four quarters takes beats 0 and 2.
            if (e.kind() == ArtTakt) {
                u = schlagEinheit(e.meterDen());
                taktZeit = 0;
                schwelle = -1;
            } else if (EndetTakt(e)) {
                taktZeit = 0;
                schwelle = -1;
            } else if (e.kind() == ArtLiedtext && e.lyricAnchor() == 1) {
                schlagPlatz = e.lyricPlace();
                schlagAusrichtung = e.lyricAlign();
                ws = static_cast<long>(e.firstWord()) + static_cast<long>(e.wordCount()) - 1;
                schwelle = 0;
            }
        }
        aus.push_back(e);
    }
    // No later entry closes the last moment, so a final tone that is due gets its word here.
    if (t->perTone && g == Gruppe::Note && c == 1) {
        ++w;
        if (platzierbar(w, n, words)) aus.push_back(autoLied(tonPlatz, tonAusrichtung, w));
    }
    return aus;
}

bool LiedtextVerteilen(Bearbeiten& b, Schnappschuss& bild, const TEXTAUSGABE& t) {
    const std::string titel = bild.piece().title();
    const std::string komponist = bild.piece().composer();
    b.SetzeTexte(titel, komponist, "");
    for (BildSatz& bs : bild.saetze()) {
        b.SetzeTexte(titel, komponist, bs.satz.title());
        std::vector<std::string> words = WortListe(bs.satz.noteText);
        const int stimmen = bs.stimmenAnzahl;
        for (BildStimme& st : bs.stimmen) {
            // Voices finished before a cancel stay changed in the snapshot; the false result tells
            // the caller the run is incomplete.
            if (b.abgebrochen()) return false;
            st.noten() = VerteileText(st.stimme.noten, t, static_cast<int>(words.size()), words);
            b.Fortschritt(stimmen > 0 ? st.nummer * 100 / stimmen : 100);
        }
    }
    b.Fortschritt(100);
    return true;
}

TEXTAUSGABE& TexterEinstellungen() {
    static TEXTAUSGABE kept;
    return kept;
}

// job must not be null. The function owns it until it returns, while kept outlives it and borrows
// the pointer, so each return clears kept.job first.
bool VerteileLiedtext(std::unique_ptr<AUSGABE> job, TEXTAUSGABE& kept, Oberflaeche* ui) {
    kept.job = job.get();
    kept.deleteAuto = 1;
    if (kept.toneStep < 1) kept.toneStep = 1;
    if (kept.beatStep < 1) kept.beatStep = 1;
    if (!kept.job->document) {
        kept.job = nullptr;
        return false;
    }
    // Marked here on the caller's thread, where the mark may reach the list and the timer.
    kept.job->document->SetzeVeraendert();
    // The worker distributes on a copy of the marked voices; the modal dialog keeps the
    // user out of the document until they are written back.
    const TEXTAUSGABE parameter = kept;
    // Becomes true only through the worker run inside the callback.
    bool fertig = false;
    AufSchnappschuss(*kept.job, [&](Schnappschuss& bild) {
        Bearbeiten lauf;
        lauf.dialogId = 340;
        lauf.iconId = 402;
        lauf.barWidth = 23;
        lauf.worker = [&bild, &parameter](Bearbeiten& b) {
            return LiedtextVerteilen(b, bild, parameter);
        };
        fertig = lauf.bearbeite(ui);
    });
    kept.job = nullptr;
    return fertig;
}

bool UebernimmLiedtext(std::optional<std::string>& feld, const std::string& seite) {
    // An empty page means no text at all.
    if (seite.empty()) {
        // A stored but empty string still counts as text: it is cleared and reported as a change.
        if (!feld) return false;
        feld.reset();
        return true;
    }
    if (feld && *feld == seite) return false;
    feld = seite;
    return true;
}

} // namespace klav
