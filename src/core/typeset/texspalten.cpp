#include "typeset/texspalten.h"

#include "typeset/texnoten.h"
#include "typeset/texzeichen.h"

#include <algorithm>

namespace klav {

namespace {

// The destination that marks an entry's place on the page, at the point TeX is at.
std::string StellenZiel(int satz, int stimme, std::size_t eintrag) {
    return "\\special{pdf:dest (" + StellenName(satz, stimme, eintrag) +
           ") [@thispage /XYZ @xpos @ypos null]}";
}

// The one line that two bar lines of a moment make.
int VereinteStriche(int a, unsigned b) {
    if (b == 9 || b == 0) return a;
    if (a == 0) return static_cast<int>(b);
    if ((a == 4 && b == 5) || (a == 5 && b == 4) || a == 6 || b == 6) return 6;
    return std::max(a, static_cast<int>(b));
}

struct Spaltenlauf {
    TexLauf& L;
    TexSpalte sp;
    bool more = false;
    Zeit minDue = 0;
    bool clefChanged = false;
    bool keyChanged = false;
    bool tempoChanged = false;
    bool meterChanged = false;
    bool taktartGesetzt = false; // some instrument's meter changes in this column
    // Indexed by staff slot j and cleared for each instrument; 0 means that the slot has no new
    // meter in this column.
    unsigned neuerZaehler[TexStaffs] = {};
    unsigned neuerNenner[TexStaffs] = {};

    void weiter(TexStaff& st) {
        ++st.index;
        st.dueIn = st.ende() ? 0 : st.abstand(st.index) + std::max<Zeit>(st.dueIn, 0);
    }

    // The entry at the index is a bar line, or a key or meter entered just before one:
    // those belong to the bar line and are taken with it.
    bool taktstrichDa(const TexStaff& st) const {
        if (st.ende()) return false;
        const NOTE& x = st.noten[st.index];
        if (x.kind() == ArtTaktstrich) return true;
        if (x.kind() != ArtTonart && x.kind() != ArtTakt) return false;
        const std::size_t k = st.nachTonarten[st.index];
        if (k >= st.anzahl) return false;
        const NOTE& y = st.noten[k];
        return st.imSelbenMoment(k) && y.kind() == ArtTaktstrich && y.barType() != 9;
    }

    void tonart(const NOTE& e, int i, int j, bool amTakt) {
        // The key in force again: nothing shows, and the bar's signs stay valid.
        if (e.keyAccidentals() == L.keySignature[i]) return;
        WendeAttributAn(L, e, i, j);
        const std::string zeichen =
            "\\setsign" + std::to_string(i + 1) + "{" + std::to_string(L.keySignature[i]) + "}";
        // A key of the bar line is set right before it, after the bar's last notes.
        if (amTakt) {
            L.zeichenAmTakt = true;
            L.zeichenText += zeichen;
        } else {
            keyChanged = true;
            L.aus += zeichen;
        }
    }

    // The meter in force again shows nothing.
    void taktart(const NOTE& e, int i, int j) {
        if (e.meterNum() == L.meterNum[i][j] && e.meterDen() == L.meterDen[i][j]) return;
        WendeAttributAn(L, e, i, j);
        meterChanged = true;
        neuerZaehler[j] = e.meterNum();
        neuerNenner[j] = e.meterDen();
    }

    // A meter entered with the bar line behind a tempo, clef or other entry of its
    // moment is in force from this bar line on: it is set with it, not a bar later.
    void taktartAmStrich(TexStaff& st, std::size_t strich, int i, int j) {
        const StimmenPlan& p = *st.plan;
        // The meters stand in entry order; those of the moment follow the bar line.
        const std::size_t nach = std::max(st.index, st.taktVorweg);
        auto it =
            std::upper_bound(p.taktarten.begin(), p.taktarten.end(), nach,
                             [](std::size_t x, const Taktartstand& a) { return x < a.eintrag; });
        for (; it != p.taktarten.end() && p.moment[it->eintrag] == p.moment[strich]; ++it) {
            taktart(st.noten[it->eintrag], i, j);
            st.taktVorweg = it->eintrag;
        }
    }

    void behandle(TexStaff& st, int i, int j) {
        const NOTE& e = st.noten[st.index];
        const std::size_t eintrag = st.index;
        // The entry's place, and after the entry that of those it takes with it (a chord's
        // notes, its lyrics), where the staff's text stands before it.
        if (L.stellenMarken && eintrag >= st.markiert) {
            sp.noten += StellenZiel(L.satz, st.stimme, eintrag);
            st.markiert = eintrag + 1;
        }
        const std::size_t marke = sp.noten.size();
        switch (e.kind()) {
        case ArtSchluessel:
            if (st.gleicherStaff) break;
            WendeAttributAn(L, e, i, j);
            clefChanged = true;
            if (const std::string acht = OktavSchluessel(L, i); !acht.empty())
                L.aus += acht + "\\kvoktavwechsel{" + std::to_string(i + 1) + "}";
            L.aus += "\\setclef" + std::to_string(i + 1) + "{" + SchluesselGruppen(L, i) + "}";
            break;
        case ArtTonart:
            tonart(e, i, j, taktstrichDa(st));
            break;
        case ArtTakt:
            // Taken already with the bar line of its moment.
            if (st.taktVorweg != 0 && st.index <= st.taktVorweg) break;
            taktart(e, i, j);
            break;
        case ArtTaktstrich: {
            const unsigned b = e.barType();
            if (b == 9) break;
            if (b <= 6) {
                const std::size_t strich = st.index;
                st.pendingBar = static_cast<int>(b);
                // Bar lines of one moment are one line: the user's beats the automatic
                // one the bar-line tool put before it (a final bar stays one).
                while (st.index + 1 < st.anzahl && st.imSelbenMoment(st.index + 1) &&
                       st.noten[st.index + 1].kind() == ArtTaktstrich &&
                       (st.noten[st.index + 1].barType() <= 6 ||
                        st.noten[st.index + 1].barType() == 9)) {
                    ++st.index;
                    st.pendingBar = VereinteStriche(st.pendingBar, st.noten[st.index].barType());
                }
                if (st.index + 1 < st.anzahl) {
                    const NOTE& f = st.noten[st.index + 1];
                    if (f.kind() == ArtTaktstrich && f.barType() > 6) {
                        ++st.index;
                        st.pendingVolta = static_cast<int>(f.barType());
                        st.dueIn = st.abstand(st.index) + std::max<Zeit>(st.dueIn, 0);
                    }
                }
                // A key or meter entered right after the bar line takes effect there.
                while (st.index + 1 < st.anzahl && st.imSelbenMoment(st.index + 1) &&
                       (st.noten[st.index + 1].kind() == ArtTonart ||
                        st.noten[st.index + 1].kind() == ArtTakt)) {
                    ++st.index;
                    if (st.noten[st.index].kind() == ArtTonart)
                        tonart(st.noten[st.index], i, j, true);
                    else
                        behandle(st, i, j);
                }
                taktartAmStrich(st, strich, i, j);
            } else {
                st.pendingVolta = static_cast<int>(b);
            }
            break;
        }
        case ArtTempo:
            WendeAttributAn(L, e, i, j);
            tempoChanged = true;
            break;
        case ArtLiedtext:
            SchreibeLiedtext(L, sp, e);
            break;
        default:
            if (e.istNoteOderPause())
                st.index += UebersetzeNote(L, sp, &e, st.rest(), i, j, st.stemDirection);
            break;
        }
        if (L.beiEintrag)
            for (std::size_t k = eintrag; k <= st.index && k < st.anzahl; ++k)
                L.beiEintrag(L.satz, st.stimme, k);
        if (L.stellenMarken) {
            std::string ziele;
            for (std::size_t k = st.markiert; k <= st.index && k < st.anzahl; ++k)
                ziele += StellenZiel(L.satz, st.stimme, k);
            st.markiert = std::max(st.markiert, st.index + 1);
            sp.noten.insert(marke, ziele);
        }
    }

    void staffSchritt(TexStaff& st, int i, int j) {
        bool fertig = false;
        // A bar line is taken before it is due, in the column of the last note before it, because
        // the bar command must follow that column's line. All other entries wait until dueIn has
        // run down to 0.
        if (!(st.dueIn > 0 && !taktstrichDa(st))) {
            // The staff moves on: the note before has ended.
            BeendeTriller(L, sp, i, j);
            do {
                if (st.ende()) {
                    // After the last note, which was written just now or earlier.
                    BeendeTriller(L, sp, i, j);
                    st.dueIn = 0;
                    fertig = true;
                    break;
                }
                // The staff stands at its bar and takes nothing more until spalte() has written
                // the bar and cleared pendingBar.
                if (st.pendingBar != -1) break;
                behandle(st, i, j);
                weiter(st);
            } while (st.dueIn <= 0 || taktstrichDa(st));
        }
        if (!fertig) {
            if (!st.ende())
                more = true;
            else
                st.dueIn = 0;
        }
        // Staffs that have ended or wait at a bar with their time used up have no positive dueIn
        // and do not shorten the step.
        if (st.dueIn > 0 && (minDue == 0 || st.dueIn < minDue)) minDue = st.dueIn;
    }

    // Returns the final-bar flag of the column when it is the last one.
    bool spalte() {
        bool schluss = false;
        for (int i = 0; i < L.k; ++i) {
            TexInstrument& in = L.inst[i];
            meterChanged = false;
            for (int j = 0; j < TexStaffs; ++j)
                neuerZaehler[j] = neuerNenner[j] = 0;
            bool vorgerueckt = false;
            for (int j = 0; j < in.staffCount; ++j) {
                const std::size_t marke = sp.noten.size();
                const int vorher = sp.vorschuebe;
                staffSchritt(in.staff[j], i, j);
                const bool jetzt = sp.vorschuebe != vorher;
                // A second voice on the staff starts where the first one's note started.
                if (in.staff[j].gleicherStaff && vorgerueckt && jetzt)
                    sp.noten.insert(marke, "\\off{-\\noteskip}");
                vorgerueckt = (in.staff[j].gleicherStaff && vorgerueckt) || jetzt;
                if (j + 1 < in.staffCount && !in.staff[j + 1].gleicherStaff) sp.noten += "|";
            }
            if (i + 1 < L.k) sp.noten += "&";
            taktartGesetzt = taktartGesetzt || meterChanged;
            if (meterChanged)
                sp.takt += "\\setmeter" + std::to_string(i + 1) + "{" +
                           TaktGruppen(L, i, neuerZaehler, neuerNenner) + "}";
        }
        bool einerWartet = false;
        for (int i = 0; i < L.k; ++i)
            for (int j = 0; j < L.inst[i].staffCount; ++j)
                einerWartet = einerWartet || L.inst[i].staff[j].pendingBar != -1;
        bool alleTakte = true;
        for (int i = 0; i < L.k; ++i)
            for (int j = 0; j < L.inst[i].staffCount; ++j) {
                const TexStaff& st = L.inst[i].staff[j];
                if (st.pendingBar == -1 && !st.ende() && (st.strichVoraus() || !einerWartet))
                    alleTakte = false;
            }
        // The bar's type is that of the first staff waiting at it: a voice that ended
        // early must not take the bar lines of the others with it.
        int ersterTakt = -1;
        for (int i = 0; i < L.k && ersterTakt == -1; ++i)
            for (int j = 0; j < L.inst[i].staffCount && ersterTakt == -1; ++j)
                ersterTakt = L.inst[i].staff[j].pendingBar;
        if (keyChanged && (!alleTakte || ersterTakt > 2)) L.aus += "\\changesignature";
        if (clefChanged) L.aus += "\\changeclefs";
        // The shortest step of the column: up to an eighth, a dotted eighth, ... a
        // dotted half, and longer.
        constexpr Zeit G = ZeitProGanze;
        sp.text += minDue <= G / 8        ? "}{3"
                   : minDue <= 3 * G / 16 ? "}{3.5"
                   : minDue <= G / 4      ? "}{4"
                   : minDue <= 3 * G / 8  ? "}{4.5"
                   : minDue <= G / 2      ? "}{5"
                   : minDue <= 3 * G / 4  ? "}{5.5"
                                          : "}{6";
        if (tempoChanged && L.layout.printTempo()) SchreibeTempo(L);
        L.aus += "\n\\spacetextcount{" + sp.text + "}" + sp.noten + "\\enotes" + sp.takt;
        if (alleTakte) {
            // A wavy line on the bar's last note ends at the bar line.
            bool triller = false;
            for (int i = 0; i < L.k; ++i)
                for (int j = 0; j < L.inst[i].staffCount; ++j)
                    triller = triller || L.trillerOffen[i][j];
            if (triller && ersterTakt != -1)
                SchreibeZGruppe(L, [&](int i, int r) {
                    TexSpalte z;
                    for (int j = 0; j < L.inst[i].staffCount; ++j)
                        if (L.inst[i].staff[j].musixStaff == r) BeendeTriller(L, z, i, j);
                    return z.noten;
                });
            if (ersterTakt != -1) {
                L.aus += L.zeichenText;
                L.zeichenText.clear();
            }
            bool gefunden = false;
            for (int i = 0; i < L.k && !gefunden; ++i)
                for (int j = 0; j < L.inst[i].staffCount && !gefunden; ++j) {
                    const TexStaff& st = L.inst[i].staff[j];
                    if (st.pendingVolta != -1 && !st.ende()) {
                        gefunden = true;
                        if (st.pendingVolta == 7) L.aus += "\\setvolta1";
                        if (st.pendingVolta == 8) L.aus += "\\setvolta2";
                    }
                }
            // A repeat sign by itself shows no new meter: the context change after it
            // does, and the new key with it.
            const bool wechsel = taktartGesetzt && more && ersterTakt >= 4 && ersterTakt <= 6;
            bool einfach = false;
            switch (wechsel ? -1 : ersterTakt) {
            case 0:
            case 1:
                einfach = true;
                break;
            case 2:
                L.aus += "\\setdoublebar";
                einfach = true;
                break;
            case 3:
                L.aus += "\\setdoubleBAR";
                einfach = true;
                break;
            case 4:
                L.aus += "\\leftrepeat";
                break;
            case 5:
                L.aus += more ? "\\rightrepeat" : "\\setrightrepeat";
                schluss = !more;
                break;
            case 6:
                L.aus += "\\leftrightrepeat";
                break;
            default:
                break;
            }
            if (wechsel) {
                L.aus += ersterTakt == 4   ? "\\setleftrepeat\\changecontext"
                         : ersterTakt == 5 ? "\\setrightrepeat\\changecontext"
                                           : "\\setleftrightrepeat\\changecontext";
                L.zeichenAmTakt = false;
            }
            if (einfach) {
                if (more) {
                    L.aus += "\\changecontext";
                } else {
                    // The movement's last bar line is its final bar.
                    if (ersterTakt <= 1) L.aus += "\\setdoubleBAR";
                    schluss = true;
                }
            }
            // The repeat signs do not show a new key by themselves.
            if (L.zeichenAmTakt && more && ersterTakt >= 4) L.aus += "\\changesignature";
            if (ersterTakt != -1) L.zeichenAmTakt = false;
            // The bar is written: what a reader assumes on every staff is the key again.
            if (ersterTakt != -1)
                for (int i = 0; i < L.k; ++i)
                    for (int j = 0; j < L.inst[i].staffCount; ++j)
                        if (L.tafel(i, j) == j) SetzeTaktVorzeichenZurueck(L, i, j);
            if (more)
                for (int i = 0; i < L.k; ++i)
                    for (int j = 0; j < L.inst[i].staffCount; ++j)
                        L.inst[i].staff[j].pendingBar = L.inst[i].staff[j].pendingVolta = -1;
        }
        for (int i = 0; i < L.k; ++i)
            for (int j = 0; j < L.inst[i].staffCount; ++j)
                L.inst[i].staff[j].dueIn -= minDue;
        return schluss;
    }
};

} // namespace

std::string TaktGruppe(unsigned zaehler, unsigned nenner) {
    if (zaehler <= 253 && nenner <= 253)
        return "{\\meterfrac{" + std::to_string(zaehler) + "}{" + std::to_string(nenner) + "}}";
    // Values above 253 are marks for a sign, not numbers; one of the two being TaktC is enough for
    // the C.
    if (zaehler == TaktC || nenner == TaktC) return "{\\meterC}";
    return "{\\allabreve}";
}

std::string TaktGruppen(const TexLauf& L, int i, const unsigned* zaehler, const unsigned* nenner) {
    const TexInstrument& in = L.inst[i];
    std::string t;
    for (int r = 0; r < TexStaffs; ++r) {
        // The first slot on staff r with a new meter decides. The tables only say whether there is
        // one; the numbers come from L. A new 3/4 on the lowest staff alone gives
        // "{\meterfrac{3}{4}}{}{}{}".
        int mit = -1;
        for (int j = 0; j < in.staffCount && mit < 0; ++j)
            if (in.staff[j].musixStaff == r && zaehler[j] && nenner[j]) mit = j;
        t += mit >= 0 ? TaktGruppe(L.meterNum[i][mit], L.meterDen[i][mit]) : "{}";
    }
    return t;
}

std::string SchluesselGruppen(const TexLauf& L, int i) {
    std::string t;
    for (int r = 0; r < TexStaffs; ++r) {
        // slot() yields a negative number for a staff the instrument lacks, which must not be used
        // as an index.
        const int j = L.inst[i].slot(r);
        t += "{" + std::to_string(j >= 0 ? L.clefType[i][j] : 0) + "}";
    }
    return t;
}

void SchreibeZGruppe(TexLauf& L, const std::function<std::string(int, int)>& inhalt) {
    L.aus += "\n\\znotes";
    for (int i = 0; i < L.k; ++i) {
        // Every staff gets its separator even when its text is empty; otherwise later texts would
        // land on the wrong staff.
        for (int r = 0; r < L.inst[i].musixStaffs; ++r)
            L.aus += (r ? "|" : "") + inhalt(i, r);
        if (i + 1 < L.k) L.aus += "&";
    }
    L.aus += "\\enotes";
}

void SchreibeTempo(TexLauf& L) {
    // Stays null for a unit not listed; the group is then written with empty staffs and no mark.
    const char* wert = nullptr;
    switch (L.tempoUnit) {
    case 1:
        wert = "\\wh";
        break;
    case 2:
        wert = "\\hu";
        break;
    case 4:
        wert = "\\qu";
        break;
    case 8:
        wert = "\\cu";
        break;
    case 16:
        wert = "\\ccu";
        break;
    case 32:
        wert = "\\cccu";
        break;
    case 64:
        wert = "\\ccccu";
        break;
    default:
        break;
    }
    // Over the top staff of the last instrument.
    SchreibeZGruppe(L, [&](int i, int r) {
        if (!wert || i + 1 != L.k || r + 1 != L.inst[i].musixStaffs) return std::string();
        return std::string("\\Uptext{\\metron{") + wert + "}{" + std::to_string(L.tempoBpm) + "}}";
    });
}

bool Partiturlauf(TexLauf& L) {
    for (int i = 0; i < L.k; ++i)
        for (int j = 0; j < L.inst[i].staffCount; ++j) {
            TexStaff& st = L.inst[i].staff[j];
            st.Vorbereiten();
            st.strichEnde = 0;
            for (std::size_t x = st.anzahl; x > st.index && st.strichEnde == 0; --x)
                if (st.noten[x - 1].kind() == ArtTaktstrich && st.noten[x - 1].barType() <= 6)
                    st.strichEnde = x;
        }
    while (true) {
        Spaltenlauf s{L, {}};
        bool schluss = s.spalte();
        if (!s.more) return schluss;
        L.Spuele(1 << 16);
    }
}

} // namespace klav
