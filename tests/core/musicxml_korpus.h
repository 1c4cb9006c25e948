// The pieces the MusicXML tests send through export and import: piano with two
// staves, SATB with two voices per staff, a song with verses, repeats with endings,
// meter and key changes after a pickup, triplets and ties, and every mark.
#pragma once

#include "score/kvd.h"
#include "tools/brueche.h"

#include <string>
#include <utility>
#include <vector>

namespace klav::test {

// Entries at absolute times (384 ticks a whole note), offsets as the editors write them.
inline std::vector<NOTE> ZuZeiten(const std::vector<std::pair<long, NOTE>>& folge) {
    std::vector<NOTE> noten;
    // Each entry is given the distance to the entry before it, and the first one its distance from
    // 0. In Klavier the times 96, 144 and 168 become the offsets 96, 48 and 24, and a chord note
    // at the time of its neighbour gets 0. Nothing is sorted here, so folge must already run in
    // time order; a step back would give a negative offset.
    long vorher = 0;
    for (const auto& [zeit, n] : folge) {
        NOTE e = n;
        SetzeOffset(e, TickBruch(zeit - vorher));
        vorher = zeit;
        noten.push_back(e);
    }
    return noten;
}

// The arguments follow the tables below, not NeueNote, which takes the accidental before the
// octave. dauer divides the whole note: 4 lasts 96 ticks, 12 lasts 32, and one dot on a half makes
// 288 of 192. Dynamic 0 is a mark in its own right, as the table in Zeichen shows, so a note
// without one needs KeineDynamik; for zeichen the default 0 serves.
inline NOTE N(unsigned schritt, unsigned oktave, unsigned dauer, int vorzeichen = 0,
              unsigned punkte = 0, unsigned bogen = KeinBogen, unsigned dynamik = KeineDynamik,
              unsigned zeichen = 0) {
    NOTE n = NeueNote(schritt, vorzeichen, oktave, dauer);
    n.setDots(punkte);
    n.setSlur(bogen);
    n.setDynamic(dynamik);
    n.setOrnament(zeichen);
    return n;
}

// A rest states outright that it has neither dynamic nor slur, with the same constants as N.
inline NOTE P(unsigned dauer, unsigned punkte = 0) {
    NOTE n = NeuePause(dauer);
    n.setDots(punkte);
    n.setDynamic(KeineDynamik);
    n.setSlur(KeinBogen);
    return n;
}

// A lyric entry holds no text, only a range of words in the noteText of the Satz, counted from 1.
// L(5, 2) in Lied covers the fifth and sixth words, "Ent- chen". Changing the words of that text
// shifts what later entries point to.
inline NOTE L(unsigned erstes, unsigned anzahl, unsigned ort = 0, unsigned ausrichtung = 1) {
    NOTE n;
    n.setKind(ArtLiedtext);
    n.setLyricPlace(ort);
    n.setLyricAlign(ausrichtung);
    n.setFirstWord(erstes);
    n.setWordCount(anzahl);
    return n;
}

// baue is a plain function pointer, so a builder cannot capture anything and puts all it makes
// into the document it is handed.
struct KorpusStueck {
    const char* name;
    void (*baue)(KVD& dok);
};

// Appends a voice to Satz 0, so NeuerKorpusSatz has to run first. The times in folge are absolute
// and become offsets here. system and sub are narrowed to eight bits. The returned reference is to
// the voice inside the document, which lets Chor set the stem direction afterwards.
inline STIMME& NeueKorpusStimme(KVD& dok, const std::string& name, int system, int sub,
                                std::vector<std::pair<long, NOTE>> folge, uint8_t kanal = 0) {
    // The count before the insertion is the index of the new voice, so voices stand in the order
    // of the calls.
    const int v = dok.HoleStimmenAnzahl(0);
    dok.NeueStimme(nullptr, 0, v);
    STIMME& st = *dok.HoleStimme(0, v);
    st.setName(name);
    st.setSystem(static_cast<uint8_t>(system));
    st.setSubSystem(static_cast<uint8_t>(sub));
    st.setMidiChannel(kanal);
    st.noten = ZuZeiten(folge);
    return st;
}

// The title is written twice, to the document and to its first Satz, while the composer goes to
// the piece only. Several pieces pass an empty composer, which covers that case as well.
inline void NeuerKorpusSatz(KVD& dok, const std::string& titel, const std::string& komponist) {
    dok.SetzeTitel(titel);
    dok.piece.setComposer(komponist);
    dok.NeuerSatz(nullptr, 0);
    dok.HoleSatz(0)->setTitle(titel);
}

// All four entries stand at time 0, so their order here is the order in the voice. tonart is
// signed, with sharps positive and flats negative: Wechsel starts with 2 and writes its C with an
// accidental of 1, then goes to -3 and writes an E with -1.
inline std::vector<std::pair<long, NOTE>> Anfang(unsigned schluessel, int tonart, unsigned num,
                                                 unsigned den, int schluesselOktave = 0,
                                                 unsigned modus = 0) {
    return {{0, NeuerSchluessel(schluessel, schluesselOktave)},
            {0, NeueTonart(tonart, modus)},
            {0, NeuesTempo(100, 4)},
            {0, NeuerTakt(num, den)}};
}

// The order matters, because entries at the same time keep their places: with the opening first,
// clef, key, tempo and meter precede the first note at time 0.
inline std::vector<std::pair<long, NOTE>> Mit(std::vector<std::pair<long, NOTE>> a,
                                              std::vector<std::pair<long, NOTE>> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline void Klavier(KVD& dok) {
    NeuerKorpusSatz(dok, "Klavierstück", "Anna Musterfrau");
    // Three notes at time 0 form the opening chord, and only the first of them carries the
    // dynamic. A 3/4 bar is 288 ticks, hence the barlines at 288 and 576, each listed before the
    // notes that start there.
    NeueKorpusStimme(dok, "Rechte Hand", 1, 1,
                     Mit(Anfang(0, 1, 3, 4), {{0, N(ArtG, 7, 4, 0, 0, KeinBogen, 2)},
                                              {0, N(ArtH, 7, 4)},
                                              {0, N(ArtD, 8, 4)},
                                              {96, N(ArtA, 7, 8, 0, 0, 0, KeineDynamik, 7)},
                                              {144, N(ArtF, 7, 16, 0, 0, 2)},
                                              {168, N(ArtF, 7, 16, 1)},
                                              {192, N(ArtC, 8, 8, 0, 1)},
                                              {228, N(ArtD, 8, 32, 0, 1)},
                                              {242, P(64, 2)},
                                              {264, P(16)},
                                              {288, NeuerTaktstrich(1)},
                                              {288, N(ArtE, 8, 4, 0, 0, KeinBogen, 6)},
                                              {384, N(ArtF, 8, 4, 1, 0, KeinBogen, 6)},
                                              {480, N(ArtG, 8, 4, 0, 0, KeinBogen, 8)},
                                              {576, NeuerTaktstrich(3)}}),
                     2);
    // The same system with sub 2 makes this the second staff. Its barlines must fall at the same
    // times as those of the right hand; a dotted half fills each bar.
    NeueKorpusStimme(
        dok, "Linke Hand", 1, 2,
        Mit(Anfang(6, 1, 3, 4), {{0, N(ArtG, 5, 2, 0, 1)},
                                 {288, NeuerTaktstrich(1)},
                                 {288, N(ArtD, 6, 2, 0, 1, KeinBogen, KeineDynamik, 1)},
                                 {576, NeuerTaktstrich(3)}}),
        2);
}

inline void Chor(KVD& dok) {
    NeuerKorpusSatz(dok, "Choral", "");
    const auto stimme = [&](const char* name, int sub, unsigned schluessel, int oktave,
                            unsigned hoch, unsigned tief) {
        // The upper voice of a staff with its stems up, the lower one down.
        const bool oben = dok.HoleStimmenAnzahl(0) % 2 == 0;
        // oben has to be worked out before this call, since adding the voice changes the count.
        // The counts 0 to 3 give the stem directions 1, 2, 1, 2.
        NeueKorpusStimme(dok, name, 1, sub,
                         Mit(Anfang(schluessel, -1, TaktC, TaktC, oktave),
                             {{0, N(hoch, 7, 4)},
                              {96, N(tief, 7, 4, hoch == ArtH ? -1 : 0)},
                              {192, N(hoch, 7, 4)},
                              {288, P(4)},
                              {384, NeuerTaktstrich(1)},
                              {384, N(tief, 6, 1)},
                              {768, NeuerTaktstrich(3)}}))
            .setStemDirection(oben ? 1 : 2);
    };
    // Two voices share each sub. The order of these four calls decides the stems, so a voice put
    // in between would turn those after it.
    stimme("Sopran", 1, 0, 0, ArtA, ArtH);
    stimme("Alt", 1, 0, 0, ArtF, ArtE);
    stimme("Tenor", 2, 0, -1, ArtC, ArtD);
    stimme("Baß", 2, 0, -1, ArtF, ArtC);
}

inline void Lied(KVD& dok) {
    NeuerKorpusSatz(dok, "Lied", "Volksweise");
    SATZ& satz = *dok.HoleSatz(0);
    // Nine words, each used by exactly one of the ranges below. The two further verses are split
    // by a line break and have four syllables each, so they end before the first verse does.
    satz.noteText = "Al- le mei- ne Ent- chen schwim- men Refrain";
    satz.verseText = "Zwei- te Stro- phe\nDrit- te Stro- phe";
    // Each lyric entry comes directly before the note at its time. The word range 5 to 6 puts two
    // syllables on one note, and the last word stands at a rest instead of a note.
    NeueKorpusStimme(dok, "Gesang", 1, 1,
                     Mit(Anfang(0, 0, 4, 4), {{0, L(1, 1)},
                                              {0, N(ArtC, 7, 8)},
                                              {48, L(2, 1)},
                                              {48, N(ArtD, 7, 8)},
                                              {96, L(3, 1, 0, 0)},
                                              {96, N(ArtE, 7, 8)},
                                              {144, L(4, 1, 0, 2)},
                                              {144, N(ArtF, 7, 8)},
                                              {192, L(5, 2)},
                                              {192, N(ArtG, 7, 2)},
                                              {384, NeuerTaktstrich(1)},
                                              {384, L(7, 1, 1)},
                                              {384, N(ArtA, 7, 4)},
                                              {480, L(8, 1)},
                                              {480, N(ArtA, 7, 4)},
                                              {576, L(9, 1, 1, 2)},
                                              {576, P(2)},
                                              {768, NeuerTaktstrich(3)}}));
}

inline void Wiederholungen(KVD& dok) {
    NeuerKorpusSatz(dok, "Reigen", "");
    // Bars of 2/4 last 192 ticks. At 384 and 576 two barline entries share one time, so their
    // order counts. The one at 1008 is no bar boundary: it falls halfway through the quarter that
    // starts at 960, which splits the way to the next note into offsets of 48 and 48.
    NeueKorpusStimme(
        dok, "Flöte", 1, 1,
        Mit(Anfang(0, 0, 2, 4), {{0, NeuerTaktstrich(4)},
                                 {0, N(ArtC, 8, 4)},
                                 {96, N(ArtH, 7, 4)},
                                 {192, NeuerTaktstrich(1)},
                                 {192, N(ArtA, 7, 2)},
                                 {384, NeuerTaktstrich(1)},
                                 {384, NeuerTaktstrich(7)},
                                 {384, N(ArtG, 7, 2)},
                                 {576, NeuerTaktstrich(5)},
                                 {576, NeuerTaktstrich(8)},
                                 {576, N(ArtC, 7, 2)},
                                 {768, NeuerTaktstrich(6)},
                                 {768, N(ArtE, 7, 2)},
                                 {960, NeuerTaktstrich(2)},
                                 {960, N(ArtD, 7, 4, 0, 0, KeinBogen, KeineDynamik, 11)},
                                 {1008, NeuerTaktstrich(9)},
                                 {1056, N(ArtC, 7, 4)},
                                 {1152, NeuerTaktstrich(5)}}));
}

inline void Wechsel(KVD& dok) {
    NeuerKorpusSatz(dok, "Wechsel", "");
    // The first barline comes after 96 ticks, a pickup of one quarter, and the next after a full
    // 288. From 384 the 6/8 bar holds two dotted quarters of 144 each. At each change the barline
    // comes first, then clef or key, then meter, then the note.
    NeueKorpusStimme(dok, "Geige", 1, 1,
                     Mit(Anfang(0, 2, 3, 4), {{0, N(ArtA, 7, 4)},
                                              {96, NeuerTaktstrich(0)},
                                              {96, N(ArtD, 8, 4)},
                                              {192, N(ArtC, 8, 4, 1)},
                                              {288, N(ArtH, 7, 4)},
                                              {384, NeuerTaktstrich(2)},
                                              {384, NeueTonart(-3, 1)},
                                              {384, NeuerTakt(6, 8)},
                                              {384, N(ArtE, 7, 4, -1, 1)},
                                              {528, N(ArtE, 7, 4, 0, 1)},
                                              {672, NeuerTaktstrich(0)},
                                              {672, NeuerSchluessel(3)},
                                              {672, NeuerTakt(TaktAllaBreve, TaktAllaBreve)},
                                              {672, N(ArtC, 7, 1)},
                                              {1056, NeuerTaktstrich(3)}}));
}

inline void Triolen(KVD& dok) {
    NeuerKorpusSatz(dok, "Triolen", "");
    // Durations that are no power of two make the triplets: three of 12 fill 96 ticks, three of 6
    // fill 192 and three of 3 fill 384. The three G from 288 on carry 0, KeinBogen and 2 as bogen,
    // across a barline.
    NeueKorpusStimme(dok, "Klarinette", 1, 1,
                     Mit(Anfang(0, 0, 4, 4), {{0, N(ArtC, 7, 12)},
                                              {32, N(ArtD, 7, 12)},
                                              {64, N(ArtE, 7, 12)},
                                              {96, N(ArtF, 7, 6, 0, 0, 0)},
                                              {160, N(ArtG, 7, 6)},
                                              {224, N(ArtA, 7, 6, 0, 0, 2)},
                                              {288, N(ArtG, 7, 4, 0, 0, 0)},
                                              {384, NeuerTaktstrich(1)},
                                              {384, N(ArtG, 7, 2, 0, 0, KeinBogen)},
                                              {576, N(ArtG, 7, 2, 0, 0, 2)},
                                              {768, NeuerTaktstrich(1)},
                                              {768, N(ArtC, 8, 3)},
                                              {768, N(ArtE, 8, 3)},
                                              {896, N(ArtD, 8, 3)},
                                              {1024, N(ArtC, 8, 3)},
                                              {1152, NeuerTaktstrich(3)}}));
}

// One note for every ornament code that MusicXML has a mark for, and every dynamic mark.
inline void Zeichen(KVD& dok) {
    NeuerKorpusSatz(dok, "Zeichen", "");
    std::vector<std::pair<long, NOTE>> folge = Anfang(0, 0, 4, 4);
    long t = 0;
    // There are 31 codes, one quarter each, so the piece ends at 2976 ticks, three quarters into
    // its eighth bar.
    const unsigned codes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    // These go to the first eight notes, together with the codes 1 to 8; later notes get
    // KeineDynamik.
    const unsigned dynamiken[] = {0, 1, 2, 3, 7, 8, 9, 10};
    std::size_t k = 0;
    for (unsigned code : codes) {
        // The barline is pushed before the note that opens the bar, and t keeps one from appearing
        // at time 0. Testing ahead of a note also means that a full last bar would not get this
        // barline in addition to the final one.
        if (t && t % 384 == 0) folge.push_back({t, NeuerTaktstrich(1)});
        folge.push_back({t, N(ArtG, 7, 4, 0, 0, KeinBogen,
                              k < std::size(dynamiken) ? dynamiken[k] : KeineDynamik, code)});
        ++k;
        t += 96;
    }
    folge.push_back({t, NeuerTaktstrich(3)});
    NeueKorpusStimme(dok, "Oboe", 1, 1, folge);
}

inline const std::vector<KorpusStueck>& Korpus() {
    // Built on the first call and shared by later ones. The table holds functions and not
    // documents, so each caller fills a KVD of its own. A new piece has to be entered here to be
    // part of the corpus.
    static const std::vector<KorpusStueck> k = {
        {"klavier", Klavier}, {"chor", Chor},
        {"lied", Lied},       {"wiederholungen", Wiederholungen},
        {"wechsel", Wechsel}, {"triolen", Triolen},
        {"zeichen", Zeichen}};
    return k;
}

} // namespace klav::test
