// Small pieces for the typesetting tests, built through the document's own operations.
#pragma once

#include "score/kvd.h"
#include "testumgebung.h"
#include "typeset/texdokument.h"

#include <string>
#include <vector>

namespace klav::test {

inline NOTE Ton(unsigned step, unsigned octave, unsigned dauer, unsigned num = 0, unsigned den = 1,
                int vorzeichen = 0) {
    return NeueNote(step, vorzeichen, octave, dauer, num, den);
}

inline NOTE Mit(NOTE n, unsigned ornament, unsigned bogen = KeinBogen,
                unsigned dynamik = KeineDynamik) {
    n.setOrnament(ornament);
    n.setSlur(bogen);
    n.setDynamic(dynamik);
    return n;
}

inline NOTE Punktiert(NOTE n, unsigned punkte = 1) {
    n.setDots(punkte);
    return n;
}

inline NOTE Wort(unsigned erstes, unsigned anzahl, unsigned ort = 0, unsigned ausrichtung = 1,
                 unsigned num = 0, unsigned den = 1) {
    NOTE n;
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    n.setKind(ArtLiedtext);
    n.setLyricPlace(ort);
    n.setLyricAlign(ausrichtung);
    n.setFirstWord(erstes);
    n.setWordCount(anzahl);
    return n;
}

inline NOTE Strich(unsigned typ, unsigned num, unsigned den) {
    return NeuerTaktstrich(typ, num, den);
}

class TexStueck {
  public:
    explicit TexStueck(Aufzeichner& ui) : ui_(ui), dok(&ui) {}

    int satz(const std::string& titel = "Satz") {
        int s = dok.HoleSatzAnzahl();
        dok.NeuerSatz(&ui_, s);
        dok.HoleSatz(s)->setTitle(titel);
        return s;
    }
    // A voice with the given entries (the four start entries are replaced).
    int stimme(int s, const std::string& name, int system, int sub, std::vector<NOTE> noten,
               uint8_t hals = 0) {
        int v = dok.HoleStimmenAnzahl(s);
        dok.NeueStimme(&ui_, s, v);
        STIMME* st = dok.HoleStimme(s, v);
        st->setName(name);
        st->setSystem(static_cast<uint8_t>(system));
        st->setSubSystem(static_cast<uint8_t>(sub));
        st->setStemDirection(hals);
        dok.SetzeNoten(s, v, std::move(noten));
        return v;
    }

    // The movement as the generator writes it, with all its voices selected.
    std::string satzText(int s, bool uniform = false, bool weiter = false) {
        TexLauf L;
        L.layout = dok.EffektivesLayout();
        return satzText(L, s, uniform, weiter);
    }
    std::string satzText(TexLauf& L, int s, bool uniform = false, bool weiter = false) {
        SatzAuftrag a;
        a.satz = s;
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            a.stimmen.push_back(v);
        a.uniformSize = uniform;
        a.weitererSatz = weiter;
        L.aus.clear();
        SchreibeSatz(L, dok, a);
        return L.aus;
    }
    // Only the column lines and the end of the music of a movement.
    std::string spalten(int s) {
        std::string t = satzText(s);
        auto a = t.find("\\startpiece%\n%");
        auto e = t.find("\\end{music}");
        return t.substr(a + 14, e - a - 14);
    }

  private:
    Aufzeichner& ui_;

  public:
    KVD dok;
};

// A treble-clef voice: clef, no key, 4/4, then the entries.
inline std::vector<NOTE> Violin(std::vector<NOTE> noten, unsigned clef = 0, int tonart = 0) {
    std::vector<NOTE> v{NeuerSchluessel(clef, 0), NeueTonart(tonart, 0), NeuerTakt(4, 4)};
    v.insert(v.end(), noten.begin(), noten.end());
    return v;
}

} // namespace klav::test
