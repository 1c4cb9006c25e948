// Readers of what the outputs write, each on its own and sharing no code with the
// writers: the TeX text, the MusicXML text, a Standard MIDI File and the graphical
// editor's drawing list. Each gives what a reader of that output sees of one voice:
// its bars with their meters, and its moments with their tones, the accidentals
// shown and the ties.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace klav::test {

// Lies outside -2..2 because 0 already stands for a printed natural. LiesTex also borrows the
// value in alter as a mark for a tied note whose alteration is still to be found.
constexpr int KeinZeichen = 99;

struct LTon {
    int stufe = 0;             // c..h as 0..6
    int oktave = 0;            // scientific: 4 holds the c of 261 Hz
    int alter = 0;             // the pitch's alteration, -2..2
    int zeichen = KeinZeichen; // the accidental printed, -2..2 (0 a natural)
    bool bindetAn = false;     // a tie starts here
    bool gebunden = false;     // a tie ends here
    // The diatonic height without the alteration: c of octave 4 gives 28, h of octave 4 gives 34,
    // c of octave 5 gives 35. Sorting and the search for a tied note's predecessor in LiesTex rest
    // on it.
    int wert() const { return 7 * oktave + stufe; }
    // Two tones on one step and octave count as equal even when their alterations differ, so the
    // readers sort with stable_sort to keep such tones in written order.
    bool operator<(const LTon& o) const { return wert() < o.wert(); }
};

struct LMoment {
    std::vector<LTon> toene; // lowest first
    bool bogenAn = false;    // a phrase slur starts here
    // The editor's slur or tie curve begins or ends at the moment's head.
    bool bogenBeginnt = false, bogenEndet = false;
    int kopfVon = 0, kopfBis = 0; // the editor's first head box, in pixels
    int zeichenAnzahl = 0;        // the editor's accidentals drawn here
    int tonart = 0;               // the key in force (MusicXML fifths)
};

struct LTakt {
    std::string taktart;       // "3/4", "C" or "A"
    // An index into Lesung::momente. A bar holding only rests has no moment of its own, so the
    // next bar carries the same index, and at the end it can equal the number of moments.
    std::size_t moment = 0;    // the first moment at or after its start
    // LiesMusicXml fills these with a reduced fraction; LiesTex leaves them at 0/1.
    long zeitZ = 0, zeitN = 1; // its start in whole notes, when the output tells
};

// Bars do not own their moments: a bar runs from its own moment index up to that of the following
// bar, or to the end of momente for the last one.
struct Lesung {
    std::vector<LMoment> momente;
    std::vector<LTakt> takte;
    std::vector<std::string> fehler; // what the reader could not read
};

// Semitones above c for an unaltered step; stufe must be 0..6, as it indexes the table unchecked.
inline int SchrittHalbton(int stufe) {
    static const int h[7] = {0, 2, 4, 5, 7, 9, 11};
    return h[stufe];
}

// The alteration step s expects under a key of k sharps (k < 0 flats).
inline int TonartAlter(int k, int s) {
    // Sharps come in the order f c g d a e h, flats in h e a d g c f.
    static const int kreuzRang[7] = {2, 4, 6, 1, 3, 5, 7};
    // The rank is the step's place in the order of sharps, so k = 2 raises f (rank 1) and c (rank
    // 2) and leaves g (rank 3) alone.
    if (k > 0) return kreuzRang[s] <= k ? 1 : 0;
    // The order of flats is the reverse, so 8 minus the rank gives the place there: h gets 1 and e
    // gets 2, and k = -2 lowers just these two.
    if (k < 0) return 8 - kreuzRang[s] <= -k ? -1 : 0;
    return 0;
}

namespace lesen {

inline bool Ziffer(char c) {
    return c >= '0' && c <= '9';
}

// The balanced group at t[p] == '{', without its braces; p moves past it.
inline std::string Gruppe(const std::string& t, std::size_t& p) {
    // Without an opening brace p stays where it is, so a caller can try for a group that may be
    // absent and read on from the same place.
    if (p >= t.size() || t[p] != '{') return {};
    int tiefe = 0;
    const std::size_t a = p;
    for (; p < t.size(); ++p) {
        // The character after a backslash is skipped, so an escaped brace does not change the
        // depth.
        if (t[p] == '\\') {
            ++p;
            continue;
        }
        if (t[p] == '{') ++tiefe;
        if (t[p] == '}' && --tiefe == 0) {
            ++p;
            // p already stands behind the closing brace, hence the 2: for "{ab}" at 0, p is 4 and
            // the length is 2.
            return t.substr(a + 1, p - a - 2);
        }
    }
    // A group that never closes yields everything after its opening brace, and p has run to the
    // end of the text.
    return t.substr(a + 1);
}

inline std::string Taktgruppe(const std::string& g) {
    if (g.find("\\meterC") != std::string::npos) return "C";
    if (g.find("\\allabreve") != std::string::npos) return "A";
    const auto m = g.find("\\meterfrac{");
    if (m == std::string::npos) return {};
    // Ten characters lead up to the brace, so p lands on it and Gruppe can take the upper and then
    // the lower number: "\meterfrac{3}{4}" becomes "3/4".
    std::size_t p = m + 10;
    const std::string z = Gruppe(g, p);
    const std::string n = Gruppe(g, p);
    return z + "/" + n;
}

} // namespace lesen

// The MusiXTeX text of one movement of one voice on one staff.
inline Lesung LiesTex(const std::string& tex) {
    using namespace lesen;
    Lesung l;
    const std::size_t anfang = tex.find("\\begin{music}");
    const std::size_t ende = tex.find("\\end{music}");
    if (anfang == std::string::npos || ende == std::string::npos) {
        l.fehler.push_back("kein music-Bereich");
        return l;
    }
    const std::string t = tex.substr(anfang, ende - anfang);
    // naechste holds a meter that has been read but is not yet in force; beginneTakt moves it into
    // taktart.
    std::string taktart = "4/4", naechste;
    // The first staff's clef number and the octave the treble (0) and bass (6) clef
    // symbols show.
    int tonart = 0, schluessel = 0, violinOktave = 0, bassOktave = 0;
    // Keyed by staff position and not by step, so a sign counts for its own octave only. A new bar
    // and a new key signature both empty it.
    std::map<int, int> taktZeichen;   // position -> alteration printed in this bar
    // Lives across columns and bars, since a tie may end in a later bar than it began.
    std::map<int, int> offeneBindung; // tie number -> position
    bool taktHatInhalt = false;
    auto beginneTakt = [&] {
        LTakt k;
        k.taktart = naechste.empty() ? taktart : naechste;
        taktart = k.taktart;
        naechste.clear();
        k.moment = l.momente.size();
        l.takte.push_back(k);
        taktZeichen.clear();
    };
    auto schliesseTakt = [&] {
        // A bar without a head or rest is dropped, so two bar signs in a row do not leave an empty
        // bar. A meter it had taken up is not lost, because beginneTakt has already stored it in
        // taktart.
        if (!taktHatInhalt && !l.takte.empty()) l.takte.pop_back();
        taktHatInhalt = false;
        beginneTakt();
    };
    beginneTakt();
    std::size_t p = 0;
    // Expects q on the backslash and leaves it on the first character after the letters; the name
    // comes back without the backslash.
    auto wort = [&](std::size_t& q) {
        std::size_t a = ++q;
        while (q < t.size() && std::isalpha(static_cast<unsigned char>(t[q])))
            ++q;
        return t.substr(a, q - a);
    };
    // Called in this function only to step over the number behind a command, which may be missing;
    // the result is not used.
    auto zahl = [&](std::size_t& q) {
        std::size_t a = q;
        while (q < t.size() && Ziffer(t[q]))
            ++q;
        return a == q ? -1 : std::atoi(t.substr(a, q - a).c_str());
    };
    static const std::set<std::string> koepfe = {
        "zw", "zh", "zq", "rw", "rh",  "rq",  "lw",   "lh",   "lq",    "wh",    "hu", "hl",
        "qu", "ql", "cu", "cl", "ccu", "ccl", "cccu", "cccl", "ccccu", "ccccl", "qb"};
    static const std::set<std::string> pausen = {"pause", "hpause", "qp", "ds", "qs", "hs", "qqs"};
    // Signs left of their heads: the second column, and further ones in a \\loffset.
    static const std::map<std::string, int> links = {
        {"ldfl", -2}, {"lfl", -1}, {"lna", 0}, {"lsh", 1}, {"ldsh", 2},
        {"dfl", -2},  {"fl", -1},  {"na", 0},  {"sh", 1},  {"dsh", 2}};
    while (p < t.size()) {
        if (t[p] != '\\') {
            ++p;
            continue;
        }
        std::size_t q = p;
        const std::string w = wort(q);
        p = q;
        if (w == "generalmeter" || w == "setmeter") {
            zahl(p);
            std::string g = Gruppe(t, p);
            const std::string m = Taktgruppe(g);
            if (m.empty()) continue;
            // Before the first head or rest the meter belongs to the bar already open, so that bar
            // is corrected in place. Later it waits for the next bar sign, which means the text
            // has to give the meter ahead of the sign that opens its bar.
            if (l.momente.empty() && !taktHatInhalt) {
                taktart = m;
                l.takte.back().taktart = m;
            } else {
                naechste = m;
            }
        } else if (w == "generalsignature" || w == "setsign") {
            zahl(p);
            tonart = std::atoi(Gruppe(t, p).c_str());
            taktZeichen.clear();
        } else if (w == "setclef") {
            zahl(p);
            std::string g = Gruppe(t, p);
            std::size_t r = 0;
            // The argument is itself a list of groups, one per staff, and the first is taken:
            // "{{6}{0}}" gives 6. If there is no inner group the number becomes 0.
            schluessel = std::atoi(Gruppe(g, r).c_str());
        } else if (w == "settrebleclefsymbol" || w == "setbassclefsymbol") {
            zahl(p);
            const std::string g = Gruppe(t, p);
            // "lowoct" contains "oct", so it must be tested first or a lowered clef would read as
            // a raised one.
            const int o = g.find("lowoct") != std::string::npos ? -1
                          : g.find("oct") != std::string::npos  ? 1
                                                                : 0;
            (w == "settrebleclefsymbol" ? violinOktave : bassOktave) = o;
        } else if (w == "znotes") {
            // Marks over the staff, no notes.
            const std::size_t e = t.find("\\enotes", p);
            p = e == std::string::npos ? t.size() : e + 7;
        } else if (w == "changecontext" || w == "leftrepeat" || w == "rightrepeat" ||
                   w == "setrightrepeat" || w == "leftrightrepeat") {
            schliesseTakt();
        } else if (w == "spacetextcount") {
            Gruppe(t, p);
            Gruppe(t, p);
            const std::size_t e = t.find("\\enotes", p);
            // When "\enotes" is missing the count is huge and substr cuts it to the rest of the
            // text, so the last column is still read.
            const std::string s = t.substr(p, e - p);
            p = e == std::string::npos ? t.size() : e + 7;
            // One column: its heads, the accidentals left of them, ties and slurs.
            LMoment m;
            // All three are keyed by staff position and applied only once the whole column is
            // read, because a sign or tie may stand before or after its head.
            std::map<int, int> linksZeichen;
            std::set<int> bindungAus, bindungAn;
            std::size_t r = 0;
            while (r < s.size()) {
                if (s[r] != '\\') {
                    ++r;
                    continue;
                }
                std::size_t a = r + 1;
                while (a < s.size() && std::isalpha(static_cast<unsigned char>(s[a])))
                    ++a;
                const std::string n = s.substr(r + 1, a - r - 1);
                r = a;
                int pos = 0, zeichen = KeinZeichen;
                // Reads optional digits, then "{!", an optional backquote, an optional accidental
                // and one letter with its closing brace. It sets pos and zeichen, and moves r only
                // when the whole pattern fits.
                auto hoehe = [&] {
                    std::size_t z = r;
                    const std::string rest = s.substr(r);
                    std::size_t y = 0;
                    while (y < rest.size() && Ziffer(rest[y]))
                        ++y;
                    const std::string tt = rest.substr(y);
                    std::size_t u = 0;
                    // Read against the column text.
                    const bool ok = [&] {
                        if (tt.compare(0, 2, "{!") != 0) return false;
                        u = 2;
                        bool tief = false;
                        if (tt[u] == '`') tief = true, ++u;
                        static const std::string zt = "<_=^>";
                        if (const auto zz = zt.find(tt[u]); zz != std::string::npos) {
                            // The place in the string less 2 is the alteration: '<' gives -2, '='
                            // gives 0 and '^' gives 1.
                            zeichen = static_cast<int>(zz) - 2;
                            ++u;
                        }
                        const char b = tt[u++];
                        if (u >= tt.size() || tt[u++] != '}') return false;
                        // Three ranges of letters share one scale of steps: a backquoted C is 2, a
                        // plain C is 9 and c is 23.
                        pos = tief ? b - 'A' : b >= 'A' && b <= 'Z' ? b - 'A' + 7 : b - 'a' + 21;
                        return true;
                    }();
                    if (ok) r = z + y + u;
                    return ok;
                };
                if (pausen.count(n)) taktHatInhalt = true;
                if (koepfe.count(n)) {
                    if (!hoehe()) continue;
                    taktHatInhalt = true;
                    LTon ton;
                    // The position against the middle c (position 23 is c'').
                    const int v = pos - 23;
                    // Adding 7 keeps the step in 0..6 below position 23, where % gives negative
                    // results: position 22 has v = -1 and step 6.
                    const int stufe = ((v % 7) + 7) % 7;
                    ton.stufe = stufe;
                    // Taking the step off first makes the division exact: for v = -1 it is (-1 -
                    // 6) / 7 = -1, so the octave is 3. The clef symbol's own shift is added on
                    // top.
                    ton.oktave = (v - stufe) / 7 + 4 +
                                 (schluessel == 0   ? violinOktave
                                  : schluessel == 6 ? bassOktave
                                                    : 0);
                    ton.zeichen = zeichen;
                    m.toene.push_back(ton);
                    m.toene.back().alter = pos; // the position until the column is read
                } else if (links.count(n)) {
                    if (hoehe()) linksZeichen[pos] = links.at(n);
                } else if (n.rfind("itie", 0) == 0) {
                    std::size_t y = r;
                    // The number is read with a cursor of its own, because hoehe starts at r and
                    // passes over the same digits itself.
                    const int nr = [&] {
                        std::size_t b = y;
                        while (y < s.size() && Ziffer(s[y]))
                            ++y;
                        return std::atoi(s.substr(b, y - b).c_str());
                    }();
                    if (hoehe()) {
                        offeneBindung[nr] = pos;
                        bindungAn.insert(pos);
                    }
                } else if (n == "ttie") {
                    std::size_t y = r;
                    while (y < s.size() && Ziffer(s[y]))
                        ++y;
                    const int nr = std::atoi(s.substr(r, y - r).c_str());
                    r = y;
                    // The end of a tie names only its number, so the position comes from its
                    // start. A column that ends one tie and starts another under the same number
                    // must therefore write the end first.
                    if (offeneBindung.count(nr)) {
                        bindungAus.insert(offeneBindung[nr]);
                        offeneBindung.erase(nr);
                    } else {
                        l.fehler.push_back("Bindungsende ohne Anfang");
                    }
                } else if (n.rfind("islur", 0) == 0) {
                    m.bogenAn = true;
                }
            }
            // A column of rests adds no moment, though it has already marked the bar as filled.
            if (m.toene.empty()) continue;
            // A chord's stem note is written once more with its stem.
            std::vector<LTon> einmal;
            for (const LTon& ton : m.toene) {
                // alter still holds the staff position here, so heads on one position merge into
                // one tone, and a sign on a later copy replaces the earlier one.
                auto gleich = std::find_if(einmal.begin(), einmal.end(),
                                           [&](const LTon& e) { return e.alter == ton.alter; });
                if (gleich == einmal.end())
                    einmal.push_back(ton);
                else if (ton.zeichen != KeinZeichen)
                    gleich->zeichen = ton.zeichen;
            }
            m.toene = einmal;
            for (LTon& ton : m.toene) {
                const int pos = ton.alter;
                // A sign set to the left of the chord takes precedence over one written inside the
                // head's own argument.
                if (auto it = linksZeichen.find(pos); it != linksZeichen.end())
                    ton.zeichen = it->second;
                ton.gebunden = bindungAus.count(pos) > 0;
                ton.bindetAn = bindungAn.count(pos) > 0;
                // What the reader takes: the sign, a tie's note, the bar's sign, the key.
                if (ton.zeichen != KeinZeichen) {
                    ton.alter = ton.zeichen;
                    // Only printed signs are noted. A c sharp held over the bar sign by a tie
                    // leaves no entry, so a later c in the new bar is read by the key again.
                    taktZeichen[pos] = ton.zeichen;
                } else if (ton.gebunden) {
                    ton.alter = KeinZeichen; // from the note it is tied to, below
                } else if (auto b = taktZeichen.find(pos); b != taktZeichen.end()) {
                    ton.alter = b->second;
                } else {
                    ton.alter = TonartAlter(tonart, ton.stufe);
                }
            }
            // A tied note sounds as the note it continues.
            if (!l.momente.empty())
                for (LTon& ton : m.toene)
                    if (ton.alter == KeinZeichen) {
                        // The search covers only the moment just before and compares step and
                        // octave, not staff position, so it also works across a change of clef.
                        // With no match the tone counts as unaltered.
                        ton.alter = 0;
                        for (const LTon& vorher : l.momente.back().toene)
                            if (vorher.wert() == ton.wert()) ton.alter = vorher.alter;
                    }
            // Catches tones marked as tied in the very first moment, which has no predecessor to
            // search.
            for (LTon& ton : m.toene)
                if (ton.alter == KeinZeichen) ton.alter = 0;
            std::stable_sort(m.toene.begin(), m.toene.end());
            l.momente.push_back(m);
        }
    }
    // The bar opened by the last bar sign is usually still empty at the end. One bar is open at
    // this point in every case, since beginneTakt has just run whenever one was closed.
    if (!taktHatInhalt) l.takte.pop_back();
    if (!offeneBindung.empty()) l.fehler.push_back("Bindung ohne Ende");
    return l;
}

namespace lesen {

// The text between <tag> and </tag> from p on, within [p, bis).
inline std::string Element(const std::string& t, const std::string& tag, std::size_t p,
                           std::size_t bis) {
    // Matches the tag only without attributes; an element that is absent and one that is empty
    // both come back as an empty string.
    const std::size_t a = t.find("<" + tag + ">", p);
    if (a == std::string::npos || a >= bis) return {};
    const std::size_t e = t.find("</" + tag + ">", a);
    if (e == std::string::npos || e > bis) return {};
    return t.substr(a + tag.size() + 2, e - a - tag.size() - 2);
}

// Euclid's method. With a = 0 it returns b, so a start at 0/4 is reduced to 0/1.
inline long Ggt(long a, long b) {
    while (b) {
        const long r = a % b;
        a = b;
        b = r;
    }
    return a < 0 ? -a : a;
}

} // namespace lesen

// A partwise MusicXML text of one part.
inline Lesung LiesMusicXml(const std::string& x) {
    using namespace lesen;
    Lesung l;
    long divisions = 1, zeit = 0; // in divisions of the quarter
    int tonart = 0;
    std::string taktart = "4/4", naechste;
    std::size_t p = 0;
    while ((p = x.find("<measure", p)) != std::string::npos) {
        const std::size_t e = x.find("</measure>", p);
        if (e == std::string::npos) {
            l.fehler.push_back("Takt ohne Ende");
            break;
        }
        const std::string takt = x.substr(p, e - p);
        p = e;
        if (!naechste.empty()) taktart = naechste;
        naechste.clear();
        LTakt k;
        k.moment = l.momente.size();
        k.zeitZ = zeit;
        k.zeitN = 4 * divisions;
        bool hatNote = false;
        // pos is the writing position within the bar and backup moves it back; weitest keeps the
        // furthest point reached, which serves as the bar's length when several voices are written
        // one after another.
        long pos = 0, weitest = 0;
        bool momentOffen = false;
        std::size_t q = 0;
        // The elements of the bar in order: attributes, notes, backup and forward.
        while (q < takt.size()) {
            const std::size_t a = takt.find('<', q);
            if (a == std::string::npos) break;
            std::size_t b = a + 1;
            while (b < takt.size() &&
                   (std::isalnum(static_cast<unsigned char>(takt[b])) || takt[b] == '-'))
                ++b;
            // A closing tag gives an empty name, as '/' ends the scan at once, and is passed over
            // like any unknown element.
            const std::string name = takt.substr(a + 1, b - a - 1);
            if (name == "attributes") {
                const std::size_t ae = takt.find("</attributes>", a);
                if (const std::string d = Element(takt, "divisions", a, ae); !d.empty()) {
                    const long neu = std::atol(d.c_str());
                    if (neu > 0) {
                        // The start of the bar in the new unit.
                        k.zeitN = 4 * neu;
                        // Elapsed time is converted along with the unit: at 2 divisions zeit = 6
                        // is 6/8 of a whole note, and at 4 divisions it becomes 12, or 12/16.
                        k.zeitZ = zeit * neu / divisions;
                        zeit = k.zeitZ;
                        divisions = neu;
                    }
                }
                if (const std::string f = Element(takt, "fifths", a, ae); !f.empty())
                    tonart = std::atoi(f.c_str());
                const std::size_t tm = takt.find("<time", a);
                if (tm != std::string::npos && tm < ae) {
                    const std::size_t te = takt.find("</time>", tm);
                    // Only the opening tag is searched, so a symbol attribute found here belongs
                    // to the time element itself.
                    const std::string kopf = takt.substr(tm, takt.find('>', tm) - tm);
                    std::string m;
                    if (kopf.find("symbol=\"common\"") != std::string::npos)
                        m = "C";
                    else if (kopf.find("symbol=\"cut\"") != std::string::npos)
                        m = "A";
                    else
                        m = Element(takt, "beats", tm, te) + "/" +
                            Element(takt, "beat-type", tm, te);
                    // One within the bar is in force from the next one on.
                    if (!hatNote)
                        taktart = m;
                    else
                        naechste = m;
                }
                q = ae;
                continue;
            }
            if (name == "backup" || name == "forward") {
                const std::size_t be = takt.find("</" + name + ">", a);
                const long d = std::atol(Element(takt, "duration", a, be).c_str());
                pos += name == "backup" ? -d : d;
                weitest = std::max(weitest, pos);
                q = be;
                continue;
            }
            if (name != "note") {
                // Only the tag's name is passed, not its content, so elements nested inside are
                // still visited.
                q = b;
                continue;
            }
            const std::size_t ne = takt.find("</note>", a);
            const std::string n = takt.substr(a, ne - a);
            q = ne;
            // A grace note takes no time in the bar and makes no moment.
            if (n.find("<grace") != std::string::npos) continue;
            const bool akkord = n.find("<chord") != std::string::npos;
            const long dauer = std::atol(Element(n, "duration", 0, n.size()).c_str());
            // A chord note sounds with the note before it, so its duration must not move the
            // position a second time.
            if (!akkord) {
                pos += dauer;
                weitest = std::max(weitest, pos);
            }
            hatNote = true;
            // Done before the test for rests, so a rest also closes the moment and later tones
            // cannot join the one before it.
            if (!akkord) momentOffen = false;
            if (n.find("<rest") != std::string::npos) continue;
            LTon ton;
            const std::string s = Element(n, "step", 0, n.size());
            static const std::string stufen = "CDEFGAB";
            ton.stufe = s.empty() ? 0 : static_cast<int>(stufen.find(s[0]));
            ton.oktave = std::atoi(Element(n, "octave", 0, n.size()).c_str());
            // A missing element reads as 0. The alteration is stated outright here, so unlike
            // LiesTex this reader needs neither the key nor earlier signs.
            ton.alter = std::atoi(Element(n, "alter", 0, n.size()).c_str());
            const std::string z = Element(n, "accidental", 0, n.size());
            static const std::map<std::string, int> zeichen = {
                {"flat-flat", -2}, {"flat", -1}, {"natural", 0}, {"sharp", 1}, {"double-sharp", 2}};
            // An accidental of another name becomes 7, which differs from both -2..2 and
            // KeinZeichen, so it still shows that something was printed.
            if (!z.empty()) ton.zeichen = zeichen.count(z) ? zeichen.at(z) : 7;
            ton.bindetAn = n.find("<tie type=\"start\"") != std::string::npos;
            ton.gebunden = n.find("<tie type=\"stop\"") != std::string::npos;
            if (!akkord || !momentOffen) {
                l.momente.emplace_back();
                l.momente.back().tonart = tonart;
                momentOffen = true;
            }
            l.momente.back().toene.push_back(ton);
            if (n.find("<slur type=\"start\"") != std::string::npos)
                l.momente.back().bogenAn = true;
        }
        // A bar with neither note nor rest is left out and does not advance the time.
        if (!hatNote) continue;
        k.taktart = taktart;
        l.takte.push_back(k);
        // k took its start before this, so only the following bars move. With 2 divisions, a first
        // bar of three quarters puts the second at 6/8, reduced to 3/4.
        zeit += weitest;
        const long g = Ggt(k.zeitZ, k.zeitN);
        if (g > 0) k.zeitZ /= g, k.zeitN /= g;
        l.takte.back() = k;
    }
    for (LMoment& m : l.momente)
        std::stable_sort(m.toene.begin(), m.toene.end());
    return l;
}

// What a Standard MIDI File sounds: its note-ons in time order, and its meters.
struct MidiLesung {
    // zeit counts ticks from the start of the track; taste is the MIDI key number, 60 being middle
    // c.
    struct Anschlag {
        long zeit;
        int taste;
    };
    std::vector<Anschlag> anschlaege;
    std::vector<std::pair<long, std::string>> taktarten;
    int ticksProViertel = 0;
    std::string fehler;
};

inline MidiLesung LiesSmf(const std::vector<uint8_t>& b) {
    MidiLesung m;
    // Reads n bytes with the highest first, as the format stores its numbers: 01 E0 gives 480. The
    // caller has to make sure the bytes exist.
    auto be = [&](std::size_t p, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | b[p + static_cast<std::size_t>(i)];
        return v;
    };
    if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0) {
        m.fehler = "kein Kopf";
        return m;
    }
    m.ticksProViertel = static_cast<int>(be(12, 2));
    // Uses the length stated in the header, normally 6, which puts the first chunk at 14.
    std::size_t p = 8 + be(4, 4);
    while (p + 8 <= b.size()) {
        const std::size_t laenge = be(p + 4, 4);
        const bool spur = std::memcmp(b.data() + p, "MTrk", 4) == 0;
        std::size_t q = p + 8;
        const std::size_t ende = std::min(b.size(), q + laenge);
        // Set before the chunk is looked at, so a chunk of another type is skipped whole.
        p = q + laenge;
        if (!spur) continue;
        long zeit = 0;
        uint8_t status = 0;
        // Each byte carries 7 bits and its top bit says that another follows: 83 60 gives 3 * 128
        // + 96 = 480.
        auto varlen = [&] {
            uint32_t v = 0;
            while (q < ende) {
                const uint8_t c = b[q++];
                v = v << 7 | (c & 0x7F);
                if (!(c & 0x80)) break;
            }
            return v;
        };
        while (q < ende) {
            zeit += varlen();
            if (q >= ende) break;
            // A byte without the top bit is already data, and the previous status stays in force
            // for it (running status).
            if (b[q] & 0x80) status = b[q++];
            if (status == 0xFF) {
                const uint8_t typ = b[q++];
                const uint32_t n = varlen();
                if (typ == 0x58 && n >= 2 && q + 1 < ende)
                    m.taktarten.push_back(
                        {zeit, std::to_string(b[q]) + "/" + std::to_string(1 << b[q + 1])});
                q += n;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                // varlen first moves q past the length bytes, and its result then carries q over
                // the data.
                q += varlen();
                continue;
            }
            const int art = status & 0xF0;
            // Program change and channel pressure have one data byte, the other channel messages
            // two; a wrong count would put every later event out of step.
            const int daten = art == 0xC0 || art == 0xD0 ? 1 : 2;
            if (q + static_cast<std::size_t>(daten) > ende) break;
            // A note-on with velocity 0 means note-off in MIDI and is not counted as a stroke.
            if (art == 0x90 && b[q + 1] > 0) m.anschlaege.push_back({zeit, b[q]});
            q += static_cast<std::size_t>(daten);
        }
    }
    return m;
}

} // namespace klav::test
