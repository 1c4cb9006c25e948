#include "musicxml/mxlimport.h"

#include "analysis/satzplan.h"
#include "common/importdatei.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/utf8.h"
#include "common/zahltext.h"
#include "midi/lade_midi.h"
#include "musicxml/mxlcontainer.h"
#include "musicxml/mxlleser.h"
#include "musicxml/mxlzeichen.h"
#include "musicxml/nebenher.h"
#include "tools/brueche.h"
#include "typeset/texschutz.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>
#include <unordered_map>

namespace klav {

namespace {

using pugi::xml_node;

// Far beyond any real piece; keeps damaged durations from overflowing.
constexpr double MaxViertel = 1e7;
// Divisions per quarter: positive, at most what any program writes many times over.
constexpr double MaxTeilung = 1e9;
// The octaves of MusicXML that the entries' octaves 0..15 hold (4: the middle C's).
constexpr int MinOktave = -3, MaxOktave = 12;
// Tempo marks hold 1..65535 beats a minute.
constexpr double MaxTempo = 65535;
// Notes of a tuplet.
constexpr int MaxTupel = 1000;

// A time of the file in quarters, exact: num/den reduced. The file's durations count
// in divisions that change from measure to measure, so a position is a sum of
// fractions; it becomes the plan's time only where an entry is written.
struct Viertel {
    int64_t num = 0;
    int64_t den = 1;

    static Viertel aus(__int128 n, __int128 d) {
        // Far beyond MaxViertel: a sum of damaged durations stops there, so that num
        // stays within 62 bits.
        constexpr __int128 MaxBetrag = static_cast<__int128>(1) << 31;
        if (n > MaxBetrag * d) return {static_cast<int64_t>(MaxBetrag), 1};
        if (n < -MaxBetrag * d) return {-static_cast<int64_t>(MaxBetrag), 1};
        const __int128 g = Ggt(n < 0 ? -n : n, d);
        if (g > 1) n /= g, d /= g;
        // A sum of many odd divisions: beyond the plan's time nothing can be written,
        // so the fraction is cut to it (once: its denominator then divides a quarter's).
        constexpr __int128 MaxNenner = static_cast<__int128>(1) << 30;
        if (d > MaxNenner) {
            constexpr __int128 q = ZeitProGanze / 4;
            return aus((n * q + (n < 0 ? -d / 2 : d / 2)) / d, q);
        }
        return {static_cast<int64_t>(n), static_cast<int64_t>(d)};
    }
    static __int128 Ggt(__int128 a, __int128 b) {
        while (b != 0) {
            const __int128 r = a % b;
            a = b;
            b = r;
        }
        return a == 0 ? 1 : a;
    }
    Viertel operator+(Viertel o) const {
        return aus(static_cast<__int128>(num) * o.den + static_cast<__int128>(o.num) * den,
                   static_cast<__int128>(den) * o.den);
    }
    Viertel operator-(Viertel o) const { return *this + Viertel{-o.num, o.den}; }
    bool operator<(Viertel o) const {
        return static_cast<__int128>(num) * o.den < static_cast<__int128>(o.num) * den;
    }
    double wert() const { return static_cast<double>(num) / static_cast<double>(den); }
    // In the plan's time, to the nearest (only a value finer than it is rounded).
    Zeit zeit() const {
        const __int128 p = static_cast<__int128>(num) * (ZeitProGanze / 4);
        const Zeit z = static_cast<Zeit>((p + den / 2) / den);
        return std::clamp<Zeit>(z, 0, static_cast<Zeit>(MaxViertel) * (ZeitProGanze / 4));
    }
};

Viertel Max(Viertel a, Viertel b) {
    return a < b ? b : a;
}
Viertel Min(Viertel a, Viertel b) {
    return b < a ? b : a;
}

// A number of the file as a fraction: exact for integers and for decimals of up to
// six places (below 10^12).
Viertel AlsBruch(double w) {
    // The numbers are checked against their ranges before (at most 1e16).
    if (w == std::floor(w) || std::fabs(w) >= 1e12) return {std::llround(w), 1};
    return Viertel::aus(static_cast<__int128>(std::llround(w * 1e6)), 1000000);
}

struct Ereignis {
    Zeit zeit;
    uint32_t folge;
    NOTE n;
    int worte = -1; // lyrics: index of its words
    // The slur field holds a tie's start (1) or stop (2) and no slur's.
    uint8_t bindung = 0;
    // A note or rest: where the file's duration ends it; -1 for other entries.
    Zeit bis = -1;
};

// A part-wide entry: bar lines for every voice, attributes for the voices of a staff
// (0: all), tempo and texts for the first voice of a staff.
struct TeilEreignis {
    Ereignis e;
    int staff;
    bool nurErste;
};

struct IStimme {
    std::string schluessel;
    int staff = 1;
    std::string instrument;
    std::vector<Ereignis> ereignisse;
    int hoch = 0, tief = 0, frei = 0; // notes by their stem
    unsigned keil = 0;
    bool silbeOffen = false;
};

// Sound data from the part list. Channel and program count from 0 here, and -1 means the file gave
// none.
struct Instrument {
    std::string name;
    int kanal = -1;
    int programm = -1;
};

// What the score could not take, which marks and which numbers those were.
struct Ausgelassen {
    std::set<int> was;
    std::set<std::string> zeichen, zahlen, schriftzeichen;
    std::size_t stimmen = 0; // voices over the limit
    std::string abTeil;      // the first part that lost voices
    // What arrived in another form than the file's, and the chord symbols among it.
    std::set<int> geaendert;
    std::size_t akkorde = 0;
    void merke(int id) { was.insert(id); }
    void merkeZeichen(const std::string& name) {
        was.insert(txt::AusgelassenZeichen);
        zeichen.insert(name);
    }
    void merkeZahl(const std::string& name) {
        was.insert(txt::AusgelassenZahlen);
        zahlen.insert(name);
    }
    void nimm(const Ausgelassen& a) {
        was.insert(a.was.begin(), a.was.end());
        zeichen.insert(a.zeichen.begin(), a.zeichen.end());
        zahlen.insert(a.zahlen.begin(), a.zahlen.end());
        schriftzeichen.insert(a.schriftzeichen.begin(), a.schriftzeichen.end());
        geaendert.insert(a.geaendert.begin(), a.geaendert.end());
        akkorde += a.akkorde;
    }

    // A number of the file: the text of an element or an attribute, true with wert when
    // it is a number within [min, max]. A missing one gives false; so does any other
    // text, which is named among the numbers out of range. Checked before any
    // arithmetic, so that no value of the file can overflow it.
    template <class T>
    bool zahl(const char* text, bool da, const char* name, T min, T max, T& wert) {
        if (!da) return false;
        bool gut = false;
        if constexpr (std::is_integral_v<T>) {
            int64_t w = 0;
            gut = GanzeZahl(text, w) && w >= min && w <= max;
            if (gut) wert = static_cast<T>(w);
        } else {
            double w = 0;
            gut = Dezimalzahl(text, w) && w >= min && w <= max;
            if (gut) wert = w;
        }
        if (!gut) merkeZahl(name);
        return gut;
    }
    template <class T> bool zahl(xml_node n, const char* name, T min, T max, T& wert) {
        return zahl(n.text().get(), static_cast<bool>(n), name, min, max, wert);
    }
    template <class T> bool zahl(pugi::xml_attribute a, const char* name, T min, T max, T& wert) {
        return zahl(a.value(), static_cast<bool>(a), name, min, max, wert);
    }
};

// A staff number of the file: 1..255 (the sub-systems a voice can name).
constexpr int MaxStaff = 255;

// A missing element yields an empty string, since pugixml answers calls on a null node with
// defaults. Callers can therefore chain child() without testing each step.
std::string text(xml_node n) {
    return n.text().as_string();
}

// The children of a <note>, found in one pass (a note has many, and large files
// have many notes).
struct NotenTeile {
    // A node stays null when the note has no such child. Tests like "if (t.grace)" ask for
    // presence, and reading a null node gives the default value.
    xml_node grace, chord, duration, staff, voice, instrument, pitch, unpitched, type, zeit,
        notations, stem;
    unsigned punkte = 0;
    bool bindungAnfang = false, bindungEnde = false, lied = false;

    explicit NotenTeile(xml_node k) {
        for (xml_node c : k.children()) {
            const char* n = c.name();
            if (std::strcmp(n, "duration") == 0)
                duration = c;
            else if (std::strcmp(n, "voice") == 0)
                voice = c;
            else if (std::strcmp(n, "type") == 0)
                type = c;
            else if (std::strcmp(n, "pitch") == 0)
                pitch = c;
            else if (std::strcmp(n, "staff") == 0)
                staff = c;
            else if (std::strcmp(n, "notations") == 0)
                notations = c;
            else if (std::strcmp(n, "dot") == 0)
                ++punkte;
            else if (std::strcmp(n, "chord") == 0)
                chord = c;
            else if (std::strcmp(n, "tie") == 0)
                bindung(c);
            else if (std::strcmp(n, "lyric") == 0)
                lied = true;
            else if (std::strcmp(n, "time-modification") == 0)
                zeit = c;
            else if (std::strcmp(n, "instrument") == 0)
                instrument = c;
            else if (std::strcmp(n, "stem") == 0)
                stem = c;
            else if (std::strcmp(n, "grace") == 0)
                grace = c;
            else if (std::strcmp(n, "unpitched") == 0)
                unpitched = c;
        }
        // Ties may be given as <tie>, as <tied> within the notations, or as both. Either is
        // enough, and giving both changes nothing.
        for (xml_node t : notations.children("tied"))
            bindung(t);
    }
    // Only ever switches the flags on, so a note that ends one tie and starts the next keeps both.
    void bindung(xml_node t) {
        const char* typ = t.attribute("type").value();
        bindungAnfang = bindungAnfang || std::strcmp(typ, "start") == 0;
        bindungEnde = bindungEnde || std::strcmp(typ, "stop") == 0;
    }
};

// The characters of a text that the typesetter has a glyph for (a control character
// is white space); the others are removed, and entfernt learns which, as "U+266E".
std::string Setzbar(const std::string& t, std::set<std::string>& entfernt) {
    std::string r;
    r.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        uint32_t z = 0;
        std::size_t n = Utf8Zeichen(t, i, z);
        // pugixml gives UTF-8; a damaged byte cannot stand in a text either.
        if (n == 0) z = static_cast<unsigned char>(t[i]), n = 1;
        if (z < 0x20 || z == 0x7F) {
            r += ' ';
        } else if (n > 1 && SchriftFuer(z) == TexSchrift::Keine) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(z));
            entfernt.insert(name);
        } else if (n == 1 && z >= 0x80) {
            char name[16];
            std::snprintf(name, sizeof name, "Byte 0x%02X", static_cast<unsigned>(z));
            entfernt.insert(name);
        } else {
            r.append(t, i, n);
        }
        i += n;
    }
    return r;
}

// The suffix a lead sheet prints for a chord kind of MusicXML.
std::string AkkordArt(const std::string& art) {
    static const std::map<std::string, std::string> namen = {
        {"major", ""},
        {"minor", "m"},
        {"augmented", "+"},
        {"diminished", "dim"},
        {"dominant", "7"},
        {"major-seventh", "maj7"},
        {"minor-seventh", "m7"},
        {"diminished-seventh", "dim7"},
        {"augmented-seventh", "+7"},
        {"half-diminished", "m7\u266D"
                            "5"},
        {"major-minor", "m(maj7)"},
        {"major-sixth", "6"},
        {"minor-sixth", "m6"},
        {"dominant-ninth", "9"},
        {"major-ninth", "maj9"},
        {"minor-ninth", "m9"},
        {"dominant-11th", "11"},
        {"major-11th", "maj11"},
        {"minor-11th", "m11"},
        {"dominant-13th", "13"},
        {"major-13th", "maj13"},
        {"minor-13th", "m13"},
        {"suspended-second", "sus2"},
        {"suspended-fourth", "sus4"},
        {"power", "5"},
        {"none", "N.C."},
        {"pedal", "ped"},
        {"Neapolitan", "N6"},
        {"Italian", "It+6"},
        {"French", "Fr+6"},
        {"German", "Ger+6"},
        {"Tristan", "Tristan"},
    };
    const auto it = namen.find(art);
    return it == namen.end() ? std::string() : it->second;
}

// The part list: names and instruments by id, read once and only read by the
// readers of the parts.
struct Teilliste {
    std::map<std::string, std::string> namen, ersterMidi; // by part id
    std::map<std::string, Instrument> instrumente;        // by instrument id
    std::map<std::string, std::vector<std::string>> instrumenteDesTeils;

    void lies(xml_node sp, Ausgelassen& aus) {
        const std::string id = sp.attribute("id").value();
        namen[id] = text(sp.child("part-name"));
        for (xml_node si : sp.children("score-instrument")) {
            instrumente[si.attribute("id").value()].name = text(si.child("instrument-name"));
            instrumenteDesTeils[id].push_back(si.attribute("id").value());
        }
        for (xml_node mi : sp.children("midi-instrument")) {
            Instrument& in = instrumente[mi.attribute("id").value()];
            int kanal = 0, programm = 0;
            if (aus.zahl(mi.child("midi-channel"), "midi-channel", 1, 16, kanal))
                in.kanal = kanal - 1;
            if (aus.zahl(mi.child("midi-program"), "midi-program", 1, 128, programm))
                in.programm = programm - 1;
            if (ersterMidi.find(id) == ersterMidi.end())
                ersterMidi[id] = mi.attribute("id").value();
        }
    }

    template <class T>
    static const T& bei(const std::map<std::string, T>& m, const std::string& id) {
        static const T leer{};
        const auto it = m.find(id);
        return it == m.end() ? leer : it->second;
    }
};

// A voice as the score takes it.
struct Fertig {
    int teil = 0;
    int staff = 1;
    int kanal = -1;
    int programm = -1;
    uint8_t hals = 0;
    int transponiert = 0; // semitones from the written to the sounding pitch
    std::string name;
    std::vector<Ereignis> ereignisse;
};

// The reader of one part. It holds only what belongs to its part, so that the parts
// are read side by side and a score of many parts costs what its parts do.
class TeilLeser {
  public:
    TeilLeser(const Teilliste& liste, int nummer) : liste_(liste), teilNr_(nummer) {}

    std::size_t stimmenAnzahl() const { return stimmen_.size(); }
    // The part's name, or its id when it has none.
    std::string name() const {
        const std::string& n = Teilliste::bei(liste_.namen, id_);
        return n.empty() ? id_ : n;
    }

    void lies(const MusicXmlBaum::Teil& t) {
        id_ = t.knoten.attribute("id").value();
        Viertel anfang;
        int rechts = -1; // bar type at the end of the measure before, -1 none
        bool ersterTakt = true;
        for (xml_node takt : t.takte) {
            // The bar line between the measure before and this one.
            int links = -1, ende = 0;
            for (xml_node b : takt.children("barline"))
                if (std::strcmp(b.attribute("location").value(), "left") == 0) {
                    if (std::strcmp(b.child("repeat").attribute("direction").value(), "forward") ==
                        0)
                        links = 4;
                    if (xml_node e = b.child("ending"))
                        if (std::strcmp(e.attribute("type").value(), "start") == 0)
                            ende = DezimalWert(e.attribute("number").value()) >= 2 ? 8 : 7;
                }
            const Zeit t0 = anfang.zeit();
            taktAnfaenge_.push_back(t0);
            if (!ersterTakt || links >= 0) {
                int typ = links == 4 ? (rechts == 5 ? 6 : 4) : rechts;
                if (ersterTakt && typ != 4) typ = -1;
                if (typ >= 0) teilEreignis(t0, NeuerTaktstrich(static_cast<unsigned>(typ)), 0);
            }
            if (ende) teilEreignis(t0, NeuerTaktstrich(static_cast<unsigned>(ende)), 0);
            ersterTakt = false;
            Viertel pos = anfang, ende2 = anfang, letzteNote = anfang;
            rechts = 0;
            for (xml_node k : takt.children()) {
                const char* name = k.name();
                if (std::strcmp(name, "attributes") == 0) {
                    attribute(k, pos.zeit());
                } else if (std::strcmp(name, "note") == 0) {
                    note(k, pos, letzteNote);
                } else if (std::strcmp(name, "backup") == 0) {
                    pos = Max(anfang, pos - dauer(k.child("duration")));
                } else if (std::strcmp(name, "forward") == 0) {
                    pos = pos + dauer(k.child("duration"));
                } else if (std::strcmp(name, "harmony") == 0) {
                    akkord(k, pos.zeit());
                } else if (std::strcmp(name, "direction") == 0) {
                    richtung(k, pos);
                } else if (std::strcmp(name, "sound") == 0) {
                    klang(k, pos.zeit(), 1, std::string());
                } else if (std::strcmp(name, "barline") == 0) {
                    const char* ort = k.attribute("location").value();
                    if (std::strcmp(ort, "middle") == 0) {
                        teilEreignis(pos.zeit(), NeuerTaktstrich(9), 0);
                    } else if (std::strcmp(ort, "left") != 0) {
                        rechts = rechterStrich(k);
                    }
                }
                ende2 = Max(ende2, pos);
            }
            anfang = Min(ende2, AlsBruch(MaxViertel));
        }
        if (rechts >= 0)
            teilEreignis(anfang.zeit(), NeuerTaktstrich(static_cast<unsigned>(rechts)), 0);
        teilEnde_ = anfang.zeit();
    }

    // The first hoechstens voices in staff order become voices of the score; what was
    // read is freed.
    void schliesse(std::size_t hoechstens) {
        if (!stimmen_.empty()) schliesseTeil(hoechstens);
        std::vector<IStimme>().swap(stimmen_);
        std::unordered_map<std::string, std::size_t>().swap(stimmeNr_);
        std::vector<TeilEreignis>().swap(teilEreignisse_);
    }

  private:
    friend class Import;

    IStimme& stimme(const std::string& schluessel, int staff) {
        const auto [it, neu] = stimmeNr_.emplace(schluessel, stimmen_.size());
        if (!neu) return stimmen_[it->second];
        IStimme s;
        s.schluessel = schluessel;
        s.staff = staff;
        stimmen_.push_back(std::move(s));
        return stimmen_.back();
    }

    void teilEreignis(Zeit zeit, const NOTE& n, int staff, bool nurErste = false, int worte = -1) {
        teilEreignisse_.push_back({{zeit, folge_++, n, worte}, staff, nurErste});
    }

    // A staff number, vorgabe when there is none or it is out of range.
    template <class Quelle> int staffVon(Quelle q, const char* name, int vorgabe) {
        int staff = vorgabe;
        aus_.zahl(q, name, 1, MaxStaff, staff);
        return staff;
    }

    // The number of a line or an arpeggio among those at one note: 1..16.
    int ebene(xml_node k, const char* name) {
        int nummer = 1;
        aus_.zahl(k.attribute("number"), name, 1, 16, nummer);
        return nummer;
    }

    static int rechterStrich(xml_node b) {
        // The repeat is tested before the style, since a backward repeat normally also carries a
        // style such as "light-heavy" and would otherwise become a mere final bar.
        if (std::strcmp(b.child("repeat").attribute("direction").value(), "backward") == 0)
            return 5;
        const std::string stil = text(b.child("bar-style"));
        if (stil == "none") return -1;
        if (stil == "regular") return 1;
        if (stil == "light-light" || stil == "heavy-heavy" || stil == "heavy-light") return 2;
        if (stil == "light-heavy" || stil == "heavy") return 3;
        return 0;
    }

    // In quarters; a length beyond MaxViertel is named as out of range.
    Viertel dauer(xml_node duration) {
        double d = 0;
        if (!aus_.zahl(duration, "duration", 0.0, MaxViertel * MaxTeilung, d)) return {};
        if (d / divisions_ > MaxViertel) {
            aus_.merkeZahl("duration");
            return {};
        }
        const Viertel a = AlsBruch(d), b = AlsBruch(divisions_);
        return Viertel::aus(static_cast<__int128>(a.num) * b.den,
                            static_cast<__int128>(a.den) * b.num);
    }

    void attribute(xml_node a, Zeit zeit) {
        double teilung = 0;
        if (aus_.zahl(a.child("divisions"), "divisions", 0.0, MaxTeilung, teilung)) {
            if (teilung > 0)
                divisions_ = teilung;
            else
                aus_.merkeZahl("divisions");
        }
        int staves = 1;
        if (aus_.zahl(a.child("staves"), "staves", 1, MaxStaff, staves))
            hoechsterStaff_ = std::max(hoechsterStaff_, staves);
        for (xml_node k : a.children("key")) {
            if (!k.child("fifths")) {
                aus_.merkeZeichen("key");
                continue;
            }
            int f = 0;
            if (!aus_.zahl(k.child("fifths"), "fifths", -7, 7, f)) continue;
            int modus = ModusAusName(text(k.child("mode")));
            if (modus < 0) modus = 0;
            teilEreignis(zeit, NeueTonart(f, static_cast<unsigned>(modus)),
                         staffVon(k.attribute("number"), "key number", 0));
        }
        for (xml_node t : a.children("time")) {
            const std::string symbol = t.attribute("symbol").value();
            const xml_node beats = t.child("beats");
            int64_t zahl = 0;
            // Beats such as "3+2" and a time without beats or beat type have no counterpart.
            if (!GanzeZahl(beats.text().get(), zahl) || !t.child("beat-type")) {
                aus_.merkeZeichen("time");
                continue;
            }
            int num = 0, den = 0;
            if (!aus_.zahl(beats, "beats", 1, 250, num) ||
                !aus_.zahl(t.child("beat-type"), "beat-type", 1, 128, den))
                continue;
            NOTE n = NeuerTakt(static_cast<unsigned>(num), static_cast<unsigned>(den));
            if (symbol == "common" && num == 4 && den == 4)
                n = NeuerTakt(TaktC, TaktC);
            else if (symbol == "cut" && num == 2 && den == 2)
                n = NeuerTakt(TaktAllaBreve, TaktAllaBreve);
            teilEreignis(zeit, n, staffVon(t.attribute("number"), "time number", 0));
        }
        for (xml_node t : a.children("transpose"))
            transposition(t, zeit);
        for (xml_node c : a.children("clef")) {
            const std::string zeichen = text(c.child("sign"));
            int linie = zeichen == "F" ? 4 : 2, oktave = 0;
            aus_.zahl(c.child("line"), "line", 1, 5, linie);
            const int typ = SchluesselAusZeichen(zeichen, linie);
            if (typ < 0) aus_.merkeZeichen("clef");
            aus_.zahl(c.child("clef-octave-change"), "clef-octave-change", -2, 2, oktave);
            teilEreignis(zeit, NeuerSchluessel(typ < 0 ? 0u : static_cast<unsigned>(typ), oktave),
                         staffVon(c.attribute("number"), "clef number", 1));
        }
    }

    // A transposing instrument: the file writes the pitch its player reads; the voice
    // keeps it and sounds the interval away. The voice holds one interval of at most an
    // octave: a later change or a wider one is named.
    void transposition(xml_node t, Zeit zeit) {
        int halbtoene = 0, oktaven = 0;
        aus_.zahl(t.child("chromatic"), "chromatic", -24, 24, halbtoene);
        aus_.zahl(t.child("octave-change"), "octave-change", -4, 4, oktaven);
        int weg = halbtoene + 12 * oktaven;
        // Doubled an octave below: the part sounds in both, its lower octave is left.
        if (t.child("double")) aus_.merke(txt::AusgelassenTransposition);
        const int staff = staffVon(t.attribute("number"), "transpose number", 0);
        if (weg < -12 || weg > 12) {
            aus_.merke(txt::AusgelassenTransposition);
            weg = 0;
        }
        const auto [it, neu] = transpositionen_.emplace(staff, weg);
        if (!neu && it->second != weg) aus_.merke(txt::AusgelassenTransposition);
        if (neu && zeit > 0 && weg != 0) aus_.merke(txt::AusgelassenTransposition);
    }

    // The interval of the voices of a staff.
    int transpositionVon(int staff) const {
        auto it = transpositionen_.find(staff);
        if (it == transpositionen_.end()) it = transpositionen_.find(0);
        return it == transpositionen_.end() ? 0 : it->second;
    }

    // A chord symbol as the text a lead sheet prints, above the first voice of its staff:
    // root, kind, added or altered degrees, bass ("C♯m7", "B♭7/D", "G7(♭9)").
    void akkord(xml_node h, Zeit zeit) {
        std::string t;
        const auto ton = [&](xml_node n, const char* schritt, const char* alter) {
            std::string r = text(n.child(schritt));
            double a = 0;
            if (aus_.zahl(n.child(alter), alter, -2.0, 2.0, a))
                for (long k = std::lround(a); k != 0; k += k > 0 ? -1 : 1)
                    r += k > 0 ? "\u266F" : "\u266D";
            return r;
        };
        if (xml_node r = h.child("root"))
            t = ton(r, "root-step", "root-alter");
        else if (xml_node f = h.child("function"))
            t = text(f);
        else if (xml_node n = h.child("numeral"))
            t = text(n.child("numeral-root"));
        const xml_node art = h.child("kind");
        if (pugi::xml_attribute a = art.attribute("text"))
            t += a.value();
        else
            t += AkkordArt(text(art));
        for (xml_node g : h.children("degree")) {
            if (std::strcmp(g.attribute("print-object").value(), "no") == 0) continue;
            const std::string typ = text(g.child("degree-type"));
            std::string stufe = text(g.child("degree-value"));
            double a = 0;
            if (aus_.zahl(g.child("degree-alter"), "degree-alter", -2.0, 2.0, a) && a != 0)
                stufe = std::string(a > 0 ? "\u266F" : "\u266D") + stufe;
            t += typ == "add" ? "add" + stufe : typ == "subtract" ? "no" + stufe : stufe;
        }
        if (xml_node b = h.child("bass")) t += "/" + ton(b, "bass-step", "bass-alter");
        if (t.empty()) return;
        ++aus_.akkorde;
        aus_.geaendert.insert(txt::AngepasstAkkordsymbole);
        // Blanks would make words of their own.
        std::replace(t.begin(), t.end(), ' ', '_');
        worte(std::string(), staffVon(h.child("staff"), "staff", 1), zeit, t, true);
    }

    // The voice a direction belongs to: its own, else the first one of its staff.
    void richtung(xml_node d, Viertel pos) {
        const Zeit zeit = pos.zeit();
        // A tempo that sounds where the offset puts it, as the export writes a mark that
        // falls within a note.
        Zeit tempoZeit = zeit;
        if (xml_node o = d.child("offset");
            o && std::strcmp(o.attribute("sound").value(), "yes") == 0) {
            double v = 0;
            if (aus_.zahl(o, "offset", -MaxViertel * MaxTeilung, MaxViertel * MaxTeilung, v) &&
                std::fabs(v) / divisions_ <= MaxViertel) {
                const Viertel a = AlsBruch(v), b = AlsBruch(divisions_);
                tempoZeit = (pos + Viertel::aus(static_cast<__int128>(a.num) * b.den,
                                                static_cast<__int128>(a.den) * b.num))
                                .zeit();
            }
        }
        const std::string v = text(d.child("voice"));
        const int staff = staffVon(d.child("staff"), "staff", 1);
        const std::string schluessel = v.empty() ? std::string() : v;
        bool metronom = false;
        for (xml_node dt : d.children("direction-type"))
            for (xml_node k : dt.children()) {
                const std::string name = k.name();
                if (name == "dynamics") {
                    for (xml_node m : k.children()) {
                        const int code = DynamikAusName(m.name());
                        if (code < 0)
                            aus_.merkeZeichen(m.name());
                        else
                            merkeMarke(schluessel, staff, static_cast<unsigned>(code), 0);
                    }
                } else if (name == "wedge") {
                    const std::string typ = k.attribute("type").value();
                    keile_[schluessel.empty() ? "#" + std::to_string(staff) : schluessel] =
                        typ == "crescendo"    ? CodeCrescendo
                        : typ == "diminuendo" ? CodeDecrescendo
                                              : 0;
                } else if (name == "words") {
                    worte(schluessel, staff, zeit, text(k),
                          std::strcmp(d.attribute("placement").value(), "below") != 0);
                } else if (name == "metronome") {
                    const unsigned einheit = TempoEinheitAusName(text(k.child("beat-unit")));
                    double bpm = 0;
                    if (einheit && !k.child("beat-unit-dot") &&
                        aus_.zahl(k.child("per-minute"), "per-minute", 1.0, MaxTempo, bpm)) {
                        tempo(schluessel, staff, tempoZeit,
                              NeuesTempo(static_cast<unsigned>(std::lround(bpm)), einheit));
                        metronom = true;
                    }
                } else if (name == "pedal") {
                    const std::string typ = k.attribute("type").value();
                    if (typ == "start" || typ == "stop")
                        merkeMarke(schluessel, staff, KeineDynamik, typ == "start" ? 13 : 12);
                } else {
                    aus_.merkeZeichen(name);
                }
            }
        if (!metronom)
            if (xml_node s = d.child("sound")) klang(s, tempoZeit, staff, schluessel);
    }

    void klang(xml_node s, Zeit zeit, int staff, const std::string& schluessel) {
        double t = 0;
        if (aus_.zahl(s.attribute("tempo"), "sound tempo", 1.0, MaxTempo, t))
            tempo(schluessel, staff, zeit, NeuesTempo(static_cast<unsigned>(std::lround(t)), 4));
    }

    // A tempo holds for the movement, whichever part or voice the file gives it to:
    // every voice of the score gets it.
    void tempo(const std::string&, int, Zeit zeit, const NOTE& n) { tempi_.emplace(zeit, n); }

    void worte(const std::string& schluessel, int staff, Zeit zeit, const std::string& w,
               bool oben) {
        NOTE n;
        n.setKind(ArtLiedtext);
        n.setLyricPlace(oben ? 1 : 0);
        n.setLyricAlign(2);
        const int index = wortListe(w, false);
        if (index < 0) return;
        if (!schluessel.empty())
            stimme(schluessel, staff).ereignisse.push_back({zeit, folge_++, n, index});
        else
            teilEreignis(zeit, n, staff, true, index);
    }

    // The words of a text, split at white space; -1 for none.
    int wortListe(const std::string& roh, bool offen) {
        const std::string w = Setzbar(roh, aus_.schriftzeichen);
        if (!aus_.schriftzeichen.empty()) aus_.merke(txt::AusgelassenSchriftzeichen);
        std::istringstream in(w);
        std::vector<std::string> teile;
        std::string wort;
        while (in >> wort)
            teile.push_back(wort);
        if (teile.empty()) teile.push_back(std::string());
        if (offen) teile.back() += '-';
        if (teile.size() == 1 && teile.back().empty()) return -1;
        woerter_.push_back(std::move(teile));
        return static_cast<int>(woerter_.size()) - 1;
    }

    // A mark waiting for its note. With an empty key any voice on the staff may take it, otherwise
    // only the named one.
    struct Marke {
        std::string schluessel;
        int staff;
        unsigned dynamik;
        unsigned verzierung;
    };

    void merkeMarke(const std::string& schluessel, int staff, unsigned dynamik,
                    unsigned verzierung) {
        marken_.push_back({schluessel, staff, dynamik, verzierung});
    }

    void note(xml_node k, Viertel& pos, Viertel& letzteNote) {
        const NotenTeile t(k);
        if (t.grace) {
            aus_.merke(txt::AusgelassenVorschlaege);
            return;
        }
        const bool akkord = static_cast<bool>(t.chord);
        const Viertel d = dauer(t.duration);
        const int staff = staffVon(t.staff, "staff", 1);
        hoechsterStaff_ = std::max(hoechsterStaff_, staff);
        std::string v = t.voice.text().as_string();
        if (v.empty()) v = "#" + std::to_string(staff);
        IStimme& st = stimme(v, staff);
        // The note stays in its voice, on the voice's staff.
        if (st.staff != staff) aus_.geaendert.insert(txt::AngepasstStaffwechsel);
        if (st.instrument.empty()) st.instrument = t.instrument.attribute("id").value();
        const Viertel anfang = akkord ? letzteNote : pos;
        if (!akkord) {
            letzteNote = pos;
            pos = pos + d;
        }
        NOTE n;
        if (t.pitch || t.unpitched) {
            const char* h = t.stem.text().get();
            ++(std::strcmp(h, "up") == 0     ? st.hoch
               : std::strcmp(h, "down") == 0 ? st.tief
                                             : st.frei);
        }
        if (t.pitch) {
            const char* schritt = "";
            double alter = 0;
            int oktave = 4;
            for (xml_node c : t.pitch.children()) {
                const char* name = c.name();
                if (std::strcmp(name, "step") == 0)
                    schritt = c.text().get();
                else if (std::strcmp(name, "octave") == 0)
                    aus_.zahl(c, "octave", MinOktave, MaxOktave, oktave);
                else if (std::strcmp(name, "alter") == 0)
                    aus_.zahl(c, "alter", -2.0, 2.0, alter);
            }
            n = ton(schritt, alter, oktave);
        } else if (t.unpitched) {
            int oktave = 4;
            aus_.zahl(t.unpitched.child("display-octave"), "display-octave", MinOktave, MaxOktave,
                      oktave);
            n = ton(text(t.unpitched.child("display-step")), 0, oktave);
        } else {
            // An invisible rest only makes room, as a forward does.
            if (std::strcmp(k.attribute("print-object").value(), "no") == 0) return;
            n.setKind(ArtPause);
            n.setDynamic(KeineDynamik);
            n.setSlur(KeinBogen);
        }
        wert(n, t, d.zeit());
        uint8_t bindung = 0;
        if (n.istTon()) bindung = bindungen(n, t);
        if (t.notations) zeichen(n, t.notations);
        const Zeit zeit = anfang.zeit();
        if (!akkord) {
            // The marks of the directions before it and a running hairpin.
            for (auto it = marken_.begin(); it != marken_.end();) {
                if (it->schluessel == v || (it->schluessel.empty() && it->staff == staff)) {
                    if (it->dynamik != KeineDynamik) n.setDynamic(it->dynamik);
                    if (it->verzierung && n.ornament() == 0) n.setOrnament(it->verzierung);
                    it = marken_.erase(it);
                } else {
                    ++it;
                }
            }
            if (n.dynamic() == KeineDynamik && !keile_.empty()) {
                auto it = keile_.find(v);
                if (it == keile_.end()) it = keile_.find("#" + std::to_string(staff));
                if (it != keile_.end() && it->second) n.setDynamic(it->second);
            }
        }
        st.ereignisse.push_back({zeit, folge_++, n, -1, bindung, (anfang + d).zeit()});
        if (t.lied)
            for (xml_node l : k.children("lyric"))
                lied(st, l, zeit);
    }

    NOTE ton(const std::string& schritt, double alter, int oktave) {
        static const char schritte[] = "CDEFGAB";
        const char* p = schritt.size() == 1 ? std::strchr(schritte, schritt[0]) : nullptr;
        if (!p || !*p) {
            aus_.merkeZeichen("step");
            p = schritte;
        }
        // alter in -2..2 and the octave in range, as read: quarter tones have no counterpart.
        const long a = std::lround(alter);
        if (a != alter) aus_.merkeZeichen("alter");
        NOTE n = NeueNote(static_cast<unsigned>(p - schritte), static_cast<int>(a),
                          static_cast<unsigned>(oktave - MinOktave), 4);
        n.setSlur(KeinBogen);
        n.setDynamic(KeineDynamik);
        return n;
    }

    // The note value: from <type>, dots and a triplet, else from the length.
    void wert(NOTE& n, const NotenTeile& t, Zeit laenge) {
        unsigned d = DauerAusTyp(t.type.text().as_string());
        unsigned punkte = t.punkte;
        if (xml_node tm = t.zeit) {
            int ist = 1, normal = 1;
            aus_.zahl(tm.child("actual-notes"), "actual-notes", 1, MaxTupel, ist);
            aus_.zahl(tm.child("normal-notes"), "normal-notes", 1, MaxTupel, normal);
            if (ist == 3 && normal == 2 && d >= 1 && d <= 64) {
                d = d * 3 / 2;
                if (d == 1) d = 0;
                if (punkte) aus_.merke(txt::AusgelassenWerte);
                punkte = 0;
            } else if (ist != normal) {
                aus_.merke(txt::AusgelassenTuplets);
            }
        }
        if (d == 0) {
            // From the length alone: the value that fits exactly, else the nearest shorter.
            static const unsigned werte[] = {1, 2, 4, 8, 16, 32, 64, 3, 6, 12, 24, 48, 96};
            Zeit best = -1;
            for (unsigned w : werte)
                for (unsigned p = 0; p <= (w % 3 ? 2u : 0u); ++p) {
                    NOTE probe = n;
                    probe.setDuration(w);
                    probe.setDots(p);
                    const Zeit l = NotenZeit(probe).t;
                    if (l <= laenge && l > best) {
                        best = l;
                        d = w;
                        punkte = p;
                    }
                }
            if (best != laenge && laenge > 0) aus_.merke(txt::AusgelassenWerte);
            if (d == 0) d = 64;
        }
        n.setDuration(d);
        n.setDots(std::min(punkte, 2u));
    }

    // Ties as the plan reads them: a tone that begins a slur, the tones of the chain
    // without a mark, the last one ending the slur. Returns whether the mark stands for
    // a tie alone (1 start, 2 stop), to be taken back when the plan finds no chain.
    uint8_t bindungen(NOTE& n, const NotenTeile& t) {
        const bool anfang = t.bindungAnfang, ende = t.bindungEnde;
        bool bogenAnfang = false, bogenEnde = false;
        for (xml_node s : t.notations.children("slur")) {
            bogenAnfang = bogenAnfang || std::strcmp(s.attribute("type").value(), "start") == 0;
            bogenEnde = bogenEnde || std::strcmp(s.attribute("type").value(), "stop") == 0;
        }
        if (anfang && ende) {
            n.setSlur(KeinBogen);
        } else if (anfang || (!ende && bogenAnfang)) {
            n.setSlur(0);
            if (!bogenAnfang) return 1;
        } else if (ende || bogenEnde) {
            n.setSlur(2);
            if (!bogenEnde) return 2;
        }
        return 0;
    }

    // A note has room for one ornament, so the first sign wins. The same code again is silently
    // accepted; a different one, or a sign without a code, is noted. The order of calls in
    // zeichen() thus sets the priority.
    void setzeZeichen(NOTE& n, unsigned code, const std::string& name) {
        if (code == 0) {
            aus_.merkeZeichen(name);
        } else if (n.ornament() == 0) {
            n.setOrnament(code);
        } else if (n.ornament() != code) {
            aus_.merkeZeichen(name);
        }
    }

    void zeichen(NOTE& n, xml_node nt) {
        for (xml_node o : nt.children("ornaments")) {
            const bool triller = static_cast<bool>(o.child("trill-mark"));
            bool wellen = false;
            for (xml_node w : o.children("wavy-line"))
                if (std::strcmp(w.attribute("type").value(), "start") == 0) {
                    setzeZeichen(n,
                                 VerzierungsCode(Zeichenort::Verzierung, "wavy-line",
                                                 ebene(w, "wavy-line number"), false, triller),
                                 "wavy-line");
                    wellen = true;
                }
            for (xml_node z : o.children()) {
                const std::string name = z.name();
                if (name == "wavy-line" || name == "accidental-mark" ||
                    (name == "trill-mark" && wellen))
                    continue;
                const bool lang = std::strcmp(z.attribute("long").value(), "yes") == 0;
                setzeZeichen(n, VerzierungsCode(Zeichenort::Verzierung, name, 0, lang, false),
                             name);
            }
        }
        for (xml_node a : nt.children("articulations"))
            for (xml_node z : a.children())
                setzeZeichen(n,
                             VerzierungsCode(Zeichenort::Artikulation, z.name(), 0, false, false),
                             z.name());
        for (xml_node a : nt.children("technical"))
            for (xml_node z : a.children())
                setzeZeichen(n, VerzierungsCode(Zeichenort::Technik, z.name(), 0, false, false),
                             z.name());
        if (nt.child("fermata"))
            setzeZeichen(n, VerzierungsCode(Zeichenort::Fermate, "fermata", 0, false, false),
                         "fermata");
        if (xml_node a = nt.child("arpeggiate"))
            setzeZeichen(n,
                         VerzierungsCode(Zeichenort::Arpeggio, "arpeggiate",
                                         std::min(ebene(a, "arpeggiate number"), 6), false, false),
                         "arpeggiate");
    }

    void lied(IStimme& st, xml_node l, Zeit zeit) {
        const std::string nummer = l.attribute("number").value();
        const std::string silbe = text(l.child("syllabic"));
        std::string w;
        for (xml_node t : l.children("text")) {
            if (!w.empty()) w += '_';
            w += t.text().as_string();
        }
        const bool offen = silbe == "begin" || silbe == "middle";
        if (!nummer.empty() && nummer != "1") {
            // Further stanzas go to the verse text.
            std::string& s = verse_[nummer];
            if (!s.empty() && !versOffen_[nummer]) s += ' ';
            s += w;
            versOffen_[nummer] = offen;
            return;
        }
        const int index = wortListe(w, offen);
        if (index < 0) return;
        NOTE n;
        n.setKind(ArtLiedtext);
        n.setLyricPlace(std::strcmp(l.attribute("placement").value(), "above") == 0 ? 1 : 0);
        const std::string j = l.attribute("justify").value();
        n.setLyricAlign(j == "left" ? 0 : j == "center" ? 1 : 2);
        st.ereignisse.push_back({zeit, folge_++, n, index});
    }

    // The entries of a moment in the order the editors enter them: after the start, the
    // bar line first, so that a new clef, key or meter begins the bar it stands in.
    static int Rang(const Ereignis& e) {
        return e.zeit > 0 && e.n.kind() == ArtTaktstrich ? -1 : RangImMoment(e.n);
    }
    static bool Frueher(const Ereignis& a, const Ereignis& b) {
        if (a.zeit != b.zeit) return a.zeit < b.zeit;
        const int ra = Rang(a), rb = Rang(b);
        if (ra != rb) return ra < rb;
        return a.folge < b.folge;
    }

    // The silent stretches of a voice (its bars before its first note, what forwards
    // skip, its bars after its last note) become rests, bar by bar: the typesetter and
    // the editors place a voice's notes by its notes and rests, not by the offsets
    // alone. Appended to e unsorted; whether any was.
    bool fuellePausen(std::vector<Ereignis>& e) {
        const std::size_t vorher = e.size();
        Zeit klingt = 0;
        for (std::size_t i = 0; i < vorher; ++i) {
            if (e[i].bis < 0) continue;
            if (e[i].zeit > klingt) pausen(e, klingt, e[i].zeit);
            klingt = std::max(klingt, e[i].bis);
        }
        if (klingt < teilEnde_) pausen(e, klingt, teilEnde_);
        return e.size() > vorher;
    }

    // Rests from von to bis, none across the start of a measure; in each measure the
    // longest value that fits and stands on a multiple of its length from the
    // measure's start. Triplet values only for a stretch that plain values cannot
    // fill; what is shorter than any value stays to the offsets, and so does what a
    // measure of a damaged file would need beyond MaxPausen rests.
    void pausen(std::vector<Ereignis>& e, Zeit von, Zeit bis) {
        constexpr int MaxPausen = 16;
        struct Wert {
            unsigned dauer, punkte;
            Zeit laenge;
        };
        static const std::vector<Wert> werte = [] {
            std::vector<Wert> w;
            for (unsigned d : {1u, 2u, 4u, 8u, 16u, 32u, 64u, 3u, 6u, 12u, 24u, 48u, 96u})
                for (unsigned p = 0; p <= (d % 3 != 0 && d < 64 ? 1u : 0u); ++p) {
                    const Zeit l = ZeitProGanze / static_cast<Zeit>(d);
                    w.push_back({d, p, p ? l * 3 / 2 : l});
                }
            std::stable_sort(w.begin(), w.end(),
                             [](const Wert& a, const Wert& b) { return a.laenge > b.laenge; });
            return w;
        }();
        constexpr Zeit Feinste = ZeitProGanze / 64;
        auto takt = std::upper_bound(taktAnfaenge_.begin(), taktAnfaenge_.end(), von);
        Zeit beginn = takt == taktAnfaenge_.begin() ? 0 : *std::prev(takt);
        int imTakt = 0;
        for (Zeit p = von; p < bis;) {
            const Zeit grenze = takt == taktAnfaenge_.end() ? bis : std::min(bis, *takt);
            const Zeit rest = grenze - p;
            const bool triolen = rest % Feinste != 0;
            const Wert* wahl = nullptr;
            for (const bool gerade : {true, false}) {
                for (const Wert& w : werte) {
                    if (w.laenge > rest || (!triolen && w.dauer % 3 == 0)) continue;
                    if (gerade && (p - beginn) % w.laenge != 0) continue;
                    wahl = &w;
                    break;
                }
                if (wahl) break;
            }
            if (wahl && imTakt++ < MaxPausen) {
                NOTE n = NeuePause(wahl->dauer);
                n.setDots(wahl->punkte);
                n.setDynamic(KeineDynamik);
                n.setSlur(KeinBogen);
                e.push_back({p, folge_++, n, -1, 0, p + wahl->laenge});
                p += wahl->laenge;
            }
            if (!wahl || p >= grenze || imTakt > MaxPausen) {
                if (grenze >= bis) break;
                p = beginn = grenze;
                ++takt;
                imTakt = 0;
            }
        }
    }

    void schliesseTeil(std::size_t hoechstens) {
        std::stable_sort(stimmen_.begin(), stimmen_.end(),
                         [](const IStimme& a, const IStimme& b) { return a.staff < b.staff; });
        std::set<int> ersteGesehen;
        int nummer = 0;
        const std::vector<std::string>& reihe = Teilliste::bei(liste_.instrumenteDesTeils, id_);
        for (IStimme& st : stimmen_) {
            if (fertig_.size() >= hoechstens) break;
            const bool erste = ersteGesehen.insert(st.staff).second;
            std::vector<Ereignis> e = std::move(st.ereignisse);
            for (const auto& [zeit, n] : *alleTempi_)
                e.push_back({zeit, 0, n});
            for (const TeilEreignis& t : teilEreignisse_) {
                const bool fuerStaff = t.staff == 0 || t.staff == st.staff;
                if (fuerStaff && (!t.nurErste || erste)) e.push_back(t.e);
            }
            std::stable_sort(e.begin(), e.end(), Frueher);
            if (fuellePausen(e)) std::stable_sort(e.begin(), e.end(), Frueher);
            Fertig f;
            f.teil = teilNr_;
            f.staff = st.staff;
            f.transponiert = transpositionVon(st.staff);
            f.ereignisse = std::move(e);
            // Stems all one way: the voice's stem direction.
            f.hals = st.frei || (st.hoch && st.tief) ? 0 : st.hoch ? 1 : st.tief ? 2 : 0;
            std::string name;
            // Without references from the notes, a part with one instrument per voice
            // gives them in the order of its voices.
            if (st.instrument.empty() && reihe.size() > 1 && reihe.size() == stimmen_.size())
                st.instrument = reihe[static_cast<std::size_t>(nummer)];
            auto in = liste_.instrumente.find(st.instrument);
            if (in == liste_.instrumente.end())
                in = liste_.instrumente.find(Teilliste::bei(liste_.ersterMidi, id_));
            if (in != liste_.instrumente.end()) {
                f.kanal = in->second.kanal;
                f.programm = in->second.programm;
                if (!st.instrument.empty()) name = in->second.name;
            }
            ++nummer;
            if (name.empty())
                name = Teilliste::bei(liste_.namen, id_) +
                       (nummer > 1 ? " " + std::to_string(nummer) : "");
            f.name = name;
            fertig_.push_back(std::move(f));
        }
    }

    const Teilliste& liste_;
    const int teilNr_;
    std::string id_;
    Ausgelassen aus_;
    std::vector<IStimme> stimmen_;
    std::unordered_map<std::string, std::size_t> stimmeNr_;
    std::vector<TeilEreignis> teilEreignisse_;
    std::vector<Marke> marken_;
    std::map<std::string, unsigned> keile_;
    std::vector<std::vector<std::string>> woerter_;
    std::map<std::string, std::string> verse_;
    std::map<std::string, bool> versOffen_;
    std::vector<Fertig> fertig_;
    // The part's tempo marks by time (the first at a time holds), and those of the
    // whole score when the voices are assembled.
    std::map<Zeit, NOTE> tempi_;
    const std::map<Zeit, NOTE>* alleTempi_ = nullptr;
    double divisions_ = 1;
    int hoechsterStaff_ = 1;
    // The intervals from written to sounding pitch by staff (0: all staves).
    std::map<int, int> transpositionen_;
    // The start of each measure and the end of the last one.
    std::vector<Zeit> taktAnfaenge_;
    Zeit teilEnde_ = 0;
    uint32_t folge_ = 0;
};

class Import {
  public:
    explicit Import(KVD& dok) : dok_(dok) {}

    // 0 or the text id of why the file gave no piece, with detail.
    int lade(const MusicXmlBaum& baum, const std::string& name, std::string& detail) {
        xml_node score = baum.kopf.child("score-partwise");
        if (!score) {
            detail = Text(txt::MusicXmlKeinePartitur);
            return txt::MusicXmlUnlesbar;
        }
        kopf(score, name);
        for (xml_node sp : score.child("part-list").children("score-part"))
            liste_.lies(sp, aus_);
        lesTeile(baum.teile, baum.laenge);
        baue();
        return 0;
    }

    const Ausgelassen& ausgelassen() const { return aus_; }

  private:
    // The parts are read side by side; the voices over the score's limit are known
    // only when every part is read, so they are assembled in a second pass, and only
    // those the score takes. Voices, words and notices are joined in part order.
    void lesTeile(const std::vector<MusicXmlBaum::Teil>& teile, std::size_t laenge) {
        std::vector<TeilLeser> leser;
        leser.reserve(teile.size());
        for (std::size_t k = 0; k < teile.size(); ++k)
            leser.emplace_back(liste_, static_cast<int>(k) + 1);
        JedesNebenher(teile.size(), laenge, [&](std::size_t k) { leser[k].lies(teile[k]); });
        std::vector<std::size_t> platz(teile.size());
        std::size_t frei = MaxStimmen;
        for (std::size_t k = 0; k < teile.size(); ++k) {
            platz[k] = std::min(frei, leser[k].stimmenAnzahl());
            frei -= platz[k];
            if (platz[k] < leser[k].stimmenAnzahl()) {
                aus_.merke(txt::AusgelassenStimmen);
                if (aus_.stimmen == 0) aus_.abTeil = leser[k].name();
                aus_.stimmen += leser[k].stimmenAnzahl() - platz[k];
            }
        }
        // The first part that has a tempo at a time gives it.
        std::map<Zeit, NOTE> tempi;
        for (const TeilLeser& l : leser)
            tempi.insert(l.tempi_.begin(), l.tempi_.end());
        for (TeilLeser& l : leser)
            l.alleTempi_ = &tempi;
        JedesNebenher(teile.size(), laenge, [&](std::size_t k) { leser[k].schliesse(platz[k]); });
        for (TeilLeser& l : leser) {
            const int basis = static_cast<int>(woerter_.size());
            for (std::vector<std::string>& w : l.woerter_)
                woerter_.push_back(std::move(w));
            for (Fertig& f : l.fertig_) {
                for (Ereignis& e : f.ereignisse)
                    if (e.worte >= 0) e.worte += basis;
                fertig_.push_back(std::move(f));
            }
            aus_.nimm(l.aus_);
            for (const auto& [nummer, vers] : l.verse_) {
                std::string& s = verse_[nummer];
                if (!s.empty() && !vers.empty()) s += ' ';
                s += vers;
            }
        }
    }

    void kopf(xml_node score, const std::string& name) {
        STUECK& p = dok_.piece;
        // The title falls back from the work to the movement and then to the name passed in. The
        // movement title is also kept by itself for the new movement.
        std::string titel = text(score.child("work").child("work-title"));
        satzTitel_ = text(score.child("movement-title"));
        if (titel.empty()) titel = satzTitel_;
        if (titel.empty()) titel = name;
        p.setTitle(titel);
        for (xml_node c : score.child("identification").children("creator"))
            if (std::strcmp(c.attribute("type").value(), "composer") == 0) {
                // With several composers the last one stands. It has to be known before the
                // credits are read, because they are compared with it.
                komponist_ = text(c);
                p.setComposer(komponist_);
            }
        for (xml_node c : score.children("credit")) {
            const std::string typ = text(c.child("credit-type"));
            std::string worte;
            for (xml_node w : c.children("credit-words"))
                worte += w.text().as_string();
            // A composer credit that differs from the composer of the piece belongs to the
            // movement; an equal one would only repeat it.
            if (typ == "composer" && worte != komponist_) satzKomponist_ = worte;
            if (typ == "verses") strophen_ = worte;
        }
    }

    void baue() {
        SATZ satz;
        InitialisiereSatz(satz, dok_.piece);
        satz.setTitle(satzTitel_);
        satz.setComposer(satzKomponist_);
        KANAL_EINST kanaele = dok_.EffektiveKanaele(-1);
        (void)kanaele;
        kanaele = dok_.piece.channels();
        bool eigeneKanaele = false;
        std::string lied;
        int woerter = 0;
        int teile = 0, staves = 0;
        for (const Fertig& f : fertig_) {
            teile = std::max(teile, f.teil);
            staves = std::max(staves, f.staff);
        }
        const bool passt = teile <= 6 && staves <= 4;
        std::vector<Platz> plaetze;
        int vorigerTeil = 0, vorigerStaff = 0;
        std::vector<uint32_t> nurBindung;
        StimmenPlan plan;
        for (const Fertig& f : fertig_) {
            STIMME st;
            InitialisiereStimme(st, satz);
            st.noten.clear();
            st.setName(f.name);
            st.setStemDirection(f.hals);
            st.setTranspose(static_cast<int8_t>(f.transponiert));
            if (f.kanal >= 0 && f.kanal < 16) st.setMidiChannel(static_cast<uint8_t>(f.kanal));
            if (f.programm >= 0 && f.programm < 128 && f.kanal >= 0 && f.kanal < 16 &&
                kanaele.program(f.kanal) != f.programm) {
                kanaele.setProgram(f.kanal, static_cast<uint8_t>(f.programm));
                eigeneKanaele = true;
            }
            st.setSystem(static_cast<uint8_t>(std::min(f.teil, 255)));
            st.setSubSystem(static_cast<uint8_t>(std::min(f.staff, 255)));
            plaetze.push_back(f.teil != vorigerTeil     ? Platz::EigenesSystem
                              : f.staff != vorigerStaff ? Platz::ZweiteZeile
                                                        : Platz::GleicheZeile);
            vorigerTeil = f.teil;
            vorigerStaff = f.staff;
            // Each offset from the time written so far, so that an offset the fields
            // cannot hold exactly is made up by the next one.
            Zeit zeit = 0;
            for (const Ereignis& e : f.ereignisse) {
                NOTE n = e.n;
                if (e.worte >= 0) {
                    const std::vector<std::string>& w = woerter_[static_cast<std::size_t>(e.worte)];
                    n.setFirstWord(static_cast<unsigned>(std::min(woerter + 1, 65535)));
                    n.setWordCount(static_cast<unsigned>(std::min<std::size_t>(w.size(), 255)));
                    for (const std::string& x : w) {
                        if (!lied.empty()) lied += ' ';
                        lied += x;
                        ++woerter;
                    }
                }
                const Bruch b = ZeitAlsBruch(e.zeit - zeit);
                SetzeOffset(n, b);
                zeit += BruchZeit(b.num, b.den).t;
                st.noten.push_back(n);
                if (e.bindung) nurBindung.push_back(static_cast<uint32_t>(st.noten.size() - 1));
            }
            // A tie that reaches no note of its pitch, or that none reaches, is no slur.
            if (!nurBindung.empty()) {
                PlaneBindungen(st.noten, plan);
                for (uint32_t i : nurBindung)
                    if (plan.kette[i] == KeinEintrag) st.noten[i].setSlur(KeinBogen);
                nurBindung.clear();
            }
            satz.stimmen.push_back(std::move(st));
        }
        if (eigeneKanaele) {
            satz.setUsePieceChannels(0);
            satz.setChannels(kanaele);
        }
        if (!lied.empty()) satz.noteText = lied;
        std::string strophen = strophen_;
        for (const auto& [nr, vers] : verse_) {
            if (!strophen.empty()) strophen += '\n';
            strophen += vers;
        }
        if (!strophen.empty()) satz.verseText = strophen;
        if (passt) {
            SYSTEME s = dok_.EffektiveSysteme(-1);
            s.setSystemCount(static_cast<uint8_t>(std::max(teile, 1)));
            for (int k = 0; k < 6; ++k) {
                int n = 1;
                for (const STIMME& st : satz.stimmen)
                    if (st.system() == k + 1) n = std::max<int>(n, st.subSystem());
                s.setStaffCount(k, static_cast<uint8_t>(n));
            }
            satz.setSystems(s);
            satz.setUsePieceSystems(0);
        } else {
            VerteileAufSysteme(satz, dok_.EffektiveSysteme(-1), plaetze);
            aus_.merke(txt::AusgelassenSysteme);
        }
        dok_.piece.saetze.push_back(std::move(satz));
    }

    KVD& dok_;
    Ausgelassen aus_;
    std::string satzTitel_, komponist_, satzKomponist_, strophen_;
    Teilliste liste_;
    std::vector<std::vector<std::string>> woerter_;
    std::map<std::string, std::string> verse_;
    std::vector<Fertig> fertig_;
};

} // namespace

bool LadeMusicXMLDaten(KVD& dok, Oberflaeche* ui, const uint8_t* daten, std::size_t laenge,
                       const std::string& name) {
    const bool archiv = IstMXL(daten, laenge);
    std::string entpackt, grund;
    if (archiv && !EntpackeMXL(daten, laenge, entpackt, grund)) {
        Melde(ui, txt::MusicXmlUnlesbar, Symbol::Fehler, Knoepfe::Ok, grund);
        return false;
    }
    const char* xml = archiv ? entpackt.data() : reinterpret_cast<const char*>(daten);
    const std::size_t n = archiv ? entpackt.size() : laenge;
    // XML allows no NUL, and pugixml takes one for the end of the text: the error it
    // reports then would name what stands unclosed there instead.
    const void* nul = std::memchr(xml, 0, n);
    const std::size_t nulBei =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - xml) : std::string::npos;
    MusicXmlBaum baum;
    const pugi::xml_parse_result r =
        archiv ? LiesMusicXml(std::move(entpackt), baum,
                              [&] {
                                  std::string nochmal;
                                  EntpackeMXL(daten, laenge, nochmal, grund);
                                  return nochmal;
                              })
               : LiesMusicXml(xml, n, baum);
    if (!r) {
        const bool einByte =
            r.encoding == pugi::encoding_utf8 || r.encoding == pugi::encoding_latin1;
        Melde(ui, txt::MusicXmlUnlesbar, Symbol::Fehler, Knoepfe::Ok,
              einByte && nulBei <= static_cast<std::size_t>(r.offset)
                  ? TextMitZahl(txt::MusicXmlNulZeichen, static_cast<long>(nulBei))
                  : std::string(r.description()) + " (Byte " + std::to_string(r.offset) + ")");
        return false;
    }
    Import import(dok);
    std::string detail;
    if (const int fehler = import.lade(baum, name, detail)) {
        Melde(ui, fehler, Symbol::Fehler, Knoepfe::Ok, detail);
        return false;
    }
    MeldeStueck(dok);
    const Ausgelassen& aus = import.ausgelassen();
    const auto namen = [](const std::set<std::string>& welche) {
        std::string n;
        for (const std::string& z : welche)
            n += (n.empty() ? "" : ", ") + z;
        return " (" + n + ")";
    };
    std::string liste;
    for (int id : aus.was) {
        liste += (liste.empty() ? "" : ", ") + std::string(Text(id));
        if (id == txt::AusgelassenZeichen)
            liste += namen(aus.zeichen);
        else if (id == txt::AusgelassenZahlen)
            liste += namen(aus.zahlen);
        else if (id == txt::AusgelassenSchriftzeichen)
            liste += namen(aus.schriftzeichen);
        else if (id == txt::AusgelassenStimmen && aus.stimmen)
            liste +=
                " (" +
                TextMitZahl(txt::AusgelassenStimmenAb, static_cast<long>(aus.stimmen), aus.abTeil) +
                ")";
    }
    std::string anders;
    for (int id : aus.geaendert)
        anders +=
            (anders.empty() ? "" : ", ") + (id == txt::AngepasstAkkordsymbole
                                                ? TextMitZahl(id, static_cast<long>(aus.akkorde))
                                                : std::string(Text(id)));
    // One message: what was left out, then what arrived in another form.
    if (!liste.empty())
        Melde(ui, txt::MusicXmlAusgelassen, Symbol::Warnung, Knoepfe::Ok,
              anders.empty() ? liste : liste + ". " + TextMit(txt::MusicXmlAngepasst, anders));
    else if (!anders.empty())
        Melde(ui, txt::MusicXmlNurAngepasst, Symbol::Warnung, Knoepfe::Ok, anders);
    return true;
}

DokumentLader LaderAllerFormate() {
    // Takes the loaders from AlleLader and sets the MusicXML entry to the function below.
    DokumentLader l = AlleLader();
    l.musicxml = Lade_MusicXML;
    return l;
}

bool Lade_MusicXML(KVD& dok, Oberflaeche* ui, const std::string& file) {
    std::vector<uint8_t> daten;
    if (!LiesImportDatei(ui, file, daten)) return false;
    // The name derived from the file is used as the title only if the score gives none.
    const std::string name = ImportName(file);
    return LadeMusicXMLDaten(dok, ui, daten.data(), daten.size(), name);
}

} // namespace klav
