#include "analysis/satzplan.h"

#include "analysis/vorzeichenstand.h"

#include <algorithm>
#include <array>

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

namespace {

template <class T> const T* StandBei(const std::vector<T>& v, Zeit t) {
    if (v.empty()) return nullptr;
    auto it =
        std::upper_bound(v.begin(), v.end(), t, [](Zeit x, const T& a) { return x < a.zeit; });
    // Before the first change the voice's leading one holds.
    return it == v.begin() ? &v.front() : &*(it - 1);
}

bool GleicheHoehe(const NOTE& a, const NOTE& b) {
    return a.istTon() && b.kind() == a.kind() && b.octave() == a.octave() &&
           b.accidental() == a.accidental();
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

bool PunktiertesPaar(const NOTE& punktiert, const NOTE& x) {
    return punktiert.dots() == 1 && x.dots() == 0 && x.duration() == 2 * punktiert.duration();
}

struct Planer {
    const std::vector<NOTE>& n;
    StimmenPlan& p;
    const uint32_t anzahl;

    Planer(const std::vector<NOTE>& noten, StimmenPlan& plan)
        : n(noten), p(plan), anzahl(static_cast<uint32_t>(noten.size())) {}

    // The end of the moment that starts at entry i (one past its last entry).
    uint32_t momentEnde(uint32_t i) const {
        uint32_t k = i + 1;
        while (k < anzahl && p.moment[k] == p.moment[i])
            ++k;
        return k;
    }

    // The first note or rest of the moment at or after entry i, or anzahl.
    uint32_t ersteNoteAb(uint32_t i) const {
        while (i < anzahl && !n[i].istNoteOderPause())
            ++i;
        return i;
    }

    void zeiten() {
        p.beginn.resize(anzahl);
        p.laenge.resize(anzahl);
        p.moment.resize(anzahl);
        Zeit t = 0;
        for (uint32_t i = 0; i < anzahl; ++i) {
            const NOTE& e = n[i];
            const ZeitWert o = OffsetZeit(e);
            const ZeitWert l = NotenZeit(e);
            p.ungenau += (o.genau ? 0 : 1) + (l.genau ? 0 : 1);
            t += o.t;
            p.beginn[i] = t;
            p.laenge[i] = l.t;
            p.moment[i] = i > 0 && o.t == 0 ? p.moment[i - 1] : i;
            p.ende = std::max(p.ende, t + l.t);
            switch (e.kind()) {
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
            case ArtTempo: {
                Tempostand s;
                s.zeit = t, s.eintrag = i, s.bpm = e.tempoBpm(), s.einheit = e.tempoUnit();
                p.tempi.push_back(s);
                break;
            }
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
        p.takt.assign(anzahl, 0);
        Takt offen;
        for (uint32_t i = 0; i < anzahl; ++i) {
            p.takt[i] = static_cast<int32_t>(p.takte.size());
            if (n[i].kind() != ArtTaktstrich) continue;
            const StrichKlasse k = KlassifiziereStrich(n[i].barType());
            if (k.volta) offen.volta = k.volta;
            if (!k.endetTakt) continue;
            if (p.beginn[i] > offen.beginn) {
                offen.laenge = p.beginn[i] - offen.beginn;
                offen.ende = i;
                offen.schluss = k;
                p.takte.push_back(offen);
                offen = Takt{};
                offen.beginn = p.beginn[i];
                offen.erster = i + 1;
                offen.anfang = k;
            } else {
                verbinde(offen.anfang, k);
                if (!p.takte.empty()) {
                    verbinde(p.takte.back().schluss, k);
                    p.takt[i] = static_cast<int32_t>(p.takte.size() - 1);
                }
                offen.erster = i + 1;
            }
        }
        if (p.ende > offen.beginn) {
            offen.laenge = p.ende - offen.beginn;
            offen.ende = anzahl;
            p.takte.push_back(offen);
        } else if (!p.takte.empty()) {
            // Entries after the last line belong to the last bar.
            for (uint32_t i = p.takte.back().ende; i < anzahl; ++i)
                p.takt[i] = static_cast<int32_t>(p.takte.size() - 1);
        }
        // Numbers: a first bar shorter than its meter is bar 0; a bar a double bar or
        // a repeat line divided is numbered once.
        Zeit gefuellt = 0;
        for (std::size_t m = 0; m < p.takte.size(); ++m) {
            Takt& t = p.takte[m];
            t.taktart = p.TaktartBei(t.beginn);
            t.soll = t.taktart.laenge();
            if (m == 0) {
                t.auftakt = t.laenge < t.soll && p.takte.size() > 1;
                t.nummer = t.auftakt ? 0 : 1;
                gefuellt = t.laenge;
                continue;
            }
            const Takt& v = p.takte[m - 1];
            const bool geteilt = v.schluss.wiederholungAnfang || v.schluss.wiederholungEnde ||
                                 (v.ende < anzahl && n[v.ende].barType() == 2);
            if (!v.auftakt && geteilt && gefuellt < v.soll && v.taktart == t.taktart &&
                gefuellt + t.laenge <= t.soll) {
                t.nummer = v.nummer;
                t.fortsetzung = true;
                gefuellt += t.laenge;
            } else {
                t.nummer = v.nummer + 1;
                gefuellt = t.laenge;
            }
        }
    }

    // A tone that begins a slur is tied when each following moment holds its pitch
    // without a mark, up to one that ends the slur.
    void bindungen() {
        p.gebundenNach.assign(anzahl, KeinEintrag);
        p.gebundenVon.assign(anzahl, KeinEintrag);
        p.kette.assign(anzahl, KeinEintrag);
        std::vector<uint8_t> sackgasse(anzahl, 0);
        std::vector<uint32_t> glieder;
        for (uint32_t i = 0; i < anzahl; ++i) {
            if (!n[i].istTon() || n[i].slur() != BogenAnfang || p.gebundenVon[i] != KeinEintrag)
                continue;
            glieder.assign(1, i);
            bool ende = false;
            for (;;) {
                const uint32_t k = ersteNoteAb(momentEnde(glieder.back()));
                if (k >= anzahl) break;
                uint32_t treffer = anzahl;
                for (uint32_t j = k; j < anzahl && p.moment[j] == p.moment[k]; ++j)
                    if (GleicheHoehe(n[i], n[j]) && n[j].slur() != BogenAnfang &&
                        n[j].slur() <= BogenEnde && p.gebundenVon[j] == KeinEintrag) {
                        treffer = j;
                        break;
                    }
                if (treffer == anzahl || sackgasse[treffer]) break;
                glieder.push_back(treffer);
                if (n[treffer].slur() == BogenEnde) {
                    ende = true;
                    break;
                }
            }
            if (!ende) {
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
        for (uint32_t i = 0; i < anzahl; ++i) {
            if (!n[i].istTon() || p.kette[i] != KeinEintrag) continue;
            if (n[i].slur() == BogenAnfang && offen == KeinEintrag) {
                offen = static_cast<int32_t>(i);
            } else if (n[i].slur() == BogenEnde && offen != KeinEintrag) {
                const int32_t nr = static_cast<int32_t>(p.boegen.size());
                p.boegen.push_back({static_cast<uint32_t>(offen), i});
                p.bogen[static_cast<std::size_t>(offen)] = nr;
                p.bogen[i] = nr;
                offen = KeinEintrag;
            }
        }
    }

    // Beams over the moments of one value (or a dotted pair) inside one window of
    // the bar, triplet brackets over notes of triplet values.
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
        for (uint32_t i = ersteNoteAb(0); i < anzahl;) {
            const uint32_t weiter = ersteNoteAb(momentEnde(i));
            const NOTE& e = n[i];
            const unsigned d = e.duration();
            // Triplets.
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
            // Beams.
            const Takt* t =
                p.takte.empty() ? nullptr : &p.takte[static_cast<std::size_t>(p.takt[i])];
            if (!balkenOffen && e.istTon() && BalkenStufe(d) > 0 && t) {
                balkenOffen = true;
                balken = {i, i};
                glieder = 1;
            }
            if (balkenOffen) {
                bool mit = weiter < anzahl && n[weiter].istTon() && t &&
                           p.takt[weiter] == p.takt[i] &&
                           (n[weiter].duration() == d || PunktiertesPaar(e, n[weiter]) ||
                            PunktiertesPaar(n[weiter], e));
                if (mit) {
                    const Zeit f = std::max<Zeit>(
                        1, std::min(BalkenFenster(t->taktart, d),
                                    BalkenFenster(t->taktart, n[weiter].duration())));
                    mit = (p.beginn[weiter] - t->beginn) / f == (p.beginn[i] - t->beginn) / f;
                }
                if (mit) {
                    balken.letzter = weiter;
                    ++glieder;
                } else {
                    schliesseBalken();
                }
            }
            i = weiter;
        }
        schliesseBalken();
        schliesseTriole(false);
    }

    void lieder() {
        for (uint32_t i = 0; i < anzahl; ++i) {
            if (n[i].kind() != ArtLiedtext) continue;
            Liedanker a;
            a.eintrag = i;
            a.zeit = p.beginn[i];
            for (uint32_t j = p.moment[i]; j < anzahl && p.moment[j] == p.moment[i]; ++j)
                if (n[j].istTon()) {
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

StimmenPlan PlaneStimme(const std::vector<NOTE>& noten) {
    StimmenPlan p;
    Planer pl(noten, p);
    pl.zeiten();
    pl.takte();
    pl.bindungen();
    pl.boegen();
    pl.gruppen();
    pl.lieder();
    p.vorzeichen.assign(noten.size(), 0);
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
    if (staff < 0 || static_cast<std::size_t>(staff) >= plan.staffs.size()) return;
    // The events of the staff's voices in time order: bar ends, then keys, then
    // notes of one moment, the voices in their order.
    struct Ereignis {
        Zeit zeit;
        int rang;
        uint8_t stimme;
        uint32_t i;
    };
    std::vector<Ereignis> e;
    std::size_t gesamt = 0;
    for (uint8_t v : plan.staffs[static_cast<std::size_t>(staff)].stimmen)
        gesamt += satz.stimmen[v].noten.size();
    e.reserve(gesamt);
    for (uint8_t v : plan.staffs[static_cast<std::size_t>(staff)].stimmen) {
        const std::vector<NOTE>& n = satz.stimmen[v].noten;
        StimmenPlan& p = plan.stimmen[v];
        p.vorzeichen.assign(n.size(), 0);
        const std::size_t von = e.size();
        for (uint32_t i = 0; i < n.size(); ++i) {
            if (EndetTakt(n[i]))
                e.push_back({p.beginn[i], 0, v, i});
            else if (n[i].kind() == ArtTonart)
                e.push_back({p.beginn[i], 1, v, i});
            else if (n[i].istTon())
                e.push_back({p.beginn[i], 2, v, i});
        }
        // Within a voice only the entries of one moment can be out of order.
        const auto vor = [](const Ereignis& a, const Ereignis& b) {
            return a.zeit != b.zeit ? a.zeit < b.zeit : a.rang < b.rang;
        };
        for (std::size_t a = von; a < e.size();) {
            std::size_t b = a + 1;
            while (b < e.size() && e[b].zeit == e[a].zeit)
                ++b;
            if (b - a > 1)
                std::stable_sort(e.begin() + static_cast<std::ptrdiff_t>(a),
                                 e.begin() + static_cast<std::ptrdiff_t>(b), vor);
            a = b;
        }
        if (von > 0)
            std::inplace_merge(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(von), e.end(),
                               vor);
    }
    constexpr int Positionen = 16 * 7;
    std::array<int, 7> tonart{};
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
            for (int s = 0; s < 7; ++s)
                tonart[static_cast<std::size_t>(s)] = PlanTonartAlteration(n.keyAccidentals(), s);
            imTakt.fill(PlanKeineAlteration);
            vorher.fill(PlanKeineAlteration);
        } else if (p.gebundenVon[x.i] == KeinEintrag) {
            const std::size_t pos = static_cast<std::size_t>(7 * n.octave() + n.kind());
            p.vorzeichen[x.i] =
                PlanVorzeichenDrucken(n.accidental(), imTakt[pos], tonart[n.kind()], vorher[pos])
                    ? 1
                    : 0;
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
