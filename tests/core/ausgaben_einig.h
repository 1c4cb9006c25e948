// The four outputs of one voice — TeX, MusicXML, MIDI and the graphical editor's
// drawing — read back by the readers of ausgaben_leser.h and compared: the bars and
// their meters, the tones of each moment, the accidentals shown and the ties.
#pragma once

#include "ausgaben_leser.h"
#include "editors/graphikeinstellungen.h"
#include "editors/graphikzeichnung.h"
#include "midi/midi_exp.h"
#include "musicxml/mxlexport.h"
#include "score/kvd.h"
#include "typeset/texdokument.h"
#include "workspace/schnappschuss.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace klav::test {

// The editor's drawing list in its order: each accidental before its head, the slur
// mark after it, a bar line before the notes of its moment.
inline Lesung LiesZeichnung(const Zeichnungen& z) {
    Lesung l;
    // taktart is the meter in force, 4/4 until another is read; naechste holds one that waits for
    // the next bar line.
    std::string taktart = "4/4", naechste;
    bool taktHatInhalt = false, erster = true;
    int zeichen = 0, letzterKopf = -1;
    bool inMoment = false;
    std::vector<std::string> zahlen;
    std::vector<std::pair<int, int>> boegen;
    // A bar notes the index of its first moment, which is the number of moments read so far.
    // Without a waiting meter it keeps the one before.
    auto beginneTakt = [&] {
        LTakt k;
        if (!naechste.empty()) taktart = naechste;
        naechste.clear();
        k.taktart = taktart;
        k.moment = l.momente.size();
        l.takte.push_back(k);
    };
    beginneTakt();
    // A meter read before any content belongs to the bar just begun; after content it waits.
    // Notes, then 3/4, then a bar line leave the current bar as it is and give 3/4 to the next.
    auto taktartDa = [&](const std::string& m) {
        if (!taktHatInhalt)
            taktart = l.takte.back().taktart = m;
        else
            naechste = m;
    };
    for (const Zeichnung& d : z) {
        // The two numbers of a meter arrive as separate pink texts: 3 and then 4 make 3/4.
        if (d.art == Zeichnung::Art::Text && d.farbe == Farbe::Pink) {
            zahlen.push_back(d.text);
            if (zahlen.size() == 2) {
                taktartDa(zahlen[0] + "/" + zahlen[1]);
                zahlen.clear();
            }
            continue;
        }
        if (d.art == Zeichnung::Art::Bogen) {
            boegen.push_back({d.x0, d.x1});
            continue;
        }
        if (d.art != Zeichnung::Art::Symbol) continue;
        const int slot = d.slot;
        if (slot == 1 && d.farbe == Farbe::Schwarz) {
            ++zeichen;
            continue;
        }
        if (slot >= 2 && slot <= 9 && d.farbe == Farbe::Schwarz) {
            // Successive heads at the same x0 form one moment; another x0, or a symbol that ended
            // the moment, starts a new one. The tones stay empty, since only their number is
            // compared for the editor.
            if (!inMoment || d.x0 != letzterKopf) {
                l.momente.emplace_back();
                l.momente.back().kopfVon = d.x0;
                l.momente.back().kopfBis = d.x1;
                inMoment = true;
            }
            letzterKopf = d.x0;
            l.momente.back().toene.emplace_back();
            l.momente.back().zeichenAnzahl += zeichen;
            zeichen = 0;
            taktHatInhalt = true;
            continue;
        }
        // Accidentals with no head after them are dropped here, so they are not charged to a later
        // moment.
        zeichen = 0;
        // These symbols fill the bar and end the moment without adding one, so the next head opens
        // a new moment even at the same x0.
        if (slot >= 10 && slot <= 13) {
            inMoment = false;
            taktHatInhalt = true;
        } else if (slot == 14) {
            if (inMoment && d.zelle == 0) l.momente.back().bogenBeginnt = true;
            if (inMoment && d.zelle == 2) l.momente.back().bogenEndet = true;
        } else if (slot == 17) {
            taktartDa(d.zelle == 0 ? "A" : "C");
        } else if (slot == 18 && d.zelle <= 6) {
            inMoment = false;
            // A bar line straight after another leaves an empty bar, which is replaced and not
            // counted; a meter read in it lives on in taktart.
            if (!taktHatInhalt) l.takte.pop_back();
            taktHatInhalt = false;
            beginneTakt();
        }
        (void)erster;
    }
    // Nothing after the last bar line means no further bar; an empty drawing gives no bars at all.
    if (!taktHatInhalt) l.takte.pop_back();
    // A curve begins and ends in the head boxes of its moments.
    for (const auto& [von, bis] : boegen)
        for (LMoment& m : l.momente) {
            // The boxes are half-open: with heads at 8 to 16 and 16 to 24, x 16 belongs to the
            // second alone.
            if (m.kopfVon <= von && von < m.kopfBis) m.bogenBeginnt = true;
            if (m.kopfVon <= bis && bis < m.kopfBis) m.bogenEndet = true;
        }
    return l;
}

// The three notations share one form and can be compared bar by bar; MIDI is compared by its
// onsets and meter changes. transposition is the voice's, needed to get from written tones to
// sounding keys.
struct Ausgaben {
    Lesung tex, xml, editor;
    MidiLesung midi;
    int transposition = 0;
};

// The document with only voice v of movement s, the other voices gone.
inline std::unique_ptr<KVD> NurStimme(const KVD& dok, int s, int v) {
    std::unique_ptr<KVD> kopie = ExportBild(dok);
    // Counts down so that a deletion does not shift the voices still to be checked. The voice kept
    // ends up at index 0: of three voices with v = 1, 2 goes first, then 0.
    for (int w = kopie->HoleStimmenAnzahl(s) - 1; w >= 0; --w)
        if (w != v) kopie->LoescheStimme(nullptr, s, w);
    return kopie;
}

// Every output of voice v of movement s; the MIDI file is written to midiDatei.
inline Ausgaben LiesAusgaben(const KVD& dok, int s, int v, const std::string& midiDatei) {
    Ausgaben a;
    {
        TexLauf L;
        L.layout = dok.EffektivesLayout();
        SatzAuftrag auftrag;
        auftrag.satz = s;
        auftrag.stimmen = {v};
        SchreibeSatz(L, Schnappschuss(dok, {{s, {v}}}), auftrag);
        a.tex = LiesTex(L.aus);
    }
    std::unique_ptr<KVD> allein = NurStimme(dok, s, v);
    a.xml = LiesMusicXml(MusicXMLText(*allein, s));
    // The MIDI export plays repeats out; the same bars without them sound each bar once.
    std::vector<NOTE> noten = *allein->HoleNoten(s, 0);
    // Works on a copy of the notes. Bar types 4 to 6 become 1, 7 and 8 become 9, and others stay.
    for (NOTE& n : noten)
        if (n.kind() == ArtTaktstrich && n.barType() >= 4 && n.barType() <= 8)
            n.setBarType(n.barType() <= 6 ? 1 : 9);
    {
        std::unique_ptr<KVD> einmal = ExportBild(*allein);
        einmal->SetzeNoten(s, 0, noten);
        a.transposition = einmal->HoleStimme(s, 0)->transpose();
        MidiAuftrag m;
        m.bild = Schnappschuss(*einmal, {{s, {0}}});
        m.fileName = midiDatei;
        m.mode = MidiTyp0;
        if (MidiExportAuftrag(m, nullptr) != 1) a.midi.fehler = "Export fehlgeschlagen";
        std::ifstream ein(midiDatei, std::ios::binary);
        a.midi = LiesSmf(std::vector<uint8_t>(std::istreambuf_iterator<char>(ein), {}));
    }
    {
        const std::vector<NOTE>& alle = dok.HoleStimme(s, v)->noten;
        long ende = 0;
        for (const NOTE& n : alle)
            ende += OffsetTicks(n);
        GRAPHIKEDIT g = GRAPHIKEDIT::Standard();
        for (int i = 0; i <= 6; ++i)
            g.setShow(i, 1);
        // One tick a column: the room a clef, key or meter takes before the notes of
        // its moment stays below the distance of two moments.
        const long schritt = ende < 32000 ? 1 : 24;
        g.setRaster(static_cast<uint16_t>(TicksProGanze / schritt));
        g.setTriplets(0);
        // Capped to fit int16_t. A voice of 48000 ticks takes 24 ticks a column and 2008 columns;
        // one of 31999 takes one tick a column and would need 32007, so it is cut to 32000.
        const long spalten = std::min<long>(32000, ende / schritt + 8);
        g.setColumns(static_cast<int16_t>(spalten));
        const Flaeche f{static_cast<int>(spalten * 8), 300, static_cast<int>(spalten), 1};
        Zeichnungen z;
        ZeilenInhalt inhalt;
        inhalt.noten = &alle;
        ZeichneStimme(z, f, 0, inhalt, g);
        a.editor = LiesZeichnung(z);
    }
    return a;
}

// The MIDI key of a tone.
inline int Taste(const LTon& t) {
    // Octave 4 starts at 60, so its C with alter 1 is 61. The voice's transposition is not in it;
    // Vergleiche adds that.
    return 12 * (t.oktave + 1) + SchrittHalbton(t.stufe) + t.alter;
}

// For example, F#4~ is an F sharp in octave 4 tied on to the next tone; - marks one tied from
// before, and [n] a shown accidental. stufe must be 0 to 6; an alter beyond two either way is left
// out.
inline std::string TonText(const LTon& t) {
    static const char* const namen = "CDEFGAB";
    std::string s(1, namen[t.stufe]);
    static const char* const alter[] = {"bb", "b", "", "#", "##"};
    if (t.alter >= -2 && t.alter <= 2) s += alter[t.alter + 2];
    s += std::to_string(t.oktave);
    if (t.zeichen != KeinZeichen) s += "[" + std::to_string(t.zeichen) + "]";
    if (t.gebunden) s += "-";
    if (t.bindetAn) s += "~";
    return s;
}

inline std::string MomentText(const LMoment& m) {
    std::string s;
    for (const LTon& t : m.toene)
        s += (s.empty() ? "" : " ") + TonText(t);
    return s;
}

// What the outputs disagree on, one line each, naming the output, the bar and the
// moment; MusicXML, which tells most, is the reference.
inline std::vector<std::string> Vergleiche(const Ausgaben& a) {
    std::vector<std::string> aus;
    // Stops at 20 lines, so a list of 20 may stand for more.
    auto melde = [&](const std::string& s) {
        if (aus.size() < 20) aus.push_back(s);
    };
    for (const auto* l : {&a.tex, &a.xml, &a.editor})
        for (const std::string& f : l->fehler)
            melde("Leser: " + f);
    if (!a.midi.fehler.empty()) melde("MIDI: " + a.midi.fehler);
    const Lesung& x = a.xml;
    // The bar number, from 1, of a moment: the last MusicXML bar that starts at or before it. With
    // bars starting at moments 0, 4 and 7, moment 5 lies in bar 2.
    auto taktVon = [&](std::size_t moment) {
        std::size_t k = 0;
        while (k + 1 < x.takte.size() && x.takte[k + 1].moment <= moment)
            ++k;
        return k + 1;
    };
    // The bars both sides have are walked even when the counts differ. One moment too many or too
    // few shifts the start of the bars after it, so the first such line shows where it went wrong.
    auto takte = [&](const Lesung& l, const char* name) {
        if (l.takte.size() != x.takte.size())
            melde(std::string(name) + ": " + std::to_string(l.takte.size()) + " Takte, MusicXML " +
                  std::to_string(x.takte.size()));
        for (std::size_t k = 0; k < std::min(l.takte.size(), x.takte.size()); ++k) {
            if (l.takte[k].taktart != x.takte[k].taktart)
                melde(std::string(name) + ": Takt " + std::to_string(k + 1) + " in " +
                      l.takte[k].taktart + ", MusicXML " + x.takte[k].taktart);
            if (l.takte[k].moment != x.takte[k].moment)
                melde(std::string(name) + ": Takt " + std::to_string(k + 1) +
                      " beginnt bei Moment " + std::to_string(l.takte[k].moment) + ", MusicXML " +
                      std::to_string(x.takte[k].moment));
        }
        if (l.momente.size() != x.momente.size())
            melde(std::string(name) + ": " + std::to_string(l.momente.size()) +
                  " Momente mit Tönen, MusicXML " + std::to_string(x.momente.size()));
    };
    takte(a.tex, "TeX");
    takte(a.editor, "Editor");
    for (std::size_t i = 0; i < std::min(a.tex.momente.size(), x.momente.size()); ++i) {
        const LMoment &t = a.tex.momente[i], &m = x.momente[i];
        // Equal counts come first, as the loop indexes both lists with one k. The tones are
        // compared by position, so both readers have to list a chord in the same order.
        bool gleich = t.toene.size() == m.toene.size();
        for (std::size_t k = 0; gleich && k < t.toene.size(); ++k) {
            const LTon &p = t.toene[k], &q = m.toene[k];
            gleich = p.wert() == q.wert() && p.alter == q.alter && p.zeichen == q.zeichen &&
                     p.bindetAn == q.bindetAn && p.gebunden == q.gebunden;
        }
        if (!gleich)
            melde("TeX: Takt " + std::to_string(taktVon(i)) + ", Moment " + std::to_string(i) +
                  ": " + MomentText(t) + ", MusicXML " + MomentText(m));
        if (t.bogenAn &&
            std::any_of(m.toene.begin(), m.toene.end(), [](const LTon& q) { return q.bindetAn; }) &&
            !m.bogenAn)
            melde("TeX: Takt " + std::to_string(taktVon(i)) + ", Moment " + std::to_string(i) +
                  ": Bogen statt Haltebogen");
    }
    for (std::size_t i = 0; i < std::min(a.editor.momente.size(), x.momente.size()); ++i) {
        const LMoment &e = a.editor.momente[i], &m = x.momente[i];
        // One accidental is expected at each tone that departs from the key, without regard to
        // earlier ones in the bar: in a key with F sharp, an F sharp needs none and an F natural
        // one.
        int erwartet = 0;
        for (const LTon& q : m.toene)
            erwartet += q.alter != TonartAlter(m.tonart, q.stufe);
        const std::string wo =
            "Editor: Takt " + std::to_string(taktVon(i)) + ", Moment " + std::to_string(i) + ": ";
        if (e.toene.size() != m.toene.size())
            melde(wo + std::to_string(e.toene.size()) + " Köpfe, MusicXML " + MomentText(m));
        if (e.zeichenAnzahl != erwartet)
            melde(wo + std::to_string(e.zeichenAnzahl) + " Vorzeichen, erwartet " +
                  std::to_string(erwartet) + " bei " + MomentText(m));
        // A chain begins where a tie starts and nothing ends, and ends where one ends
        // and nothing starts.
        const bool an = std::any_of(m.toene.begin(), m.toene.end(),
                                    [](const LTon& q) { return q.bindetAn && !q.gebunden; });
        const bool ab = std::any_of(m.toene.begin(), m.toene.end(),
                                    [](const LTon& q) { return q.gebunden && !q.bindetAn; });
        // Of three tied notes the first needs a start, the last an end, the middle one neither. A
        // chord where one tone starts a chain and another ends one has both flags set and is not
        // checked.
        if (an && !ab && !e.bogenBeginnt) melde(wo + "kein Bindungsanfang bei " + MomentText(m));
        if (ab && !an && !e.bogenEndet) melde(wo + "kein Bindungsende bei " + MomentText(m));
    }
    // MIDI: one note-on per tone that no tie continues, in the moments' order.
    {
        // Multisets ignore the order within a chord yet count a key struck twice.
        std::vector<std::multiset<int>> erwartet, gehoert;
        for (const LMoment& m : x.momente) {
            std::multiset<int> s;
            for (const LTon& q : m.toene)
                if (!q.gebunden) {
                    const int k = Taste(q) + a.transposition;
                    // Keys outside MIDI's range cannot sound, and a moment left without keys, such
                    // as one wholly tied over, yields no onset.
                    if (k >= 0 && k <= 127) s.insert(k);
                }
            if (!s.empty()) erwartet.push_back(s);
        }
        for (std::size_t i = 0; i < a.midi.anschlaege.size(); ++i) {
            // Onsets at the same time form one group, which relies on the reader giving them in
            // time order.
            if (i == 0 || a.midi.anschlaege[i].zeit != a.midi.anschlaege[i - 1].zeit)
                gehoert.emplace_back();
            gehoert.back().insert(a.midi.anschlaege[i].taste);
        }
        if (erwartet != gehoert) {
            // Only the first difference is reported, as later ones may just follow from it; nichts
            // means that side has run out.
            std::size_t i = 0;
            while (i < erwartet.size() && i < gehoert.size() && erwartet[i] == gehoert[i])
                ++i;
            auto text = [](const std::vector<std::multiset<int>>& v, std::size_t i) {
                std::string s;
                if (i < v.size())
                    for (int k : v[i])
                        s += std::to_string(k) + " ";
                return s.empty() ? std::string("nichts") : s;
            };
            melde("MIDI: Anschlag " + std::to_string(i) + ": " + text(gehoert, i) + ", erwartet " +
                  text(erwartet, i));
        }
        // The meter in force at each bar's start (a pickup has a meter of its own).
        const long tpg = 4L * a.midi.ticksProViertel;
        // The first bar is skipped. zeitZ / zeitN is the bar's start in whole notes: at 480 ticks
        // a quarter, 3/4 gives 1440. A start that falls on no whole tick is left out.
        for (std::size_t k = 1; k < x.takte.size() && tpg > 0; ++k) {
            const LTakt& t = x.takte[k];
            if ((t.zeitZ * tpg) % t.zeitN != 0) continue;
            const long tick = t.zeitZ * tpg / t.zeitN;
            std::string m;
            // The last change at or before the bar's start wins, given a list in time order.
            for (const auto& [zeit, art] : a.midi.taktarten)
                if (zeit <= tick) m = art;
            // MIDI states a meter in numbers, so the signs C and A are compared as 4/4 and 2/2.
            const std::string soll = t.taktart == "C"   ? "4/4"
                                     : t.taktart == "A" ? "2/2"
                                                        : t.taktart;
            if (m != soll)
                melde("MIDI: Takt " + std::to_string(k + 1) + " in " + m + ", MusicXML " +
                      t.taktart);
        }
    }
    return aus;
}

// Gives an empty string when nothing disagrees.
inline std::string Zeilen(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& z : v)
        s += z + "\n";
    return s;
}

} // namespace klav::test
