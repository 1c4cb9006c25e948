/*
 * Keeps undo and redo by comparing the piece with a shadow copy. Differences become changes
 * holding old and new content; they collect in offen_ and are closed into a named step. Undo and
 * redo apply a step to piece and shadow alike, so the two stay equal. position_ counts the steps
 * in effect and gesichert_ is the position that matches the file, or -1. Structural edits need
 * VorStruktur first, then the call for the insertion or removal, so that indexes in shadow and
 * piece keep matching.
 */
#include "score/verlauf.h"

#include "common/befehlsids.h"
#include "common/texte.h"
#include "score/kvd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace klav {

namespace {

using Art = Aenderung::Art;

// The bytes of a record that only the file needs (counts, pointers): written by every
// save, so they are no change of the piece.
template <class R> struct Abgeleitet;
template <> struct Abgeleitet<STIMME> {
    // Covers 407 to 414, the entry count and the four bytes behind it.
    static constexpr std::size_t von = STIMME::AnzahlVersatz, bis = STIMME::Groesse;
};
template <> struct Abgeleitet<SATZ> {
    static constexpr std::size_t von = SATZ::AnzahlVersatz, bis = SATZ::Groesse;
};
template <> struct Abgeleitet<STUECK> {
    // Stops at DateiBlock instead of Groesse, because the elemskip settings behind it are real
    // changes that undo must restore.
    static constexpr std::size_t von = STUECK::AnzahlVersatz, bis = STUECK::DateiBlock;
};

// Works on a copy, so comparing leaves the counts in the document alone.
template <class R> std::array<uint8_t, R::Groesse> normiert(const R& r) {
    std::array<uint8_t, R::Groesse> b = r.bytes();
    std::fill(b.begin() + Abgeleitet<R>::von, b.begin() + Abgeleitet<R>::bis, uint8_t{0});
    return b;
}

template <class R> void normiere(R& r) {
    std::fill(r.daten() + Abgeleitet<R>::von, r.daten() + Abgeleitet<R>::bis, uint8_t{0});
}

// The differing range of a (before) and b (after); false when they are equal.
template <class T>
bool unterschied(const T* a, std::size_t na, const T* b, std::size_t nb, Ausschnitt<T>* aus) {
    // The na == 0 test keeps memcmp away from the pointers of empty vectors, which may be null.
    if (na == nb && (na == 0 || std::memcmp(a, b, na * sizeof(T)) == 0)) return false;
    if (!aus) return true;
    const std::size_t kuerzer = std::min(na, nb);
    std::size_t vorn = 0;
    while (vorn < kuerzer && std::memcmp(a + vorn, b + vorn, sizeof(T)) == 0)
        ++vorn;
    std::size_t hinten = 0;
    // The suffix may not reach into the prefix. Growing A A to A A A gives vorn 2 and hinten 0,
    // hence one A inserted at 2; without the limit the old range would end before it starts.
    while (hinten < kuerzer - vorn &&
           std::memcmp(a + na - 1 - hinten, b + nb - 1 - hinten, sizeof(T)) == 0)
        ++hinten;
    aus->anfang = vorn;
    // From A B C D to A X D, vorn and hinten are both 1, so alt keeps B C and neu keeps X.
    aus->alt.assign(a + vorn, a + na - hinten);
    aus->neu.assign(b + vorn, b + nb - hinten);
    return true;
}

// Expects schatten to be normalised already and clears the derived bytes of dok alone.
template <class R> bool bildUnterschied(const R& schatten, const R& dok, Ausschnitt<uint8_t>* aus) {
    const auto neu = normiert(dok);
    return unterschied(schatten.daten(), R::Groesse, neu.data(), R::Groesse, aus);
}

template <class T> const std::vector<T>& seite(const Ausschnitt<T>& a, bool neu) {
    return neu ? a.neu : a.alt;
}

template <class T> void ersetze(std::vector<T>& ziel, const Ausschnitt<T>& a, bool vor) {
    // Forward takes out the old content and puts in the new; backward swaps the two.
    const std::vector<T>& raus = seite(a, !vor);
    const std::vector<T>& rein = seite(a, vor);
    const auto anfang = ziel.begin() + static_cast<std::ptrdiff_t>(a.anfang);
    if (raus.size() == rein.size()) {
        std::copy(rein.begin(), rein.end(), anfang);
        return;
    }
    ziel.erase(anfang, anfang + static_cast<std::ptrdiff_t>(raus.size()));
    // The position is computed again because erase has invalidated anfang.
    ziel.insert(ziel.begin() + static_cast<std::ptrdiff_t>(a.anfang), rein.begin(), rein.end());
}

template <class R> void setzeBild(R& r, const Ausschnitt<uint8_t>& a, bool vor) {
    const std::vector<uint8_t>& rein = seite(a, vor);
    for (std::size_t i = 0; i < rein.size(); ++i) {
        const std::size_t o = a.anfang + i;
        // One range can span the derived bytes, as when title and elemskip both change. It holds
        // zeros there, and copying them would wipe the count in the document.
        if (o < Abgeleitet<R>::von || o >= Abgeleitet<R>::bis) r.daten()[o] = rein[i];
    }
}

template <class R> void ganzesBild(const R& r, std::vector<uint8_t>& ziel) {
    const auto b = normiert(r);
    ziel.assign(b.begin(), b.end());
}

// Stores the whole voice on one side, neu for an insertion and alt for a removal, and leaves the
// other side empty.
Aenderung stimmeDa(const STIMME& st, int s, int v, bool eingefuegt) {
    Aenderung a;
    a.art = Art::StimmeDa;
    a.s = s;
    a.v = v;
    a.eingefuegt = eingefuegt;
    ganzesBild(st, eingefuegt ? a.bild.neu : a.bild.alt);
    (eingefuegt ? a.noten.neu : a.noten.alt) = st.noten;
    return a;
}

// Leaves the voices out; they are recorded as separate StimmeDa changes around this one.
Aenderung satzDa(const SATZ& satz, int s, bool eingefuegt) {
    Aenderung a;
    a.art = Art::SatzDa;
    a.s = s;
    a.eingefuegt = eingefuegt;
    ganzesBild(satz, eingefuegt ? a.bild.neu : a.bild.alt);
    // The bool serves as index: 0 is the old side, 1 the new.
    a.texte[eingefuegt][0] = satz.noteText;
    a.texte[eingefuegt][1] = satz.verseText;
    return a;
}

Aenderung bildAenderung(Art art, int s, int v) {
    Aenderung a;
    a.art = art;
    a.s = s;
    a.v = v;
    return a;
}

// What turns vor into nach, appended to aus in the order it applies; with aus null
// only whether anything differs.
bool vergleiche(const STUECK& vor, const STUECK& nach, std::vector<Aenderung>* aus) {
    bool anders = false;
    // True when the walk may stop: a difference found and nothing to collect.
    auto nimm = [&](Aenderung&& a) {
        anders = true;
        if (aus) aus->push_back(std::move(a));
        // With no list to fill, the first difference settles the answer and the walk ends.
        return !aus;
    };
    auto bild = [&](const auto& alt, const auto& neu, Art art, int s, int v) {
        Aenderung a = bildAenderung(art, s, v);
        return bildUnterschied(alt, neu, aus ? &a.bild : nullptr) && nimm(std::move(a));
    };
    if (bild(vor, nach, Art::Stueck, -1, -1)) return true;
    // Movements are paired by index. One removed from the middle without notice would still be
    // found, but as changes to all that moved up plus a removal at the end.
    const int saetze = static_cast<int>(std::min(vor.saetze.size(), nach.saetze.size()));
    for (int s = 0; s < saetze; ++s) {
        const SATZ& alt = vor.saetze[s];
        const SATZ& neu = nach.saetze[s];
        if (bild(alt, neu, Art::Satz, s, -1)) return true;
        // Both texts are stored even if one differs, since applying the change sets both. A
        // missing text and an empty one count as different.
        if (alt.noteText != neu.noteText || alt.verseText != neu.verseText) {
            Aenderung a = bildAenderung(Art::Liedtexte, s, -1);
            a.texte[0][0] = alt.noteText;
            a.texte[0][1] = alt.verseText;
            a.texte[1][0] = neu.noteText;
            a.texte[1][1] = neu.verseText;
            if (nimm(std::move(a))) return true;
        }
        const int stimmen = static_cast<int>(std::min(alt.stimmen.size(), neu.stimmen.size()));
        for (int v = 0; v < stimmen; ++v) {
            const STIMME& sa = alt.stimmen[v];
            const STIMME& sn = neu.stimmen[v];
            if (bild(sa, sn, Art::Stimme, s, v)) return true;
            Aenderung a = bildAenderung(Art::Noten, s, v);
            if (unterschied(sa.noten.data(), sa.noten.size(), sn.noten.data(), sn.noten.size(),
                            aus ? &a.noten : nullptr) &&
                nimm(std::move(a)))
                return true;
        }
        // Removal runs from the highest index down so that each recorded index is still right when
        // its turn comes: from four voices to two, it takes 3, then 2.
        for (int v = static_cast<int>(alt.stimmen.size()) - 1; v >= stimmen; --v)
            if (nimm(stimmeDa(alt.stimmen[v], s, v, false))) return true;
        for (int v = stimmen; v < static_cast<int>(neu.stimmen.size()); ++v)
            if (nimm(stimmeDa(neu.stimmen[v], s, v, true))) return true;
    }
    for (int s = static_cast<int>(vor.saetze.size()) - 1; s >= saetze; --s) {
        const SATZ& alt = vor.saetze[s];
        // Voices go before their movement, whose own change does not contain them. Undo runs in
        // reverse and so has the movement back before its voices.
        for (int v = static_cast<int>(alt.stimmen.size()) - 1; v >= 0; --v)
            if (nimm(stimmeDa(alt.stimmen[v], s, v, false))) return true;
        if (nimm(satzDa(alt, s, false))) return true;
    }
    for (int s = saetze; s < static_cast<int>(nach.saetze.size()); ++s) {
        const SATZ& neu = nach.saetze[s];
        // The movement is inserted empty first, since the voice changes that follow need it to
        // exist.
        if (nimm(satzDa(neu, s, true))) return true;
        for (int v = 0; v < static_cast<int>(neu.stimmen.size()); ++v)
            if (nimm(stimmeDa(neu.stimmen[v], s, v, true))) return true;
    }
    return anders;
}

// The change applied to p, forward (vor) or backward.
void anwenden(STUECK& p, const Aenderung& a, bool vor) {
    switch (a.art) {
    case Art::Stueck:
        return setzeBild(p, a.bild, vor);
    case Art::Satz:
        return setzeBild(p.saetze[a.s], a.bild, vor);
    case Art::Liedtexte:
        p.saetze[a.s].noteText = a.texte[vor][0];
        p.saetze[a.s].verseText = a.texte[vor][1];
        return;
    case Art::Stimme:
        return setzeBild(p.saetze[a.s].stimmen[a.v], a.bild, vor);
    case Art::Noten:
        return ersetze(p.saetze[a.s].stimmen[a.v].noten, a.noten, vor);
    case Art::StimmeDa: {
        auto& stimmen = p.saetze[a.s].stimmen;
        // Redoing a removal and undoing an insertion both erase; the other two cases insert.
        if (vor != a.eingefuegt) {
            stimmen.erase(stimmen.begin() + a.v);
            return;
        }
        STIMME st;
        // The stored image has its derived bytes cleared, so the count stays 0 until fuerDatei
        // writes it.
        st.uebernimm(seite(a.bild, vor).data(), seite(a.bild, vor).size());
        st.noten = seite(a.noten, vor);
        stimmen.insert(stimmen.begin() + a.v, std::move(st));
        return;
    }
    case Art::SatzDa: {
        if (vor != a.eingefuegt) {
            p.saetze.erase(p.saetze.begin() + a.s);
            return;
        }
        SATZ satz;
        satz.uebernimm(seite(a.bild, vor).data(), seite(a.bild, vor).size());
        satz.noteText = a.texte[vor][0];
        satz.verseText = a.texte[vor][1];
        p.saetze.insert(p.saetze.begin() + a.s, std::move(satz));
        return;
    }
    }
}

std::size_t textBytes(const std::optional<std::string>& t) {
    // Counts heap memory. A capacity below the size of the string object is taken as text held
    // inside it and adds 0; a capacity of 40 adds 41 with the terminator.
    return t && t->capacity() >= sizeof(std::string) ? t->capacity() + 1 : 0;
}

std::size_t bytesVon(const Aenderung& a) {
    // Uses capacity, not size, since that is the memory held: room for 100 entries counts 700
    // bytes.
    std::size_t n = (a.noten.alt.capacity() + a.noten.neu.capacity()) * sizeof(NOTE) +
                    a.bild.alt.capacity() + a.bild.neu.capacity();
    for (const auto& paar : a.texte)
        for (const auto& t : paar)
            n += textBytes(t);
    return n;
}

} // namespace

Verlauf::Verlauf(const STUECK& stand, bool gesichert)
    : schatten_(stand), gesichert_(gesichert ? 0 : -1) {
    // bildUnterschied does not normalise the shadow, so counts left in it would show up as
    // changes.
    normiere(schatten_);
    for (SATZ& satz : schatten_.saetze) {
        normiere(satz);
        for (STIMME& st : satz.stimmen)
            normiere(st);
    }
}

void Verlauf::SetzeGrenzen(std::size_t schritte, std::size_t bytes) {
    // Takes effect when the next step is closed; existing steps are not trimmed here.
    maxSchritte_ = schritte;
    maxBytes_ = bytes;
}

bool Verlauf::unverbucht(const KVD& dok) const {
    // Waiting changes answer at once and spare the walk through the whole piece.
    return !offen_.empty() || vergleiche(schatten_, dok.piece, nullptr);
}

void Verlauf::erfasse(const STUECK& dok) {
    std::vector<Aenderung> neu;
    // The comparison must be complete before the loop alters the shadow it reads. Afterwards both
    // sides agree, so a second call straight away adds nothing.
    vergleiche(schatten_, dok, &neu);
    for (Aenderung& a : neu) {
        anwenden(schatten_, a, true);
        fuegeAn(std::move(a));
    }
}

void Verlauf::fuegeAn(Aenderung a) {
    offen_.push_back(std::move(a));
}

bool Verlauf::schliesse(KVD& dok, int name) {
    erfasse(dok.piece);
    const bool nachSichern = gesichertOffen_;
    gesichertOffen_ = false;
    if (offen_.empty()) {
        // Saved during a command that changed nothing: the file matches the current position.
        if (nachSichern) gesichert_ = static_cast<long>(position_);
        return false;
    }
    // True when no change arrived after the save, so the end of this step is what the file holds.
    const bool sichernAmEnde = nachSichern && offen_.size() == offenBeimSichern_;
    // A new step after undone ones: those can no longer be redone.
    while (schritte_.size() > position_) {
        bytes_ -= schritte_.back().bytes;
        schritte_.pop_back();
    }
    // The saved state belonged to a step just dropped and can no longer be reached.
    if (gesichert_ > static_cast<long>(position_)) gesichert_ = -1;
    Schritt schritt;
    schritt.name = name;
    schritt.aenderungen = std::move(offen_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    offen_.clear();
    // Comes before the count below, which is based on capacity.
    schritt.aenderungen.shrink_to_fit();
    schritt.bytes = sizeof(Schritt) + schritt.aenderungen.capacity() * sizeof(Aenderung);
    for (const Aenderung& a : schritt.aenderungen)
        schritt.bytes += bytesVon(a);
    bytes_ += schritt.bytes;
    schritte_.push_back(std::move(schritt));
    ++position_;
    if (nachSichern) gesichert_ = sichernAmEnde ? static_cast<long>(position_) : -1;
    // The newest step stays even if it exceeds the byte limit alone, so the last command can be
    // undone.
    while (schritte_.size() > 1 && (schritte_.size() > maxSchritte_ || bytes_ > maxBytes_)) {
        bytes_ -= schritte_.front().bytes;
        schritte_.pop_front();
        --position_;
        // Positions move down by one with the oldest step gone: 3 becomes 2. A saved position of 0
        // lay before that step and is lost, hence -1.
        gesichert_ = gesichert_ > 0 ? gesichert_ - 1 : -1;
    }
    return true;
}

void Verlauf::folgeFlag(KVD& dok) {
    // With gesichert_ at -1 this is true at every position.
    const bool veraendert = static_cast<long>(position_) != gesichert_;
    // Observers hear about a real switch of the flag, not about each step.
    if (veraendert == (dok.modified_ != 0)) return;
    dok.modified_ = veraendert ? 1 : 0;
    if (veraendert)
        dok.melde([](DokumentBeobachter& b) { b.VeraendertGesetzt(); });
    else
        dok.melde([](DokumentBeobachter& b) { b.Gesichert(); });
}

void Verlauf::Beginne(KVD& dok, int name) {
    // Nested commands just raise the depth, so the outermost one gives the step its name.
    if (tiefe_++ > 0) return;
    // Changes made before the command get their own unnamed step, otherwise undoing the command
    // would take them back too.
    if (schliesse(dok, 0)) folgeFlag(dok);
    name_ = name;
}

// Also a command that changed nothing sets the flag back: it may have marked the
// document modified before it ran (a tool run cancelled before its first voice).
void Verlauf::Beende(KVD& dok) {
    // A call without a matching Beginne stops at the first test, so the depth cannot fall below
    // zero.
    if (tiefe_ == 0 || --tiefe_ > 0) return;
    schliesse(dok, name_);
    folgeFlag(dok);
}

void Verlauf::Abschliessen(KVD& dok, int name) {
    // Inside a command the changes stay open for the Beende of the outermost one.
    if (tiefe_ > 0) return;
    schliesse(dok, name);
    folgeFlag(dok);
}

int Verlauf::RueckgaengigName(const KVD& dok) const {
    if (tiefe_ > 0) return -1;
    // Unrecorded changes can be undone as well, even at position 0; 0 means a step without a name
    // and -1 that nothing can be undone.
    if (unverbucht(dok)) return 0;
    return position_ > 0 ? schritte_[position_ - 1].name : -1;
}

int Verlauf::WiederherstellenName(const KVD& dok) const {
    // Unrecorded changes rule out redo, since closing them discards the undone steps. The costly
    // comparison is tested last.
    if (tiefe_ > 0 || position_ == schritte_.size() || unverbucht(dok)) return -1;
    return schritte_[position_].name;
}

bool Verlauf::KannRueckgaengig(const KVD& dok) const {
    return RueckgaengigName(dok) >= 0;
}

bool Verlauf::KannWiederherstellen(const KVD& dok) const {
    return WiederherstellenName(dok) >= 0;
}

bool Verlauf::Rueckgaengig(KVD& dok) {
    if (tiefe_ > 0) return false;
    // Loose changes become the newest step, which is then the one undone.
    schliesse(dok, 0);
    if (position_ == 0) return false;
    --position_;
    wende(dok, schritte_[position_], false);
    folgeFlag(dok);
    return true;
}

bool Verlauf::Wiederherstellen(KVD& dok) {
    if (tiefe_ > 0) return false;
    // Changes not yet in a step come first and leave nothing to redo.
    if (schliesse(dok, 0)) {
        folgeFlag(dok);
        return false;
    }
    if (position_ == schritte_.size()) return false;
    wende(dok, schritte_[position_], true);
    ++position_;
    folgeFlag(dok);
    return true;
}

void Verlauf::wende(KVD& dok, const Schritt& schritt, bool vor) {
    const std::size_t n = schritt.aenderungen.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Backward runs from the last change to the first, as each index holds for the state its
        // change was made in.
        const Aenderung& a = schritt.aenderungen[vor ? i : n - 1 - i];
        anwenden(dok.piece, a, vor);
        // The shadow follows, otherwise the next comparison would record the undo as a new change.
        anwenden(schatten_, a, vor);
        // For Art::Stueck the -1 turns into 255 here, but that case does not use s or v.
        const auto s = static_cast<uint8_t>(a.s);
        const auto v = static_cast<uint8_t>(a.v);
        switch (a.art) {
        case Art::Stueck:
            dok.MeldeTitel();
            dok.EinstellungGeaendert(-1, -1);
            break;
        case Art::Satz:
            // Observers are told after this change is applied but while the rest of the step may
            // still be pending.
            dok.melde([&](DokumentBeobachter& b) { b.NameGeaendert(s, -1); });
            dok.EinstellungGeaendert(a.s, -1);
            break;
        case Art::Liedtexte:
            dok.EinstellungGeaendert(a.s, -1);
            break;
        case Art::Stimme:
            dok.melde([&](DokumentBeobachter& b) { b.NameGeaendert(s, a.v); });
            dok.EinstellungGeaendert(a.s, a.v);
            break;
        case Art::Noten:
            dok.NotenGeaendert(a.s, a.v);
            break;
        case Art::StimmeDa:
            if (vor == a.eingefuegt)
                dok.melde([&](DokumentBeobachter& b) { b.StimmeEingefuegt(s, v); });
            else
                dok.melde([&](DokumentBeobachter& b) { b.StimmeEntfernt(s, v); });
            break;
        case Art::SatzDa:
            if (vor == a.eingefuegt)
                dok.melde([&](DokumentBeobachter& b) { b.SatzEingefuegt(s); });
            else
                dok.melde([&](DokumentBeobachter& b) { b.SatzEntfernt(s); });
            break;
        }
    }
}

void Verlauf::VorStruktur(const KVD& dok) {
    // Has to run while the indexes of the piece are still the old ones, so that pending edits are
    // recorded for the right voices.
    erfasse(dok.piece);
}

void Verlauf::StimmeEingefuegt(const KVD& dok, int s, int v) {
    // Reads the voice from the piece, so it must already stand at index v there.
    Aenderung a = stimmeDa(dok.piece.saetze[s].stimmen[v], s, v, true);
    anwenden(schatten_, a, true);
    fuegeAn(std::move(a));
}

void Verlauf::StimmeEntfernt(int s, int v) {
    // The shadow's voice is what went (the changes before were taken just now).
    auto& stimmen = schatten_.saetze[s].stimmen;
    Aenderung a;
    a.art = Art::StimmeDa;
    a.s = s;
    a.v = v;
    ganzesBild(stimmen[v], a.bild.alt);
    // The shadow's voice is about to be erased, so its entries are moved instead of copied; the
    // image has to be taken before the erase too.
    a.noten.alt = std::move(stimmen[v].noten);
    stimmen.erase(stimmen.begin() + v);
    fuegeAn(std::move(a));
}

void Verlauf::SatzEingefuegt(const KVD& dok, int s) {
    const SATZ& satz = dok.piece.saetze[s];
    Aenderung a = satzDa(satz, s, true);
    // The shadow gets the movement without voices; the loop then adds them one by one in rising
    // order.
    anwenden(schatten_, a, true);
    fuegeAn(std::move(a));
    for (int v = 0; v < static_cast<int>(satz.stimmen.size()); ++v)
        StimmeEingefuegt(dok, s, v);
}

void Verlauf::SatzEntfernt(int s) {
    // Same order as in vergleiche: voices from the last down, then the empty movement.
    for (int v = static_cast<int>(schatten_.saetze[s].stimmen.size()) - 1; v >= 0; --v)
        StimmeEntfernt(s, v);
    Aenderung a = satzDa(schatten_.saetze[s], s, false);
    anwenden(schatten_, a, true);
    fuegeAn(std::move(a));
}

void Verlauf::Gesichert(KVD& dok) {
    if (tiefe_ == 0) {
        schliesse(dok, 0);
        gesichert_ = static_cast<long>(position_);
        return;
    }
    // Saved inside a command: the file's state is a step only if nothing follows.
    erfasse(dok.piece);
    gesichertOffen_ = true;
    // schliesse compares this number with the final one to see whether anything followed the save.
    offenBeimSichern_ = offen_.size();
    // Until the command ends, no position stands for the saved state.
    gesichert_ = -1;
}

std::size_t Verlauf::SchattenBytes() const {
    std::size_t n = sizeof(STUECK) + schatten_.saetze.capacity() * sizeof(SATZ);
    for (const SATZ& satz : schatten_.saetze) {
        n += satz.stimmen.capacity() * sizeof(STIMME) + textBytes(satz.noteText) +
             textBytes(satz.verseText);
        for (const STIMME& st : satz.stimmen)
            n += st.noten.capacity() * sizeof(NOTE);
    }
    return n;
}

VerlaufsSchritt::VerlaufsSchritt(KVD* dok, int name) : dok_(dok) {
    if (dok_ && dok_->verlauf()) dok_->verlauf()->Beginne(*dok_, name);
}

// Runs on every way out of the scope, early returns included, so the depth set by the constructor
// is brought back.
VerlaufsSchritt::~VerlaufsSchritt() {
    if (dok_ && dok_->verlauf()) dok_->verlauf()->Beende(*dok_);
}

std::string SchrittName(int name) {
    std::string t = Text(name == 0 ? txt::SchrittAenderung : name);
    // The tab part goes first, so that dots before it become the end: "~Transpose...\tCtrl+T"
    // gives "Transpose".
    const std::size_t tab = t.find('\t');
    if (tab != std::string::npos) t.erase(tab);
    t.erase(std::remove(t.begin(), t.end(), '~'), t.end());
    while (!t.empty() && (t.back() == ' ' || t.back() == '.'))
        t.pop_back();
    return t;
}

namespace {
int naechsterName(const KVD* dok, bool rueckgaengig) {
    const Verlauf* v = dok ? dok->verlauf() : nullptr;
    if (!v) return -1;
    return rueckgaengig ? v->RueckgaengigName(*dok) : v->WiederherstellenName(*dok);
}
} // namespace

std::string VerlaufsMenueText(const KVD* dok, bool rueckgaengig) {
    const int name = naechsterName(dok, rueckgaengig);
    // A name of 0 passes this test and is shown with the general text for a change.
    if (name < 0) return Text(rueckgaengig ? cmd::Rueckgaengig : cmd::Wiederherstellen);
    return TextMit(rueckgaengig ? txt::RueckgaengigSchritt : txt::WiederherstellenSchritt,
                   SchrittName(name));
}

bool VerlaufMoeglich(const KVD* dok, bool rueckgaengig) {
    return naechsterName(dok, rueckgaengig) >= 0;
}

void SchliesseSchritt(KVD* dok, int name) {
    if (Verlauf* v = dok ? dok->verlauf() : nullptr) v->Abschliessen(*dok, name);
}

namespace {
// Keeps a movement index pointing at the same movement while a step inserts and removes others.
struct SatzFolger : DokumentBeobachter {
    explicit SatzFolger(int& s) : satz(s) {}
    void SatzEingefuegt(uint8_t s) override {
        // With index 2, an insertion at 2 pushes the followed movement to 3; one at 3 leaves it
        // alone.
        if (satz >= 0 && s <= satz) ++satz;
    }
    void SatzEntfernt(uint8_t s) override {
        if (satz < 0 || s > satz) return;
        // With index 2, removing 1 gives 1, while removing 2 itself gives -1, after which the
        // follower ignores further events.
        satz = s < satz ? satz - 1 : -1;
    }
    int& satz;
};
} // namespace

bool WendeVerlauf(KVD* dok, bool rueckgaengig, int* satz) {
    Verlauf* v = dok ? dok->verlauf() : nullptr;
    if (!v) return false;
    // Gives the follower's reference a target when the caller passes no index; -1 keeps it idle.
    int ohne = -1;
    SatzFolger folger(satz ? *satz : ohne);
    dok->MeldeAn(&folger);
    const bool gewendet = rueckgaengig ? v->Rueckgaengig(*dok) : v->Wiederherstellen(*dok);
    // The follower is a local object and must be signed off before it goes out of scope.
    dok->MeldeAb(&folger);
    return gewendet;
}

} // namespace klav
