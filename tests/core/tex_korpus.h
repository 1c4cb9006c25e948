// A corpus of small pieces that together use every mark the generator writes.
#pragma once

#include "tex_stueck.h"

namespace klav::test {

// Builds a voice in time order: offsets from the previous onset, a bar line of type 1
// whenever a 4/4 bar is full.
class Folge {
  public:
    explicit Folge(std::vector<NOTE> anfang = Violin({})) : v(std::move(anfang)) {}

    // The bar line of a full bar comes before the next note, after the marks and
    // lyrics of the last one.
    Folge& n(NOTE x, unsigned ticks) {
        if (taktLaenge && imTakt_ >= taktLaenge) strich(1);
        setze(x, abstand_);
        v.push_back(x);
        abstand_ = ticks;
        imTakt_ += ticks;
        return *this;
    }
    // An entry at the same moment as the previous one (chord member, lyrics).
    Folge& zu(NOTE x) {
        setze(x, 0);
        v.push_back(x);
        return *this;
    }
    // An attribute entry at the current moment.
    Folge& attribut(NOTE x) {
        setze(x, abstand_);
        v.push_back(x);
        abstand_ = 0;
        return *this;
    }
    Folge& strich(unsigned typ) {
        NOTE b = Strich(typ, 0, 1);
        setze(b, abstand_);
        v.push_back(b);
        abstand_ = 0;
        imTakt_ = 0;
        return *this;
    }
    int takte() const {
        int n = 0;
        for (const NOTE& x : v)
            n += x.kind() == ArtTaktstrich;
        return n;
    }
    // Whole-bar rests until the voice has as many bar lines as another.
    Folge& bisTakte(int anzahl) {
        while (takte() < anzahl) {
            n(NeuePause(1), 384);
            fuelle();
        }
        return *this;
    }
    // Fills the bar with quarter rests.
    // Fills the bar with quarter rests and closes it.
    Folge& fuelle() {
        while (taktLaenge && imTakt_ % taktLaenge != 0)
            n(NeuePause(4), 96);
        if (taktLaenge && imTakt_ >= taktLaenge) strich(1);
        return *this;
    }

    std::vector<NOTE> v;
    unsigned taktLaenge = 384; // 0: bar lines only where strich is called

  private:
    static void setze(NOTE& x, unsigned ticks) {
        x.setOffsetNum(ticks);
        x.setOffsetDen(ticks ? 384 : 1);
    }
    unsigned abstand_ = 0;
    unsigned imTakt_ = 0;
};

inline NOTE V(unsigned step, unsigned octave, unsigned dauer, int vorzeichen = 0) {
    return Ton(step, octave, dauer, 0, 1, vorzeichen);
}

// Every ornament code once, stems up in system 1 and down in system 2.
inline void KorpusOrnamente(TexStueck& t) {
    t.dok.piece.setTitle("Ornamente");
    int s = t.satz("Alle Verzierungen");
    Folge oben, unten;
    for (unsigned code = 1; code <= 35; ++code) {
        oben.n(Mit(V(4, 7, 4), code), 96);
        unten.n(Mit(V(2, 7, 4), code), 96);
    }
    oben.fuelle();
    unten.fuelle();
    t.stimme(s, "Auf", 1, 1, oben.v, 1);
    t.stimme(s, "Ab", 2, 1, unten.v, 2);
}

// Every dynamic mark, and hairpins of every length class in both kinds.
inline void KorpusDynamik(TexStueck& t) {
    t.dok.piece.setTitle("Dynamik");
    int s = t.satz("Lautstaerken");
    Folge f;
    for (unsigned code : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 10u})
        f.n(Mit(V(0, 7, 4), 0, KeinBogen, code), 96);
    for (unsigned art : {6u, 4u})
        for (int laenge : {1, 2, 3, 4, 6}) {
            for (int k = 0; k < laenge; ++k)
                f.n(Mit(V(4, 7, 4), 0, KeinBogen, art), 96);
            f.n(V(4, 7, 4), 96);
        }
    f.fuelle();
    t.stimme(s, "Dynamik", 1, 1, f.v);
}

// Slurs in both stem directions, beams of every level ended by rests and chords,
// chords with seconds, dotted and double-dotted notes and rests.
inline void KorpusBoegenBalken(TexStueck& t) {
    t.dok.piece.setTitle("Boegen und Balken");
    int s = t.satz("Boegen");
    Folge f;
    f.n(Mit(V(2, 7, 4), 0, 0), 96).n(V(4, 7, 4), 96).n(Mit(V(0, 8, 4), 0, 2), 96).n(V(0, 8, 4), 96);
    f.n(Mit(V(1, 8, 4), 0, 0), 96).n(V(2, 8, 4), 96).n(Mit(V(4, 7, 4), 0, 2), 96).n(V(2, 7, 4), 96);
    for (unsigned d : {8u, 16u, 32u, 64u}) {
        const unsigned ticks = 384 / d;
        for (int k = 0; k < 3; ++k)
            f.n(V(static_cast<unsigned>(k + 3), 7, d), ticks);
        f.n(NeuePause(d), ticks);
        f.n(V(4, 7, d), ticks).n(V(5, 7, d), ticks).zu(V(0, 8, d));
        f.fuelle();
    }
    f.n(V(3, 7, 2), 192).zu(V(4, 7, 2)).zu(V(6, 7, 2));
    f.n(V(0, 8, 2), 192).zu(V(1, 8, 2)).zu(V(2, 8, 2));
    f.n(Punktiert(V(4, 7, 4)), 144)
        .n(V(4, 7, 8), 48)
        .n(Punktiert(V(4, 7, 4), 2), 168)
        .n(V(4, 7, 16), 24);
    f.n(Punktiert(NeuePause(2)), 288).n(NeuePause(4), 96);
    f.n(Punktiert(NeuePause(4), 2), 168)
        .n(NeuePause(16), 24)
        .n(Punktiert(V(1, 8, 2)), 288)
        .n(V(1, 8, 4), 96);
    t.stimme(s, "Oben", 1, 1, f.v);
    Folge g(Violin({}, 6));
    g.n(V(4, 5, 2), 192).zu(V(5, 5, 2));
    g.n(V(0, 6, 2), 192).zu(V(1, 6, 2));
    g.n(Mit(V(4, 5, 4), 0, 0), 96).n(V(0, 6, 4), 96).n(Mit(V(4, 6, 4), 0, 2), 96).n(V(4, 6, 4), 96);
    g.n(V(4, 5, 8), 48).n(V(5, 5, 8), 48).n(V(6, 5, 8), 48).n(V(0, 6, 8), 48).n(V(4, 5, 2), 192);
    g.fuelle();
    g.bisTakte(f.takte());
    t.stimme(s, "Unten", 1, 2, g.v);
}

// Triplet runs of several lengths and values; lyrics in the three places and alignments.
inline void KorpusTriolenText(TexStueck& t) {
    t.dok.piece.setTitle("Triolen und Text");
    int s = t.satz("Lied");
    SATZ* satz = t.dok.HoleSatz(s);
    satz->noteText = "Ky- ri- e e- lei- son Chri- ste e- lei- son Ky- ri- e";
    satz->verseText = "Erste Zeile\nzweite Zeile\n\nDritte Zeile\nvierte Zeile";
    Folge f;
    for (int k = 0; k < 3; ++k)
        f.n(V(static_cast<unsigned>(k), 7, 12), 32);
    for (int k = 0; k < 6; ++k)
        f.n(V(static_cast<unsigned>(k), 7, 12), 32);
    f.n(V(4, 7, 4), 96);
    for (int k = 0; k < 3; ++k)
        f.n(V(static_cast<unsigned>(k + 2), 7, 6), 64);
    for (int k = 0; k < 6; ++k)
        f.n(V(static_cast<unsigned>(k), 8, 24), 16);
    f.n(V(4, 7, 4), 96);
    for (int k = 0; k < 5; ++k)
        f.n(V(static_cast<unsigned>(k), 7, 12), 32);
    f.n(NeuePause(12), 32);
    f.n(V(0, 7, 3), 128).n(V(2, 7, 3), 128).n(V(4, 7, 3), 128);
    f.fuelle();
    unsigned wort = 1;
    for (unsigned ort = 0; ort < 3; ++ort)
        for (unsigned align = 0; align < 3; ++align)
            f.n(V(static_cast<unsigned>(4 + align % 2), 7, 4), 96).zu(Wort(wort++, 1, ort, align));
    f.n(V(4, 7, 4), 96).zu(Wort(wort, 2));
    f.n(V(0, 8, 2), 192).zu(Wort(200, 1));
    f.fuelle();
    t.stimme(s, "Sopran", 1, 1, f.v);
}

// Clef, key, meter and tempo changes in the piece, every bar type and both voltas.
inline void KorpusWechsel(TexStueck& t) {
    t.dok.piece.setTitle("Wechsel");
    LAYOUT l = LAYOUT::Standard();
    l.setPrintTempo(1);
    t.dok.piece.setLayout(l);
    int s = t.satz("Wechsel");
    Folge f({NeuerSchluessel(0), NeueTonart(1), NeuesTempo(100, 4), NeuerTakt(4, 4)});
    f.taktLaenge = 0;
    auto takt = [&f](unsigned step, unsigned octave, unsigned typ, int vz = 0) {
        for (int k = 0; k < 4; ++k)
            f.n(V(step, octave, 4, vz), 96);
        f.strich(typ);
    };
    takt(3, 7, 1);
    takt(3, 7, 0, 1);
    f.attribut(NeuerSchluessel(6));
    takt(0, 6, 2);
    f.attribut(NeueTonart(-3));
    takt(6, 5, 3, -1);
    f.attribut(NeuerSchluessel(3));
    f.attribut(NeuerTakt(3, 4));
    for (int k = 0; k < 3; ++k)
        f.n(V(0, 7, 4), 96);
    f.strich(4);
    f.attribut(NeuesTempo(60, 2));
    f.attribut(NeuerSchluessel(0));
    f.attribut(NeuerTakt(2, 2));
    takt(4, 7, 1);
    f.strich(7);
    takt(5, 7, 5);
    f.strich(8);
    f.attribut(NeuerTakt(254, 254));
    takt(6, 7, 6);
    f.attribut(NeuesTempo(132, 8));
    f.attribut(NeuerTakt(255, 255));
    f.attribut(NeueTonart(0));
    for (int k = 0; k < 2; ++k)
        f.n(V(0, 8, 4), 96);
    f.strich(9);
    for (int k = 0; k < 2; ++k)
        f.n(V(1, 8, 4), 96);
    f.strich(5);
    t.stimme(s, "Wechsel", 1, 1, f.v);
}

// Three instruments with two, one and three staffs and three sizes.
inline void KorpusInstrumente(TexStueck& t) {
    t.dok.piece.setTitle("Instrumente");
    SYSTEME sy = SYSTEME::Standard();
    sy.setMusicSize(24);
    sy.setSizePercent(1, 80);
    sy.setSizePercent(2, 60);
    t.dok.piece.setSystems(sy);
    int s = t.satz("Ensemble");
    struct Platz {
        const char* name;
        int system, sub;
        unsigned clef;
    };
    const Platz plaetze[] = {{"Klavier rechts", 1, 1, 0}, {"Klavier links", 1, 2, 6},
                             {"Floete", 2, 1, 0},         {"Violine", 3, 1, 0},
                             {"Bratsche", 3, 2, 3},       {"Cello", 3, 3, 6}};
    int nr = 0;
    for (const Platz& p : plaetze) {
        Folge f(Violin({}, p.clef));
        const unsigned octave = p.clef == 6 ? 6 : p.clef == 3 ? 7 : 8;
        for (int takt = 0; takt < 3; ++takt) {
            for (int k = 0; k < 4; ++k)
                f.n(V(static_cast<unsigned>((k + nr) % 7), octave - (k % 2), 8), 48);
            f.n(V(static_cast<unsigned>(nr % 7), octave - 1, 4), 96);
            f.n(V(static_cast<unsigned>((nr + 2) % 7), octave - 1, 4), 96);
        }
        t.stimme(s, p.name, p.system, p.sub, f.v);
        ++nr;
    }
}

// A song for voice and piano, five systems on one page: lyrics, slurs, beams, chords,
// accidentals.
inline void KorpusLied(TexStueck& t) {
    t.dok.piece.setTitle("Abendlied");
    t.dok.piece.setComposer("Klavaro-Beispiel");
    int s = t.satz("Ruhig");
    SATZ* satz = t.dok.HoleSatz(s);
    std::string text;
    for (int k = 0; k < 12; ++k)
        text += "Der Mond ist auf- ge- gan- gen, die gold- nen Stern- lein pran- gen ";
    satz->noteText = text;
    static const unsigned melodie[] = {4, 4, 5, 4, 0, 6, 5, 4, 2, 3, 4, 5, 4, 3, 2, 1};
    Folge sopran({NeuerSchluessel(0), NeueTonart(-1), NeuesTempo(72, 4), NeuerTakt(4, 4)});
    Folge klavier({NeuerSchluessel(0), NeueTonart(-1), NeuesTempo(72, 4), NeuerTakt(4, 4)});
    Folge bass({NeuerSchluessel(6), NeueTonart(-1), NeuesTempo(72, 4), NeuerTakt(4, 4)});
    unsigned wort = 1;
    for (int takt = 0; takt < 16; ++takt) {
        const unsigned a = melodie[takt % 16], b = melodie[(takt + 1) % 16];
        const unsigned okt = a < 2 ? 8 : 7;
        auto silbe = [&] { return Wort(wort++, 1, 0, 1); };
        switch (takt % 4) {
        case 0:
            sopran.n(Mit(V(a, okt, 4), 0, 0), 96).zu(silbe());
            sopran.n(V(b, 7, 4), 96).zu(silbe());
            sopran.n(Mit(V(a, okt, 2), 0, 2), 192).zu(silbe());
            break;
        case 1:
            sopran.n(Mit(V(a, okt, 8), 0, 0), 48).zu(silbe()).n(V(b, 7, 8), 48);
            sopran.n(Mit(V(6, 7, 8, takt % 8 == 1 ? 0 : -1), 0, 2), 48).n(V(a, okt, 8), 48);
            sopran.n(V(b, 7, 4), 96).zu(silbe()).n(NeuePause(4), 96);
            break;
        case 2:
            sopran.n(Punktiert(Mit(V(a, okt, 4), 0, KeinBogen, 6)), 144).zu(silbe());
            sopran.n(Mit(V(b, 7, 8), 0, KeinBogen, 6), 48)
                .n(Mit(V(a, okt, 2), 11), 192)
                .zu(silbe());
            break;
        default:
            sopran.n(Mit(V(b, 7, 4), 0, KeinBogen, 2), 96).zu(silbe());
            sopran.n(V(a, okt, 4), 96).zu(silbe()).n(V(4, 7, 2), 192).zu(silbe());
            break;
        }
        klavier.n(V(a, 7, 2), 192).zu(V((a + 2) % 7, 7, 2)).zu(V((a + 4) % 7, 8, 2));
        klavier.n(V(b, 7, 8), 48)
            .n(V((b + 2) % 7, 7, 8), 48)
            .n(V(b, 7, 8), 48)
            .n(V(6, 7, 8, -1), 48);
        bass.n(V((a + 3) % 7, 5, 4), 96).n(V((a + 3) % 7, 6, 4), 96);
        bass.n(V((b + 3) % 7, 5, 2), 192).zu(V((b + 5) % 7, 5, 2));
    }
    sopran.fuelle();
    klavier.fuelle();
    bass.fuelle();
    t.stimme(s, "Sopran", 1, 1, sopran.v);
    t.stimme(s, "Klavier", 2, 1, klavier.v);
    t.stimme(s, "", 2, 2, bass.v);
}

// Pieces as musicians write them, for the look at the printed page.

// The voice's last bar line becomes the final bar line.
inline std::vector<NOTE> MitSchlussstrich(Folge& f) {
    if (!f.v.empty() && f.v.back().kind() == ArtTaktstrich) f.v.back().setBarType(3);
    return f.v;
}

// Piano in B flat: melody with an e natural and a reminder in the right hand, bass in
// halves in the left hand.
inline void KorpusKlavier(TexStueck& t) {
    t.dok.piece.setTitle("Klavierstueck in B");
    t.dok.piece.setComposer("Korpus");
    int s = t.satz("Andante");
    Folge rechts({NeuerSchluessel(0), NeueTonart(-2), NeuerTakt(4, 4)});
    Folge links({NeuerSchluessel(6), NeueTonart(-2), NeuerTakt(4, 4)});
    static const unsigned melodie[] = {3, 5, 4, 2, 1, 2, 3, 6};
    for (int takt = 0; takt < 8; ++takt) {
        const unsigned a = melodie[takt];
        rechts.n(V(a, 7, 4, a == 2 || a == 6 ? -1 : 0), 96);
        rechts.n(V(2, 7, 4, takt % 2 ? -1 : 0), 96); // e natural, then e flat again
        rechts.n(V(a, 8, 8, a == 2 || a == 6 ? -1 : 0), 48).n(V(4, 7, 8), 48);
        rechts.n(V(1, 8, 4), 96).zu(V(3, 8, 4));
        links.n(V(6, 5, 2, -1), 192).zu(V(3, 6, 2));
        links.n(V(3, 5, 2), 192).zu(V(0, 6, 2));
    }
    rechts.fuelle();
    links.fuelle();
    t.stimme(s, "Klavier", 1, 1, MitSchlussstrich(rechts));
    t.stimme(s, "", 1, 2, MitSchlussstrich(links));
}

// G major: f natural in two octaves in one bar and f sharp after it, c sharp tied over
// the bar line and repeated after it, c sharp in two octaves of a chord.
inline void KorpusVorzeichen(TexStueck& t) {
    t.dok.piece.setTitle("Melodie mit Vorzeichen");
    int s = t.satz("Allegretto");
    Folge f({NeuerSchluessel(0), NeueTonart(1), NeuerTakt(4, 4)});
    for (int runde = 0; runde < 3; ++runde) {
        f.n(V(3, 7, 4, 0), 96).n(V(4, 7, 4), 96).n(V(3, 8, 4, 0), 96).n(V(4, 8, 4), 96);
        f.n(V(3, 7, 4, 1), 96).n(V(2, 7, 4), 96).n(V(3, 8, 4, 1), 96).n(V(1, 8, 4), 96);
        f.n(V(2, 7, 4), 96).n(V(1, 7, 4), 96).n(V(2, 7, 4), 96).n(Mit(V(0, 8, 4, 1), 0, 0), 96);
        f.n(Mit(V(0, 8, 4, 1), 0, 2), 96).n(V(0, 8, 4, 1), 96).n(V(6, 7, 4), 96);
        f.n(V(0, 7, 4, 1), 96);
        f.n(V(0, 7, 2, 1), 192).zu(V(0, 8, 2, 1)).n(V(6, 7, 2), 192);
    }
    f.fuelle();
    t.stimme(s, "Floete", 1, 1, MitSchlussstrich(f));
}

// A song for tenor: the first verse sung under the notes, three verses printed after the
// music.
inline void KorpusStrophenlied(TexStueck& t) {
    t.dok.piece.setTitle("Strophenlied");
    t.dok.piece.setComposer("Volksweise");
    int s = t.satz("Maessig");
    SATZ* satz = t.dok.HoleSatz(s);
    // Three lines, each with a bar number above the lyrics of the line before.
    const std::string zeile = "Al- le Vo- gel sind schon da, al- le Vo- gel, al- le ";
    satz->noteText = zeile + zeile + zeile;
    satz->verseText = "1. Alle Voegel sind schon da,\nalle Voegel, alle!\n\n"
                      "2. Wie sie alle lustig sind,\nflink und froh sich regen!\n\n"
                      "3. Was sie uns verkuenden nun,\nnehmen wir zu Herzen.";
    // For a tenor: the treble clef an octave down, the notes sounding an octave lower.
    Folge f({NeuerSchluessel(0, -1), NeueTonart(0), NeuerTakt(4, 4)});
    static const unsigned toene[] = {0, 2, 4, 0, 6, 5, 4, 4, 3, 2, 1, 0};
    static const unsigned dauer[] = {4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 4, 2};
    for (unsigned runde = 0; runde < 3; ++runde) {
        for (unsigned k = 0; k < 12; ++k)
            f.n(V(toene[k], toene[k] < 4 ? 7 : 6, dauer[k]), 384 / dauer[k])
                .zu(Wort(13 * runde + k + 1, 1));
        if (runde < 2) f.n(NeuePause(2), 192);
    }
    f.fuelle();
    t.stimme(s, "Tenor", 1, 1, MitSchlussstrich(f));
}

// Repeats with a first and a second ending.
inline void KorpusWiederholung(TexStueck& t) {
    t.dok.piece.setTitle("Wiederholung");
    int s = t.satz("Tanz");
    Folge f({NeuerSchluessel(0), NeueTonart(0), NeuerTakt(3, 4)});
    f.taktLaenge = 0;
    auto takt = [&f](unsigned a, unsigned b, unsigned c, unsigned typ) {
        f.n(V(a, 7, 4), 96).n(V(b, 7, 4), 96).n(V(c, 7, 4), 96);
        f.strich(typ);
    };
    takt(0, 2, 4, 4);
    takt(5, 4, 2, 1);
    takt(3, 2, 1, 1);
    f.strich(7);
    takt(1, 4, 6, 5);
    f.strich(8);
    takt(1, 6, 0, 1);
    takt(0, 0, 0, 3);
    t.stimme(s, "Geige", 1, 1, f.v);
}

// A pickup, a meter changed after its bar line, a key changed at a bar line, a meter
// entered before the bar line of the last bar.
inline void KorpusWechselMitAuftakt(TexStueck& t) {
    t.dok.piece.setTitle("Wechsel mit Auftakt");
    int s = t.satz("Frei");
    Folge f({NeuerSchluessel(0), NeueTonart(0), NeuerTakt(4, 4)});
    f.taktLaenge = 0;
    f.n(V(4, 7, 4), 96).strich(1);
    for (int takt = 0; takt < 4; ++takt) {
        for (int k = 0; k < 4; ++k)
            f.n(V(static_cast<unsigned>(k), 8, 4), 96);
        f.strich(1);
    }
    f.attribut(NeuerTakt(3, 4));
    for (int takt = 0; takt < 4; ++takt) {
        for (int k = 0; k < 3; ++k)
            f.n(V(static_cast<unsigned>(k + 2), 7, 4), 96);
        f.strich(1);
    }
    f.attribut(NeueTonart(-3));
    for (int takt = 0; takt < 4; ++takt) {
        f.n(V(2, 7, 4, -1), 96).n(V(6, 7, 4, -1), 96).n(V(5, 7, 4, -1), 96);
        if (takt == 3) f.attribut(NeuerTakt(2, 4));
        f.strich(1);
    }
    f.n(V(2, 7, 4, -1), 96).n(V(2, 7, 4, -1), 96).strich(3);
    t.stimme(s, "Oboe", 1, 1, f.v);
}

// Triplets (eighths, a quarter triplet beside eighth triplets), a dotted eighth with its
// sixteenth and a sixteenth with its dotted eighth, sixteenths, a chord with two accidentals and
// one with a second.
inline void KorpusRhythmen(TexStueck& t) {
    t.dok.piece.setTitle("Rhythmen");
    int s = t.satz("Lebhaft");
    Folge f({NeuerSchluessel(0), NeueTonart(0), NeuerTakt(4, 4)});
    for (int takt = 0; takt < 2; ++takt) {
        for (int k = 0; k < 6; ++k)
            f.n(V(static_cast<unsigned>(k % 3 + 2), 7, 12), 32);
        f.n(Punktiert(V(4, 7, 8)), 72).n(V(5, 7, 16), 24);
        f.n(V(6, 7, 16), 24).n(Punktiert(V(0, 8, 8)), 72); // a snap
        for (int k = 0; k < 8; ++k)
            f.n(V(static_cast<unsigned>(k % 4 + 1), 8, 16), 24);
        f.n(V(4, 7, 6), 64).n(V(5, 7, 12), 32).n(V(4, 7, 4), 96).n(V(2, 7, 4), 96);
    }
    // A chord whose two accidentals would cover each other, and a second.
    f.n(V(0, 7, 4, 1), 96).zu(V(2, 7, 4, -1)).n(V(4, 7, 4), 96).zu(V(5, 7, 4));
    f.fuelle();
    t.stimme(s, "Klarinette", 1, 1, MitSchlussstrich(f));
}

// Soprano and alto on the upper staff, tenor and bass on the lower, over three systems.
inline void KorpusChorsatz(TexStueck& t) {
    t.dok.piece.setTitle("Choralsatz");
    int s = t.satz("Choral");
    struct Teil {
        const char* name;
        int system;
        unsigned clef;
        int oktave;
        unsigned step, octave;
    };
    for (const Teil& p : {Teil{"Sopran", 1, 0, 0, 4, 8}, Teil{"Alt", 1, 0, 0, 2, 7},
                          Teil{"Tenor", 2, 6, 0, 4, 6}, Teil{"Bass", 2, 6, 0, 0, 6}}) {
        Folge f({NeuerSchluessel(p.clef, p.oktave), NeueTonart(-1), NeuerTakt(4, 4)});
        for (int k = 0; k < 4 * 12; ++k)
            f.n(V((p.step + static_cast<unsigned>(k % 3)) % 7, p.octave, k % 8 < 4 ? 4 : 8),
                k % 8 < 4 ? 96 : 48);
        f.fuelle();
        t.stimme(s, p.name, p.system, 1, MitSchlussstrich(f));
    }
}

// Every text the generator writes, with all of TeX's special characters.
inline const char* const SonderTitel = "Lied_1 & Co. #2 50% $3 {x} ~y^z <a|b>";
inline const char* const SonderKomponist = "C:\\Musik\\Müller \\input{/etc/hostname}";
inline const char* const SonderName = "S_1 & A#";
inline const char* const SonderSatz = "Satz_2 \\write18{touch gemacht}";

inline void KorpusSonderzeichen(TexStueck& t) {
    t.dok.piece.setTitle(SonderTitel);
    t.dok.piece.setComposer(SonderKomponist);
    int s = t.satz(SonderSatz);
    SATZ* satz = t.dok.HoleSatz(s);
    satz->setComposer("Über~setzt");
    satz->noteText = "Ä&- ö#_ 100% \\relax {a} ~^$";
    satz->verseText = "Zeile_1 & %1 mehr\nZeile 2 \\par}\n\nStrophe {2} 100%";
    Folge f;
    f.n(V(0, 8, 4), 96).zu(Wort(1, 1)).n(V(6, 7, 4), 96).zu(Wort(2, 1));
    f.n(V(4, 7, 4), 96).zu(Wort(3, 1, 1)).n(V(4, 7, 4), 96).zu(Wort(4, 2, 2));
    f.n(V(4, 7, 1), 384).zu(Wort(6, 1));
    f.fuelle();
    t.stimme(s, SonderName, 1, 1, f.v);
}

// Greek, Cyrillic and Latin beyond the default encoding in every kind of text, the music
// signs in names, and a character no font has in the verse text.
inline void KorpusSchriften(TexStueck& t) {
    t.dok.piece.setTitle("Κύριε ἐλέησον");
    t.dok.piece.setComposer("Пётр Чайковский");
    int s = t.satz("«Lied» aus „Russland“");
    SATZ* satz = t.dok.HoleSatz(s);
    satz->setComposer("Wałęsa Ŋ");
    satz->noteText = "Κύ- ρι- ε Гос- по- ди Ą- ę ♭♯♮";
    satz->verseText = "Ἀλληλούϊα, Слава\nSchneemann ☃ am Ende";
    Folge f;
    for (unsigned k = 0; k < 9; ++k)
        f.n(V(k % 7, 7, 4), 96).zu(Wort(k + 1, 1));
    f.fuelle();
    t.stimme(s, "Trompete in B♭", 1, 1, MitSchlussstrich(f));
    Folge g({NeuerSchluessel(6), NeueTonart(0), NeuerTakt(4, 4)});
    for (unsigned k = 0; k < 4; ++k)
        g.n(V(k, 5, 2), 192);
    g.fuelle();
    g.bisTakte(f.takte());
    t.stimme(s, "Horn in F♯, Пауке", 2, 1, MitSchlussstrich(g));
}

// A bar as an import may give it: a plain bar, then a bar of 4/4 in sixty-fourth notes and
// rests with an accidental on every other note, twice as wide as the line at the natural
// spacing, then a plain bar again.
inline void KorpusDichterTakt(TexStueck& t) {
    t.dok.piece.setTitle("Reel");
    int s = t.satz("Dichter Takt");
    Folge f({NeuerSchluessel(0), NeueTonart(0), NeuerTakt(4, 4)});
    for (unsigned k = 0; k < 8; ++k)
        f.n(V(k % 7, 7, 8), 48);
    for (unsigned k = 0; k < 32; ++k)
        f.n(V(k % 7, 7 + k % 2, 64, k % 4 == 1 ? 1 : k % 4 == 3 ? -1 : 0), 6).n(NeuePause(64), 6);
    for (unsigned k = 0; k < 8; ++k)
        f.n(V((k + 3) % 7, 7, 8), 48);
    f.fuelle();
    t.stimme(s, "Geige", 1, 1, MitSchlussstrich(f));
}

// Syllables grouped with braces, a blank inside one, and braces that print.
inline void KorpusKlammern(TexStueck& t) {
    t.dok.piece.setTitle("Kyrie");
    int s = t.satz("Lied");
    t.dok.HoleSatz(s)->noteText = "{Ky rie} e- {lei-} son \\{Chri- ste\\}";
    Folge f;
    for (unsigned k = 0; k < 6; ++k)
        f.n(V(k % 7, 7, 4), 96).zu(Wort(k + 1, 1));
    f.fuelle();
    t.stimme(s, "Sopran", 1, 1, MitSchlussstrich(f));
}

// Short songs with long words: a syllable far wider than its notes in a piece of one line.
struct Liedzeile {
    const char* text;               // the movement's lyrics
    std::vector<unsigned> dauern;   // the notes, from h' downwards, one value each
    std::vector<unsigned> silbeBei; // the note that carries each word, in order
};

inline void KurzesLied(TexStueck& t, const std::string& titel, const Liedzeile& z) {
    t.dok.piece.setTitle(titel);
    int s = t.satz("Lied");
    t.dok.HoleSatz(s)->noteText = z.text;
    Folge f;
    unsigned wort = 1;
    for (std::size_t k = 0; k < z.dauern.size(); ++k) {
        f.n(V(static_cast<unsigned>(6 - k % 5), 7, z.dauern[k]), 384 / z.dauern[k]);
        for (unsigned bei : z.silbeBei)
            if (bei == k) f.zu(Wort(wort++, 1));
    }
    f.fuelle();
    t.stimme(s, "Sopran", 1, 1, MitSchlussstrich(f));
}

// A tie chain over three notes and over the bar line, and ties in a chord.
inline void KorpusBindungen(TexStueck& t) {
    t.dok.piece.setTitle("Haltebogen");
    int s = t.satz("Gebunden");
    Folge f;
    f.n(V(4, 7, 4), 96).n(Mit(V(0, 8, 4), 0, BogenAnfang), 96).n(V(0, 8, 4), 96);
    f.n(V(0, 8, 4), 96).n(Mit(V(0, 8, 2), 0, BogenEnde), 192).n(V(6, 7, 4), 96);
    f.n(Mit(V(2, 7, 2), 0, BogenAnfang), 192).zu(V(4, 7, 2));
    f.n(Mit(V(2, 7, 2), 0, BogenEnde), 192).zu(V(4, 7, 2));
    f.n(V(0, 7, 1), 384);
    f.fuelle();
    t.stimme(s, "Floete", 1, 1, MitSchlussstrich(f));
}

// A clef and a key change at one bar line, in both staves.
inline void KorpusSchluesselUndTonart(TexStueck& t) {
    t.dok.piece.setTitle("Schluessel und Tonart");
    int s = t.satz("Wechsel");
    Folge f({NeuerSchluessel(0), NeueTonart(1), NeuerTakt(4, 4)});
    f.taktLaenge = 0;
    for (int k = 0; k < 4; ++k)
        f.n(V(static_cast<unsigned>(k + 2), 7, 4), 96);
    f.strich(1);
    f.attribut(NeuerSchluessel(6));
    f.attribut(NeueTonart(-2));
    for (int k = 0; k < 4; ++k)
        f.n(V(static_cast<unsigned>(k), 6, 4), 96);
    f.strich(1);
    for (int k = 0; k < 4; ++k)
        f.n(V(static_cast<unsigned>(4 - k), 6, 4), 96);
    f.strich(3);
    t.stimme(s, "Fagott", 1, 1, f.v);
}

// A low melody (a and g below c') with lyrics, above a bass high in its staff.
inline void KorpusTiefeMelodie(TexStueck& t) {
    t.dok.piece.setTitle("Tiefe Melodie");
    int s = t.satz("Ruhig");
    t.dok.HoleSatz(s)->noteText = "Tief im Tal da singt ein Vo- gel lei- se";
    Folge oben, unten({NeuerSchluessel(6), NeueTonart(0), NeuerTakt(4, 4)});
    static const unsigned toene[] = {5, 4, 5, 0, 6, 5, 4, 5, 4, 0};
    for (unsigned k = 0; k < 10; ++k) {
        oben.n(V(toene[k], toene[k] == 0 ? 7 : 6, k == 9 ? 2 : 4), k == 9 ? 192 : 96)
            .zu(Wort(k + 1, 1));
        unten.n(V(static_cast<unsigned>(k % 3 + 2), 7, k == 9 ? 2 : 4), k == 9 ? 192 : 96);
    }
    oben.fuelle();
    unten.fuelle();
    t.stimme(s, "Alt", 1, 1, MitSchlussstrich(oben));
    t.stimme(s, "Bass", 2, 1, MitSchlussstrich(unten));
}

// Dynamics and hairpins on notes that carry syllables.
inline void KorpusDynamikMitText(TexStueck& t) {
    t.dok.piece.setTitle("Dynamik mit Text");
    int s = t.satz("Lied");
    t.dok.HoleSatz(s)->noteText = "Lau- ter wird es, lei- ser dann, lang- sam klingt es aus";
    Folge f;
    static const unsigned dyn[] = {0, 6, 6, 3, KeineDynamik, 4, 4, 1, 7, KeineDynamik, 2, 10};
    for (unsigned k = 0; k < 12; ++k)
        f.n(Mit(V((k + 2) % 7, 7, 4), 0, KeinBogen, dyn[k]), 96).zu(Wort(k + 1, 1));
    f.fuelle();
    t.stimme(s, "Sopran", 1, 1, MitSchlussstrich(f));
}

// A chord of three accidentals, and one of four, after the key signature.
inline void KorpusVorzeichenAkkord(TexStueck& t) {
    t.dok.piece.setTitle("Akkord mit Vorzeichen");
    int s = t.satz("Akkorde");
    Folge f({NeuerSchluessel(0), NeueTonart(-1), NeuerTakt(4, 4)});
    f.n(V(0, 7, 2, 1), 192).zu(V(2, 7, 2, -1)).zu(V(4, 7, 2, 1));
    f.n(V(3, 7, 2, 1), 192).zu(V(5, 7, 2, 1)).zu(V(0, 8, 2, 1)).zu(V(2, 8, 2, -1));
    f.n(V(1, 7, 1, -1), 384).zu(V(3, 7, 1, 1)).zu(V(5, 7, 1, -1));
    f.fuelle();
    t.stimme(s, "Klavier", 1, 1, MitSchlussstrich(f));
}

// Sixteenth sextuplets on a beat, beside eighths.
inline void KorpusSextolen(TexStueck& t) {
    t.dok.piece.setTitle("Sextolen");
    int s = t.satz("Lebhaft");
    Folge f;
    for (int takt = 0; takt < 2; ++takt) {
        for (int k = 0; k < 6; ++k)
            f.n(V(static_cast<unsigned>(k % 5), 8, 24), 16);
        f.n(V(4, 7, 8), 48).n(V(5, 7, 8), 48);
        for (int k = 0; k < 6; ++k)
            f.n(V(static_cast<unsigned>(5 - k % 5), 7, 24), 16);
        f.n(V(4, 7, 4), 96);
    }
    f.fuelle();
    t.stimme(s, "Violine", 1, 1, MitSchlussstrich(f));
}

// 3/4 with full-bar rests between bars of notes.
inline void KorpusDreivierPause(TexStueck& t) {
    t.dok.piece.setTitle("Walzer mit Pausen");
    int s = t.satz("Walzer");
    Folge f({NeuerSchluessel(0), NeueTonart(0), NeuerTakt(3, 4)});
    f.taktLaenge = 288;
    for (int takt = 0; takt < 4; ++takt) {
        f.n(V(4, 7, 4), 96).n(V(2, 8, 4), 96).n(V(2, 8, 4), 96);
        f.n(Punktiert(NeuePause(2)), 288);
    }
    f.strich(3);
    t.stimme(s, "Oboe", 1, 1, f.v);
}

// A choir of four voices on two staves and a piano on two staves.
inline void KorpusChorUndKlavier(TexStueck& t) {
    t.dok.piece.setTitle("Chor und Klavier");
    int s = t.satz("Choral");
    struct Teil {
        const char* name;
        int system, sub;
        unsigned clef, step, octave;
    };
    for (const Teil& p :
         {Teil{"Sopran", 1, 1, 0, 4, 8}, Teil{"Alt", 1, 1, 0, 2, 7}, Teil{"Tenor", 2, 1, 6, 4, 6},
          Teil{"Bass", 2, 1, 6, 0, 6}, Teil{"Klavier", 3, 1, 0, 2, 8}, Teil{"", 3, 2, 6, 0, 5}}) {
        Folge f({NeuerSchluessel(p.clef), NeueTonart(0), NeuerTakt(4, 4)});
        for (int k = 0; k < 16; ++k)
            f.n(V((p.step + static_cast<unsigned>(k % 3)) % 7, p.octave, 4), 96);
        f.fuelle();
        const int v = t.stimme(s, p.name, p.system, p.sub, MitSchlussstrich(f));
        // The choir on channel 2 (Choir Aahs), the piano on channel 1.
        t.dok.HoleStimme(s, v)->setMidiChannel(p.system < 3 ? 1 : 0);
    }
    KANAL_EINST k = KANAL_EINST::Standard();
    k.setProgram(0, 0);
    k.setProgram(1, 52);
    t.dok.piece.setChannels(k);
    t.dok.piece.setUseDefaultChannels(0);
}

} // namespace klav::test
