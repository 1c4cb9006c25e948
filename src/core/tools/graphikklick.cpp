#include "tools/graphikklick.h"

#include "common/befehlsids.h"
#include "editors/graphikzeichnung.h"
#include "editors/liedtext.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "tools/abstaende.h"
#include "tools/brueche.h"
#include "tools/taktstriche.h"

#include <algorithm>
#include <cmath>

namespace klav {

namespace {

// The first three entries of a voice (clef, key, tempo) are never deleted or preceded.
constexpr std::size_t Geschuetzt = 3;
// The staff's lines lie at the positions 10..18; a note under its fourth ledger line
// below (position 2) or over the fourth above (26).
constexpr int TiefsteKlickPosition = 1, HoechsteKlickPosition = 27;

// Types 7 and 8 are kept apart from the other bar lines: a change does not cross between the two
// classes, and these types are not removed as duplicates.
bool istSchlusszeichen(unsigned barType) {
    return barType == 7 || barType == 8;
}

// The moment of an edited voice (whose plan is gone): an entry without time belongs to
// the moment before it, as the plan has it.
bool imMoment(const NOTE& n) {
    return OffsetZeit(n).t == 0;
}

std::size_t gruppenAnfang(const std::vector<NOTE>& n, std::size_t i) {
    while (i > 0 && imMoment(n[i]))
        --i;
    return i;
}

std::size_t gruppenEnde(const std::vector<NOTE>& n, std::size_t anfang) {
    std::size_t e = anfang + 1;
    while (e < n.size() && imMoment(n[e]))
        ++e;
    return e;
}

// Removes entry i; its time goes onto the entry after it, exactly. False when the sum
// has no fraction (noten unchanged).
bool entferne(std::vector<NOTE>& n, std::size_t i) {
    const Zeit zeit = OffsetZeit(n[i]).t;
    if (zeit != 0 && i + 1 < n.size()) {
        Bruch b;
        if (!GenauerZeitBruch(zeit + OffsetZeit(n[i + 1]).t, b)) return false;
        SetzeOffset(n[i + 1], b);
    }
    n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool passt(const NOTE& n, const WERKZEUG& w) {
    if (w.toolKind == 0) return n.istNoteOderPause();
    // Counts on the entry kinds from the clef on being numbered from 8 in the order of the cases
    // in schreibeWerte.
    return static_cast<int>(n.kind()) == w.toolKind + 7;
}

bool aenderbar(const NOTE& n, const WERKZEUG& w) {
    if (!passt(n, w)) return false;
    switch (n.kind()) {
    case ArtTaktstrich:
        return istSchlusszeichen(n.barType()) ==
               istSchlusszeichen(static_cast<unsigned>(w.barValue));
    case ArtLiedtext:
        // A lyric at another place is left alone, so one moment can hold lyrics at several places.
        return static_cast<int>(n.lyricPlace()) == w.lyricPlaceValue;
    default:
        // In insert mode a click on a note adds to the chord instead of overwriting it.
        return w.toolKind != 0 || w.insertMode == 0;
    }
}

unsigned low8(int v) {
    return static_cast<unsigned>(v) & 0xFFu;
}

// The pitch a click names, with the key's accidental for each of the seven steps, used when the
// tool sets none.
struct Tonhoehe {
    unsigned stufe = 0, oktave = 0;
    std::array<int, 7> tonart{};
};

// Changing an existing note writes only the attributes switched on in the tool; a new note also
// gets neutral values for the others.
void schreibeNote(NOTE& n, const WERKZEUG& w, bool neu, const Tonhoehe& t) {
    if (w.noteValueOn) {
        const int idx = w.durationIndex;
        // Indices 0 to 6 are notes, higher ones rests of the same lengths: 2 gives a note of
        // duration 4, 9 a rest of duration 4.
        if (idx >= 0 && idx <= 6) {
            n.setKind(t.stufe);
            n.setOctave(t.oktave);
        } else {
            n.setKind(ArtPause);
        }
        n.setDuration(1u << (static_cast<unsigned>(idx) % 7));
    }
    // The kind must be set by now, because it selects the key's accidental. Tool indices 0 to 4
    // mean -2 to +2.
    if (w.accidentalOn)
        n.setAccidental(static_cast<int>(low8(w.accidentalIndex)) - 2);
    else
        n.setAccidental(n.istTon() ? t.tonart[n.kind()] : 0);
    if (w.dotsOn) {
        unsigned d = n.duration();
        // Plain durations are powers of two, so one divisible by 3 is a triplet. It is first taken
        // back, 6 to 4, so that choosing the triplet again does not stack.
        if (d != 0 && d % 3 == 0) {
            d = d * 2 / 3;
            n.setDots(0);
        }
        // A triplet is stored as 3/2 of the duration number: 4 becomes 6, and 384 / 6 = 64 ticks
        // is two thirds of a quarter.
        if (w.dotsIndex == 0 && d * 3 / 2 <= 255) d = d * 3 / 2;
        if (w.dotsIndex == 1) n.setDots(1);
        if (w.dotsIndex == 2) n.setDots(2);
        n.setDuration(d);
    } else if (neu) {
        n.setDots(0);
    }
    if (w.slurOn || neu) n.setSlur(w.slurOn ? low8(w.slurValue) : KeinBogen);
    if (w.dynamicOn || neu) n.setDynamic(w.dynamicOn ? low8(w.dynamicValue) : KeineDynamik);
    if (w.ornamentOn || neu) n.setOrnament(w.ornamentOn ? low8(w.ornamentValue) : 0);
    n.setMarkV(0);
}

bool markeGewaehlt(const WERKZEUG& w) {
    return w.accidentalOn || w.dotsOn || w.slurOn || w.dynamicOn || w.ornamentOn;
}

// A click in insert mode on a note head (or a rest with the rest tool) at its moment:
// the latched marks go onto it, or without one the tool's length. Its pitch and
// written accidental stay. False when that changes nothing.
bool markiere(NOTE& n, const WERKZEUG& w, const Tonhoehe& t) {
    const NOTE vorher = n;
    if (markeGewaehlt(w)) {
        WERKZEUG nurMarken = w;
        nurMarken.noteValueOn = 0;
        const int accidental = n.accidental();
        const unsigned markV = n.markV();
        schreibeNote(n, nurMarken, false, t);
        if (!w.accidentalOn) n.setAccidental(accidental);
        n.setMarkV(markV);
    } else {
        n.setDuration(1u << (static_cast<unsigned>(w.durationIndex) % 7));
    }
    return vorher != n;
}

// The entry of the moment anfang..ende the click points at: a note of the clicked
// pitch, or with the rest tool a rest; ende when there is none.
std::size_t getroffen(const std::vector<NOTE>& n, std::size_t anfang, std::size_t ende,
                      const WERKZEUG& w, const Tonhoehe& t) {
    const bool pause = w.durationIndex >= 7;
    for (std::size_t j = anfang; j < ende; ++j) {
        if (pause ? n[j].kind() == ArtPause
                  : n[j].istTon() && n[j].kind() == t.stufe && n[j].octave() == t.oktave)
            return j;
    }
    return ende;
}

void schreibeWerte(NOTE& n, const WERKZEUG& w, bool neu, const Tonhoehe& t) {
    switch (w.toolKind) {
    case 0:
        return schreibeNote(n, w, neu, t);
    case 1:
        n.setKind(ArtSchluessel);
        n.setClefType(static_cast<unsigned>(w.clefValue));
        return;
    case 2:
        n.setKind(ArtTonart);
        // The tool counts from 0: 7 is a key without accidentals, 5 gives -2.
        n.setKeyAccidentals(w.keyValue - 7);
        n.setKeyMode(low8(w.modeValue));
        return;
    case 3:
        n.setKind(ArtTakt);
        if (w.allaBreveOn) {
            // Both fields take the same marker instead of numbers; alla breve wins if both boxes
            // are on.
            n.setMeterNum(TaktAllaBreve);
            n.setMeterDen(TaktAllaBreve);
        } else if (w.commonTimeOn) {
            n.setMeterNum(TaktC);
            n.setMeterDen(TaktC);
        } else {
            n.setMeterNum(static_cast<unsigned>(w.meterNumValue));
            n.setMeterDen(static_cast<unsigned>(w.meterDenValue));
        }
        return;
    case 4:
        n.setKind(ArtTaktstrich);
        n.setBarType(static_cast<unsigned>(w.barValue));
        return;
    case 5:
        n.setKind(ArtTempo);
        n.setTempoBpm(w.tempoValue);
        n.setTempoUnit(1u << (static_cast<unsigned>(w.tempoUnitIndex) % 7));
        return;
    case 6:
        n.setKind(ArtLiedtext);
        n.setLyricAnchor(low8(w.lyricAnchorValue));
        n.setLyricPlace(static_cast<unsigned>(w.lyricPlaceValue));
        n.setLyricAlign(low8(w.lyricAlignValue));
        n.setFirstWord(w.firstWordValue);
        n.setWordCount(low8(w.wordCountValue));
        return;
    default:
        return;
    }
}

// The automatic functions after an edit, in the order each edit names.
class Nacharbeit {
  public:
    Nacharbeit(const GRAPHIKEDIT& g, const std::vector<std::string>& woerter)
        : g_(g), woerter_(woerter) {}
    void abstaende(std::vector<NOTE>& n) const {
        if (g_.autoSpacing()) NotenAbstaendeKorrigieren(n);
    }
    void takt(std::vector<NOTE>& n) const {
        if (g_.autoBarLines()) TaktStimme(n);
    }
    void text(std::vector<NOTE>& n) const {
        if (!g_.lyricsEveryNote() && !g_.lyricsBeat()) return;
        TEXTAUSGABE t;
        t.deleteAuto = 1;
        t.perTone = g_.lyricsEveryNote();
        t.perBeat = g_.lyricsBeat();
        t.toneStep = 1;
        t.beatStep = g_.lyricsBeatStep();
        // Replaces the whole list, so positions found earlier must not be used after this call.
        n = VerteileText(n, t, static_cast<int>(woerter_.size()), woerter_);
    }
    bool irgendeine() const {
        return g_.autoSpacing() || g_.autoBarLines() || g_.lyricsEveryNote() || g_.lyricsBeat();
    }

  private:
    // References only: settings and words must outlive this object.
    const GRAPHIKEDIT& g_;
    const std::vector<std::string>& woerter_;
};

// Nichts and Abgelehnt both end in the warning tone; Abgelehnt also ends the loop.
enum class Ausgang { Nichts, Geaendert, Abgelehnt };

} // namespace

int VergleicheEintraege(const NOTE& a, const NOTE& b) {
    if (a.kind() == ArtTaktstrich && b.kind() == ArtTaktstrich)
        return istSchlusszeichen(a.barType()) ? 1 : -1;
    // Equal ranks give 0, and the stable sort then keeps their order.
    return RangImMoment(a) - RangImMoment(b);
}

// Keeps the first clef, key, meter, tempo and ordinary bar line of the moment around index and
// deletes repeats. An index past the end counts as success.
bool EntferneDoppelte(std::vector<NOTE>& noten, std::size_t index) {
    if (index >= noten.size()) return true;
    const std::size_t anfang = gruppenAnfang(noten, index);
    const std::size_t ende = gruppenEnde(noten, anfang);
    std::vector<std::size_t> weg;
    bool gesehen[16] = {};
    for (std::size_t j = anfang; j < ende; ++j) {
        const NOTE& n = noten[j];
        const unsigned k = n.kind();
        const bool zaehlt = k == ArtSchluessel || k == ArtTonart || k == ArtTakt || k == ArtTempo ||
                            (k == ArtTaktstrich && !istSchlusszeichen(n.barType()));
        if (!zaehlt) continue;
        if (gesehen[k]) weg.push_back(j);
        gesehen[k] = true;
    }
    // Deleting can fail halfway, so it runs on a copy and noten stays unchanged on a refusal.
    std::vector<NOTE> neu = noten;
    // From the back, so that the positions still to be deleted stay right.
    for (auto it = weg.rbegin(); it != weg.rend(); ++it)
        if (!entferne(neu, *it)) return false;
    noten = std::move(neu);
    return true;
}

KlickWirkung BearbeiteKlick(ANZEIGEN& a, const GRAPHIKEDIT& g, const WERKZEUG& w, const Flaeche& f,
                            int x, int y, Maustaste taste, const std::vector<std::string>& woerter,
                            const SatzPlan* plaene) {
    KlickWirkung wirkung;
    KVD* d = a.target.document;
    const double h = f.zeilenHoehe(), c = f.spaltenBreite();
    if (!d || h <= 0 || c <= 0 || g.raster() == 0) return wirkung;

    // 1. Hit test.
    const double zeilen = std::trunc(y / h);
    const int zeile = f.zeilen - 1 - static_cast<int>(zeilen);
    if (zeile < 0 || zeile >= f.zeilen) return wirkung;
    const int stimme = a.firstVoice + zeile;
    if (d->HoleStimmenAnzahl(a.movement) <= stimme) return wirkung;
    STIMME* st = d->HoleStimme(a.movement, stimme);
    const double u = x / c;
    if (!st || u < 2) return wirkung;
    long schritt = static_cast<long>(std::trunc(u - 2)) * TicksProGanze / g.raster();
    if (g.triplets()) schritt /= 3;
    const long links = a.scrollWhole * TicksProGanze + a.scrollTicks;
    Zeit zeit = static_cast<Zeit>(links + schritt) * (ZeitProGanze / TicksProGanze);
    const int position = static_cast<int>(std::trunc(30 * ((y - h * zeilen) / h) - 0.5));
    // Notes reach four ledger lines beyond the staff; a click further out lies between
    // the staves, in the lyrics or next to another staff, and means no pitch.
    if (w.toolKind == 0 && (position < TiefsteKlickPosition || position > HoechsteKlickPosition)) {
        wirkung.warnton = true;
        return wirkung;
    }

    // The voice as it is: times, moments, clef and key from its plan.
    const StimmenPlan* plan = plaene && static_cast<std::size_t>(stimme) < plaene->stimmen.size()
                                  ? &plaene->stimmen[static_cast<std::size_t>(stimme)]
                                  : nullptr;
    StimmenPlan eigener;
    if (!plan || plan->beginn.size() != st->noten.size()) {
        PlaneZeiten(st->noten, eigener);
        plan = &eigener;
    }
    // A note moved right past its moment's clef, key or meter is its moment's.
    if (const Zeit kopf = VerschobenerKopf(st->noten, *plan, f, g, links, x, position); kopf >= 0)
        zeit = kopf;

    std::vector<NOTE> n = st->noten;
    const Nacharbeit nach(g, woerter);
    // The clef and key in force at the click, those of its moment included.
    unsigned schluessel = 0;
    int tonart = 0;
    if (const Schluesselstand s = plan->SchluesselBei(zeit);
        !plan->schluessel.empty() && s.zeit <= zeit)
        schluessel = s.typ;
    if (const Tonartstand s = plan->TonartBei(zeit); !plan->tonarten.empty() && s.zeit <= zeit)
        tonart = s.vorzeichen;
    auto tonhoehe = [&] {
        Tonhoehe t;
        const int wert = TonWert(schluessel, position);
        t.stufe = static_cast<unsigned>(wert % 7);
        t.oktave = static_cast<unsigned>(wert / 7);
        t.tonart = TonartTabelle(tonart);
        return t;
    };
    // The onset of entry i of n: entries removed before it (all of the clicked moment)
    // move the plan's indices.
    std::size_t entfernt = 0;
    const auto ein = [&](std::size_t i) { return plan->beginn[i + entfernt]; };

    Ausgang aus = Ausgang::Nichts;
    bool gerollt = false, schluesselWeg = false;
    std::size_t geprueftBis = 0;
    long geloescht = -1;
    // Entries before the click's moment change nothing, except that a click after the
    // last entry appends.
    std::size_t i = std::min<std::size_t>(plan->EintragBei(zeit), n.empty() ? 0 : n.size() - 1);
    Zeit vorige = -1; // the onset of the last entry looked at
    for (; i < n.size() && aus != Ausgang::Abgelehnt; ++i) {
        if (vorige > zeit) break;

        if (taste == Maustaste::Rechts) {
            if (i < Geschuetzt || ein(i) != zeit || !passt(n[i], w)) {
                vorige = ein(i);
                continue;
            }
            const unsigned art = n[i].kind();
            if (!entferne(n, i)) {
                aus = Ausgang::Abgelehnt;
                break;
            }
            ++entfernt;
            schluesselWeg = schluesselWeg || art == ArtSchluessel || art == ArtTonart;
            geloescht = static_cast<long>(i);
            aus = Ausgang::Geaendert;
            --i;
            continue;
        }
        vorige = ein(i);

        // 3. The change pass over the rest of the moment's group.
        if (ein(i) == zeit && i >= geprueftBis) {
            geprueftBis = gruppenEnde(n, gruppenAnfang(n, i));
            bool geaendert = false, nichtErster = false;
            for (std::size_t j = i; j < geprueftBis; ++j) {
                if (!aenderbar(n[j], w)) continue;
                schreibeWerte(n[j], w, false, tonhoehe());
                geaendert = true;
                nichtErster = nichtErster || j != 0;
            }
            // In insert mode a click on a note of the moment marks that note: a second
            // note of the same pitch at one moment would lie hidden under it.
            if (w.toolKind == 0 && w.insertMode) {
                const std::size_t j = getroffen(n, i, geprueftBis, w, tonhoehe());
                if (j < geprueftBis) {
                    if (!markiere(n[j], w, tonhoehe())) {
                        aus = Ausgang::Abgelehnt;
                        break;
                    }
                    geaendert = true;
                    nichtErster = j != 0;
                }
            }
            if (geaendert) {
                if (nichtErster) {
                    nach.abstaende(n);
                    if (!EntferneDoppelte(n, i)) {
                        aus = Ausgang::Abgelehnt;
                        break;
                    }
                }
                nach.text(n);
                nach.takt(n);
                aus = Ausgang::Geaendert;
                break;
            }
        }

        // 4. Insertion.
        if (!w.insertMode) continue;
        const bool davor = zeit <= ein(i) && i >= Geschuetzt;
        const bool anhaengen = zeit > ein(i) && i + 1 == n.size();
        if (!davor && !anhaengen) continue;
        NOTE neu;
        std::size_t pos = n.size();
        if (davor) {
            const Zeit t2 = ein(i) - zeit, t1 = OffsetZeit(n[i]).t - t2;
            Bruch b1, b2;
            if (!GenauerZeitBruch(t1, b1) || !GenauerZeitBruch(t2, b2)) {
                aus = Ausgang::Abgelehnt;
                break;
            }
            SetzeOffset(neu, b1);
            SetzeOffset(n[i], b2);
            pos = i;
        } else {
            Bruch b;
            if (!GenauerZeitBruch(zeit - ein(i), b)) {
                aus = Ausgang::Abgelehnt;
                break;
            }
            SetzeOffset(neu, b);
        }
        schreibeWerte(neu, w, true, tonhoehe());
        n.insert(n.begin() + static_cast<std::ptrdiff_t>(pos), neu);
        nach.abstaende(n);
        if (std::trunc(x / c) > g.columns() - 5 && x > 3.0 * f.breite / 4) {
            Zeitpunkt t =
                AusTicks(a.scrollWhole * TicksProGanze + a.scrollTicks + OffsetTicks(n[pos]));
            a.scrollWhole = t.ganze;
            a.scrollTicks = t.ticks;
            gerollt = true;
        }
        const std::size_t anfang = std::max(gruppenAnfang(n, pos), Geschuetzt);
        const std::size_t ende = gruppenEnde(n, anfang);
        if (ende - anfang > 1) {
            const NOTE erster = n[anfang];
            n[anfang].setOffsetNum(0);
            std::stable_sort(
                n.begin() + static_cast<std::ptrdiff_t>(anfang),
                n.begin() + static_cast<std::ptrdiff_t>(ende),
                [](const NOTE& p, const NOTE& q) { return VergleicheEintraege(p, q) < 0; });
            n[anfang].setOffsetNum(erster.offsetNum());
            n[anfang].setOffsetDen(erster.offsetDen());
        }
        if (!EntferneDoppelte(n, anfang)) {
            aus = Ausgang::Abgelehnt;
            break;
        }
        nach.takt(n);
        nach.text(n);
        aus = Ausgang::Geaendert;
        break;
    }

    if (aus == Ausgang::Geaendert && geloescht > 0 &&
        static_cast<std::size_t>(geloescht) < n.size()) {
        nach.abstaende(n);
        if (!EntferneDoppelte(n, static_cast<std::size_t>(geloescht))) aus = Ausgang::Abgelehnt;
    }
    if (aus == Ausgang::Geaendert && geloescht >= 0) {
        nach.text(n);
        nach.takt(n);
    }
    if (aus != Ausgang::Geaendert) {
        wirkung.warnton = true;
        return wirkung;
    }
    d->SetzeNoten(a.movement, stimme, std::move(n));
    d->SetzeVeraendert();
    SchliesseSchritt(d, cmd::GraphikEditor);
    wirkung.geaendert = true;

    // 7. What is repainted.
    if (gerollt) {
        wirkung.gerollt = true;
        return wirkung;
    }
    const Zeile z = ZeilenLage(f, zeile);
    wirkung.bereich = true;
    wirkung.y0 = z.unten;
    wirkung.y1 = zeile == 0 ? f.hoehe : ZeilenLage(f, zeile - 1).unten;
    const double spalte = std::trunc(x / c);
    if (nach.irgendeine()) {
        wirkung.x0 = 0;
        wirkung.x1 = f.breite;
    } else if (w.toolKind == 1 || w.toolKind == 2 || schluesselWeg) {
        wirkung.x0 = static_cast<int>(spalte * c);
        wirkung.x1 = f.breite;
    } else {
        wirkung.x0 = static_cast<int>((spalte - 0.5) * c);
        wirkung.x1 = static_cast<int>(std::ceil((spalte + 1.5) * c));
    }
    return wirkung;
}

KlickWirkung BearbeiteKlick(GraphikEditor& ed, int x, int y, Maustaste taste) {
    const WERKZEUG& w = ed.werkzeug;
    KlickWirkung k = BearbeiteKlick(ed.anzeige, ed.einstellungen, w, ed.flaeche(), x, y, taste,
                                    ed.woerter, ed.Plan());
    // The one-time attributes of a placed note go (the tool bar's command 11540).
    if (taste == Maustaste::Links && w.toolKind == 0 && w.insertMode && ed.leiste)
        ed.leiste->Befehl(wcmd::NachPlatzieren);
    return k;
}

} // namespace klav
