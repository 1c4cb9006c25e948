#include "midi/midi_exp.h"

#include "analysis/satzplan.h"
#include "common/bearbeit.h"
#include "common/oberflaeche.h"
#include "common/textids.h"
#include "midi/kanalsetup.h"
#include "midi/mididat.h"
#include "midi/rechneton.h"
#include "midi/wiederholung.h"
#include "score/klangeinstellungen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

namespace klav {

std::string SatzDateiName(const std::string& stamm, int satz, int device) {
    char endung[32];
    // Both numbers are hexadecimal: movement 10 on device 1 ends in "-a-1.mid".
    std::snprintf(endung, sizeof endung, "-%x-%x.mid", static_cast<unsigned>(satz),
                  static_cast<unsigned>(device));
    return stamm + endung;
}

namespace {

constexpr int TabellenGroesse = 255;

// Every entry asks for its offset: the exact time's table of whole-note parts in place
// of a division (the same ticks, rounded down as OffsetTicks has them).
static_assert(ZeitProGanze % MidiTicksProGanze == 0);
inline long abstandTicks(const NOTE& n) {
    const Zeit teil = ZeitTeile.teil[n.offsetDen()];
    if (teil == 0) return OffsetTicks(n, MidiTicksProGanze);
    return static_cast<long>(n.offsetNum() * teil / (ZeitProGanze / MidiTicksProGanze));
}

struct StimmenZustand {
    // plan: room for the voice's tie chains, used again for the next voice.
    StimmenZustand(const std::vector<NOTE>& n, StimmenPlan& plan)
        : noten(&n), wiederholung(n), grenze(2 * EinmalWiederholt(n)) {
        // Only a tone that begins a slur can begin a chain.
        if (std::none_of(n.begin(), n.end(),
                         [](const NOTE& e) { return e.istTon() && e.slur() == BogenAnfang; }))
            return;
        PlaneBindungen(n, plan);
        gebundenVon = plan.gebundenVon;
        gebundenNach = plan.gebundenNach;
    }

    const std::vector<NOTE>* noten;
    // Its ties: a note sounds on in the next one of its chain.
    std::vector<int32_t> gebundenVon, gebundenNach;
    uint32_t noteIndex = 0;
    // Ticks until the entry at noteIndex is due; 0 or less means now.
    int32_t dueIn = 0;
    int16_t velocity = 71;
    Wiederholung wiederholung;
    // Entries processed, and the most a walk that ends can process.
    uint64_t gespielt = 0;
    uint64_t grenze = 0;
    DYNAMIK dynamics;
    int transpose = 0;
    int midiChannel = 0;

    bool hatNoten() const { return noteIndex < noten->size(); }
    const NOTE& aktuell() const { return (*noten)[noteIndex]; }
    // The entry after index i is the next one, due after its own offset.
    void weiterNach(uint32_t i) {
        // The index passed need not be the current one: after a bar line it is what Wiederholung
        // returned, so a repeat goes back through an earlier index. Counting here covers repeated
        // entries too.
        ++gespielt;
        noteIndex = i + 1;
        if (hatNoten()) dueIn = static_cast<int32_t>(abstandTicks(aktuell()));
    }
};

struct SoundingNote {
    int32_t remaining = 0;
    int32_t eintrag = KeinEintrag; // the note of the voice that sounds now
    int16_t velocity = 0;
    int8_t key = -1;
    uint8_t voice = 0;
};

void neueDynamik(StimmenZustand& st, unsigned code) {
    const DYNAMIK& d = st.dynamics;
    switch (code) {
    case 0:
        st.velocity = MidiDatenbyte(d.level(7));
        break;
    case 1:
        st.velocity = MidiDatenbyte(d.level(6));
        break;
    case 2:
        st.velocity = MidiDatenbyte(d.level(5));
        break;
    case 3:
        st.velocity = MidiDatenbyte(d.level(4));
        break;
    case 7:
        st.velocity = MidiDatenbyte(d.level(3));
        break;
    case 8:
        st.velocity = MidiDatenbyte(d.level(2));
        break;
    case 9:
        st.velocity = MidiDatenbyte(d.level(1));
        break;
    case 10:
        st.velocity = MidiDatenbyte(d.level(0));
        break;
    case 6:
        st.velocity = MidiDatenbyte(st.velocity + d.crescendoStep());
        break;
    case 4:
        st.velocity = MidiDatenbyte(st.velocity + d.decrescendoStep());
        break;
    default:
        break;
    }
}

// The sounding key of a note entry, or -1 when it writes no note.
int klingendeTaste(const StimmenZustand& st, const NOTE& n) {
    const int ton = RechneTon(n);
    if (ton < 0) return -1;
    // A key transposed out of the MIDI range falls silent instead of wrapping: 120 + 12 = 132
    // gives -1.
    const int k = ton + st.transpose;
    return k >= 0 && k <= 127 ? k : -1;
}

// Numerator and denominator of a meter entry as a time signature.
std::pair<unsigned, unsigned> taktart(const NOTE& n) {
    unsigned z = n.meterNum(), nn = n.meterDen();
    if (z == TaktC)
        z = nn = 4;
    else if (z == TaktAllaBreve)
        z = nn = 2;
    return {z, nn};
}

// A first bar shorter than the meter: its length as a time signature and the
// meter of the full bars, so other programs count the bars as the score does.
struct Auftakt {
    long ticks = 0; // 0: no pickup
    unsigned zaehler = 0, nenner = 0;
    unsigned taktZaehler = 0, taktNenner = 0;
};

// Sums the offsets up to the first bar line of type 6 or lower and compares them with a full bar.
// In 3/4 a quarter before that line gives 480 of 1440 ticks, hence a 1/4 bar and then 3/4. The
// result keeps ticks at 0 when no such line comes, the meter is unusable or the first bar is not
// short.
Auftakt findeAuftakt(const std::vector<NOTE>& noten) {
    Auftakt a;
    unsigned z = 4, n = 4;
    long t = 0;
    for (const NOTE& e : noten) {
        t += abstandTicks(e);
        // A meter counts here while no time has passed; a later one does not describe the first
        // bar.
        if (e.kind() == ArtTakt && t == 0) std::tie(z, n) = taktart(e);
        if (e.kind() != ArtTaktstrich || e.barType() > 6) continue;
        if (z == 0 || n == 0 || z > 253 || n > 64) return a;
        const long takt = static_cast<long>(z) * MidiTicksProGanze / static_cast<long>(n);
        if (t <= 0 || t >= takt) return a;
        // The pickup in the meter's unit, or finer while that does not divide it.
        unsigned nenner = n;
        // An eighth of 240 ticks in 3/4 does not fit quarters, as 240 * 4 = 960, but fits at 8,
        // which gives 1/8.
        while (nenner <= 64 && (t * nenner) % MidiTicksProGanze != 0)
            nenner *= 2;
        // A length such as 160 ticks, a triplet eighth, fits no denominator tried here and counts
        // as no pickup.
        if (nenner > 64) return a;
        a.ticks = t;
        a.zaehler = static_cast<unsigned>(t * nenner / MidiTicksProGanze);
        a.nenner = nenner;
        a.taktZaehler = z;
        a.taktNenner = n;
        return a;
    }
    return a;
}

class SatzPlaner {
  public:
    SatzPlaner(MidiDatei& m, Bearbeiten* lauf, std::vector<StimmenZustand>& stimmen)
        : m_(m), lauf_(lauf), st_(stimmen), klingtTaste_(stimmen.size()) {
        if (!st_.empty()) auftakt_ = findeAuftakt(*st_.front().noten);
        bisVollerTakt_ = auftakt_.ticks;
    }

    // The walk of a voice went beyond any walk that ends.
    bool endlos() const { return endlos_; }

    // False when the run was cancelled meanwhile, or when the repeats gave no end.
    bool plane() {
        for (StimmenZustand& s : st_)
            if (s.hatNoten()) s.dueIn = static_cast<int32_t>(abstandTicks(s.aktuell()));
        for (;;) {
            if (lauf_ && lauf_->abgebrochen()) return false;
            loeseKlingende();
            if (bisVollerTakt_ == 0 && auftakt_.ticks > 0) {
                Write_Time_Signature_Event(m_, nimmDelta(),
                                           static_cast<unsigned char>(auftakt_.taktZaehler),
                                           static_cast<unsigned char>(auftakt_.taktNenner));
                bisVollerTakt_ = -1;
            }
            for (std::size_t v = 0; v < st_.size(); ++v)
                bearbeiteStimme(static_cast<int16_t>(v));
            if (endlos_) return false;
            int64_t schritt = INT64_MAX;
            jedeKlingende(
                [&](int i) { schritt = std::min<int64_t>(schritt, tabelle_[i].remaining); });
            for (const StimmenZustand& s : st_)
                if (s.hatNoten()) schritt = std::min<int64_t>(schritt, s.dueIn);
            if (schritt == INT64_MAX) return true;
            if (bisVollerTakt_ > 0) schritt = std::min<int64_t>(schritt, bisVollerTakt_);
            if (schritt < 0) schritt = 0;
            if (bisVollerTakt_ > 0) bisVollerTakt_ -= schritt;
            for (StimmenZustand& s : st_)
                if (s.hatNoten()) s.dueIn -= static_cast<int32_t>(schritt);
            jedeKlingende([&](int i) {
                if (tabelle_[i].remaining > 0)
                    tabelle_[i].remaining -= static_cast<int32_t>(schritt);
            });
            delta_ += static_cast<unsigned long>(schritt);
        }
    }

  private:
    // Gives the time since the last event and clears it, so further events at the same tick get
    // delta 0. A call whose result is not written would lose time.
    unsigned long nimmDelta() {
        unsigned long d = delta_;
        delta_ = 0;
        return d;
    }

    // The sounding slots in slot order (the order of their note-off events); f may end
    // the sound of the slot it is given, nothing else.
    template <class F> void jedeKlingende(F&& f) {
        for (int w = 0; w < Woerter; ++w)
            for (uint64_t bits = belegt_[w]; bits; bits &= bits - 1)
                f(w * 64 + __builtin_ctzll(bits));
    }
    // The first free slot, or -1.
    int freierPlatz() const {
        for (int w = 0; w < Woerter; ++w)
            if (const uint64_t frei = ~belegt_[w]) {
                const int i = w * 64 + __builtin_ctzll(frei);
                return i < TabellenGroesse ? i : -1;
            }
        return -1;
    }
    void belege(int i, const SoundingNote& e) {
        belegt_[i / 64] |= uint64_t{1} << (i % 64);
        ++klingtTaste_[e.voice][static_cast<uint8_t>(e.key)];
    }
    void verstumme(int i) {
        SoundingNote& e = tabelle_[i];
        StimmenZustand& s = st_[e.voice];
        Write_Note_Off(m_, nimmDelta(), static_cast<unsigned short>(s.midiChannel),
                       static_cast<unsigned short>(e.key), static_cast<unsigned short>(e.velocity));
        belegt_[i / 64] &= ~(uint64_t{1} << (i % 64));
        --klingtTaste_[e.voice][static_cast<uint8_t>(e.key)];
        e.key = -1;
        e.remaining = 0;
    }

    // The next note of its tie chain carries the sound on (unless an ornament makes it
    // a note of its own).
    static bool bindetWeiter(const StimmenZustand& s, const SoundingNote& e, uint32_t i) {
        return e.eintrag != KeinEintrag && i < s.gebundenVon.size() &&
               s.gebundenVon[i] == e.eintrag && (*s.noten)[i].ornament() == 0;
    }

    // A tied note sounds on for its own length, with the legato tick while its chain
    // goes on.
    static void fahreFort(const StimmenZustand& s, SoundingNote& e, uint32_t i) {
        const NOTE& n = (*s.noten)[i];
        const bool weiter = s.gebundenNach[i] != KeinEintrag;
        e.remaining = static_cast<int32_t>(RechneDauer(n) + (weiter ? 1 : 0));
        e.eintrag = static_cast<int32_t>(i);
        e.velocity = s.velocity;
    }

    void loeseKlingende() {
        jedeKlingende([&](int i) {
            SoundingNote& e = tabelle_[i];
            if (e.remaining > 0) return;
            StimmenZustand& s = st_[e.voice];
            if (s.hatNoten() && s.dueIn <= 0 && bindetWeiter(s, e, s.noteIndex) &&
                klingendeTaste(s, s.aktuell()) == e.key) {
                fahreFort(s, e, s.noteIndex);
                s.weiterNach(s.noteIndex);
                return;
            }
            verstumme(i);
        });
    }

    // A tied note of the same key carries on the sound of the note it is tied to,
    // whose own length ends now (the legato tick is left). The same key struck again in
    // its legato tick ends the old sound first, or its note-off would end the new one.
    // Only a voice that sounds this key now is looked for in the table.
    bool fuehreFort(int16_t v, StimmenZustand& s, uint32_t i, int k) {
        if (klingtTaste_[static_cast<std::size_t>(v)][static_cast<uint8_t>(k)] == 0) return false;
        bool weiter = false;
        jedeKlingende([&](int j) {
            SoundingNote& e = tabelle_[j];
            if (weiter || e.key != k || e.voice != v || e.remaining > 1) return;
            if (bindetWeiter(s, e, i)) {
                fahreFort(s, e, i);
                weiter = true;
                return;
            }
            verstumme(j);
        });
        return weiter;
    }

    void beginneNote(int16_t v, StimmenZustand& s, uint32_t i) {
        const NOTE& n = (*s.noten)[i];
        const long dauer = RechneDauer(n);
        if (n.dynamic() != KeineDynamik) neueDynamik(s, n.dynamic());
        const int k = klingendeTaste(s, n);
        if (k < 0) return;
        if (fuehreFort(v, s, i, k)) return;
        const int frei = freierPlatz();
        if (frei < 0) return; // a full table drops the note
        SoundingNote& e = tabelle_[frei];
        e.key = static_cast<int8_t>(k);
        e.remaining = static_cast<int32_t>(dauer + (n.slur() == BogenAnfang ? 1 : 0));
        e.eintrag = static_cast<int32_t>(i);
        e.velocity = s.velocity;
        e.voice = static_cast<uint8_t>(v);
        belege(frei, e);
        int vel = s.velocity;
        if (n.ornament() == 8) vel = std::min(127, vel + 4);
        Write_Note_On(m_, nimmDelta(), static_cast<unsigned short>(s.midiChannel),
                      static_cast<unsigned short>(k), static_cast<unsigned short>(vel));
    }

    void bearbeiteStimme(int16_t v) {
        StimmenZustand& s = st_[v];
        while (s.hatNoten() && s.dueIn <= 0) {
            if (s.gespielt > s.grenze) {
                endlos_ = true;
                return;
            }
            const uint32_t i = s.noteIndex;
            const NOTE& n = s.aktuell();
            uint32_t weiter = i;
            switch (n.kind()) {
            case ArtTonart:
                Write_Key_Signature_Event(m_, nimmDelta(),
                                          static_cast<signed char>(n.keyAccidentals()),
                                          n.keyMode() == 1 ? 1 : 0);
                break;
            case ArtTakt: {
                auto [z, nn] = taktart(n);
                // Before the first full bar the meter is the pickup's.
                if (bisVollerTakt_ > 0) {
                    z = auftakt_.zaehler;
                    nn = auftakt_.nenner;
                }
                Write_Time_Signature_Event(m_, nimmDelta(), static_cast<unsigned char>(z),
                                           static_cast<unsigned char>(nn));
                break;
            }
            case ArtTaktstrich:
                weiter = s.wiederholung.taktstrich(i, n.barType());
                break;
            case ArtTempo:
                // Without beats per minute there is no tempo to write.
                if (n.tempoBpm() > 0)
                    Write_Tempo_Event(m_, nimmDelta(), static_cast<unsigned char>(n.tempoUnit()),
                                      static_cast<unsigned short>(n.tempoBpm()));
                break;
            default:
                if (n.istNoteOderPause()) beginneNote(v, s, i);
                break;
            }
            s.weiterNach(weiter);
        }
    }

    MidiDatei& m_;
    Bearbeiten* lauf_;
    std::vector<StimmenZustand>& st_;
    // A slot sounds (its key is not -1) exactly when its bit is set; a silent slot has no
    // time left, so the first clear bit is the first free slot.
    static constexpr int Woerter = (TabellenGroesse + 63) / 64;
    std::array<SoundingNote, TabellenGroesse> tabelle_{};
    std::array<uint64_t, Woerter> belegt_{};
    // Per voice and key, the slots that sound it.
    std::vector<std::array<uint8_t, 128>> klingtTaste_;
    unsigned long delta_ = 0;
    bool endlos_ = false;
    Auftakt auftakt_;
    // Ticks until the first full bar; -1 once its meter is written.
    int64_t bisVollerTakt_ = 0;
};

std::string dateiFuerSatz(const MidiAuftrag& a, int satz) {
    return a.mode == MidiJeSatz ? SatzDateiName(a.fileName, satz, a.device) : a.fileName;
}

void textEreignis(MidiDatei& m, char typ, const std::string& text) {
    if (!text.empty()) Write_Meta_Event(m, 0, typ, text.size(), text.c_str());
}

} // namespace

int MidiExportAuftrag(const MidiAuftrag& a, Bearbeiten* lauf) {
    const std::vector<BildSatz>& saetze = a.bild.saetze();
    if (saetze.empty()) return 0;
    const STUECK& stueck = a.bild.piece();
    const uint16_t format = a.mode == MidiTyp2 ? 2 : 0;

    // Under the progress dialog its own window shows the messages.
    auto melde = [&](int id) {
        if (lauf)
            lauf->Melde(a.ui, id, Symbol::Fehler, Knoepfe::Abbruch);
        else
            Melde(a.ui, id, Symbol::Fehler, Knoepfe::Abbruch);
    };
    MidiDatei m;
    auto oeffne = [&](int satz) {
        if (Open_MidiDatei(m, dateiFuerSatz(a, satz).c_str())) return true;
        melde(txt::MidiDateiOeffnen);
        return false;
    };
    bool spurOffen = false;
    bool schreibFehler = false;
    auto schliesse = [&] {
        if (spurOffen) Close_Track_Chunk(m);
        spurOffen = false;
        if (m.offen() && !Close_MidiDatei(m)) schreibFehler = true;
    };

    if (!oeffne(saetze.front().nummer)) return 0;
    Write_Header_Chunk(m, format, 1, MidiTicksProViertel);
    Open_Track_Chunk(m);
    spurOffen = true;
    textEreignis(m, 1, stueck.title());
    textEreignis(m, 2, stueck.composer());

    for (std::size_t i = 0; i < saetze.size(); ++i) {
        if (lauf && lauf->abgebrochen()) {
            schliesse();
            return 0;
        }
        const BildSatz& bs = saetze[i];
        const SATZ* satz = &bs.satz;
        std::vector<StimmenZustand> stimmen;
        stimmen.reserve(std::min<std::size_t>(bs.stimmen.size(), 255));
        StimmenPlan bindungen;
        for (const BildStimme& bst : bs.stimmen) {
            if (stimmen.size() >= 255) break;
            StimmenZustand z(bst.stimme.noten, bindungen);
            z.dynamics = bst.dynamik;
            z.transpose = bst.stimme.transpose();
            z.midiChannel = bst.stimme.midiChannel() & 0x0F;
            stimmen.push_back(std::move(z));
        }
        if (stimmen.empty()) {
            schliesse();
            return 0;
        }
        if (a.mode == MidiJeSatz && i > 0) {
            schliesse();
            if (!oeffne(bs.nummer)) return 0;
            Write_Header_Chunk(m, 0, 1, MidiTicksProViertel);
        }
        if (!spurOffen) {
            Open_Track_Chunk(m);
            spurOffen = true;
        }
        textEreignis(m, 3, satz->title());
        if (lauf) lauf->SetzeTexte(stueck.title(), stueck.composer(), satz->title());

        const KANAL_EINST& k = bs.kanaele;
        for (int c = 0; c < 16; ++c)
            SchreibeKanalRegler(m, k, c);
        SatzPlaner planer(m, lauf, stimmen);
        if (!planer.plane()) {
            // A walk without end leaves no file that looks complete.
            if (planer.endlos()) {
                melde(txt::WiederholungOhneEnde);
                return 0;
            }
            schliesse();
            return 0;
        }
        for (const StimmenZustand& z : stimmen)
            Write_All_Notes_Off(m, 0, static_cast<char>(z.midiChannel));
        if (format == 2 || a.mode == MidiJeSatz) {
            Close_Track_Chunk(m);
            spurOffen = false;
        }
        if (lauf) lauf->Fortschritt(static_cast<int>(100 * (i + 1) / saetze.size()));
    }
    schliesse();
    if (schreibFehler) {
        melde(txt::MidiSchreibFehler);
        return 0;
    }
    return 1;
}

} // namespace klav
