// Small pieces for the typesetting tests, built through the document's own operations.
#pragma once

#include "score/kvd.h"
#include "testumgebung.h"
#include "typeset/erzeugen.h"
#include "typeset/texdokument.h"
#include "workspace/ausgabe.h"

#include <string>
#include <vector>

namespace klav::test {

// Builds small scores in memory and turns them into TeX text that tests can compare. Free helpers
// make single entries, and TexStueck puts lists of them into a document it owns: first a movement,
// then voices by the index satz returned, then the text of one movement or an output job for the
// whole piece. An entry's num/den is its distance from the entry before it, not from the bar
// start. A reference piece and its full expected TeX text close the set.
inline NOTE Ton(unsigned step, unsigned octave, unsigned dauer, unsigned num = 0, unsigned den = 1,
                int vorzeichen = 0) {
    // The accidental moves from last to second place here; int and unsigned convert silently, so a
    // swapped argument would still compile.
    return NeueNote(step, vorzeichen, octave, dauer, num, den);
}

inline NOTE Mit(NOTE n, unsigned ornament, unsigned bogen = KeinBogen,
                unsigned dynamik = KeineDynamik) {
    // Works on a copy, and all three values are overwritten: nesting a second call without slur or
    // dynamic resets those set by the first.
    n.setOrnament(ornament);
    n.setSlur(bogen);
    n.setDynamic(dynamik);
    return n;
}

inline NOTE Punktiert(NOTE n, unsigned punkte = 1) {
    n.setDots(punkte);
    return n;
}

// The entry holds no text, just a range of words given by first word and count. With the default
// offset 0/1 it falls at the same moment as the entry before it.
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

// Keeps a reference to the recorder and hands its address to the document, so the recorder must
// outlive this object.
class TexStueck {
  public:
    explicit TexStueck(Aufzeichner& ui) : ui_(ui), dok(&ui) {}

    int satz(const std::string& titel = "Satz") {
        // The count before adding is the index of the new movement.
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
        // Replaces the whole list, so noten must bring its own clef, key and meter, as Violin
        // supplies them.
        dok.SetzeNoten(s, v, std::move(noten));
        return v;
    }

    // The movement as the generator writes it, with all its voices selected.
    std::string satzText(int s, bool uniform = false, bool weiter = false) {
        TexLauf L;
        L.layout = dok.EffektivesLayout();
        return satzText(L, s, uniform, weiter);
    }
    // Takes the layout as the caller left it in L. The text is cleared first, so L.aus ends up
    // with this movement alone, while the rest of L carries over between calls.
    std::string satzText(TexLauf& L, int s, bool uniform = false, bool weiter = false) {
        SatzAuftrag a;
        a.satz = s;
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            a.stimmen.push_back(v);
        a.uniformSize = uniform;
        a.weitererSatz = weiter;
        L.aus.clear();
        SchreibeSatz(L, Schnappschuss(dok, {{a.satz, a.stimmen}}), a);
        return L.aus;
    }
    // Only the column lines and the end of the music of a movement.
    std::string spalten(int s) {
        std::string t = satzText(s);
        auto a = t.find("\\startpiece%\n%");
        auto e = t.find("\\end{music}");
        // The start marker is 14 characters long, its newline counting as one. The result
        // therefore begins with the line break after the second percent sign and still includes
        // \stoppiece. Both markers must occur in the text.
        return t.substr(a + 14, e - a - 14);
    }

    // A job over the whole piece: every voice of every movement marked.
    AUSGABE ganzesStueck(Oberflaeche& fenster, uint8_t mode = 1) {
        AUSGABE a;
        // The job points to this object's document and the caller's window, so both must outlive
        // it.
        a.document = &dok;
        a.window = &fenster;
        a.mode = mode;
        for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
            for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
                a.marks[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] = 1;
        return a;
    }

  private:
    Aufzeichner& ui_;

  public:
    KVD dok;
};

// A treble-clef voice: clef, no key, 4/4, then the entries.
inline std::vector<NOTE> Violin(std::vector<NOTE> noten, unsigned clef = 0, int tonart = 0) {
    // No tempo entry is added, unlike in BeispielStueck.
    std::vector<NOTE> v{NeuerSchluessel(clef, 0), NeueTonart(tonart, 0), NeuerTakt(4, 4)};
    v.insert(v.end(), noten.begin(), noten.end());
    return v;
}

inline std::string LiesText(const std::string& pfad) {
    auto d = LiesDatei(pfad);
    return std::string(d.begin(), d.end());
}

// Compared as raw text, so blanks, empty lines and the final newline count.
inline const char* const Beispiel = R"(\documentclass[a4paper,12pt]{article}

\usepackage{kv_musix}
\usepackage[utf8]{inputenc}

\pagestyle{plain}

\begin{document}

\centerline{\Large\bf Test}

 \rule{0cm}{0cm}\hfill{X}
\nopagebreak

{\parindent15mm
\rule{0cm}{0cm}{Satz}\hfill{}\rule{0cm}{0cm}
\nopagebreak

\begin{music}
\normalmusicsize%
\def\freqbarno{5}%
\setname1{Bass}%
\setstaffs1{1}%
\setname2{Sopran}%
\setstaffs2{1}%
\instrumentnumber{2}%
\generalsignature{0}%
\generalmeter{\meterfrac{4}{4}}%
\setclef1{{6}{0}{0}{0}}%
\setclef2{{0}{0}{0}{0}}%
\startpiece%
%
\spacetextcount{}{4}\hu{!J}&\ql{!j}\enotes
\spacetextcount{}{4}&\ql{!i}\enotes
\spacetextcount{}{3}\hu{!G}&\hu{!g}\enotes\setdoubleBAR
\stoppiece

\end{music}
}
\end{document}
)";

// Sopran is added first but on system 1, Bass on system 2; the expected text numbers Bass as
// instrument 1, so instruments run opposite to the systems.
inline void BeispielStueck(TexStueck& t) {
    t.dok.piece.setTitle("Test");
    t.dok.piece.setComposer("X");
    int s = t.satz("Satz");
    // The offsets 0, 1/4, 1/4 and 1/2 add up to one 4/4 bar, with the bar line at its end.
    t.stimme(s, "Sopran", 1, 1,
             {NeuerSchluessel(0), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4), Ton(0, 8, 4),
              Ton(6, 7, 4, 1, 4), Ton(4, 7, 2, 1, 4), Strich(1, 1, 2)});
    // Two halves start at 0 and 1/2. Together with the soprano's starts at 0, 1/4 and 1/2 this
    // gives the three column lines of Beispiel.
    t.stimme(s, "Bass", 2, 1,
             {NeuerSchluessel(6), NeueTonart(0), NeuesTempo(120, 4), NeuerTakt(4, 4), Ton(0, 6, 2),
              Ton(4, 5, 2, 1, 2), Strich(1, 1, 2)});
}

} // namespace klav::test
