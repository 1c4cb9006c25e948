#include "analysis/satzplan.h"

#include "analysis/vorzeichenstand.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

namespace klav {

StrichKlasse KlassifiziereStrich(unsigned barType) {
    StrichKlasse k;
    switch (barType) {
    case 0:
    case 1:
    case 2:
    case 3:
        k.endetTakt = true;
        break;
    case 4:
        k.endetTakt = k.wiederholungAnfang = true;
        break;
    case 5:
        k.endetTakt = k.wiederholungEnde = true;
        break;
    case 6:
        k.endetTakt = k.wiederholungAnfang = k.wiederholungEnde = true;
        break;
    case 7:
        k.volta = 1;
        break;
    case 8:
        k.volta = 2;
        break;
    case 9:
        k.hilfslinie = true;
        break;
    default:
        break;
    }
    return k;
}

Taktart NormaleTaktart(const NOTE& meter) {
    Taktart t;
    const unsigned z = meter.meterNum(), n = meter.meterDen();
    if (z == TaktC || n == TaktC) {
        t.symbol = Taktart::C;
    } else if (z == TaktAllaBreve || n == TaktAllaBreve) {
        t.zaehler = t.nenner = 2;
        t.symbol = Taktart::AllaBreve;
    } else if (z == 0 || n == 0 || z > 253 || n > 253) {
        t.beschaedigt = true;
    } else {
        t.zaehler = z;
        t.nenner = n;
    }
    return t;
}

Schlagmass SchlagmassVon(const Taktart& t) {
    Schlagmass s;
    if (t.nenner >= 8 && t.zaehler % 3 == 0 && t.zaehler > 3) {
        s.schlag = BruchZeit(3, t.nenner).t;
        s.schlaege = t.zaehler / 3;
    } else {
        s.schlag = BruchZeit(1, t.nenner).t;
        s.schlaege = t.zaehler;
    }
    return s;
}

Zeit BalkenFenster(const Taktart& t, unsigned dauer) {
    const unsigned z = t.zaehler, n = t.nenner;
    if (n == 8 && z % 3 == 0 && z > 3) return BruchZeit(3, 8).t;
    if (n >= 8) return t.laenge();
    if (dauer == 8 && z == 4 && n == 4) return t.laenge() / 2;
    return BruchZeit(1, n).t;
}

unsigned BalkenStufe(unsigned d) {
    switch (d) {
    case 8:
    case 12:
        return 1;
    case 16:
    case 24:
        return 2;
    case 32:
    case 48:
        return 3;
    case 64:
    case 96:
        return 4;
    case 128:
        return 5;
    default:
        return 0;
    }
}

namespace {

template <class T> const T* StandBei(const std::vector<T>& v, Zeit t) {
    if (v.empty()) return nullptr;
    auto it =
        std::upper_bound(v.begin(), v.end(), t, [](Zeit x, const T& a) { return x < a.zeit; });
    // Before the first change the voice's leading one holds.
    return it == v.begin() ? &v.front() : &*(it - 1);
}

// The fields of an entry the walks read, decoded once.
struct Kurz {
    uint8_t art = 0;
    uint8_t dauer = 0; // duration, bar type, meter numerator: bits 22..29
    uint8_t punkte = 0;
    uint8_t bogen = KeinBogen;
    uint16_t hoehe = 0; // step, octave and accidental of a tone
    bool ton() const { return art <= ArtH; }
    bool noteOderPause() const { return art <= ArtPause; }
};

// The working arrays of a walk, one set per thread: planning a voice again after an
// edit reuses their memory.
struct Arbeitsfelder {
    std::vector<Kurz> k;
    std::vector<uint32_t> anfaenge, markiert, striche, texte, schluss, weiter, glieder;
    std::vector<uint8_t> sackgasse;
};

struct Planer {
    const std::vector<NOTE>& n;
    StimmenPlan& p;
    const uint32_t anzahl;
    Arbeitsfelder& f;
    std::vector<Kurz>& k;
    std::vector<uint32_t>& anfaenge; // the first note or rest of each moment that has one
    std::vector<uint32_t>& markiert; // tones that begin or end a slur
    std::vector<uint32_t>& striche;
    std::vector<uint32_t>& texte;

    Planer(const std::vector<NOTE>& noten, StimmenPlan& plan, Arbeitsfelder& felder)
        : n(noten), p(plan), anzahl(static_cast<uint32_t>(noten.size())), f(felder), k(f.k),
          anfaenge(f.anfaenge), markiert(f.markiert), striche(f.striche), texte(f.texte) {
        k.resize(anzahl);
        anfaenge.clear();
        markiert.clear();
        striche.clear();
        texte.clear();
    }

    // A tone that may continue a tie of pitch h: it begins no slur of its own.
    bool fortsetzbar(uint32_t j, uint16_t h) const {
        return k[j].ton() && k[j].hoehe == h && k[j].bogen != BogenAnfang &&
               k[j].bogen <= BogenEnde;
    }

    // The tones of a crowded moment that may continue a tie, by pitch and then by
    // index, with a cursor per pitch past those already tied into.
    struct Fortsetzungen {
        std::vector<uint32_t> toene;
        std::vector<uint32_t> zeiger;
    };
    std::unordered_map<uint32_t, Fortsetzungen> gedraengt;

    // The first tone of pitch h in the moment from a up to e that may continue a tie
    // and is not tied into yet, or anzahl.
    uint32_t fortsetzung(uint32_t a, uint32_t e, uint16_t h) {
        if (e - a <= 16) {
            for (uint32_t j = a; j < e; ++j)
                if (fortsetzbar(j, h) && p.gebundenVon[j] == KeinEintrag) return j;
            return anzahl;
        }
        auto [it, neu] = gedraengt.try_emplace(a);
        Fortsetzungen& f = it->second;
        if (neu) {
            for (uint32_t j = a; j < e; ++j)
                if (fortsetzbar(j, k[j].hoehe)) f.toene.push_back(j);
            std::stable_sort(f.toene.begin(), f.toene.end(),
                             [&](uint32_t x, uint32_t y) { return k[x].hoehe < k[y].hoehe; });
            f.zeiger.resize(f.toene.size());
            for (std::size_t z = 0; z < f.zeiger.size(); ++z)
                f.zeiger[z] = static_cast<uint32_t>(z);
        }
        const auto erster =
            std::lower_bound(f.toene.begin(), f.toene.end(), h,
                             [&](uint32_t x, uint16_t y) { return k[x].hoehe < y; });
        if (erster == f.toene.end() || k[*erster].hoehe != h) return anzahl;
        uint32_t& z = f.zeiger[static_cast<std::size_t>(erster - f.toene.begin())];
        while (z < f.toene.size() && k[f.toene[z]].hoehe == h &&
               p.gebundenVon[f.toene[z]] != KeinEintrag)
            ++z;
        return z < f.toene.size() && k[f.toene[z]].hoehe == h ? f.toene[z] : anzahl;
    }

    void zeiten() {
        p.beginn.resize(anzahl);
        p.laenge.resize(anzahl);
        p.moment.resize(anzahl);
        Zeit t = 0;
        uint32_t letzterAnfang = anzahl;
        for (uint32_t i = 0; i < anzahl; ++i) {
            const NOTE& e = n[i];
            const uint64_t w = e.wert();
            Kurz& x = k[i];
            x = Kurz{};
            x.art = static_cast<uint8_t>((w >> 18) & 15);
            x.dauer = static_cast<uint8_t>((w >> 22) & 255);
            const ZeitWert o =
                BruchZeit(static_cast<unsigned>(w & 511), static_cast<unsigned>((w >> 9) & 511));
            t += o.t;
            p.beginn[i] = t;
            p.moment[i] = i > 0 && o.t == 0 ? p.moment[i - 1] : i;
            p.ungenau += o.genau ? 0 : 1;
            Zeit l = 0;
            if (x.noteOderPause()) {
                x.punkte = static_cast<uint8_t>((w >> 47) & 3);
                x.bogen = static_cast<uint8_t>((w >> 45) & 3);
                x.hoehe =
                    static_cast<uint16_t>(x.art | ((w >> 50) & 15) << 3 | ((w >> 30) & 7) << 7);
                if (x.dauer != 0) {
                    const unsigned d = x.dauer;
                    const ZeitWert z = x.punkte == 0   ? BruchZeit(1, d)
                                       : x.punkte == 1 ? BruchZeit(3, 2 * d)
                                                       : BruchZeit(7, 4 * d);
                    l = z.t;
                    p.ungenau += z.genau ? 0 : 1;
                }
                if (p.moment[i] != letzterAnfang &&
                    (anfaenge.empty() || p.moment[anfaenge.back()] != p.moment[i])) {
                    anfaenge.push_back(i);
                    letzterAnfang = p.moment[i];
                }
                if (x.bogen == BogenAnfang || x.bogen == BogenEnde) {
                    p.bogenmarken.push_back(i);
                    if (x.ton()) markiert.push_back(i);
                }
            }
            p.laenge[i] = l;
            p.ende = std::max(p.ende, t + l);
            switch (x.art) {
            case ArtSchluessel: {
                Schluesselstand s;
                s.zeit = t, s.eintrag = i, s.typ = e.clefType(), s.oktave = e.clefOctave();
                p.schluessel.push_back(s);
                break;
            }
            case ArtTonart: {
                Tonartstand s;
                s.zeit = t, s.eintrag = i, s.vorzeichen = e.keyAccidentals(), s.modus = e.keyMode();
                p.tonarten.push_back(s);
                break;
            }
            case ArtTakt: {
                Taktartstand s;
                s.zeit = t, s.eintrag = i, s.taktart = NormaleTaktart(e);
                p.taktarten.push_back(s);
                break;
            }
            case ArtTaktstrich:
                striche.push_back(i);
                break;
            case ArtTempo: {
                Tempostand s;
                s.zeit = t, s.eintrag = i, s.bpm = e.tempoBpm(), s.einheit = e.tempoUnit();
                p.tempi.push_back(s);
                break;
            }
            case ArtLiedtext:
                texte.push_back(i);
                break;
            default:
                break;
            }
        }
    }

    static void verbinde(StrichKlasse& a, const StrichKlasse& b) {
        a.endetTakt = a.endetTakt || b.endetTakt;
        a.wiederholungAnfang = a.wiederholungAnfang || b.wiederholungAnfang;
        a.wiederholungEnde = a.wiederholungEnde || b.wiederholungEnde;
    }

    // Bars between the lines that end one; lines at one moment are one line.
    void takte() {
        p.takt.resize(anzahl);
        Takt offen;
        uint32_t gefuellt = 0; // entries up to here have their bar
        const auto bis = [&](uint32_t ende, int32_t takt) {
            std::fill(p.takt.begin() + gefuellt, p.takt.begin() + ende, takt);
            gefuellt = ende;
        };
        for (uint32_t i : striche) {
            const StrichKlasse kl = KlassifiziereStrich(k[i].dauer);
            if (kl.volta) offen.volta = kl.volta;
            if (!kl.endetTakt) continue;
            if (p.beginn[i] > offen.beginn) {
                bis(i + 1, static_cast<int32_t>(p.takte.size()));
                offen.laenge = p.beginn[i] - offen.beginn;
                offen.ende = i;
                offen.schluss = kl;
                p.takte.push_back(offen);
                offen = Takt{};
                offen.beginn = p.beginn[i];
                offen.erster = i + 1;
                offen.anfang = kl;
            } else {
                verbinde(offen.anfang, kl);
                if (!p.takte.empty()) {
                    verbinde(p.takte.back().schluss, kl);
                    bis(i + 1, static_cast<int32_t>(p.takte.size() - 1));
                }
                offen.erster = i + 1;
            }
        }
        if (p.ende > offen.beginn) {
            offen.laenge = p.ende - offen.beginn;
            offen.ende = anzahl;
            p.takte.push_back(offen);
        }
        // Entries after the last line belong to the last bar.
        bis(anzahl, p.takte.empty() ? 0 : static_cast<int32_t>(p.takte.size() - 1));
        // Numbers: a first bar shorter than its meter is bar 0; a bar a double bar or
        // a repeat line divided is numbered once.
        Zeit voll = 0;
        for (std::size_t m = 0; m < p.takte.size(); ++m) {
            Takt& t = p.takte[m];
            t.taktart = p.TaktartBei(t.beginn);
            t.soll = t.taktart.laenge();
            if (m == 0) {
                t.auftakt = t.laenge < t.soll && p.takte.size() > 1;
                t.nummer = t.auftakt ? 0 : 1;
                voll = t.laenge;
                continue;
            }
            const Takt& v = p.takte[m - 1];
            const bool geteilt = v.schluss.wiederholungAnfang || v.schluss.wiederholungEnde ||
                                 (v.ende < anzahl && k[v.ende].dauer == 2);
            if (!v.auftakt && geteilt && voll < v.soll && v.taktart == t.taktart &&
                voll + t.laenge <= t.soll) {
                t.nummer = v.nummer;
                t.fortsetzung = true;
                voll += t.laenge;
            } else {
                t.nummer = v.nummer + 1;
                voll = t.laenge;
            }
        }
    }

    // A tone that begins a slur is tied when each following moment holds its pitch
    // without a mark, up to one that ends the slur.
    void bindungen() {
        p.gebundenNach.assign(anzahl, KeinEintrag);
        p.gebundenVon.assign(anzahl, KeinEintrag);
        p.kette.assign(anzahl, KeinEintrag);
        if (std::none_of(markiert.begin(), markiert.end(),
                         [&](uint32_t i) { return k[i].bogen == BogenAnfang; }))
            return;
        // Per entry the end of its moment and the first note or rest after it, found
        // once: a moment may hold many tones that begin a tie.
        std::vector<uint32_t>&schluss = f.schluss, &weiter = f.weiter;
        schluss.resize(anzahl);
        weiter.resize(anzahl);
        uint32_t noteAb = anzahl, naechste = anzahl, bis = anzahl;
        for (uint32_t i = anzahl; i-- > 0;) {
            if (i + 1 == anzahl || p.moment[i + 1] != p.moment[i]) {
                naechste = noteAb;
                bis = i + 1;
            }
            schluss[i] = bis;
            weiter[i] = naechste;
            if (k[i].noteOderPause()) noteAb = i;
        }
        gedraengt.clear();
        std::vector<uint8_t>& sackgasse = f.sackgasse;
        std::vector<uint32_t>& glieder = f.glieder;
        sackgasse.clear();
        for (uint32_t i : markiert) {
            if (k[i].bogen != BogenAnfang || p.gebundenVon[i] != KeinEintrag) continue;
            glieder.assign(1, i);
            bool ende = false;
            for (;;) {
                const uint32_t a = weiter[glieder.back()];
                if (a >= anzahl) break;
                const uint32_t treffer = fortsetzung(a, schluss[a], k[i].hoehe);
                if (treffer == anzahl || (!sackgasse.empty() && sackgasse[treffer])) break;
                glieder.push_back(treffer);
                if (k[treffer].bogen == BogenEnde) {
                    ende = true;
                    break;
                }
            }
            if (!ende) {
                // A walk that found no end finds none from its notes either.
                if (glieder.size() > 1 && sackgasse.empty()) sackgasse.assign(anzahl, 0);
                for (std::size_t g = 1; g < glieder.size(); ++g)
                    sackgasse[glieder[g]] = 1;
                continue;
            }
            Bindungskette c;
            c.noten = glieder;
            c.beginn = p.beginn[glieder.front()];
            c.klingt = p.beginn[glieder.back()] + p.laenge[glieder.back()] - c.beginn;
            const int32_t nr = static_cast<int32_t>(p.ketten.size());
            for (std::size_t g = 0; g < glieder.size(); ++g) {
                p.kette[glieder[g]] = nr;
                if (g + 1 < glieder.size())
                    p.gebundenNach[glieder[g]] = static_cast<int32_t>(glieder[g + 1]);
                if (g > 0) p.gebundenVon[glieder[g]] = static_cast<int32_t>(glieder[g - 1]);
            }
            p.ketten.push_back(std::move(c));
        }
    }

    // Slurs of the tones that are not tied: a start opens one when none is open, an end
    // closes the open one.
    void boegen() {
        p.bogen.assign(anzahl, KeinEintrag);
        int32_t offen = KeinEintrag;
        for (uint32_t i : markiert) {
            if (p.kette[i] != KeinEintrag) continue;
            if (k[i].bogen == BogenAnfang && offen == KeinEintrag) {
                offen = static_cast<int32_t>(i);
            } else if (k[i].bogen == BogenEnde && offen != KeinEintrag) {
                const int32_t nr = static_cast<int32_t>(p.boegen.size());
                p.boegen.push_back({static_cast<uint32_t>(offen), i});
                p.bogen[static_cast<std::size_t>(offen)] = nr;
                p.bogen[i] = nr;
                offen = KeinEintrag;
            }
        }
    }

    bool punktiertesPaar(uint32_t punktiert, uint32_t x) const {
        return k[punktiert].punkte == 1 && k[x].punkte == 0 && k[x].dauer == 2 * k[punktiert].dauer;
    }

    // Nothing but lyrics and the tones of i's value (with its dots too where punkte)
    // stands from i up to entry bis.
    bool frei(uint32_t i, uint32_t bis, bool punkte) const {
        for (uint32_t j = i + 1; j < bis; ++j)
            if (k[j].art != ArtLiedtext && !(k[j].ton() && k[j].dauer == k[i].dauer &&
                                             (!punkte || k[j].punkte == k[i].punkte)))
                return false;
        return true;
    }

    // Beams over the moments of one value (or a dotted pair) inside one window of
    // the bar, with nothing but lyrics and the chords' own tones between them (a clef,
    // a key, a line or a rest ends the beam); the first chord and the second note have
    // the first note's dots unless the two make a dotted pair. Triplet brackets over
    // notes of triplet values.
    void gruppen() {
        Balkengruppe balken;
        bool balkenOffen = false;
        uint32_t glieder = 0;
        Triolengruppe triole;
        bool triolenOffen = false;
        Zeit triolenSumme = 0, triolenZiel = 0;
        const auto schliesseBalken = [&] {
            if (balkenOffen && glieder > 1) p.balken.push_back(balken);
            balkenOffen = false;
        };
        const auto schliesseTriole = [&](bool voll) {
            if (triolenOffen) {
                triole.vollstaendig = voll;
                p.triolen.push_back(triole);
            }
            triolenOffen = false;
        };
        for (std::size_t a = 0; a < anfaenge.size(); ++a) {
            const uint32_t i = anfaenge[a];
            const uint32_t weiter = a + 1 < anfaenge.size() ? anfaenge[a + 1] : anzahl;
            const Kurz& e = k[i];
            const unsigned d = e.dauer;
            if (d != 0 && d % 3 == 0) {
                if (!triolenOffen) {
                    triolenOffen = true;
                    triole = {i, i, false};
                    triolenSumme = 0;
                    triolenZiel = 3 * BruchZeit(1, d).t;
                }
                triole.letzter = i;
                triolenSumme += p.laenge[i];
                if (triolenSumme >= triolenZiel) schliesseTriole(triolenSumme == triolenZiel);
            } else {
                schliesseTriole(false);
            }
            if (p.takte.empty()) continue;
            if (!balkenOffen && e.ton() && BalkenStufe(d) > 0) {
                balkenOffen = true;
                balken = {i, i};
                glieder = 1;
            }
            if (!balkenOffen) continue;
            const bool paar =
                weiter < anzahl && (punktiertesPaar(i, weiter) || punktiertesPaar(weiter, i));
            bool mit =
                weiter < anzahl && k[weiter].ton() && p.takt[weiter] == p.takt[i] &&
                (paar || (k[weiter].dauer == d && (glieder > 1 || k[weiter].punkte == e.punkte))) &&
                frei(i, weiter, glieder == 1);
            if (mit) {
                const Takt& t = p.takte[static_cast<std::size_t>(p.takt[i])];
                const Zeit f =
                    std::max<Zeit>(1, std::min(BalkenFenster(t.taktart, d),
                                               BalkenFenster(t.taktart, k[weiter].dauer)));
                mit = (p.beginn[weiter] - t.beginn) / f == (p.beginn[i] - t.beginn) / f;
            }
            if (mit) {
                balken.letzter = weiter;
                ++glieder;
            } else {
                schliesseBalken();
            }
        }
        schliesseBalken();
        schliesseTriole(false);
    }

    void lieder() {
        for (uint32_t i : texte) {
            Liedanker a;
            a.eintrag = i;
            a.zeit = p.beginn[i];
            for (uint32_t j = p.moment[i]; j < anzahl && p.moment[j] == p.moment[i]; ++j)
                if (k[j].ton()) {
                    a.note = static_cast<int32_t>(j);
                    break;
                }
            p.lieder.push_back(a);
        }
    }
};

} // namespace

Schluesselstand StimmenPlan::SchluesselBei(Zeit t) const {
    const Schluesselstand* s = StandBei(schluessel, t);
    return s ? *s : Schluesselstand{};
}

Tonartstand StimmenPlan::TonartBei(Zeit t) const {
    const Tonartstand* s = StandBei(tonarten, t);
    return s ? *s : Tonartstand{};
}

Taktart StimmenPlan::TaktartBei(Zeit t) const {
    const Taktartstand* s = StandBei(taktarten, t);
    return s ? s->taktart : Taktart{};
}

Tempostand StimmenPlan::TempoBei(Zeit t) const {
    const Tempostand* s = StandBei(tempi, t);
    return s ? *s : Tempostand{};
}

int StimmenPlan::TaktBei(Zeit t) const {
    if (takte.empty()) return -1;
    auto it = std::upper_bound(takte.begin(), takte.end(), t,
                               [](Zeit x, const Takt& a) { return x < a.beginn; });
    return it == takte.begin() ? 0 : static_cast<int>(it - takte.begin()) - 1;
}

uint32_t StimmenPlan::EintragBei(Zeit t) const {
    return static_cast<uint32_t>(std::lower_bound(beginn.begin(), beginn.end(), t) -
                                 beginn.begin());
}

const std::vector<Takt>& SatzPlan::takte() const {
    static const std::vector<Takt> keine;
    return stimmen.empty() ? keine : stimmen.front().takte;
}

namespace {

Arbeitsfelder& Felder() {
    thread_local Arbeitsfelder f;
    return f;
}

// Emptied, not replaced: planning again after an edit keeps the arrays' memory.
void Leere(StimmenPlan& p) {
    p.beginn.clear();
    p.laenge.clear();
    p.moment.clear();
    p.takt.clear();
    p.takte.clear();
    p.ketten.clear();
    p.boegen.clear();
    p.balken.clear();
    p.triolen.clear();
    p.lieder.clear();
    p.schluessel.clear();
    p.tonarten.clear();
    p.taktarten.clear();
    p.tempi.clear();
    p.bogenmarken.clear();
    p.ende = 0;
    p.ungenau = 0;
}

// Everything but the accidentals and the lyrics anchors.
void planeOhneVorzeichen(Planer& pl) {
    pl.zeiten();
    pl.takte();
    pl.bindungen();
    pl.boegen();
    pl.gruppen();
}

} // namespace

void PlaneStimme(const std::vector<NOTE>& noten, StimmenPlan& p) {
    Leere(p);
    Planer pl(noten, p, Felder());
    planeOhneVorzeichen(pl);
    pl.lieder();
    p.vorzeichen.assign(noten.size(), 0);
}

void PlaneZeiten(const std::vector<NOTE>& noten, StimmenPlan& p) {
    Leere(p);
    Planer pl(noten, p, Felder());
    pl.zeiten();
}

void PlaneBindungen(const std::vector<NOTE>& noten, StimmenPlan& p) {
    Leere(p);
    Planer pl(noten, p, Felder());
    pl.zeiten();
    pl.bindungen();
    pl.boegen();
}

void PlaneOhneVorzeichen(const std::vector<NOTE>& noten, StimmenPlan& p) {
    Leere(p);
    Planer pl(noten, p, Felder());
    planeOhneVorzeichen(pl);
    p.vorzeichen.clear();
}

StimmenPlan PlaneStimme(const std::vector<NOTE>& noten) {
    StimmenPlan p;
    PlaneStimme(noten, p);
    return p;
}

void OrdneStaffs(SatzPlan& plan, const SATZ& satz) {
    plan.staffs.clear();
    const std::size_t anzahl = std::min(satz.stimmen.size(), plan.stimmen.size());
    for (std::size_t v = 0; v < anzahl; ++v) {
        const STIMME& st = satz.stimmen[v];
        auto it = std::find_if(plan.staffs.begin(), plan.staffs.end(), [&](const StaffPlan& s) {
            return s.system == st.system() && s.untersystem == st.subSystem();
        });
        if (it == plan.staffs.end()) {
            StaffPlan s;
            s.system = st.system();
            s.untersystem = st.subSystem();
            s.gesetzt = s.system >= 1 && s.system <= 6 && s.untersystem >= 1 && s.untersystem <= 4;
            plan.staffs.push_back(s);
            it = plan.staffs.end() - 1;
        }
        it->stimmen.push_back(static_cast<uint8_t>(v));
    }
    std::stable_sort(
        plan.staffs.begin(), plan.staffs.end(), [](const StaffPlan& a, const StaffPlan& b) {
            return a.system != b.system ? a.system < b.system : a.untersystem < b.untersystem;
        });
    for (StimmenPlan& p : plan.stimmen)
        p.staff = -1;
    for (std::size_t s = 0; s < plan.staffs.size(); ++s)
        for (uint8_t v : plan.staffs[s].stimmen)
            plan.stimmen[v].staff = static_cast<int>(s);
}

void PlaneVorzeichen(SatzPlan& plan, const SATZ& satz, int staff) {
    PlaneVorzeichen(plan, satz, staff, std::numeric_limits<Zeit>::min(),
                    std::numeric_limits<Zeit>::max());
}

namespace {

// The lines that end a bar in a voice stand where its bars after the first begin (one
// at the start of a bar is merged into it, and at time 0 it changes nothing).

// The last bar start of the staff's voices before t (or at t with mitT), the minimum
// when there is none.
Zeit LetzterStrich(const SatzPlan& plan, const StaffPlan& sp, Zeit t, bool mitT) {
    Zeit r = std::numeric_limits<Zeit>::min();
    for (uint8_t v : sp.stimmen) {
        const std::vector<Takt>& tk = plan.stimmen[v].takte;
        if (tk.size() < 2) continue;
        auto it = mitT ? std::upper_bound(tk.begin() + 1, tk.end(), t,
                                          [](Zeit x, const Takt& a) { return x < a.beginn; })
                       : std::lower_bound(tk.begin() + 1, tk.end(), t,
                                          [](const Takt& a, Zeit x) { return a.beginn < x; });
        if (it != tk.begin() + 1) r = std::max(r, (it - 1)->beginn);
    }
    return r;
}

// The first bar start of the staff's voices after t, or the maximum when there is none.
Zeit NaechsterStrich(const SatzPlan& plan, const StaffPlan& sp, Zeit t) {
    Zeit r = std::numeric_limits<Zeit>::max();
    for (uint8_t v : sp.stimmen) {
        const std::vector<Takt>& tk = plan.stimmen[v].takte;
        if (tk.size() < 2) continue;
        auto it = std::upper_bound(tk.begin() + 1, tk.end(), t,
                                   [](Zeit x, const Takt& a) { return x < a.beginn; });
        if (it != tk.end()) r = std::min(r, it->beginn);
    }
    return r;
}

} // namespace

void PlaneVorzeichen(SatzPlan& plan, const SATZ& satz, int staff, Zeit von, Zeit bis) {
    if (staff < 0 || static_cast<std::size_t>(staff) >= plan.staffs.size()) return;
    const StaffPlan& sp = plan.staffs[static_cast<std::size_t>(staff)];
    constexpr Zeit Min = std::numeric_limits<Zeit>::min(), Max = std::numeric_limits<Zeit>::max();
    // What is written: from the bar that holds von to the end of the bar after the one
    // that holds bis. What a bar leaves to the next depends on its own notes only (a
    // sign the bar before made a reader expect shows the key's alteration, which the
    // key gives anyway), so the walk starts one bar earlier with nothing in force but
    // the key.
    Zeit ab = Min, bisher = Max, start = Min;
    bool ganz = von == Min && bis == Max;
    for (uint8_t v : sp.stimmen)
        ganz = ganz || plan.stimmen[v].vorzeichen.size() != satz.stimmen[v].noten.size();
    if (!ganz) {
        ab = LetzterStrich(plan, sp, von, true);
        if (ab != Min) start = LetzterStrich(plan, sp, ab, false);
        if (bis != Max) {
            const Zeit e = NaechsterStrich(plan, sp, bis);
            if (e != Max) bisher = NaechsterStrich(plan, sp, e);
        }
    }
    // The events of the staff's voices in time order: bar ends, then keys, then
    // notes of one moment, the voices in their order.
    struct Ereignis {
        Zeit zeit;
        uint32_t i;
        uint8_t rang;
        uint8_t stimme;
    };
    // One buffer per thread: a staff's events are as many as its entries.
    thread_local std::vector<Ereignis> e;
    e.clear();
    const auto bereich = [&](const StimmenPlan& p, Zeit t) {
        return t == Min ? 0u : t == Max ? static_cast<uint32_t>(p.beginn.size()) : p.EintragBei(t);
    };
    std::size_t gesamt = 0;
    for (uint8_t v : sp.stimmen)
        gesamt += bereich(plan.stimmen[v], bisher) - bereich(plan.stimmen[v], start);
    e.resize(gesamt);
    std::array<int, 7> tonart{};
    Zeit tonartZeit = Min;
    std::size_t anzahl = 0;
    for (uint8_t v : sp.stimmen) {
        const std::vector<NOTE>& n = satz.stimmen[v].noten;
        StimmenPlan& p = plan.stimmen[v];
        if (ganz) p.vorzeichen.assign(n.size(), 0);
        // The key in force where the walk starts: the last one before it, of the last
        // voice that has one at that time.
        if (start != Min) {
            auto it = std::lower_bound(p.tonarten.begin(), p.tonarten.end(), start,
                                       [](const Tonartstand& a, Zeit x) { return a.zeit < x; });
            if (it != p.tonarten.begin() && (it - 1)->zeit >= tonartZeit) {
                tonartZeit = (it - 1)->zeit;
                for (int s = 0; s < 7; ++s)
                    tonart[static_cast<std::size_t>(s)] =
                        PlanTonartAlteration((it - 1)->vorzeichen, s);
            }
        }
        const std::size_t von_ = anzahl;
        const uint32_t erster = bereich(p, start), letzter = bereich(p, bisher);
        if (!ganz)
            std::fill(p.vorzeichen.begin() + bereich(p, ab), p.vorzeichen.begin() + letzter, 0);
        for (uint32_t i = erster; i < letzter; ++i) {
            const NOTE& x = n[i];
            const unsigned art = x.kind();
            if (art <= ArtH)
                e[anzahl++] = {p.beginn[i], i, 2, v};
            else if (art == ArtTonart)
                e[anzahl++] = {p.beginn[i], i, 1, v};
            else if (art == ArtTaktstrich && KlassifiziereStrich(x.barType()).endetTakt)
                e[anzahl++] = {p.beginn[i], i, 0, v};
        }
        // Within a voice only the entries of one moment can be out of order.
        const auto vor = [](const Ereignis& a, const Ereignis& b) {
            return a.zeit != b.zeit ? a.zeit < b.zeit : a.rang < b.rang;
        };
        for (std::size_t a = von_; a < anzahl;) {
            std::size_t b = a + 1;
            while (b < anzahl && e[b].zeit == e[a].zeit)
                ++b;
            // Insertion keeps the order of equals, without stable_sort's buffer.
            for (std::size_t k = a + 1; k < b; ++k)
                for (std::size_t j = k; j > a && vor(e[j], e[j - 1]); --j)
                    std::swap(e[j], e[j - 1]);
            a = b;
        }
        if (von_ > 0)
            std::inplace_merge(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(von_),
                               e.begin() + static_cast<std::ptrdiff_t>(anzahl), vor);
    }
    e.resize(anzahl);
    constexpr int Positionen = 16 * 7;
    std::array<int, Positionen> imTakt, vorher;
    imTakt.fill(PlanKeineAlteration);
    vorher.fill(PlanKeineAlteration);
    Zeit letzterStrich = -1;
    for (const Ereignis& x : e) {
        const NOTE& n = satz.stimmen[x.stimme].noten[x.i];
        StimmenPlan& p = plan.stimmen[x.stimme];
        if (x.rang == 0) {
            if (x.zeit == letzterStrich) continue;
            letzterStrich = x.zeit;
            vorher = imTakt;
            imTakt.fill(PlanKeineAlteration);
        } else if (x.rang == 1) {
            std::array<int, 7> neu;
            for (int s = 0; s < 7; ++s)
                neu[static_cast<std::size_t>(s)] = PlanTonartAlteration(n.keyAccidentals(), s);
            // An unchanged key is not shown again: the bar's signs stay in force.
            if (neu == tonart) continue;
            tonart = neu;
            imTakt.fill(PlanKeineAlteration);
            vorher.fill(PlanKeineAlteration);
        } else if (p.gebundenVon[x.i] == KeinEintrag) {
            const std::size_t pos = static_cast<std::size_t>(7 * n.octave() + n.kind());
            const bool zeigt =
                PlanVorzeichenDrucken(n.accidental(), imTakt[pos], tonart[n.kind()], vorher[pos]);
            if (x.zeit >= ab) p.vorzeichen[x.i] = zeigt ? 1 : 0;
        }
    }
}

SatzPlan PlaneSatz(const SATZ& satz, const SYSTEME& systeme) {
    SatzPlan plan;
    plan.systeme = systeme;
    plan.stimmen.reserve(satz.stimmen.size());
    for (const STIMME& st : satz.stimmen)
        plan.stimmen.push_back(PlaneStimme(st.noten));
    OrdneStaffs(plan, satz);
    for (std::size_t s = 0; s < plan.staffs.size(); ++s)
        PlaneVorzeichen(plan, satz, static_cast<int>(s));
    return plan;
}

} // namespace klav
