#include "typeset/texnoten.h"
#include "analysis/vorzeichenstand.h"

#include "typeset/texzeichen.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace klav {

namespace {

struct Dauer {
    const char* pause;
    const char* nullKopf;
    const char* verschoben;
    const char* stiel;
    int balkenStufe;
    const char* balken;
};

const Dauer* DauerVon(unsigned d) {
    static const Dauer ganze{"\\pause", "\\zw", "w", "\\wh", 0, ""};
    static const Dauer halbe{"\\hpause", "\\zh", "h", "\\h", 0, ""};
    static const Dauer viertel{"\\qp", "\\zq", "q", "\\q", 0, ""};
    static const Dauer achtel{"\\ds", "\\zq", "q", "\\c", 1, "\\Ib"};
    static const Dauer sechzehntel{"\\qs", "\\zq", "q", "\\cc", 2, "\\Ibb"};
    static const Dauer zweiunddreissigstel{"\\hs", "\\zq", "q", "\\ccc", 3, "\\Ibbb"};
    static const Dauer vierundsechzigstel{"\\qqs", "\\zq", "q", "\\cccc", 4, "\\Ibbbb"};
    switch (d) {
    case 1:
        return &ganze;
    case 2:
    case 3:
        return &halbe;
    case 4:
    case 6:
        return &viertel;
    case 8:
    case 12:
        return &achtel;
    case 16:
    case 24:
        return &sechzehntel;
    case 32:
    case 48:
        return &zweiunddreissigstel;
    case 64:
    case 96:
        return &vierundsechzigstel;
    default:
        return nullptr;
    }
}

const char* Punkte(unsigned dots) {
    return dots == 1 ? "\\pt" : dots == 2 ? "\\ppt" : nullptr;
}

bool BalkenOffen(const TexLauf& L, int i, int j) {
    return L.beamNr[i][j] >= 0 && L.beamLevel[i][j] > 0;
}

// The stretch of the bar one beam may cover, under the meter the staff has reached.
Zeit Fenster(const TexLauf& L, int i, int j, unsigned dauer) {
    return std::max<Zeit>(1, BalkenFenster(L.taktart[i][j], dauer));
}

// A dotted note and the note of half its value that completes it.
bool PunktiertesPaar(const NOTE& punktiert, const NOTE& x) {
    return punktiert.dots() == 1 && x.dots() == 0 && x.duration() == 2 * punktiert.duration();
}

// Beam step for the note at e: opens, continues or closes the staff's beam.
bool Balken(TexLauf& L, TexSpalte& sp, const NOTE* e, std::size_t n, int i, int j, int stemMode) {
    TexStaff& st = L.inst[i].staff[j];
    const std::size_t hier = static_cast<std::size_t>(e - st.noten);
    const Zeit fenster = Fenster(L, i, j, e->duration());
    const Zeit start = st.imTakt(hier);
    // Onsets after this one as far into its bar as the steps go, the bar lines between
    // not counted.
    const auto ab = [&](std::size_t k) {
        return start + st.plan->beginn[hier + k] - st.plan->beginn[hier];
    };
    if (L.beamLevel[i][j] > 0) {
        // The beam runs to the last moment of the plan's group.
        const bool weiter = st.plan->moment[hier] < st.balkenLetzter;
        if (!weiter) {
            // The short note of a dotted pair hangs on a beamlet of its own value.
            if (L.beamPaar[i][j]) sp.noten += L.beamSum[i][j] < 0 ? "\\tbbu" : "\\tbbl";
            if (L.beamPaar[i][j]) sp.noten += std::to_string(L.beamNr[i][j]);
            L.beamPaar[i][j] = false;
            sp.noten += L.beamSum[i][j] < 0 ? "\\tbu" : "\\tbl";
            sp.noten += std::to_string(L.beamNr[i][j]);
            L.beamLevel[i][j] = -1;
        }
        return true;
    }
    const Dauer* d = DauerVon(e->duration());
    if (e->duration() <= 7 || !d || d->balkenStufe == 0) return false;
    int8_t summe = stemMode == 1 ? -1 : 0;
    if (!e->istTon()) return false;
    // A beam begins where a group of the plan begins.
    const std::vector<Balkengruppe>& gruppen = st.plan->balken;
    std::size_t& g = st.balkenZeiger;
    while (g < gruppen.size() && gruppen[g].erster < hier)
        ++g;
    if (g == gruppen.size() || gruppen[g].erster != hier) return false;
    const uint32_t letzter = gruppen[g].letzter;
    const int q = L.clefOctave[i][j];
    const int mitte = MittelLinie(L.clefType[i][j]);
    int tief[2] = {99, 99}, hoch[2] = {-99, -99};
    int moment = 0;
    int anschlaege = 0;
    int ueber = 0, unter = 0; // the group's farthest notes above and below the middle line
    Zeit t = start;
    bool fensterZu = false;
    std::size_t k = 0;
    bool paar = false;
    while (k < n && !fensterZu && !paar) {
        const NOTE& x = e[k];
        // A dotted note and its short one, either way round (the short one first: a snap).
        paar = anschlaege == 1 && x.istTon() && (PunktiertesPaar(*e, x) || PunktiertesPaar(x, *e));
        if (!paar && (!x.istTon() || x.duration() != e->duration() || x.dots() != e->dots())) break;
        int pos = TonPosition(x, q);
        if (PositionGueltig(pos)) {
            tief[moment] = std::min(tief[moment], pos);
            hoch[moment] = std::max(hoch[moment], pos);
        }
        if (stemMode == 0) {
            summe = static_cast<int8_t>(summe + (pos - mitte));
            ueber = std::max(ueber, pos - mitte);
            unter = std::max(unter, mitte - pos);
        }
        ++k;
        while (k < n) {
            if (!st.imSelbenMoment(hier + k)) {
                ++anschlaege;
                moment = 1;
                t = ab(k);
                // The next onset lies in the next beat or after the group: the notes
                // so far are all.
                if (t / fenster != start / fenster || hier + k > letzter) fensterZu = true;
            }
            if (e[k].kind() != ArtLiedtext || fensterZu) break;
            ++k;
        }
    }
    // The stems follow the note farthest from the middle line; the sum decides a tie.
    if (stemMode == 0 && ueber != unter) summe = static_cast<int8_t>(ueber > unter ? 1 : -1);
    // A pair that ends the voice counts its second onset too.
    if (paar) anschlaege = std::max(anschlaege, 2);
    if (anschlaege <= 1) return false;
    int nummer = -1;
    for (int kandidat = 0; kandidat < 6 && nummer < 0; ++kandidat) {
        bool belegt = false;
        for (int a = 0; a < TexInstrumente; ++a)
            for (int b = 0; b < TexStaffs; ++b)
                belegt = belegt || (BalkenOffen(L, a, b) && L.beamNr[a][b] == kandidat);
        if (!belegt) nummer = kandidat;
    }
    if (nummer < 0) return false;
    bool aufwaerts = summe < 0;
    if (tief[1] == 99) {
        tief[1] = tief[0];
        hoch[1] = hoch[0];
    }
    L.beamNr[i][j] = static_cast<int8_t>(nummer);
    st.balkenLetzter = st.plan->moment[letzter];
    const bool schnapp = paar && e->dots() == 0;
    L.beamPaar[i][j] = paar && !schnapp;
    L.beamLevel[i][j] = static_cast<int8_t>(d->balkenStufe);
    L.beamSum[i][j] = summe;
    L.beamAussen[i][j] = aufwaerts ? std::max(hoch[0], hoch[1]) : std::min(tief[0], tief[1]);
    sp.noten += d->balken;
    sp.noten += aufwaerts ? "u" : "l";
    sp.noten += std::to_string(nummer);
    sp.noten += Tonhoehe(aufwaerts ? hoch[0] : tief[0]);
    sp.noten += Tonhoehe(aufwaerts ? hoch[1] : tief[1]);
    sp.noten += std::to_string(anschlaege);
    // The short note's own beam ends right after it, a beamlet pointing into the group.
    if (schnapp)
        sp.noten +=
            std::string("\\roff{\\tbb") + (aufwaerts ? "u" : "l") + std::to_string(nummer) + "}";
    return true;
}

struct Kopf {
    int pos;
    int stufe;
    int vorzeichen;
    const NOTE* e;
    std::size_t index;
    bool gebunden;
    int spalte = -1; // column of its printed accidental: 0 at the head, 1 left of it
};

// A tied continuation neither shows its sign nor changes what the bar holds.
bool Vorzeichen(TexLauf& L, const Kopf& k, int i, int j) {
    return !k.gebunden && DruckeVorzeichen(L, k.vorzeichen, k.pos, k.stufe, i, L.tafel(i, j));
}

// The ties of the chord's heads, as the plan chains them: one into each head that
// continues a chain ends, one from each head with a next note begins, flat, opposite
// the stem (in a chord of several heads, outward from its middle).
void SchreibeBindungen(TexLauf& L, TexSpalte& sp, const std::vector<Kopf>& koepfe,
                       const StimmenPlan& plan, std::size_t hier, int i, int j, bool aufwaerts) {
    if (std::none_of(koepfe.begin(), koepfe.end(),
                     [&](const Kopf& k) { return plan.kette[hier + k.index] != KeinEintrag; }))
        return;
    for (const Kopf& k : koepfe) {
        if (!k.gebunden) continue;
        const auto it = std::find_if(L.bindungen.begin(), L.bindungen.end(), [&](const auto& o) {
            return o.i == i && o.j == j && o.note == hier + k.index;
        });
        if (it == L.bindungen.end()) continue;
        sp.noten += "\\ttie" + std::to_string(it->nummer);
        L.bindungen.erase(it);
    }
    int tief = 99, hoch = -99;
    for (const Kopf& k : koepfe) {
        tief = std::min(tief, k.pos);
        hoch = std::max(hoch, k.pos);
    }
    for (const Kopf& k : koepfe) {
        const int32_t nach = plan.gebundenNach[hier + k.index];
        if (nach == KeinEintrag) continue;
        const int nummer = L.FreieBogennummer();
        if (nummer < 0) return;
        const bool oben = 2 * k.pos != tief + hoch ? 2 * k.pos > tief + hoch : !aufwaerts;
        sp.noten +=
            std::string("\\itie") + (oben ? "u" : "d") + std::to_string(nummer) + Tonhoehe(k.pos);
        L.bindungen.push_back({i, j, static_cast<uint32_t>(nach), nummer});
    }
}

} // namespace

int TonPosition(const NOTE& e, int q) {
    return 7 * (static_cast<int>(e.octave()) - 7 - q) + 23 + static_cast<int>(e.kind());
}

bool PositionGueltig(int p) {
    return p >= 0 && p <= 46;
}

std::string Tonhoehe(int p, int vorzeichen) {
    if (!PositionGueltig(p)) return {};
    std::string t = "{!";
    char buchstabe;
    if (p < 7) {
        t += '`';
        buchstabe = static_cast<char>('A' + p);
    } else if (p < 21) {
        buchstabe = static_cast<char>('A' + p - 7);
    } else {
        buchstabe = static_cast<char>('a' + p - 21);
    }
    if (vorzeichen != KeinVorzeichen) {
        static const char zeichen[] = {'<', '_', '=', '^', '>'};
        if (vorzeichen >= -2 && vorzeichen <= 2) t += zeichen[vorzeichen + 2];
    }
    t += buchstabe;
    t += '}';
    return t;
}

int MittelLinie(int clefType) {
    static const int linie[] = {29, 27, 25, 23, 21, 19, 17};
    return clefType >= 0 && clefType <= 6 ? linie[clefType] : 29;
}

void SetzeTaktVorzeichenZurueck(TexLauf& L, int i, int j) {
    for (int p = 0; p < TexPositionen; ++p) {
        L.vorigerTakt[i][j][p] = L.barAcc[i][j][p];
        L.barAcc[i][j][p] = PlanKeineAlteration;
    }
}

bool DruckeVorzeichen(TexLauf& L, int a, int p, int s, int i, int j) {
    if (!PositionGueltig(p)) return false;
    return PlanVorzeichenDrucken(a, L.barAcc[i][j][p], L.keyAcc[i][s], L.vorigerTakt[i][j][p]);
}

std::size_t UebersetzeNote(TexLauf& L, TexSpalte& sp, const NOTE* e, std::size_t n, int i, int j,
                           int stemMode) {
    const TexStaff& st = L.inst[i].staff[j];
    const std::size_t hier = static_cast<std::size_t>(e - st.noten);
    // The lyrics of the rest of the moment, found without walking its other entries.
    std::size_t lieder = 0;
    for (std::size_t k = st.liedNach[hier]; k < hier + n && st.imSelbenMoment(k);
         k = st.liedNach[k]) {
        SchreibeLiedtext(L, sp, st.noten[k]);
        ++lieder;
    }

    const Dauer* d = DauerVon(e->duration());
    const int mitte = MittelLinie(L.clefType[i][j]);
    if (e->kind() == ArtPause) {
        if (!d) return lieder;
        // Two voices on a staff: the upper voice's rests stand higher, the lower one's
        // lower, by staff spaces (whole and half rests stay inside the staff).
        int hub = 0;
        if (L.inst[i].geteilt(j) && stemMode != 0) {
            const bool lang = e->duration() <= 3;
            hub = stemMode == 1 ? (lang ? 1 : 2) : (lang ? -2 : -3);
        }
        if (const char* pt = Punkte(e->dots())) {
            sp.noten += pt;
            sp.noten += Tonhoehe((e->duration() <= 2 ? mitte - 1 : mitte + 1) + 2 * hub);
        }
        if (hub != 0) sp.noten += "\\raise" + std::to_string(hub) + "\\Interligne";
        sp.noten += d->pause;
        ++sp.vorschuebe;
        return lieder;
    }

    const int q = L.clefOctave[i][j];
    const int p = TonPosition(*e, q);
    if (!PositionGueltig(p)) return lieder;

    // The chord: E and the entries with no offset that follow it. Members without a
    // pitch letter (rests, positions outside the staff range) are left out.
    std::size_t c = 1;
    while (c < n && st.imSelbenMoment(hier + c) && e[c].istNoteOderPause())
        ++c;
    // The chord's heads, in buffers kept from note to note.
    thread_local std::vector<Kopf> koepfe, sortiert;
    koepfe.clear();
    // Most notes are in no chain: that one array tells, the links are read only then.
    const auto inKette = [&](std::size_t k) { return st.plan->kette[hier + k] != KeinEintrag; };
    const auto gebunden = [&](std::size_t k) {
        return inKette(k) && st.plan->gebundenVon[hier + k] != KeinEintrag;
    };
    koepfe.push_back({p, static_cast<int>(e->kind()), e->accidental(), e, 0, gebunden(0)});
    for (std::size_t k = 1; k < c; ++k) {
        if (!e[k].istTon()) continue;
        int pos = TonPosition(e[k], q);
        if (PositionGueltig(pos))
            koepfe.push_back(
                {pos, static_cast<int>(e[k].kind()), e[k].accidental(), &e[k], k, gebunden(k)});
    }
    const std::size_t verbraucht = (c - 1) + lieder;
    if (!d) return verbraucht;

    int summe = 0;
    for (const Kopf& k : koepfe)
        summe += k.pos;
    const int mittel = summe / static_cast<int>(koepfe.size());

    const bool balken = Balken(L, sp, e, n, i, j, stemMode);
    bool aufwaerts;
    if (balken)
        aufwaerts = L.beamSum[i][j] < 0;
    else if (stemMode == 0)
        aufwaerts = mittel < mitte;
    else
        aufwaerts = stemMode == 1;

    // By position, equal ones in chord order; a small chord without the sort's buffer.
    sortiert = koepfe;
    const auto tiefer = [](const Kopf& a, const Kopf& b) { return a.pos < b.pos; };
    if (sortiert.size() > 16)
        std::stable_sort(sortiert.begin(), sortiert.end(), tiefer);
    else
        for (std::size_t a = 1; a < sortiert.size(); ++a)
            for (std::size_t b = a; b > 0 && tiefer(sortiert[b], sortiert[b - 1]); --b)
                std::swap(sortiert[b], sortiert[b - 1]);
    for (const Kopf& k : koepfe)
        if (BalkenOffen(L, i, j)) Balken(L, sp, k.e, n - k.index, i, j, stemMode);

    const char* punkte = Punkte(e->dots());
    Kopf haupt = koepfe.front();
    unsigned ornament, bogen, dynamik;
    std::size_t bogenKopf = 0;
    if (koepfe.size() >= 2) {
        haupt = aufwaerts ? sortiert.back() : sortiert.front();
        // Accidentals in the usual order: the top one, the bottom one, the second from the
        // top, the second from the bottom ...; each in the column nearest the heads where
        // no sign within a sixth of it stands.
        thread_local std::vector<Kopf*> zeichen;
        zeichen.clear();
        for (auto it = sortiert.rbegin(); it != sortiert.rend(); ++it)
            if (Vorzeichen(L, *it, i, j)) zeichen.push_back(&*it);
        int spalten = 0;
        for (std::size_t a = 0, b = zeichen.size(); a < b;) {
            Kopf* k = zeichen.size() - b == a ? zeichen[a++] : zeichen[--b];
            for (int spalte = 0; k->spalte < 0; ++spalte) {
                bool frei = true;
                for (const Kopf* x : zeichen)
                    frei =
                        frei && !(x != k && x->spalte == spalte && std::abs(x->pos - k->pos) <= 5);
                if (frei) k->spalte = spalte;
            }
            spalten = std::max(spalten, k->spalte);
        }
        // Columns beyond the second reach into the space before the chord: it grows by them.
        if (spalten > 1) sp.text += "\\kvvorraum{" + std::to_string(10 * (spalten - 1)) + "}";
        // Seconds: the lower note stays on the stem's left, the upper one moves to the
        // right of an up stem; with a down stem the lower one moves to the left.
        if (!aufwaerts) std::reverse(sortiert.begin(), sortiert.end());
        ornament = 0;
        bogen = KeinBogen;
        dynamik = KeineDynamik;
        // The slur field of a tied head marks its tie, not a slur.
        auto sammle = [&](const Kopf& k) {
            const NOTE& x = *k.e;
            if (x.ornament() != 0) ornament = x.ornament();
            if (x.slur() != KeinBogen && !inKette(k.index)) {
                bogen = x.slur();
                bogenKopf = k.index;
            }
            if (x.dynamic() != KeineDynamik) dynamik = x.dynamic();
        };
        bool verschoben = false;
        for (std::size_t v = 0; v < sortiert.size(); ++v) {
            const Kopf& k = sortiert[v];
            if (v > 0)
                verschoben = std::abs(k.pos - sortiert[v - 1].pos) <= 1 ? !verschoben : false;
            if (k.spalte == 1 && k.vorzeichen >= -2 && k.vorzeichen <= 2) {
                static const char* const links[] = {"\\ldfl", "\\lfl", "\\lna", "\\lsh", "\\ldsh"};
                sp.noten += links[k.vorzeichen + 2] + Tonhoehe(k.pos);
            } else if (k.spalte > 1 && k.vorzeichen >= -2 && k.vorzeichen <= 2) {
                // Further columns a note head apart: a sharp is wider than the first column's step.
                static const char* const zeichenArt[] = {"\\dfl", "\\fl", "\\na", "\\sh", "\\dsh"};
                const int zehntel = 8 + 10 * (k.spalte - 1);
                sp.noten += "\\loffset{" + std::to_string(zehntel / 10) + "." +
                            std::to_string(zehntel % 10) + "}{" + zeichenArt[k.vorzeichen + 2] +
                            Tonhoehe(k.pos) + "}";
            }
            if (punkte) {
                sp.noten += punkte;
                sp.noten += Tonhoehe(k.pos);
            }
            if (verschoben) {
                sp.noten += aufwaerts ? "\\r" : "\\l";
                sp.noten += d->verschoben;
            } else {
                sp.noten += d->nullKopf;
            }
            sp.noten += Tonhoehe(k.pos, k.spalte == 0 ? k.vorzeichen : KeinVorzeichen);
            sammle(k);
        }
        sammle(haupt);
        if (!aufwaerts) std::reverse(sortiert.begin(), sortiert.end());
    } else {
        ornament = e->ornament();
        bogen = inKette(0) ? KeinBogen : e->slur();
        dynamik = e->dynamic();
    }

    // A slur the plan closes nowhere is not begun.
    if (bogen == BogenAnfang && st.plan->bogen[hier + bogenKopf] == KeinEintrag) bogen = KeinBogen;
    const int extrem = aufwaerts ? sortiert.front().pos : sortiert.back().pos;
    SchreibeHoehen(L, sp, sortiert.front().pos, sortiert.back().pos, mitte, i, j);
    SchreibeOrnament(L, sp, extrem, sortiert.back().pos, mitte, ornament, i, j, aufwaerts);
    SchreibeBogen(L, sp, extrem, bogen, *e, i, j, aufwaerts);
    SchreibeBindungen(L, sp, koepfe, *st.plan, hier, i, j, aufwaerts);
    SchreibeDynamik(L, sp, extrem, dynamik, e, n, i, j);
    SchreibeTriole(L, sp, e, n, i, j, haupt.pos, aufwaerts, balken);

    if (punkte) {
        sp.noten += punkte;
        sp.noten += Tonhoehe(haupt.pos);
    }
    if (balken) {
        sp.noten += "\\qb" + std::to_string(L.beamNr[i][j]);
    } else {
        sp.noten += d->stiel;
        if (e->duration() > 1) sp.noten += aufwaerts ? "u" : "l";
    }
    const bool mitVorzeichen = Vorzeichen(L, haupt, i, j);
    ++sp.vorschuebe;
    sp.noten += Tonhoehe(haupt.pos, mitVorzeichen ? haupt.vorzeichen : KeinVorzeichen);
    return verbraucht;
}

} // namespace klav
