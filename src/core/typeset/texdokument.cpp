/*
 * Writes the LaTeX text around a score: preamble, title block and, one call per movement, the
 * MusiXTeX set-up, the score walk, the ending and the verses. SchreibePraeambel, SchreibeTitel and
 * SchreibeSatz append to one TexLauf, and ErfasseSchriften has to collect the texts before the
 * preamble, which names the encodings they need. SchreibeSatz sorts the snapshot's voices into the
 * instruments and staffs of L, applies the leading clefs, keys and meters there and writes the
 * set-up from that state, from which Partiturlauf goes on. Layout names and paper options are
 * checked before they become TeX; titles, names and verses pass through TexSchutz.
 */
#include "typeset/texdokument.h"

#include "common/texte.h"
#include "common/textids.h"
#include "common/zahltext.h"
#include "editors/woerter.h"
#include "typeset/texschutz.h"
#include "typeset/texspalten.h"
#include "typeset/texzeichen.h"
#include "workspace/schnappschuss.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace klav {

namespace {

std::string Zahl(long v) {
    return std::to_string(v);
}

// The macro follows the music size and the instrument's percentage p in steps, not in proportion:
// at size 24, p = 100 gives twentyfour, 80 gives twenty and 70 gives sixteen. Sizes without a case
// of their own count as the normal size.
const char* SchriftMakro(int musicSize, int p) {
    switch (musicSize) {
    case 16:
        return "\\ppffsixteen";
    case 24:
        return p == 100 ? "\\ppfftwentyfour" : p >= 80 ? "\\ppfftwenty" : "\\ppffsixteen";
    case 28:
        return p >= 80 ? "\\ppfftwentyfour" : "\\ppfftwenty";
    default:
        return p == 100 ? "\\ppfftwenty" : "\\ppffsixteen";
    }
}

// Voice v of the movement's snapshot, without looking for the movement again.
const STIMME* StimmeVon(const BildSatz& bs, int v) {
    for (const BildStimme& st : bs.stimmen)
        if (st.nummer == v) return &st.stimme;
    return nullptr;
}

// The names of an instrument's voices, each at its staff, the top staff first; the two
// voices of one staff stand one above the other.
std::string Namen(const BildSatz& bs, const TexInstrument& in) {
    std::string zeilen;
    // Staffs are numbered from the bottom, because SchreibeSatz fills the highest sub-system
    // first, so counting down puts the top staff first.
    for (int r = in.musixStaffs - 1; r >= 0; --r) {
        std::vector<std::string> namen;
        // The result of StimmeVon is used untested: SchreibeSatz gives a staff only voices it has
        // found in the same snapshot.
        for (int j = 0; j < in.staffCount; ++j)
            if (in.staff[j].musixStaff == r)
                namen.push_back(TexSchutz(StimmeVon(bs, in.staff[j].stimme)->name()));
        // There are one or two names here, since SchreibeSatz counts a staff only after putting
        // one or two voices on it.
        const std::string zeile =
            namen.size() > 1 ? "\\kvzwei{" + namen[0] + "}{" + namen[1] + "}" : namen[0];
        if (in.musixStaffs == 1) return zeile;
        zeilen += "\\kvzeile{" + zeile + "}";
    }
    return "\\kvstaffnamen{" + zeilen + "}";
}

// The top voice begins with a pickup: the first full bar is bar 1.
bool Auftakt(const TexLauf& L) {
    // Only the plan of the first staff of the first instrument is asked; without instruments there
    // is no pickup.
    if (L.k == 0 || L.inst[0].staffCount == 0) return false;
    const StimmenPlan& p = *L.inst[0].staff[0].plan;
    return !p.takte.empty() && p.takte.front().auftakt;
}

// Clef, key, meter and tempo entries before the first note of every staff. A meter
// of the first moment entered behind its lyrics or its first note is the first bar's
// too: it is set before the piece and not again in the walk.
void FuehrendeAttribute(TexLauf& L) {
    for (int i = 0; i < L.k; ++i)
        for (int j = 0; j < L.inst[i].staffCount; ++j) {
            TexStaff& st = L.inst[i].staff[j];
            while (!st.ende()) {
                const NOTE& e = st.noten[st.index];
                // A lyric ends the leading part too, although it takes no place among the notes;
                // st.index stays on the stopping entry, where the walk begins.
                if (e.istNoteOderPause() || e.kind() == ArtLiedtext) break;
                WendeAttributAn(L, e, i, j);
                ++st.index;
            }
            st.dueIn = st.ende() ? 0 : st.abstand(st.index);
            if (st.ende()) continue;
            const StimmenPlan& p = *st.plan;
            // Meters behind the stopping entry still count while they share its moment. With a
            // clef at 0, a lyric at 1, a meter at 2 and the note at 3, the loop above stops at 1
            // and the meter at 2 is applied here. The break relies on taktarten being in entry
            // order.
            for (const Taktartstand& t : p.taktarten) {
                if (t.eintrag <= st.index) continue;
                if (p.moment[t.eintrag] != p.moment[st.index]) break;
                WendeAttributAn(L, st.noten[t.eintrag], i, j);
                // Remembers the last meter taken ahead, so that the walk can pass over it.
                st.taktVorweg = t.eintrag;
            }
        }
}

// Sung voices and the strings of an orchestra (General MIDI programs, counted from 0).
bool ChorOderEnsemble(uint8_t program) {
    // The gap at 46 and 47 leaves out the harp and the timpani.
    return (program >= 40 && program <= 45) || (program >= 48 && program <= 54);
}

// Neighbouring instruments of one staff each, all of whose voices sing or play in a choir
// or an ensemble, are held together by a bracket; an instrument of several staffs (a
// piano) keeps MusiXTeX's brace.
std::string Klammern(const Schnappschuss& bild, const SatzAuftrag& a, const TexLauf& L) {
    const BildSatz* bs = bild.HoleSatz(a.satz);
    // An instrument belongs to a group only if it has one staff and every voice on it plays a
    // matching program. bs is used untested, as SchreibeSatz has already returned when the
    // movement is missing.
    auto gruppe = [&](int i) {
        const TexInstrument& in = L.inst[i];
        if (in.musixStaffs != 1 || in.staffCount == 0) return false;
        for (int j = 0; j < in.staffCount; ++j) {
            const BildStimme* st = bild.HoleStimme(a.satz, in.staff[j].stimme);
            if (!st || !ChorOderEnsemble(bs->kanaele.program(st->stimme.midiChannel() & 0x0F)))
                return false;
        }
        return true;
    };
    std::string t;
    int nummer = 0;
    // Finds runs of neighbouring members, i to j - 1. If only the instruments at 1 and 2 of four
    // qualify, the run ends with j = 3 and the bracket goes from 2 to 3, as MusiXTeX counts from
    // 1. A run of one gets no bracket.
    for (int i = 0; i < L.k;) {
        int j = i;
        while (j < L.k && gruppe(j))
            ++j;
        if (j - i >= 2) {
            ++nummer;
            t += "\\groupbottom{" + Zahl(nummer) + "}{" + Zahl(i + 1) + "}\\grouptop{" +
                 Zahl(nummer) + "}{" + Zahl(j) + "}%\n";
        }
        // An instrument outside a group gives j == i and must be stepped over, or the loop would
        // stay on it.
        i = j > i ? j : i + 1;
    }
    return t;
}

} // namespace

bool GueltigeKlassenOptionen(const std::string& optionen) {
    std::size_t anfang = 0;
    // The comparison includes the end of the text, so that an empty text and the empty item after
    // a last comma are looked at as well; both pass.
    while (anfang <= optionen.size()) {
        std::size_t ende = optionen.find(',', anfang);
        if (ende == std::string::npos) ende = optionen.size();
        std::size_t a = anfang, e = ende;
        while (a < e && optionen[a] == ' ')
            ++a;
        while (e > a && optionen[e - 1] == ' ')
            --e;
        // Blanks were trimmed only at the ends of the item, so one inside it, as in "a4 paper", is
        // refused.
        for (std::size_t i = a; i < e; ++i) {
            // isalnum is undefined for negative values, which a plain char can hold for bytes
            // above 127.
            const unsigned char c = static_cast<unsigned char>(optionen[i]);
            if (!std::isalnum(c) && c != '.' && c != '-') return false;
        }
        anfang = ende + 1;
    }
    return true;
}

// Digits are refused here, unlike in the class options, since the names allowed are plain ASCII
// letters whatever the locale.
bool GueltigerTexName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

namespace {

// The paper options after the clean-up, or nothing when they fail the check.
std::optional<std::string> PapierOptionen(const LAYOUT& layout) {
    std::string o = layout.paperOptions();
    if (o.empty()) return std::string("a4paper");
    // Removes the word and repairs the commas below: "a4,german,twoside" becomes "a4,,twoside",
    // then "a4paper,,twoside" and at last "a4paper,twoside".
    std::size_t f = o.find("german");
    if (f != std::string::npos) o.erase(f, 6);
    f = o.find("a4");
    // Only a whole "a4" is completed; without the look at the next character "a4paper" would
    // become "a4paperpaper".
    if (f != std::string::npos && (f + 2 == o.size() || o[f + 2] == ' ' || o[f + 2] == ','))
        o.insert(f + 2, "paper");
    f = o.find(",,");
    if (f != std::string::npos) o.erase(f, 1);
    if (!o.empty() && o.back() == ',') o.pop_back();
    if (!o.empty() && o.front() == ',') o.erase(0, 1);
    // The check comes after the clean-up and sees exactly what goes into the document.
    if (!GueltigeKlassenOptionen(o)) return std::nullopt;
    return o;
}

// Any other index adds nothing and leaves the class at its own default size.
std::string MitGroesse(std::string o, const LAYOUT& layout) {
    if (layout.fontSizeIndex() == 1) o += ",11pt";
    if (layout.fontSizeIndex() == 2) o += ",12pt";
    return o;
}

// A field's label without its colon, as the message names it.
std::string FeldName(int id) {
    std::string name = Text(id);
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    return name;
}

} // namespace

// Takes the same steps as the \documentclass line of SchreibePraeambel, so both give the same
// options, but a refused field turns into a4paper here without being reported.
std::string KlassenOptionen(const LAYOUT& layout) {
    return MitGroesse(PapierOptionen(layout).value_or("a4paper"), layout);
}

std::string SchreibePraeambel(TexLauf& L, const TexSchriftbedarf& schriften) {
    const LAYOUT& l = L.layout;
    std::vector<std::string> ignoriert;
    const std::optional<std::string> papier = PapierOptionen(l);
    if (!papier) ignoriert.push_back(FeldName(txt::FeldFormat));
    std::string klasse = l.documentClass();
    // An empty class is taken as the default and not reported, while an empty page style fails the
    // name check below and is.
    if (klasse.empty()) klasse = "article";
    if (!GueltigerTexName(klasse)) {
        ignoriert.push_back(FeldName(txt::FeldStil));
        klasse = "article";
    }
    std::string stil = l.pageStyle();
    if (!GueltigerTexName(stil)) {
        ignoriert.push_back(FeldName(txt::FeldSeitennummern));
        stil = LAYOUT::Standard().pageStyle();
    }
    L.aus +=
        "\\documentclass[" + MitGroesse(papier.value_or("a4paper"), l) + "]{" + klasse + "}\n\n";
    // FormatPraeambel looks for exactly this text and gives no format without it, so the two must
    // change together.
    L.aus += "\\usepackage{kv_musix}\n";
    L.aus += "\\usepackage[utf8]{inputenc}\n";
    L.aus += schriften.FontencZeile() + "\n";
    L.aus += "\\pagestyle{" + stil + "}\n\n";
    // The position of a name is both its bit in dimensionFlags and its index in dimension(): flags
    // of 5 write \oddsidemargin and \textwidth. MassAnzahl must not exceed the nine names.
    static const char* const masse[] = {"oddsidemargin", "evensidemargin", "textwidth",
                                        "topmargin",     "headheight",     "headsep",
                                        "topskip",       "textheight",     "footskip"};
    for (int m = 0; m < LAYOUT::MassAnzahl; ++m)
        if (l.dimensionFlags() & (1u << m))
            L.aus += std::string("\\") + masse[m] + Zahl(l.dimension(m)) + "mm \n";
    if (l.dimensionFlags() != 0) L.aus += "\n";
    L.aus += "\\begin{document}\n\n";
    std::string namen;
    for (const std::string& n : ignoriert)
        namen += (namen.empty() ? "" : ", ") + n;
    return namen;
}

void SchreibeTitel(TexLauf& L, const STUECK& stueck) {
    L.aus += "\\centerline{\\Large\\bf " + TexSchutz(stueck.title()) +
             "}\n\n \\rule{0cm}{0cm}\\hfill{" + TexSchutz(stueck.composer()) +
             "}\n\\nopagebreak\n\n";
}

void ErfasseSchriften(TexSchriftbedarf& b, const STUECK& stueck) {
    b.Erfasse(stueck.title());
    b.Erfasse(stueck.composer());
}

// Must collect each text that SchreibeSatz sets, under the same conditions, or the preamble is
// written without regard to its characters.
void ErfasseSchriften(TexSchriftbedarf& b, const Schnappschuss& bild, const SatzAuftrag& a) {
    const BildSatz* bs = bild.HoleSatz(a.satz);
    if (!bs) return;
    b.Erfasse(bs->satz.title());
    b.Erfasse(bs->satz.composer());
    if (bs->satz.verseText) b.Erfasse(*bs->satz.verseText);
    const std::vector<std::string> woerter = WortListe(bs->satz.noteText);
    for (int v : a.stimmen) {
        const STIMME* st = StimmeVon(*bs, v);
        if (!st) continue;
        // Names count only when they are printed, as with \setname in SchreibeSatz.
        if (bs->systeme.printNames()) b.Erfasse(st->name());
        for (const NOTE& e : st->noten)
            if (e.kind() == ArtLiedtext) b.Erfasse(LiedtextWorte(woerter, e));
    }
}

std::string StrophenText(const std::string& text) {
    // Line by line, so that the line breaks written here are the only TeX in the text.
    std::string t;
    std::size_t pos = 0;
    while (true) {
        const std::size_t f = text.find('\n', pos);
        t += TexSchutz(text.substr(pos, f == std::string::npos ? std::string::npos : f - pos));
        if (f == std::string::npos) break;
        // "a\nb\n\nc" gives a line break after a and a new stanza before c. A single line feed at
        // the very end does not match two, so it becomes a line break and leaves pos at the end of
        // the text, where the next round adds nothing and stops.
        if (text.compare(f, 2, "\n\n") == 0) {
            t += "\n\n";
            pos = f + 2;
        } else {
            t += "\\\\\n";
            pos = f + 1;
        }
    }
    return t;
}

void SchreibeSatz(TexLauf& L, const Schnappschuss& bild, const SatzAuftrag& a) {
    const BildSatz* bs = bild.HoleSatz(a.satz);
    if (!bs) return;
    const SATZ* satz = &bs->satz;
    const auto stimme = [&](int v) { return StimmeVon(*bs, v); };
    // Has to come before anything of the movement is stored in L, since L.k and the staff counts
    // are counted up from here.
    L.NeuerSatz();
    L.satz = a.satz;
    L.woerter = WortListe(satz->noteText);
    L.systeme = bs->systeme;
    const SYSTEME& sy = L.systeme;
    const LAYOUT& ly = L.layout;

    // The brace keeps \parindent within the movement; it is closed after \end{music}, so the
    // verses stand outside it.
    L.aus += "{\\parindent" + Zahl(sy.indent()) + "mm\n";
    L.aus += "\\rule{0cm}{0cm}{" + TexSchutz(satz->title()) + "}\\hfill{" +
             TexSchutz(satz->composer()) + "}\\rule{0cm}{0cm}\n\\nopagebreak\n\n";
    L.aus += "\\begin{music}\n";
    const int groesse = sy.musicSize();
    if (ly.staffTopMarginOn()) {
        // A size of 0 would divide by zero; it is typeset at the normal size anyway.
        const int teiler = groesse != 0 ? groesse : 20;
        // The margin is scaled against the music size: 4 at size 20 gives 4 * 10 / 20 = 2.
        L.aus +=
            "\\stafftopmarg=" + Zahl(static_cast<uint16_t>(ly.staffTopMargin() * 10 / teiler)) +
            "mm%\n";
    }
    if (ly.interInstrumentOn())
        L.aus += "\\interinstrument=" + Zahl(static_cast<uint16_t>(ly.interInstrument())) + "mm%\n";
    L.aus += groesse == 16   ? "\\smallmusicsize%\n"
             : groesse == 24 ? "\\largemusicsize%\n"
             : groesse == 28 ? "\\Largemusicsize%\n"
                             : "\\normalmusicsize%\n";
    // Without an interval the number is set so high that practically no bar reaches it.
    L.aus += "\\def\\freqbarno{" +
             Zahl(ly.barNumberInterval() > 0 ? ly.barNumberInterval() : 99999) + "}%\n";

    // Every cell holds its voices in ascending order; two of them share the staff.
    std::vector<int> raster[6][4];
    for (int v : a.stimmen) {
        const STIMME* st = stimme(v);
        if (!st) continue;
        // Voices outside six systems of four sub-systems are left out. The indices are reversed
        // because MusiXTeX counts instruments and staffs from the bottom: system 6, sub-system 4
        // goes to raster[0][0].
        if (st->system() >= 1 && st->system() <= 6 && st->subSystem() >= 1 && st->subSystem() <= 4)
            raster[6 - st->system()][4 - st->subSystem()].push_back(v);
    }
    for (int r = 0; r < 6; ++r) {
        // L.k moves on only when the row has received a staff, so an empty system leaves no gap
        // and the next row uses the same slot.
        TexInstrument& in = L.inst[L.k];
        const STIMME* erste = nullptr;
        for (int c = 0; c < 4; ++c) {
            const std::vector<int>& zelle = raster[r][c];
            const std::size_t stimmen = std::min<std::size_t>(zelle.size(), 2);
            // A third voice in a cell is dropped. A cell that does not fit into the rest of the
            // TexStaffs places is skipped whole, so that a pair is not split, and a smaller one
            // may still follow.
            if (stimmen == 0 || in.staffCount + static_cast<int>(stimmen) > TexStaffs) continue;
            for (std::size_t n = 0; n < stimmen; ++n) {
                const STIMME* st = stimme(zelle[n]);
                TexStaff& staff = in.staff[in.staffCount];
                staff.stimme = zelle[n];
                // Points into the snapshot without a copy, so the snapshot has to stay unchanged
                // until the walk is over.
                staff.noten = st->noten.data();
                staff.anzahl = st->noten.size();
                StimmenPlan& plan = SlotPlan(L.k, in.staffCount);
                PlaneOhneVorzeichen(st->noten, plan);
                staff.plan = &plan;
                // Both voices of a cell get the same number, because musixStaffs grows only after
                // the cell.
                staff.musixStaff = in.musixStaffs;
                staff.gleicherStaff = n > 0;
                // Two voices on a staff: the first with stems up, the second down.
                staff.stemDirection =
                    stimmen > 1 ? static_cast<uint8_t>(n + 1) : st->stemDirection();
                if (in.staffCount == 0) erste = st;
                ++in.staffCount;
            }
            ++in.musixStaffs;
        }
        if (in.staffCount > 0) {
            if (sy.printNames())
                L.aus += "\\setname" + Zahl(L.k + 1) + "{" + Namen(*bs, in) + "}%\n";
            if (!a.uniformSize) {
                // All voices of a row share one system, so the first stands for the instrument;
                // systems count from 1, sizePercent from 0. With p = 80 the first instrument gets
                // \setsize1{0.80}.
                const int p = sy.sizePercent(erste->system() - 1);
                if (p != 100) L.aus += "\\setsize" + Zahl(L.k + 1) + "{0." + Zahl(p) + "}%\n";
                L.sizeFontMacro[L.k] = SchriftMakro(groesse, p);
            }
            L.aus += "\\setstaffs" + Zahl(L.k + 1) + "{" + Zahl(in.musixStaffs) + "}%\n";
            ++L.k;
        }
    }
    L.aus += "\\instrumentnumber{" + Zahl(L.k) + "}%\n";
    L.aus += Klammern(bild, a, L);
    // Two voices on a staff send beams out of it on both sides: the instruments stand
    // further apart, so that they do not reach into the neighbouring staff's beams.
    bool geteilt = false;
    for (int i = 0; i < L.k; ++i)
        for (int j = 0; j < L.inst[i].staffCount; ++j)
            geteilt = geteilt || L.inst[i].staff[j].gleicherStaff;
    if (geteilt && L.k > 1 && !ly.interInstrumentOn())
        L.aus += "\\interinstrument=2\\Interligne%\n";

    // Must run before the lines below, which read the key and meter of the beginning from L.
    FuehrendeAttribute(L);
    L.aus += "\\generalsignature{" + Zahl(L.keySignature[0]) + "}%\n";
    // References, so that the 4/4 put in for a missing meter is stored in L as well and the first
    // staff does not differ from the general meter.
    unsigned& gz = L.meterNum[0][0];
    unsigned& gn = L.meterDen[0][0];
    if (gz == 0 || gn == 0) gz = gn = 4;
    L.aus += "\\generalmeter" + TaktGruppe(gz, gn) + "%\n";
    for (int i = 1; i < L.k; ++i)
        if (L.keySignature[i] != L.keySignature[0])
            L.aus += "\\setsign" + Zahl(i + 1) + "{" + Zahl(L.keySignature[i]) + "}%\n";
    for (int i = 0; i < L.k; ++i) {
        bool anders = false;
        for (int j = 0; j < L.inst[i].staffCount; ++j)
            anders = anders || L.meterNum[i][j] != gz || L.meterDen[i][j] != gn;
        if (!anders) continue;
        L.aus += "\\setmeter" + Zahl(i + 1) + "{" +
                 TaktGruppen(L, i, L.meterNum[i], L.meterDen[i]) + "}%\n";
    }
    for (int i = 0; i < L.k; ++i)
        L.aus += "\\setclef" + Zahl(i + 1) + "{" + SchluesselGruppen(L, i) + "}%\n";
    // A treble or bass clef an octave down or up carries its 8.
    for (int i = 0; i < L.k; ++i) {
        const std::string acht = OktavSchluessel(L, i);
        if (!acht.empty()) L.aus += acht + "%\n";
    }
    if (bild.piece().elemskipFixed())
        L.aus += "\\elemskip=" + EineStelle(bild.piece().elemskip() / 100.0) + "mm%\n";
    if (Auftakt(L)) L.aus += "\\startbarno=0%\n";
    // Bar numbers must not run into the lyrics under the lowest staff of the system above.
    for (int i = 0; i < L.k; ++i)
        for (int j = 0; j < L.inst[i].staffCount && !L.liedUnter[i]; ++j)
            for (std::size_t x = 0; x < L.inst[i].staff[j].anzahl && !L.liedUnter[i]; ++x) {
                const NOTE& e = L.inst[i].staff[j].noten[x];
                L.liedUnter[i] = e.kind() == ArtLiedtext && e.lyricPlace() == 0;
            }
    // The first instrument is the lowest, so only its lyrics can meet the bar numbers of the next
    // system, and only when numbers are printed.
    if (L.liedUnter[0] && ly.barNumberInterval() > 0) L.aus += "\\kvliedunten%\n";
    L.aus += "\\startpiece%\n%";
    // The last % opens a comment that is not yet ended; its position has to be taken before more
    // text is added.
    L.kommentarEnde = L.aus.size();
    if (ly.printTempo()) SchreibeTempo(L);

    const bool schluss = Partiturlauf(L);
    L.aus += schluss ? "\n\\stoppiece\n\n" : "\n\\zstoppiece\n\n";
    L.SchliesseKommentar();
    L.aus += "\\end{music}\n}\n";
    if (satz->verseText)
        L.aus += "\n\\begin{verse}\n" + StrophenText(*satz->verseText) + "\\end{verse}\n";
    // The break stands only between movements, so the last one is not followed by an empty page.
    if (a.weitererSatz && ly.newPagePerMovement()) L.aus += "\n\\pagebreak\n\n";
    L.Spuele();
}

} // namespace klav
