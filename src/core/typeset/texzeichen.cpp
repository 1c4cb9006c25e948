#include "typeset/texzeichen.h"

#include "editors/woerter.h"
#include "typeset/texnoten.h"
#include "typeset/texschutz.h"

#include <algorithm>

namespace klav {

namespace {

// Appends text and the pitch at position p; a mark without a pitch letter is left out.
void MitTon(TexSpalte& sp, const std::string& text, int p, const std::string& danach = {}) {
    std::string ton = Tonhoehe(p);
    if (ton.empty()) return;
    sp.noten += text;
    sp.noten += ton;
    sp.noten += danach;
}

} // namespace

int TrillerNummer(int i, int j) {
    return i * TexStaffs + j;
}

void BeendeTriller(TexLauf& L, TexSpalte& sp, int i, int j) {
    if (!L.trillerOffen[i][j]) return;
    sp.noten += "\\Ttrille{" + std::to_string(TrillerNummer(i, j)) + "}";
    L.trillerOffen[i][j] = false;
}

void SchreibeOrnament(TexLauf& L, TexSpalte& sp, int x, int hoch, int mitte, unsigned code, int i,
                      int j, bool auf) {
    // Trills above the staff, over the stem of an up-stem note.
    const int oben = std::max(auf ? hoch + 10 : hoch + 3, mitte + 6);
    // A wavy line runs to the note's end: the staff's next step closes it.
    auto triller = [&](const char* art) {
        if (!PositionGueltig(oben)) return;
        BeendeTriller(L, sp, i, j);
        sp.noten +=
            std::string(art) + "{" + std::to_string(TrillerNummer(i, j)) + "}" + Tonhoehe(oben);
        L.trillerOffen[i][j] = true;
    };
    const int neben = auf ? x - 4 : x + 3;   // mordents, shakes, turns
    const char* seite = auf ? "\\l" : "\\u"; // articulations opposite the stem
    switch (code) {
    case 1:
        // "tr" alone, without a line.
        MitTon(sp, "\\TrilleX ", oben, "0");
        break;
    case 14:
    case 15:
    case 16:
        triller("\\ITrille");
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        triller("\\Itrille");
        break;
    case 2:
        MitTon(sp, "\\mordent ", neben);
        break;
    case 3:
        MitTon(sp, "\\shake ", neben);
        break;
    case 4:
        MitTon(sp, "\\Shake ", neben);
        break;
    case 5:
        MitTon(sp, "\\turn ", neben);
        break;
    case 6:
        MitTon(sp, "\\backturn ", neben);
        break;
    case 21:
        MitTon(sp, "\\Shakel ", neben);
        break;
    case 22:
        MitTon(sp, "\\Shakesw ", neben);
        break;
    case 23:
        MitTon(sp, "\\Shakene ", neben);
        break;
    case 24:
        MitTon(sp, "\\Shakenw ", neben);
        break;
    case 31:
        MitTon(sp, "\\Mordent ", neben);
        break;
    case 7:
        MitTon(sp, std::string(seite) + "pz ", x);
        break;
    case 8:
        MitTon(sp, std::string(seite) + "sf ", x);
        break;
    case 9:
        MitTon(sp, std::string(seite) + "st ", x);
        break;
    case 10:
        MitTon(sp, std::string(seite) + "ppz ", x);
        break;
    case 32:
        MitTon(sp, std::string(seite) + "pzst ", x);
        break;
    case 11:
        // Always above: over the top line, and over the stem of an up-stem note.
        MitTon(sp, "\\fermataup ", std::max(auf ? hoch + 7 : hoch, mitte + 4));
        break;
    case 12:
        sp.noten += "\\DEP";
        break;
    case 13:
        sp.noten += "\\PED";
        break;
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30: {
        int laenge = static_cast<int>(code) - 24;
        MitTon(sp, "\\arpeggio ", x - laenge, std::to_string(laenge));
        break;
    }
    case 33:
        MitTon(sp, "\\flageolett ", auf ? x - 5 : x);
        break;
    case 34:
        MitTon(sp, "\\zcharnote ", auf ? x + 9 : x + 2, "{\\upbow}");
        break;
    case 35:
        MitTon(sp, "\\zcharnote ", auf ? x + 9 : x + 2, "{\\downbow}");
        break;
    default:
        break;
    }
}

void SchreibeBogen(TexLauf& L, TexSpalte& sp, int x, unsigned code, const NOTE& e, int i, int j,
                   bool auf) {
    const int verschiebung = e.ornament() != 0 ? (auf ? -3 : 3) : 0;
    if (code == 0) {
        if (L.slurNr[i][j] >= 0) return;
        const int nummer = L.FreieBogennummer();
        if (nummer < 0) return;
        const int start = std::max(0, x + verschiebung);
        // A slur that cannot start on the staff range is not opened at all.
        if (!PositionGueltig(start)) return;
        L.slurNr[i][j] = nummer;
        L.slurUp[i][j] = auf;
        sp.noten += "\\islur";
        sp.noten += auf ? "d" : "u";
        sp.noten += std::to_string(nummer) + Tonhoehe(start);
    } else if (code == 2) {
        if (L.slurNr[i][j] < 0) return;
        int ende = L.slurUp[i][j] == auf ? x + verschiebung : (auf ? x + 7 : x - 7);
        // The open slur must be closed; an end beyond the staff range ends at its edge.
        ende = std::clamp(ende, 0, 46);
        sp.noten += "\\tslur" + std::to_string(L.slurNr[i][j]) + Tonhoehe(ende);
        L.slurNr[i][j] = -1;
    }
}

void SchreibeHoehen(const TexLauf& L, TexSpalte& sp, int tief, int hoch, int mitte, int i, int j) {
    const TexInstrument& in = L.inst[i];
    const int staff = in.staff[j].musixStaff;
    if (L.liedUnter[i] && staff == 0 && tief < mitte - 4)
        sp.noten +=
            "\\kvtief{" + std::to_string(i + 1) + "}{" + std::to_string(tief - mitte + 4) + "}";
    if (i + 1 < L.k && L.liedUnter[i + 1] && staff == in.musixStaffs - 1 && hoch > mitte + 4)
        sp.noten +=
            "\\kvhoch{" + std::to_string(i + 1) + "}{" + std::to_string(hoch - mitte - 4) + "}";
}

void SchreibeDynamik(TexLauf& L, TexSpalte& sp, int x, unsigned code, const NOTE* e, std::size_t n,
                     int i, int j) {
    const int mitte = MittelLinie(L.clefType[i][j]);
    int d = std::min(mitte + 8 * L.clefOctave[i][j] - 10, x - 5);
    d = std::max(d, 0);
    static const char* const zeichen[] = {"{\\ppp}", "{\\pp}", "{\\p}", "{\\mp}", nullptr,  nullptr,
                                          nullptr,   "{\\mf}", "{\\f}", "{\\ff}", "{\\fff}"};
    const int vorher = L.lastDynamic[i][j];
    const std::string nummer = std::to_string(TrillerNummer(i, j));
    // A hairpin ends at the note it leads to.
    if ((vorher == 4 || vorher == 6) && static_cast<int>(code) != vorher)
        sp.noten += "\\kvtcresc{" + nummer + "}";
    // The lyrics under the staff go below the mark: its lowest ink about an internote
    // under its base line, as a head there.
    const bool gesetzt = (code <= 10 && zeichen[code]) ||
                         ((code == 4 || code == 6) && vorher != static_cast<int>(code));
    if (gesetzt && PositionGueltig(d)) SchreibeHoehen(L, sp, d, -99, mitte, i, j);
    if (code <= 10 && zeichen[code]) {
        MitTon(sp, "\\zcharnote ", d, zeichen[code]);
    } else if ((code == 4 || code == 6) && vorher != static_cast<int>(code)) {
        const TexStaff& st = L.inst[i].staff[j];
        const std::size_t hier = static_cast<std::size_t>(e - st.noten);
        // Bar lines and other entries between the notes do not end the run; the hairpin
        // reaches from here to its last note and the step after this one again.
        std::size_t k = 1;
        while (k < n && (e[k].dynamic() == e->dynamic() || !e[k].istNoteOderPause()))
            ++k;
        const Zeit bis = st.plan->beginn[hier + k - 1] - st.plan->beginn[hier];
        const Zeit zeit = bis + (n > 1 ? st.abstand(hier + 1) : 0);
        const long laenge = static_cast<long>(4 * zeit / ZeitProGanze);
        // A short one is drawn from here to the note it leads to, a long one is written.
        if (laenge <= 4)
            MitTon(sp, std::string("\\kvcresc{") + nummer + "}{" + (code == 4 ? "d" : "c") + "}",
                   d);
        else
            MitTon(sp, "\\zcharnote ", d,
                   "{" + L.sizeFontMacro[i] + (code == 4 ? " decres.}" : " cres.}"));
    }
    L.lastDynamic[i][j] = static_cast<int>(code);
}

void SchreibeTriole(const TexLauf& L, TexSpalte& sp, const NOTE* e, std::size_t n, int i, int j,
                    int haupt, bool auf, bool balken) {
    const unsigned d = e->duration();
    if (d % 3 != 0 || d == 0) return;
    // A triplet group fills two notes of the plain value (a beat at most): the mark
    // stands on every triplet note that starts such a stretch of its bar, whatever
    // triplet values fill it.
    const Zeit einheit = std::min(ZeitProGanze / 4, 3 * ZeitProGanze / static_cast<Zeit>(d));
    const TexStaff& st = L.inst[i].staff[j];
    const std::size_t hier = static_cast<std::size_t>(e - st.noten);
    if (st.imTakt(hier) % einheit != 0) return;
    if (balken) {
        // Beyond the beam, which a note of the group farther out than this one may lift.
        const int versatz = 11 + static_cast<int>(d / 24);
        const int aussen =
            auf ? std::max(haupt, L.beamAussen[i][j]) : std::min(haupt, L.beamAussen[i][j]);
        MitTon(sp, "\\triolet  ", auf ? aussen + versatz : aussen - versatz);
        return;
    }
    // Without a beam the group gets a bracket over (or under) all its notes.
    // It ends where three notes of its shortest value would end.
    int hoch = haupt, tief = haupt, momente = 1;
    unsigned kuerzeste = d;
    for (std::size_t k = 1; k < n; ++k) {
        const NOTE& x = e[k];
        if (!st.imSelbenMoment(hier + k)) {
            const Zeit t = st.plan->beginn[hier + k] - st.plan->beginn[hier];
            if (!x.istNoteOderPause() || x.duration() % 3 != 0 || x.duration() == 0) break;
            kuerzeste = std::max(kuerzeste, x.duration());
            if (t >= 3 * ZeitProGanze / static_cast<Zeit>(kuerzeste)) break;
            ++momente;
        }
        if (x.istTon()) {
            const int p = TonPosition(x, L.clefOctave[i][j]);
            hoch = std::max(hoch, p);
            tief = std::min(tief, p);
        }
    }
    const std::string breite = std::to_string(momente - 1) + ".5";
    if (auf)
        MitTon(sp, "\\uptuplet", std::min(hoch + 10, 46), "{" + breite + "}{0}");
    else
        MitTon(sp, "\\downtuplet", std::max(tief - 10, 0), "{" + breite + "}{0}");
}

std::string LiedtextWorte(const std::vector<std::string>& woerter, const NOTE& e) {
    const long anzahl = static_cast<long>(woerter.size());
    long erstes = e.firstWord();
    long letztes = erstes + static_cast<long>(e.wordCount()) - 1;
    if (erstes >= anzahl) erstes = letztes = 0;
    if (letztes >= anzahl || letztes < 0) letztes = 0;
    std::string w = GedruckteSilbe(woerter[static_cast<std::size_t>(erstes)]);
    for (long k = erstes + 1; k <= letztes; ++k)
        w += " " + GedruckteSilbe(woerter[static_cast<std::size_t>(k)]);
    return w;
}

void SchreibeLiedtext(const TexLauf& L, TexSpalte& sp, const NOTE& e) {
    const std::string w = TexSchutz(LiedtextWorte(L.woerter, e));
    switch (e.lyricPlace()) {
    case 2:
        sp.noten += "\\Uptext{" + w + "}";
        break;
    case 1:
        sp.noten += "\\uptext{" + w + "}";
        break;
    default: {
        const unsigned align = e.lyricAlign();
        sp.noten += align == 0 ? "\\lsong{" : align == 1 ? "\\csong{" : "\\zsong{";
        sp.noten += w + "}";
        sp.text += "\\spacetext{" + w + " }";
        break;
    }
    }
}

} // namespace klav
