/*
 * Turns a movement into MusicXML 4.0 partwise text and writes a whole document to disk, one file
 * per movement, plain or packed by the file's extension. Export first plans the voices and groups
 * them into parts by system and staves by subsystem, merging all their bars into one list of
 * measure bounds. It then writes the frame with a marker in each part, builds the measures of the
 * parts side by side, and splices them in at the markers. Within a part the voices share one
 * running time position, and each keeps a cursor and open marks from measure to measure, so
 * measures must be written in ascending order. The file functions write all movements into one
 * group and complete that group once, at the end.
 */
#include "musicxml/mxlexport.h"

#include "analysis/satzplan.h"
#include "common/pfad.h"
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "common/textids.h"
#include "editors/woerter.h"
#include "musicxml/mxlcontainer.h"
#include "musicxml/mxlzeichen.h"
#include "musicxml/nebenher.h"
#include "musicxml/xmltext.h"
#include "tools/brueche.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>

namespace klav {

namespace {

using pugi::xml_node;

// A voice as the export walks it: its plan (onsets, lengths, ties, accidentals, beams)
// and what each note shows that depends on its neighbours.
struct XStimme {
    int v = 0;
    // Both pointers lead into the movement's and the plan's voice vectors, which must not be
    // resized once sammle has set them. Moving the XStimme itself does no harm.
    const STIMME* st = nullptr;
    const StimmenPlan* plan = nullptr;
    std::vector<uint8_t> liedTraeger; // per entry: a lyrics entry stands under it
    std::vector<int32_t> liedZiel;    // per lyrics entry: the note it stands under, -1 none
    std::vector<std::size_t> pedal;   // per entry: the first note or rest from it on in its
                                      // moment with a pedal mark, or the entry count
    // Per entry: the state of each beam level (3 bits each from level 1 up), 0 none.
    std::vector<uint16_t> balken;
    // Counted from 1: the place of the voice's subsystem in XTeil::staves plus one.
    int staff = 1;
    int nummer = 1; // <voice> within the part
    // This voice alone writes the staff's clefs, keys and meters and supplies its transposition,
    // so that two voices on a staff do not give them twice.
    bool ersteImStaff = false;
    std::size_t cursor = 0; // next entry to write
    Zeit letzteNote = -1;   // onset of the last note written, for chords
    bool letzteWarTon = false;
    // The dynamic code of the hairpin now open, 0 when none is. It outlives the measure, since a
    // hairpin may cross bar lines.
    unsigned keil = 0;
    // Triplet notes counted since the last restart; the remainder by 3 tells which note of the
    // bracket comes next.
    int triolen = 0;
    unsigned triolenDauer = 0;
    // Whether the last syllable written ended in a hyphen, so that the next one continues its
    // word.
    bool silbeOffen = false;
    // Wavy lines begun on the last note or rest written, to be stopped on the next one.
    std::vector<int> wellen;
    // Tied onwards to a later entry, which gives a tie start; bindet is the other end and gives a
    // tie stop. An entry in the middle of a tied chain has both.
    bool gebunden(std::size_t i) const { return plan->gebundenNach[i] != KeinEintrag; }
    bool bindet(std::size_t i) const { return plan->gebundenVon[i] != KeinEintrag; }
};

// One part of the score: the voices that share a system, ordered by staff.
struct XTeil {
    std::string id;
    std::vector<int> staves; // subSystem of each staff
    std::vector<XStimme> stimmen;
    std::map<Zeit, std::vector<unsigned>> striche; // bar types of the first voice
    // Set by linkerStrich and cleared by rechterStrich, possibly several measures later.
    int ende = 0;                                  // open ending number, 0 none
};

// A zero leaves the other value as it is, since gcd(a, 0) is a, so entries at time 0 or without
// length do not make the unit smaller.
Zeit ggt(Zeit a, Zeit b) {
    return std::gcd(a < 0 ? -a : a, b < 0 ? -b : b);
}

// Indexed by the 3-bit codes that findeBalken packs into XStimme::balken; code 0 writes no beam.
const char* const BalkenArten[] = {nullptr, "begin",        "continue",
                                   "end",   "forward hook", "backward hook"};

// The beams of the analysis, level by level: a level runs on while the next note of
// the group has it too; a note alone at its level gets a hook towards the group.
void findeBalken(XStimme& x) {
    const std::vector<NOTE>& n = x.st->noten;
    x.balken.assign(n.size(), 0);
    const StimmenPlan& plan = *x.plan;
    std::vector<uint32_t> glieder;
    std::vector<unsigned> stufen;
    for (const Balkengruppe& g : plan.balken) {
        glieder.clear();
        stufen.clear();
        // The group's last entry may be the first tone of a chord, so the end moves on past
        // everything in the same moment.
        uint32_t ende = g.letzter;
        while (ende < n.size() && plan.moment[ende] == plan.moment[g.letzter])
            ++ende;
        // A moment counts as one member, represented by its first note or rest; the other tones of
        // a chord would otherwise look like neighbours in the beam.
        for (uint32_t i = g.erster; i < ende; ++i)
            if (n[i].istNoteOderPause() &&
                (glieder.empty() || plan.moment[i] != plan.moment[glieder.back()])) {
                glieder.push_back(i);
                stufen.push_back(BalkenStufe(n[i].duration()));
            }
        for (std::size_t m = 0; m < glieder.size(); ++m) {
            uint16_t code = 0;
            // Five levels of 3 bits take 15 bits, the most that fit the uint16_t.
            for (unsigned l = 1; l <= stufen[m] && l <= 5; ++l) {
                const bool vor = m > 0 && stufen[m - 1] >= l;
                const bool nach = m + 1 < glieder.size() && stufen[m + 1] >= l;
                // Members with levels 2, 1, 2 read begin, continue, end at level 1. At level 2 the
                // first has no neighbour and gets a forward hook (4), the last a backward hook
                // (5), and the middle one nothing. The first member's code is then 1 + (4 << 3) =
                // 33.
                const unsigned art = vor && nach ? 2 : nach ? 1 : vor ? 3 : m > 0 ? 5 : 4;
                code = static_cast<uint16_t>(code | art << (3 * (l - 1)));
            }
            const uint32_t bis = m + 1 < glieder.size() ? glieder[m + 1] : ende;
            // Every tone of the member's moment gets the same code. A rest in the group shapes its
            // neighbours' beams but carries none itself.
            for (uint32_t i = glieder[m]; i < bis; ++i)
                if (n[i].istTon() && plan.moment[i] == plan.moment[glieder[m]]) x.balken[i] = code;
        }
    }
}

// The default serves 0 as well as any value outside -2 to 2.
const char* AlterName(int a) {
    switch (a) {
    case -2:
        return "flat-flat";
    case -1:
        return "flat";
    case 1:
        return "sharp";
    case 2:
        return "double-sharp";
    default:
        return "natural";
    }
}

std::string textVon(long zahl) {
    return std::to_string(zahl);
}

xml_node kind(xml_node n, const char* name) {
    return n.append_child(name);
}

xml_node kind(xml_node n, const char* name, const char* text) {
    xml_node k = n.append_child(name);
    k.append_child(pugi::node_pcdata).set_value(text);
    return k;
}

// Takes int arguments too, but a literal 0 would be ambiguous with the text overload, because it
// also converts to a null pointer.
xml_node kind(xml_node n, const char* name, long zahl) {
    xml_node k = n.append_child(name);
    k.text().set(zahl);
    return k;
}

// Gathers in one string what pugixml hands over in pieces; used for the frame and for the measures
// of each part.
struct Schreiber : pugi::xml_writer {
    std::string s;
    void write(const void* d, size_t n) override { s.append(static_cast<const char*>(d), n); }
};

class Export {
  public:
    // The movement s must exist, since HoleSatz is dereferenced without a test; MusicXMLText
    // checks that first. The document and texte are held by reference and must outlive the object.
    Export(const KVD& dok, int s, XmlTexte& texte)
        : dok_(dok), s_(s), satz_(*dok.HoleSatz(s)), texte_(texte) {
        woerter_ = WortListe(satz_.noteText);
        reinigeWoerter();
    }

    // Meant to be called once per object: it fills doc_ and the part list by appending, so a
    // second call would add everything again.
    std::string text() {
        // Must come first: the header needs the parts, and the measures need the bounds and the
        // unit of time.
        sammle();
        xml_node decl = doc_.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        doc_.append_child(pugi::node_doctype)
            .set_value("score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                       "\"http://www.musicxml.org/dtds/partwise.dtd\"");
        xml_node score = doc_.append_child("score-partwise");
        score.append_attribute("version") = "4.0";
        kopf(score);
        // The measures are written one at a time, each from a small document of its
        // own, so that a long piece never stands in memory as one tree: the parts
        // hold a marker where their measures go.
        const char* const Marke = "klavaro-takte";
        for (const XTeil& t : teile_) {
            xml_node part = kind(score, "part");
            part.append_attribute("id") = t.id.c_str();
            part.append_child(pugi::node_comment).set_value(Marke);
        }
        Schreiber r;
        // doc_ holds its own declaration node, so pugixml does not put a default one in front.
        doc_.save(r, "", pugi::format_indent, pugi::encoding_utf8);
        const std::string rahmen = std::move(r.s);
        Schreiber w;
        std::size_t eintraege = 0;
        for (const XTeil& t : teile_)
            for (const XStimme& x : t.stimmen)
                eintraege += x.st->noten.size();
        w.s.reserve(rahmen.size() + eintraege * 200);
        const std::vector<std::string> takte = alleTeile();
        // Titles and names cannot be mistaken for the marker, because pugixml writes their '<' as
        // an entity.
        const std::string marke = std::string("<!--") + Marke + "-->";
        std::size_t von = 0;
        // The markers stand in the order of teile_, and each search starts behind the previous
        // marker, so the k-th hit belongs to part k.
        for (std::size_t k = 0; k < teile_.size(); ++k) {
            const std::size_t bei = rahmen.find(marke, von);
            w.s.append(rahmen, von, bei - von);
            w.s += takte[k];
            von = bei + marke.size();
            // The marker's own line break and indentation go with it.
            while (von < rahmen.size() && (rahmen[von] == '\n' || rahmen[von] == ' '))
                ++von;
        }
        w.s.append(rahmen, von, std::string::npos);
        return std::move(w.s);
    }

  private:
    // Builds what the writing needs: the plans, the parts with their voices, the measure bounds,
    // the tempo marks and the unit of time. After it the measures read these shared data, and the
    // one shared member still changed is the tempo iterator.
    void sammle() {
        planeSatz();
        // The map sorts by system number, which fixes the order of the parts and their ids P1, P2
        // and so on.
        std::map<int, std::vector<int>> systeme;
        for (std::size_t v = 0; v < satz_.stimmen.size(); ++v)
            systeme[satz_.stimmen[v].system()].push_back(static_cast<int>(v));
        // The finest value of the movement: divisions count it per quarter.
        Zeit g = ZeitProGanze / 4;
        // Time 0 is a bound even when no bar begins there, so the first measure starts with the
        // music.
        grenzen_.insert(0);
        for (auto& [system, stimmen] : systeme) {
            XTeil t;
            t.id = "P" + std::to_string(teile_.size() + 1);
            // The set drops repeats and sorts, so the lowest subsystem becomes staff 1. Subsystems
            // 0, 2, 2 give two staves, 1 and 2.
            std::set<int> staves;
            for (int v : stimmen)
                staves.insert(satz_.stimmen[static_cast<std::size_t>(v)].subSystem());
            t.staves.assign(staves.begin(), staves.end());
            for (int sub : t.staves)
                for (int v : stimmen) {
                    const STIMME& st = satz_.stimmen[static_cast<std::size_t>(v)];
                    if (st.subSystem() != sub) continue;
                    XStimme x;
                    x.v = v;
                    x.st = &st;
                    x.plan = &plan_.stimmen[static_cast<std::size_t>(v)];
                    x.staff = static_cast<int>(std::find(t.staves.begin(), t.staves.end(), sub) -
                                               t.staves.begin() + 1);
                    // Numbered through the whole part and not afresh on each staff, because a
                    // voice number in MusicXML belongs to the part.
                    x.nummer = static_cast<int>(t.stimmen.size()) + 1;
                    // Comparing with the voice before is enough, since the loop adds the voices
                    // staff by staff.
                    x.ersteImStaff = t.stimmen.empty() || t.stimmen.back().staff != x.staff;
                    // The unit shrinks to the greatest common divisor of all onsets and lengths. A
                    // quarter, a triplet eighth (1/3 of it) and a dotted eighth (3/4 of it) give a
                    // twelfth of a quarter, hence 12 divisions.
                    const StimmenPlan& p = *x.plan;
                    for (std::size_t i = 0; i < p.beginn.size(); ++i)
                        g = ggt(ggt(g, p.beginn[i]), p.laenge[i]);
                    // The bars of every voice go into one set for all parts, because a partwise
                    // score needs the same measures in each part. A bound found in just one voice
                    // therefore splits the measure everywhere.
                    for (const Takt& b : p.takte) {
                        grenzen_.insert(b.beginn);
                        grenzen_.insert(b.beginn + b.laenge);
                    }
                    ende_ = std::max(ende_, p.ende);
                    t.stimmen.push_back(std::move(x));
                }
            // The bar lines of the part are those of its first voice.
            const XStimme& erste = t.stimmen.front();
            // Type 9 is left out: rechterStrich takes any type from 7 up as closing an open
            // ending. Several bar types at one moment are kept in their order.
            for (std::size_t i = 0; i < erste.st->noten.size(); ++i)
                if (erste.st->noten[i].kind() == ArtTaktstrich && erste.st->noten[i].barType() != 9)
                    t.striche[erste.plan->beginn[i]].push_back(erste.st->noten[i].barType());
            teile_.push_back(std::move(t));
        }
        // A separate pass once all parts are in place; it changes just the voices' own lists.
        for (XTeil& t : teile_)
            for (XStimme& x : t.stimmen)
                findeLiedziele(x);
        // Every voice's tempo marks, one a moment: the first voice's in the movement's
        // order where they differ.
        for (std::size_t v = 0; v < satz_.stimmen.size(); ++v) {
            const std::vector<NOTE>& n = satz_.stimmen[v].noten;
            for (std::size_t i = 0; i < n.size(); ++i)
                if (n[i].kind() == ArtTempo) tempi_.emplace(plan_.stimmen[v].beginn[i], &n[i]);
        }
        // Taken after the map is full. Only the first voice of the first part moves it on, so the
        // parts can be written in parallel without a lock.
        tempo_ = tempi_.begin();
        // Closes the last measure when no bar was planned or when the music runs on past the last
        // one. For an empty movement ende_ is 0, the set stays at one bound, and no measure is
        // written.
        if (grenzen_.size() == 1 || *grenzen_.rbegin() < ende_) grenzen_.insert(ende_);
        // Never below 1, because dauer and the tempo offsets divide by it.
        einheit_ = std::max<Zeit>(1, g);
        divisions_ = static_cast<long>(ZeitProGanze / 4 / einheit_);
        // In 4/4 with a first bound after one quarter, the first measure is shorter than the whole
        // note of the meter and counts as a pickup. Without a meter at time 0 taktLaenge gives 0,
        // and nothing is shorter than that.
        auftakt_ = grenzen_.size() > 1 && *std::next(grenzen_.begin()) < taktLaenge();
    }

    // The plan of the movement, its voices planned side by side; the accidentals need
    // every voice of a staff.
    void planeSatz() {
        plan_.systeme = dok_.EffektiveSysteme(s_);
        // Sized before the parallel loop, so that each worker fills its own element and the
        // pointers sammle takes later stay valid.
        plan_.stimmen.resize(satz_.stimmen.size());
        std::size_t eintraege = 0;
        for (const STIMME& st : satz_.stimmen)
            eintraege += st.noten.size();
        // About as much work per entry as 200 bytes of text.
        JedesNebenher(satz_.stimmen.size(), eintraege * 200, [&](std::size_t v) {
            PlaneStimme(satz_.stimmen[v].noten, plan_.stimmen[v]);
        });
        // Has to stand between the two loops: it works on the planned voices, and the second loop
        // runs over plan_.staffs.
        OrdneStaffs(plan_, satz_);
        JedesNebenher(plan_.staffs.size(), eintraege * 200,
                      [&](std::size_t s) { PlaneVorzeichen(plan_, satz_, static_cast<int>(s)); });
    }

    // Cleaned once here: the parts are written side by side and only read the words.
    // What had to be replaced counts only for words that lyrics entries show.
    void reinigeWoerter() {
        // One record per word, so that a replacement in a word no lyrics entry uses can be left
        // out of the report.
        std::vector<XmlTexte> ersetzt(woerter_.size());
        bool eines = false;
        for (std::size_t k = 0; k < woerter_.size(); ++k) {
            woerter_[k] = ersetzt[k].Text(woerter_[k]);
            eines = eines || ersetzt[k].Ersetzt();
        }
        if (!eines) return;
        for (const STIMME& st : satz_.stimmen)
            for (const NOTE& e : st.noten) {
                if (e.kind() != ArtLiedtext) continue;
                const std::size_t erstes = e.firstWord();
                // Covers the same range as liedWorte: index 0 is passed over, and a count running
                // past the table stops at its end. A word shown by several entries is added each
                // time.
                for (std::size_t k = std::max<std::size_t>(erstes, 1);
                     k < erstes + e.wordCount() && k < woerter_.size(); ++k)
                    texte_.Dazu(ersetzt[k]);
            }
    }

    // A lyrics entry stands under the first note of its moment; without one it is a
    // text of its own. Also the pedal mark each entry's moment shows from it on.
    void findeLiedziele(XStimme& x) {
        const std::vector<NOTE>& n = x.st->noten;
        const StimmenPlan& p = *x.plan;
        // Entries without an anchor keep KeinEintrag, which is negative; stimme tests for that and
        // writes such a text as a direction.
        x.liedZiel.assign(n.size(), KeinEintrag);
        x.liedTraeger.assign(n.size(), 0);
        for (const Liedanker& a : p.lieder) {
            x.liedZiel[a.eintrag] = a.note;
            if (a.note >= 0) x.liedTraeger[static_cast<std::size_t>(a.note)] = 1;
        }
        x.pedal.assign(n.size(), n.size());
        // Runs backwards so that each entry can take over the result of the next one in its
        // moment. With entries 4, 5, 6 in one moment and the pedal mark on 5, entries 4 and 5 get
        // 5, and entry 6 gets the entry count. A mark on any chord tone is thus found from the
        // first.
        for (std::size_t i = n.size(); i-- > 0;) {
            const bool pedal =
                n[i].istNoteOderPause() && VerzierungVon(n[i].ornament()).ort == Zeichenort::Pedal;
            const bool weiter = i + 1 < n.size() && p.moment[i + 1] == p.moment[i];
            x.pedal[i] = pedal ? i : weiter ? x.pedal[i + 1] : n.size();
        }
    }

    // The order of the calls is the order the schema demands: work, movement number and title,
    // identification, defaults, credits, part list.
    void kopf(xml_node score) {
        const STUECK& p = dok_.piece;
        // The texts are cleaned before use because XML does not allow every character; texte_
        // remembers what was replaced for the warning after the export.
        const std::string stueckTitel = texte_.Text(p.title());
        const std::string satzTitel = texte_.Text(satz_.title());
        const std::string stueckKomponist = texte_.Text(p.composer());
        const std::string satzKomponist = texte_.Text(satz_.composer());
        if (!stueckTitel.empty()) kind(kind(score, "work"), "work-title", stueckTitel.c_str());
        kind(score, "movement-number", s_ + 1);
        if (!satzTitel.empty()) kind(score, "movement-title", satzTitel.c_str());
        xml_node id = kind(score, "identification");
        if (!stueckKomponist.empty()) {
            kind(id, "creator", stueckKomponist.c_str()).append_attribute("type") = "composer";
        }
        xml_node enc = kind(id, "encoding");
        kind(enc, "software", "Klavaro");
        // Tells readers that accidentals are written out, so a note without one shows none on
        // purpose.
        xml_node su = kind(enc, "supports");
        su.append_attribute("element") = "accidental";
        su.append_attribute("type") = "yes";
        // An A4 page in tenths of 7 mm per staff height, so that readers place the
        // credits where they stand: the piece's title above the movement's.
        xml_node def = kind(score, "defaults");
        xml_node sk = kind(def, "scaling");
        kind(sk, "millimeters", "7");
        kind(sk, "tenths", "40");
        xml_node seite = kind(def, "page-layout");
        kind(seite, "page-height", SeiteHoehe);
        kind(seite, "page-width", SeiteBreite);
        // Without a title for the piece the movement's title moves up to its place, and the test
        // below keeps it from appearing again as a subtitle.
        const std::string titel = stueckTitel.empty() ? satzTitel : stueckTitel;
        // Credit positions count upwards from the bottom of the page, so the title stands 60
        // tenths below the top edge.
        credit(score, "title", titel, "24", "center", SeiteBreite / 2, SeiteHoehe - 60);
        if (!stueckTitel.empty() && satzTitel != stueckTitel)
            credit(score, "subtitle", satzTitel, "16", "center", SeiteBreite / 2, SeiteHoehe - 120);
        credit(score, "composer", satzKomponist.empty() ? stueckKomponist : satzKomponist, "12",
               "right", SeiteBreite - 60, SeiteHoehe - 170);
        if (satz_.verseText)
            credit(score, "verses", texte_.Text(*satz_.verseText), "10", "left", 60, 200);
        xml_node liste = kind(score, "part-list");
        const KANAL_EINST kanaele = dok_.EffektiveKanaele(s_);
        for (const XTeil& t : teile_) {
            xml_node sp = kind(liste, "score-part");
            sp.append_attribute("id") = t.id.c_str();
            kind(sp, "part-name", teilName(t).c_str());
            for (const XStimme& x : t.stimmen) {
                xml_node si = kind(sp, "score-instrument");
                si.append_attribute("id") = instrument(t, x).c_str();
                kind(si, "instrument-name", texte_.Text(x.st->name()).c_str());
            }
            // A second loop and not part of the first, because the schema wants all
            // score-instruments of a part before its midi-instruments. Both build the id with
            // instrument(), which ties them together.
            for (const XStimme& x : t.stimmen) {
                xml_node mi = kind(sp, "midi-instrument");
                mi.append_attribute("id") = instrument(t, x).c_str();
                // The mask keeps the channel within 0 to 15. MusicXML counts channels and programs
                // from 1, so channel 0 is written as 1 and program 127 as 128.
                const int kanal = x.st->midiChannel() & 0x0F;
                kind(mi, "midi-channel", kanal + 1);
                kind(mi, "midi-program", kanaele.program(kanal) % 128 + 1);
            }
        }
    }

    // The page in tenths under the scaling above: 297 mm * 40 / 7 gives 1697, and 210 mm * 40 / 7
    // gives 1200.
    static constexpr long SeiteHoehe = 1697, SeiteBreite = 1200;

    void credit(xml_node score, const char* typ, const std::string& text, const char* groesse,
                const char* ausrichtung, long x, long y) {
        // Lets the callers pass a title or composer that may be missing.
        if (text.empty()) return;
        xml_node c = kind(score, "credit");
        c.append_attribute("page") = 1;
        kind(c, "credit-type", typ);
        xml_node w = kind(c, "credit-words", text.c_str());
        w.append_attribute("default-x") = x;
        w.append_attribute("default-y") = y;
        w.append_attribute("font-size") = groesse;
        w.append_attribute("justify") = ausrichtung;
        w.append_attribute("valign") = "top";
    }

    // A part is one name in other programs: the names of all its voices, each once,
    // so that the voices of its lower staves keep theirs.
    std::string teilName(const XTeil& t) {
        std::string name;
        std::set<std::string> gesehen;
        for (const XStimme& x : t.stimmen) {
            const std::string n = texte_.Text(x.st->name());
            // Voices named Violine, Violine, Cello give "Violine, Cello"; unnamed voices leave no
            // stray comma.
            if (n.empty() || !gesehen.insert(n).second) continue;
            if (!name.empty()) name += ", ";
            name += n;
        }
        return name;
    }

    // The second voice of part P1 gives P1-I2, unique in the score because the part ids are.
    static std::string instrument(const XTeil& t, const XStimme& x) {
        return t.id + "-I" + std::to_string(x.nummer);
    }

    // From time units to MusicXML divisions. The unit divides every planned onset and length, so
    // the integer division loses nothing on them.
    long dauer(Zeit t) const { return static_cast<long>(t / einheit_); }

    // The measures of every part; the parts are independent of each other and are
    // written side by side on the machine's cores.
    std::vector<std::string> alleTeile() {
        // Sized beforehand, so that each worker stores into its own element. The workers must not
        // touch texte_, which has no protection; all cleaning is over by now.
        std::vector<std::string> takte(teile_.size());
        std::size_t alle = 0;
        for (const XTeil& t : teile_)
            for (const XStimme& x : t.stimmen)
                alle += x.st->noten.size();
        // About 200 bytes of text are written per entry.
        JedesNebenher(teile_.size(), alle * 200, [&](std::size_t k) {
            Schreiber w;
            std::size_t eintraege = 0;
            for (const XStimme& x : teile_[k].stimmen)
                eintraege += x.st->noten.size();
            w.s.reserve(eintraege * 200);
            // The beam codes must be there before teil, whose notes read them.
            for (XStimme& x : teile_[k].stimmen)
                findeBalken(x);
            teil(w, teile_[k]);
            takte[k] = std::move(w.s);
        });
        return takte;
    }

    // Writes the measures of one part in ascending order. The voices' cursors and open marks and
    // the part's open ending carry over from one measure to the next.
    void teil(Schreiber& w, XTeil& t) {
        const std::vector<Zeit> g(grenzen_.begin(), grenzen_.end());
        const bool auftakt = auftakt_;
        // Each pair of neighbouring bounds makes a measure: 0, 4, 8 give two, and a single bound
        // gives none.
        for (std::size_t m = 0; m + 1 < g.size(); ++m) {
            pugi::xml_document stueck;
            xml_node takt = kind(stueck, "measure");
            // A pickup is numbered 0, so that the first full measure is 1 either way.
            takt.append_attribute("number") =
                textVon(static_cast<long>(m) + (auftakt ? 0 : 1)).c_str();
            if (m == 0 && auftakt) takt.append_attribute("implicit") = "yes";
            // Divisions, staves and transposition are given once and hold for the whole part.
            // Clefs, keys and meters follow from stimme in an <attributes> of their own.
            if (m == 0) {
                xml_node a = kind(takt, "attributes");
                kind(a, "divisions", divisions_);
                if (t.staves.size() > 1) kind(a, "staves", static_cast<long>(t.staves.size()));
                transpositionen(a, t);
            }
            // Before the voices, since a left bar line has to open the measure; it may also open
            // an ending that rechterStrich closes in this very measure.
            linkerStrich(takt, t, g[m]);
            // Shared by all voices of the measure: where one voice stops, the next finds pos and
            // backs up from there.
            Zeit pos = g[m];
            for (XStimme& x : t.stimmen)
                stimme(takt, t, x, g[m], g[m + 1], pos);
            rechterStrich(takt, t, g[m + 1], m + 2 == g.size());
            // Depth 2 indents the measure to its place inside the part of the frame.
            takt.print(w, "", pugi::format_indent, pugi::encoding_utf8, 2);
        }
    }

    // The interval from the written to the sounding pitch of each staff, its first
    // voice's: one for the part when its staves agree.
    static void transpositionen(xml_node a, const XTeil& t) {
        std::vector<int> weg;
        // One value per staff in staff order, limited to an octave either way.
        for (const XStimme& x : t.stimmen)
            if (x.ersteImStaff) weg.push_back(std::clamp<int>(x.st->transpose(), -12, 12));
        const bool gleich = std::all_of(weg.begin(), weg.end(), [&](int w) { return w == weg[0]; });
        for (std::size_t k = 0; k < weg.size(); ++k) {
            // Staves that agree get a single element without a number, which then holds for the
            // whole part; a staff at written pitch gets none.
            if (weg[k] == 0 || (gleich && k > 0)) continue;
            xml_node tr = kind(a, "transpose");
            if (!gleich) tr.append_attribute("number") = static_cast<int>(k + 1);
            // The steps of the interval, a tritone as an augmented fourth.
            static const int stufen[12] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
            // An interval of -2 gives diatonic -1 and chromatic -2; -3 gives -2 and -3. For -12
            // the remainder is 0, so both are 0 and the octave change is -1.
            const int betrag = std::abs(weg[k]) % 12, oktave = std::abs(weg[k]) / 12;
            const int vorzeichen = weg[k] < 0 ? -1 : 1;
            kind(tr, "diatonic", static_cast<long>(vorzeichen * stufen[betrag]));
            kind(tr, "chromatic", static_cast<long>(vorzeichen * betrag));
            if (oktave) kind(tr, "octave-change", static_cast<long>(vorzeichen * oktave));
        }
    }

    // The length of a bar of the first meter of the movement.
    Zeit taktLaenge() const {
        // The first meter found at time 0 decides, searched part by part and voice by voice. The
        // inner loop stops at the first entry that begins later.
        for (const XTeil& t : teile_)
            for (const XStimme& x : t.stimmen)
                for (std::size_t i = 0; i < x.plan->beginn.size() && x.plan->beginn[i] == 0; ++i) {
                    const NOTE& n = x.st->noten[i];
                    if (n.kind() != ArtTakt) continue;
                    // The signs C and alla breve are stored as special numerators and have no
                    // usable fraction; either bar lasts a whole note.
                    if (n.meterNum() == TaktC) return ZeitProGanze;
                    if (n.meterNum() == TaktAllaBreve) return ZeitProGanze;
                    return BruchZeit(n.meterNum(), n.meterDen()).t;
                }
        // No meter at the start: the comparison in sammle then never finds a pickup.
        return 0;
    }

    void linkerStrich(xml_node takt, XTeil& t, Zeit zeit) {
        auto it = t.striche.find(zeit);
        if (it == t.striche.end()) return;
        bool vor = false;
        int ende = 0;
        for (unsigned typ : it->second) {
            // Types 4 and 6 begin a repeat; types 7 and 8 begin ending 1 and 2, hence the
            // subtraction of 6.
            vor = vor || typ == 4 || typ == 6;
            if (typ == 7 || typ == 8) ende = static_cast<int>(typ) - 6;
        }
        // Other types are drawn by rechterStrich at the end of the measure before, so nothing is
        // written here.
        if (!vor && !ende) return;
        xml_node b = kind(takt, "barline");
        b.append_attribute("location") = "left";
        kind(b, "bar-style", vor ? "heavy-light" : "regular");
        if (ende) {
            xml_node e = kind(b, "ending", (std::to_string(ende) + ".").c_str());
            e.append_attribute("number") = ende;
            e.append_attribute("type") = "start";
            t.ende = ende;
        }
        // After the ending, as the schema orders the children of a bar line.
        if (vor) kind(b, "repeat").append_attribute("direction") = "forward";
    }

    // Draws the line at the end of a measure and closes an open ending. The line starts out as
    // "none", because a bound may come from another voice or part while this part's first voice
    // has no bar line there.
    void rechterStrich(xml_node takt, XTeil& t, Zeit zeit, bool letzter) {
        auto it = t.striche.find(zeit);
        const char* stil = "none";
        bool rueck = false, schluss = false;
        if (it != t.striche.end())
            for (unsigned typ : it->second) {
                // A forward repeat stands on a regular line; its sign is the next
                // measure's left bar line.
                static const char* const stile[] = {nullptr,       "regular", "light-light",
                                                    "light-heavy", "regular", "light-heavy",
                                                    "light-heavy"};
                // Type 6, a repeat to both sides, gives light-heavy with a backward repeat here
                // and heavy-light with a forward repeat at the left of the next measure.
                if (typ <= 6 && stile[typ]) stil = stile[typ];
                // The ordinary bar line: readers draw it without being told, so the element can be
                // left out unless an ending or a repeat needs it.
                if (typ == 0) stil = nullptr;
                rueck = rueck || typ == 5 || typ == 6;
                schluss = schluss || typ == 2 || typ == 3 || typ >= 7;
            }
        // An open ending closes at a backward repeat, at a double or final bar, where the next
        // ending starts, or at the latest with the last measure.
        const bool endeZu = t.ende && (rueck || schluss || letzter);
        if (!stil && !endeZu && !rueck) return;
        xml_node b = kind(takt, "barline");
        b.append_attribute("location") = "right";
        kind(b, "bar-style", stil ? stil : "regular");
        if (endeZu) {
            xml_node e = kind(b, "ending");
            e.append_attribute("number") = t.ende;
            // A first ending, or one that repeats, is closed with a downward stroke; a second
            // ending without a repeat stays open on the right.
            e.append_attribute("type") = rueck || t.ende == 1 ? "stop" : "discontinue";
            t.ende = 0;
        }
        if (rueck) kind(b, "repeat").append_attribute("direction") = "backward";
    }

    // Moves the part's position to zeit with a forward or a backup.
    void geheZu(xml_node takt, const XTeil& t, const XStimme& x, Zeit& pos, Zeit zeit) {
        // A forward names its voice and staff, while a backup moves the whole part and takes only
        // a duration. Equal times write nothing.
        if (zeit > pos) {
            xml_node f = kind(takt, "forward");
            kind(f, "duration", dauer(zeit - pos));
            kind(f, "voice", x.nummer);
            if (t.staves.size() > 1) kind(f, "staff", x.staff);
        } else if (zeit < pos) {
            kind(kind(takt, "backup"), "duration", dauer(pos - zeit));
        }
        pos = zeit;
    }

    // An <attributes> being filled, with its first <time> and <clef>: the schema's
    // order puts the keys before them and the times before the clefs.
    struct Attribute {
        xml_node knoten, takt, schluessel;
    };

    // Writes the entries that begin before ende and leaves the cursor on the first one of the next
    // measure. A note may ring past ende; pos then lies beyond it, and the next voice backs up
    // from there.
    void stimme(xml_node takt, const XTeil& t, XStimme& x, Zeit anfang, Zeit ende, Zeit& pos) {
        const std::vector<NOTE>& n = x.st->noten;
        Attribute attr;
        const std::vector<Zeit>& beginn = x.plan->beginn;
        Zeit attrZeit = -1;
        for (; x.cursor < n.size() && beginn[x.cursor] < ende; ++x.cursor) {
            const std::size_t i = x.cursor;
            const NOTE& e = n[i];
            const Zeit zeit = beginn[i];
            if (zeit < anfang) continue;
            switch (e.kind()) {
            case ArtSchluessel:
            case ArtTonart:
            case ArtTakt: {
                // The other voices of the staff repeat the same signs; written again they would
                // appear twice.
                if (!x.ersteImStaff) break;
                // A new element is needed when the moment changes or a note or bar line came
                // between, since either means the signs belong to another place.
                if (!attr.knoten || attrZeit != zeit) {
                    geheZu(takt, t, x, pos, zeit);
                    attr = {kind(takt, "attributes"), {}, {}};
                    attrZeit = zeit;
                }
                attribut(attr, t, x, e);
                break;
            }
            case ArtTaktstrich:
                // A dotted guide ends no bar: readers would show it as a bar line.
                break;
            case ArtTempo:
                // The tempo holds for the movement: the marks of every voice are written
                // once, with the first voice.
                if (traegtTempi(t, x)) tempi(takt, t, x, pos, zeit, true);
                break;
            case ArtLiedtext:
                // An entry with a target is left to lieder, which writes it as a lyric inside the
                // note.
                if (x.liedZiel[i] < 0) {
                    geheZu(takt, t, x, pos, zeit);
                    worte(takt, t, x, e);
                }
                break;
            default:
                // Marks due by now go before the note, as the note moves pos past them.
                if (traegtTempi(t, x)) tempi(takt, t, x, pos, zeit, true);
                note(takt, t, x, i, pos);
                break;
            }
            // Clef, key and meter of one moment share one <attributes>, a tempo between them too.
            if (e.istNoteOderPause() || e.kind() == ArtTaktstrich) attr = {};
        }
        // Marks that fall after the voice's last entry in this measure. One that stands exactly at
        // ende is left for the next measure.
        if (traegtTempi(t, x)) tempi(takt, t, x, pos, ende, false);
        // Every voice fills its measure, so that the measure keeps its length.
        if (pos < ende) geheZu(takt, t, x, pos, ende);
        // A hairpin that runs to the voice's end stops after its last note.
        if (x.keil && x.cursor >= n.size()) {
            keil(takt, t, x, "stop");
            x.keil = 0;
        }
        (void)anfang;
    }

    static xml_node vor(xml_node eltern, const char* name, xml_node danach) {
        return danach ? eltern.insert_child_before(name, danach) : eltern.append_child(name);
    }

    void attribut(Attribute& attr, const XTeil& t, const XStimme& x, const NOTE& e) {
        const bool mehrere = t.staves.size() > 1;
        if (e.kind() == ArtTonart) {
            // Entries arriving as clef, key, meter still come out in schema order: the clef is
            // appended, the key goes before it, and the meter goes between the two because it is
            // also inserted before the clef.
            xml_node k = vor(attr.knoten, "key", attr.takt ? attr.takt : attr.schluessel);
            if (mehrere) k.append_attribute("number") = x.staff;
            kind(k, "fifths", static_cast<long>(e.keyAccidentals()));
            if (const char* m = ModusName(e.keyMode())) kind(k, "mode", m);
        } else if (e.kind() == ArtTakt) {
            xml_node z = vor(attr.knoten, "time", attr.schluessel);
            if (!attr.takt) attr.takt = z;
            if (mehrere) z.append_attribute("number") = x.staff;
            long num = e.meterNum(), den = e.meterDen();
            // The two signs carry no fraction of their own, but MusicXML wants numbers beside the
            // symbol: 4/4 for common and 2/2 for cut.
            if (num == TaktC) {
                z.append_attribute("symbol") = "common";
                num = den = 4;
            } else if (num == TaktAllaBreve) {
                z.append_attribute("symbol") = "cut";
                num = den = 2;
            }
            kind(z, "beats", num);
            kind(z, "beat-type", den);
        } else {
            xml_node c = kind(attr.knoten, "clef");
            if (!attr.schluessel) attr.schluessel = c;
            if (mehrere) c.append_attribute("number") = x.staff;
            const Schluesselzeichen z = SchluesselZeichen(e.clefType());
            kind(c, "sign", z.zeichen);
            kind(c, "line", z.linie);
            if (e.clefOctave()) kind(c, "clef-octave-change", static_cast<long>(e.clefOctave()));
        }
    }

    xml_node richtung(xml_node takt, const char* lage) {
        xml_node d = kind(takt, "direction");
        if (lage) d.append_attribute("placement") = lage;
        return d;
    }

    // To be called after the direction type and any offset, because the schema puts voice and
    // staff behind them.
    void richtungEnde(xml_node d, const XTeil& t, const XStimme& x) {
        kind(d, "voice", x.nummer);
        if (t.staves.size() > 1) kind(d, "staff", x.staff);
    }

    bool traegtTempi(const XTeil& t, const XStimme& x) const {
        // Compares addresses, so t must be the element of teile_ itself and not a copy. The
        // condition also keeps tempo_ in the hands of a single worker.
        return &t == &teile_.front() && x.nummer == 1;
    }

    // The tempo marks of the movement up to bis (with it when mit): each where it
    // stands, or, when it falls within a note of the first voice, after that note with
    // an offset back to its moment.
    void tempi(xml_node takt, const XTeil& t, const XStimme& x, Zeit& pos, Zeit bis, bool mit) {
        // tempo_ goes on from where the last call stopped, so each mark is written at most once.
        for (; tempo_ != tempi_.end() && (tempo_->first < bis || (mit && tempo_->first == bis));
             ++tempo_) {
            if (tempo_->first >= pos) {
                geheZu(takt, t, x, pos, tempo_->first);
                tempo(takt, t, x, *tempo_->second, 0);
            } else {
                // A whole note from 0 has moved pos to its end; a mark on its third quarter then
                // gets an offset of minus two quarters, which is -2 at one division per quarter.
                tempo(takt, t, x, *tempo_->second, tempo_->first - pos);
            }
        }
    }

    void tempo(xml_node takt, const XTeil& t, const XStimme& x, const NOTE& e, Zeit versatz) {
        xml_node d = richtung(takt, "above");
        // A unit without a MusicXML name leaves just the number, written as words.
        const char* einheit = TempoEinheit(e.tempoUnit());
        if (einheit) {
            xml_node m = kind(kind(d, "direction-type"), "metronome");
            kind(m, "beat-unit", einheit);
            kind(m, "per-minute", static_cast<long>(e.tempoBpm()));
        } else {
            kind(kind(d, "direction-type"), "words", std::to_string(e.tempoBpm()).c_str());
        }
        if (versatz) {
            // With sound set to yes the playback change moves along with the offset; otherwise it
            // would take effect after the note.
            xml_node o = kind(d, "offset", static_cast<long>(versatz / einheit_));
            o.append_attribute("sound") = "yes";
        }
        richtungEnde(d, t, x);
        // Playback counts quarters per minute: 60 half notes give 60 * 4 / 2 = 120, and 120
        // eighths give 60. A unit of 0 is taken as quarters and also avoids the division.
        const double viertel =
            e.tempoUnit() ? e.tempoBpm() * 4.0 / e.tempoUnit() : static_cast<double>(e.tempoBpm());
        kind(d, "sound").append_attribute("tempo") = viertel;
    }

    // Joins the entry's words with spaces: first word 3 and count 2 give words 3 and 4. Index 0
    // adds nothing, and a range past the table is cut short.
    std::string liedWorte(const NOTE& e) const {
        std::string w;
        const std::size_t erstes = e.firstWord();
        for (std::size_t k = erstes; k < erstes + e.wordCount() && k < woerter_.size(); ++k) {
            if (k == 0) continue;
            if (!w.empty()) w += ' ';
            w += woerter_[k];
        }
        return w;
    }

    void worte(xml_node takt, const XTeil& t, const XStimme& x, const NOTE& e) {
        const std::string w = liedWorte(e);
        if (w.empty()) return;
        xml_node d = richtung(takt, e.lyricPlace() == 0 ? "below" : "above");
        kind(kind(d, "direction-type"), "words", w.c_str());
        richtungEnde(d, t, x);
    }

    void keil(xml_node takt, const XTeil& t, const XStimme& x, const char* typ) {
        xml_node d = richtung(takt, "below");
        xml_node w = kind(kind(d, "direction-type"), "wedge");
        w.append_attribute("type") = typ;
        // MusicXML allows the numbers 1 to 16. Voices of a part keep their hairpins apart this
        // way; voice 17 shares number 1 again.
        w.append_attribute("number") = (x.nummer - 1) % 16 + 1;
        richtungEnde(d, t, x);
    }

    // The marks of a moment that MusicXML gives as directions before its first note.
    void richtungen(xml_node takt, const XTeil& t, XStimme& x, std::size_t i) {
        const std::vector<NOTE>& n = x.st->noten;
        // Called for the first note written of a moment, so the dynamic of a further chord tone is
        // not looked at.
        const unsigned code = n[i].dynamic();
        // A hairpin lasts as long as the following notes carry the same code. Any other code ends
        // it, including 0, and a new hairpin has to wait for this stop.
        if (x.keil && code != x.keil) {
            keil(takt, t, x, "stop");
            x.keil = 0;
        }
        if ((code == CodeCrescendo || code == CodeDecrescendo) && x.keil != code) {
            keil(takt, t, x, code == CodeCrescendo ? "crescendo" : "diminuendo");
            x.keil = code;
        } else if (const char* name = DynamikName(code)) {
            xml_node d = richtung(takt, "below");
            kind(kind(kind(d, "direction-type"), "dynamics"), name);
            richtungEnde(d, t, x);
        }
        if (const std::size_t j = x.pedal[i]; j < n.size()) {
            xml_node d = richtung(takt, "below");
            xml_node p = kind(kind(d, "direction-type"), "pedal");
            // For a pedal mark, element holds the value of the type attribute and not the name of
            // an element.
            p.append_attribute("type") = VerzierungVon(n[j].ornament()).element;
            p.append_attribute("line") = "no";
            richtungEnde(d, t, x);
        }
    }

    // Writes one note or rest with its children in the order the schema demands, so new ones must
    // be added at their proper place. A chord tone shares the time of the tone before it and
    // leaves pos alone.
    void note(xml_node takt, const XTeil& t, XStimme& x, std::size_t i, Zeit& pos) {
        const NOTE& e = x.st->noten[i];
        const Zeit zeit = x.plan->beginn[i];
        // The tone before must have the same onset and must not be a rest, since <chord> attaches
        // to the previous note. Anything else at that onset is placed anew with a backup.
        const bool akkord = e.istTon() && x.letzteWarTon && x.letzteNote == zeit;
        if (!akkord) {
            geheZu(takt, t, x, pos, zeit);
            richtungen(takt, t, x, i);
        }
        xml_node no = kind(takt, "note");
        if (akkord) kind(no, "chord");
        if (e.istTon()) {
            xml_node p = kind(no, "pitch");
            // For a tone, kind() is the index of its letter: 0 is C and 6 is B.
            kind(p, "step", std::string(1, "CDEFGAB"[e.kind()]).c_str());
            if (e.accidental()) kind(p, "alter", static_cast<long>(e.accidental()));
            // The stored octave is 3 higher than MusicXML's, so 7 becomes 4. MusicXML knows 0 to
            // 9, and values outside are pulled to the nearest end.
            kind(p, "octave", std::clamp(static_cast<long>(e.octave()) - 3, 0L, 9L));
        } else {
            kind(no, "rest");
        }
        // At least one unit, because MusicXML requires a duration above 0. pos advances by this
        // same length below, so the part's time matches what was written.
        const Zeit laenge = std::max(x.plan->laenge[i], einheit_);
        kind(no, "duration", dauer(laenge));
        // This tie is for playback; notationen adds the visible curve as "tied". A note inside a
        // chain stops one tie before it starts the next.
        if (x.bindet(i)) kind(no, "tie").append_attribute("type") = "stop";
        if (x.gebunden(i)) kind(no, "tie").append_attribute("type") = "start";
        kind(no, "voice", x.nummer);
        if (const char* typ = NotenTyp(e.duration())) {
            kind(no, "type", typ);
            if (!IstTriolenDauer(e.duration()))
                for (unsigned d = 0; d < e.dots() && d < 2; ++d)
                    kind(no, "dot");
        }
        if (e.istTon() && x.plan->vorzeichen[i]) kind(no, "accidental", AlterName(e.accidental()));
        const char* tuplet = nullptr;
        if (IstTriolenDauer(e.duration())) {
            xml_node tm = kind(no, "time-modification");
            kind(tm, "actual-notes", 3L);
            kind(tm, "normal-notes", 2L);
            if (!akkord) {
                // A change of triplet value starts a new bracket, so a broken-off group does not
                // shift the count of the next one.
                if (x.triolenDauer != e.duration()) x.triolen = 0;
                x.triolenDauer = e.duration();
                // Six equal triplets in a row give start, nothing, stop, start, nothing, stop.
                // Chord tones are not counted.
                const int k = x.triolen++ % 3;
                tuplet = k == 0 ? "start" : k == 2 ? "stop" : nullptr;
            }
        } else if (!akkord) {
            // An ordinary note or rest ends the run: the next triplet finds a different value and
            // counts from 0.
            x.triolenDauer = 0;
        }
        // A voice whose stems are set one way (two voices on a staff) says so on each note.
        if (e.istTon() && (x.st->stemDirection() == 1 || x.st->stemDirection() == 2))
            kind(no, "stem", x.st->stemDirection() == 1 ? "up" : "down");
        if (t.staves.size() > 1) kind(no, "staff", x.staff);
        // Unpacks the 3 bits per level: code 33 gives 33 & 7 = 1, begin, at level 1 and 33 >> 3 =
        // 4, a forward hook, at level 2.
        for (unsigned l = 0; l < 5; ++l)
            if (const unsigned art = x.balken[i] >> (3 * l) & 7)
                kind(no, "beam", BalkenArten[art]).append_attribute("number") = l + 1;
        notationen(no, x, i, tuplet, !akkord);
        lieder(no, x, i);
        if (!akkord) {
            pos = zeit + laenge;
            x.letzteNote = zeit;
            x.letzteWarTon = e.istTon();
        }
    }

    // Whether a note or rest of the voice begins after entry i.
    static bool folgtNote(const XStimme& x, std::size_t i) {
        const std::vector<NOTE>& n = x.st->noten;
        // Only a later onset counts, because the pending stop is written by the next note that is
        // not a chord tone.
        for (std::size_t j = i + 1; j < n.size(); ++j)
            if (n[j].istNoteOderPause() && x.plan->beginn[j] > x.plan->beginn[i]) return true;
        return false;
    }

    void notationen(xml_node no, XStimme& x, std::size_t i, const char* tuplet, bool eigen) {
        const NOTE& e = x.st->noten[i];
        xml_node nt;
        // Creates <notations> at the first mark and reuses it afterwards, so a plain note gets no
        // empty element.
        const auto notations = [&] {
            if (!nt) nt = kind(no, "notations");
            return nt;
        };
        // A wavy line ends where its note ends: readers take a stop on the note that
        // follows, before that note's own marks (a start and a stop on one note reads
        // as a stop without a start).
        if (eigen && !x.wellen.empty()) {
            xml_node o = kind(notations(), "ornaments");
            for (int nummer : x.wellen) {
                xml_node stop = kind(o, "wavy-line");
                stop.append_attribute("type") = "stop";
                stop.append_attribute("number") = nummer;
            }
            x.wellen.clear();
        }
        if (x.bindet(i)) kind(notations(), "tied").append_attribute("type") = "stop";
        if (x.gebunden(i)) kind(notations(), "tied").append_attribute("type") = "start";
        // The slur number comes from the voice, so slurs of different voices do not close each
        // other; after 16 voices the numbers repeat.
        const int nummer = (x.nummer - 1) % 16 + 1;
        // Slurs where the plan pairs them: a start without an end is no slur to readers.
        const int32_t bogen = x.plan->bogen[i];
        const Bogenpaar* paar =
            bogen == KeinEintrag ? nullptr : &x.plan->boegen[static_cast<std::size_t>(bogen)];
        if (paar && paar->anfang == i) {
            xml_node s = kind(notations(), "slur");
            s.append_attribute("type") = "start";
            s.append_attribute("number") = nummer;
        }
        if (paar && paar->ende == i) {
            xml_node s = kind(notations(), "slur");
            s.append_attribute("type") = "stop";
            s.append_attribute("number") = nummer;
        }
        if (tuplet) {
            xml_node tu = kind(notations(), "tuplet");
            tu.append_attribute("type") = tuplet;
            // Tells "start" from "stop" by the second and third letter; a bracket is asked for at
            // the start alone.
            if (tuplet[1] == 't' && tuplet[2] == 'a') tu.append_attribute("bracket") = "yes";
        }
        const Verzierung v = VerzierungVon(e.ornament());
        switch (v.ort) {
        case Zeichenort::Verzierung: {
            xml_node o = kind(notations(), "ornaments");
            if (v.triller) kind(o, "trill-mark");
            xml_node z = kind(o, v.element);
            if (v.lang) z.append_attribute("long") = "yes";
            // A number marks a wavy line, which needs both ends. The start goes here, and the stop
            // waits in wellen for the voice's next note or rest.
            if (v.nummer) {
                z.append_attribute("type") = "start";
                z.append_attribute("number") = v.nummer;
                if (folgtNote(x, i)) {
                    x.wellen.push_back(v.nummer);
                } else {
                    // The voice's last note: nowhere else to stop it.
                    xml_node stop = kind(o, v.element);
                    stop.append_attribute("type") = "stop";
                    stop.append_attribute("number") = v.nummer;
                }
            }
            break;
        }
        case Zeichenort::Artikulation:
            kind(kind(notations(), "articulations"), v.element);
            break;
        case Zeichenort::Technik:
            kind(kind(notations(), "technical"), v.element);
            break;
        case Zeichenort::Fermate:
            kind(notations(), "fermata").append_attribute("type") = "upright";
            break;
        case Zeichenort::Arpeggio:
            kind(notations(), "arpeggiate").append_attribute("number") = v.nummer;
            break;
        // A pedal mark is no notation of the note; richtungen has already written it as a
        // direction.
        default:
            break;
        }
    }

    void lieder(xml_node no, XStimme& x, std::size_t i) {
        if (!x.liedTraeger[i]) return;
        const std::vector<NOTE>& n = x.st->noten;
        const StimmenPlan& p = *x.plan;
        // A moment is named by the index of its first entry, so the search starts there and also
        // finds lyrics entries that stand before the note.
        for (std::size_t j = p.moment[i]; j < n.size() && p.moment[j] == p.moment[i]; ++j) {
            if (n[j].kind() != ArtLiedtext || x.liedZiel[j] != static_cast<int32_t>(i)) continue;
            std::string w = liedWorte(n[j]);
            // A closing hyphen means the word goes on. "Hal-", "le-", "lu-", "ja" come out as
            // begin, middle, middle, end, with the hyphens removed, because readers draw them from
            // the syllabic value.
            const bool offen = !w.empty() && w.back() == '-';
            if (offen) w.pop_back();
            const char* silbe =
                x.silbeOffen ? (offen ? "middle" : "end") : (offen ? "begin" : "single");
            x.silbeOffen = offen;
            xml_node l = kind(no, "lyric");
            l.append_attribute("number") = 1;
            // Alignments 2 and 3 write no attribute; the mask keeps the index inside the table.
            static const char* const ausrichtung[] = {"left", "center", nullptr, nullptr};
            if (const char* j2 = ausrichtung[n[j].lyricAlign() & 3])
                l.append_attribute("justify") = j2;
            if (n[j].lyricPlace() != 0) l.append_attribute("placement") = "above";
            kind(l, "syllabic", silbe);
            kind(l, "text", w.c_str());
        }
    }

    const KVD& dok_;
    int s_;
    const SATZ& satz_;
    // Belongs to the caller and is written only before the parallel part begins.
    XmlTexte& texte_;
    std::vector<std::string> woerter_;
    std::vector<XTeil> teile_;
    // The voices in teile_ point into this plan, so its voice list must stay as it is after
    // sammle.
    SatzPlan plan_;
    // The measure bounds of all parts, ascending and without repeats, the first being 0.
    std::set<Zeit> grenzen_;
    std::map<Zeit, const NOTE*> tempi_;
    std::map<Zeit, const NOTE*>::const_iterator tempo_; // the next to write
    Zeit ende_ = 0;
    long divisions_ = 1;
    bool auftakt_ = false; // the first measure is a pickup
    // Time units per division. sammle replaces this starting value by the common divisor, and
    // divisions_ is a quarter divided by it.
    Zeit einheit_ = ZeitProGanze / 4;
    pugi::xml_document doc_;
};

bool endetAufMXL(const std::string& file) {
    std::string ext;
    // A copy, because Trenne_Extension cuts the extension off the string it is given.
    std::string p = file;
    Trenne_Extension(p, &ext);
    // The cast matters: tolower is undefined for the negative values a plain char may have.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "mxl" || ext == ".mxl";
}

} // namespace

std::string MusicXMLText(const KVD& dok, int s, XmlTexte* ersetzt) {
    // A movement that does not exist gives an empty text and leaves ersetzt untouched.
    if (!dok.HoleSatz(s)) return {};
    XmlTexte texte;
    std::string xml = Export(dok, s, texte).text();
    // Added to what the caller already has, so one record can collect the replacements of several
    // movements; it may be null.
    if (ersetzt) ersetzt->Dazu(texte);
    return xml;
}

std::string MusicXMLSatzDatei(const std::string& file, int s) {
    // The first movement keeps the chosen name. For "lied.mxl" the second, s = 1, goes to
    // "lied-2.mxl".
    if (s == 0) return file;
    std::string basis = file, ext;
    Trenne_Extension(basis, &ext);
    if (!ext.empty() && ext[0] != '.') ext = "." + ext;
    return basis + "-" + std::to_string(s + 1) + ext;
}

namespace {

// Returns 1 when all files are in place and 0 after an error message. art decides whether existing
// files may be replaced.
int exportiere(const KVD& dok, Oberflaeche* ui, const std::string& file, Ersetzen art) {
    const bool mxl = endetAufMXL(file);
    const auto fehler = [ui] {
        Melde(ui, txt::MusicXmlSchreibFehler, Symbol::Fehler, Knoepfe::Ok);
        return 0;
    };
    XmlTexte ersetzt;
    // Holds the files of all movements. Abschliessen comes once, after the last one is written, so
    // a failure on the way returns before that step.
    SichereDateiGruppe gruppe;
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s) {
        // Each movement goes to disk at once: only one text is in memory at a time.
        const std::string xml = MusicXMLText(dok, s, &ersetzt);
        std::vector<uint8_t> archiv;
        // When packing is asked for, a failure ends the export; the plain text is not written in
        // its place.
        if (mxl && !PackeMXL(xml, archiv)) return fehler();
        SichereDatei& datei = gruppe.Neu(EchteZieldatei(MusicXMLSatzDatei(file, s)));
        const bool ok = datei.Oeffne() && (mxl ? datei.Schreibe(archiv.data(), archiv.size())
                                               : datei.Schreibe(xml.data(), xml.size()));
        if (!ok) return fehler();
    }
    const Abschluss a = gruppe.Abschliessen(art);
    // A target that already exists gets its own message, naming the file the group failed on;
    // every other failure gets the general one.
    if (a == Abschluss::Existiert) {
        Melde(ui, txt::DateiEntstanden, Symbol::Fehler, Knoepfe::Ok, gruppe.Gescheitert());
        return 0;
    }
    if (a != Abschluss::Ok) return fehler();
    // Comes after the files are complete: replaced characters are worth a warning, but the export
    // still counts as done.
    if (ersetzt.Ersetzt())
        Melde(ui, txt::MusicXmlZeichenErsetzt, Symbol::Warnung, Knoepfe::Ok, ersetzt.Namen());
    return 1;
}

} // namespace

int MusicXML_Export(const KVD& dok, Oberflaeche* ui, const std::string& file) {
    return exportiere(dok, ui, file, Ersetzen::Ja);
}

int MusicXML_ExportNurNeu(const KVD& dok, Oberflaeche* ui, const std::string& file) {
    return exportiere(dok, ui, file, Ersetzen::Nie);
}

// The copy gets the defaults and the piece of dok and nothing else from it; the caller owns it.
std::unique_ptr<KVD> ExportBild(const KVD& dok) {
    auto bild = std::make_unique<KVD>(nullptr, dok.vorgaben());
    bild->piece = dok.piece;
    return bild;
}

} // namespace klav
