/*
 * Holds one Stand per movement and renews it lazily: the notices of the document only set flags or
 * drop a Stand, and the next Plan call does the work. Plan renews the marked voices, then the
 * staves, and the accidentals last, because they read both. planeStimme compares what the
 * accidentals read of a voice before and after, so that only the time span that differs is planned
 * again for its staff. The arrays it compares with are members, so their memory is reused from
 * call to call.
 */
#include "analysis/planspeicher.h"

#include <algorithm>
#include <limits>

namespace klav {

PlanSpeicher::PlanSpeicher(KVD& dok) : dok_(&dok), saetze_(dok.HoleSatzAnzahl()) {
    dok.MeldeAn(this);
}

PlanSpeicher::~PlanSpeicher() {
    if (dok_) dok_->MeldeAb(this);
}

void PlanSpeicher::veralte(int s) {
    if (s >= 0 && static_cast<std::size_t>(s) < saetze_.size())
        saetze_[static_cast<std::size_t>(s)] = {};
}

namespace {

// What the accidentals of a staff read of an entry: a tone's position, accidental and
// whether a tie leads into it, a key, a line that ends a bar.
constexpr uint16_t ZeichenTon = 1u << 14, ZeichenTonart = 2u << 14, ZeichenStrich = 3u << 14;

// The tag stands in bits 14 and 15, the tie in bit 13, the field from bit 30 of the entry in bits
// 7 to 9, the one from bit 50 in bits 3 to 6, the step in bits 0 to 2. An untied tone with 4, 5
// and step 2 gives 16384 + 512 + 40 + 2 = 16938. The duration is left out: it does not decide
// which accidentals are shown.
uint16_t Zeichen(const NOTE& n, bool gebunden) {
    const uint64_t w = n.wert();
    const unsigned art = n.kind();
    if (art <= ArtH)
        return static_cast<uint16_t>(ZeichenTon | (gebunden ? 1u << 13 : 0u) |
                                     ((w >> 30) & 7) << 7 | ((w >> 50) & 15) << 3 | art);
    if (art == ArtTonart)
        return static_cast<uint16_t>(ZeichenTonart |
                                     (static_cast<unsigned>(n.keyAccidentals()) & 0xFFFu));
    if (EndetTakt(n)) return ZeichenStrich;
    return 0;
}

void Zeichen(const std::vector<NOTE>& n, const StimmenPlan& p, std::vector<uint16_t>& z) {
    z.resize(n.size());
    for (std::size_t i = 0; i < n.size(); ++i)
        z[i] = Zeichen(n[i], p.gebundenVon[i] != KeinEintrag);
}

constexpr Zeit ZeitMin = std::numeric_limits<Zeit>::min();
constexpr Zeit ZeitMax = std::numeric_limits<Zeit>::max();

} // namespace

void PlanSpeicher::planeStimme(Stand& st, const SATZ& satz, std::size_t v, Bereich& b) {
    StimmenPlan& p = st.plan.stimmen[v];
    const std::vector<NOTE>& n = satz.stimmen[v].noten;
    const int staff = p.staff;
    // Moved out before PlaneStimme, which empties the onsets and sets the accidentals to 0.
    std::swap(p.beginn, altBeginn_);
    std::swap(p.vorzeichen, altVorzeichen_);
    PlaneStimme(n, p);
    p.staff = staff;
    ++geplant_;
    std::vector<uint16_t>& alt = st.zeichen[v];
    Zeichen(n, p, neueZeichen_);
    if (alt.size() != altBeginn_.size() || altVorzeichen_.size() != altBeginn_.size()) {
        b.alt = true;
        b.von = ZeitMin;
        b.bis = ZeitMax;
    } else {
        // The entries that differ lie between an equal start and an equal end (equal
        // in what the accidentals read and in time).
        const std::size_t na = alt.size(), nn = neueZeichen_.size(), k = std::min(na, nn);
        std::size_t vorn = 0, hinten = 0;
        while (vorn < k && alt[vorn] == neueZeichen_[vorn] && altBeginn_[vorn] == p.beginn[vorn])
            ++vorn;
        // The limit k - vorn keeps the equal ends from overlapping: for A A turned into A A A the
        // front takes 2, the back none, and entry 2 is the difference.
        while (hinten < k - vorn && alt[na - 1 - hinten] == neueZeichen_[nn - 1 - hinten] &&
               altBeginn_[na - 1 - hinten] == p.beginn[nn - 1 - hinten])
            ++hinten;
        // Those at the ends keep the accidentals they have.
        std::copy(altVorzeichen_.begin(),
                  altVorzeichen_.begin() + static_cast<std::ptrdiff_t>(vorn), p.vorzeichen.begin());
        std::copy(altVorzeichen_.end() - static_cast<std::ptrdiff_t>(hinten), altVorzeichen_.end(),
                  p.vorzeichen.end() - static_cast<std::ptrdiff_t>(hinten));
        if (vorn < na - hinten || vorn < nn - hinten) {
            Zeit von = ZeitMax, bis = ZeitMin;
            bool tonart = false;
            // Old and new entries both count, since a removed tone also changes its old bar; a
            // pure insertion has no old ones. Onsets never fall within a voice, so the first and
            // last entry give the span.
            const auto nimm = [&](const std::vector<Zeit>& t, const std::vector<uint16_t>& z,
                                  std::size_t ende) {
                if (vorn >= ende) return;
                von = std::min(von, t[vorn]);
                bis = std::max(bis, t[ende - 1]);
                // ZeichenStrich has both tag bits set and serves as the mask.
                for (std::size_t i = vorn; i < ende && !tonart; ++i)
                    tonart = (z[i] & ZeichenStrich) == ZeichenTonart;
            };
            nimm(altBeginn_, alt, na - hinten);
            nimm(p.beginn, neueZeichen_, nn - hinten);
            // A key holds up to the next one: everything after it is planned again.
            if (tonart) bis = ZeitMax;
            // Voices of one staff share b, so their spans are joined; the first one replaces the
            // zeros b starts with.
            b.von = b.alt ? std::min(b.von, von) : von;
            b.bis = b.alt ? std::max(b.bis, bis) : bis;
            b.alt = true;
        }
    }
    std::swap(alt, neueZeichen_);
}

const SatzPlan* PlanSpeicher::Plan(int s) {
    if (!dok_) return nullptr;
    const SATZ* satz = dok_->HoleSatz(s);
    if (!satz || static_cast<std::size_t>(s) >= saetze_.size()) return nullptr;
    Stand& st = saetze_[static_cast<std::size_t>(s)];
    if (!st.geplant || st.plan.stimmen.size() != satz->stimmen.size()) {
        st.plan = PlaneSatz(*satz, dok_->EffektiveSysteme(s));
        st.geplant = true;
        st.staffsAlt = false;
        st.stimmeAlt.assign(satz->stimmen.size(), 0);
        st.zeichen.resize(satz->stimmen.size());
        for (std::size_t v = 0; v < satz->stimmen.size(); ++v)
            Zeichen(satz->stimmen[v].noten, st.plan.stimmen[v], st.zeichen[v]);
        geplant_ += satz->stimmen.size();
        return &st.plan;
    }
    // One span per staff, by the staff numbers of the old plan; what a voice without a staff
    // reports is dropped.
    std::vector<Bereich> bereiche(st.plan.staffs.size());
    Bereich ohneStaff;
    for (std::size_t v = 0; v < st.stimmeAlt.size(); ++v) {
        // A count that differs was changed without its notice yet (a worker's run).
        if (!st.stimmeAlt[v] && st.plan.stimmen[v].beginn.size() == satz->stimmen[v].noten.size())
            continue;
        const int staff = st.plan.stimmen[v].staff;
        planeStimme(st, *satz, v,
                    staff >= 0 ? bereiche[static_cast<std::size_t>(staff)] : ohneStaff);
        st.stimmeAlt[v] = 0;
    }
    // After the voices, as their spans were filed under the old staff numbers. The new staves
    // start with the full span, so the accidentals of every staff are planned again.
    if (st.staffsAlt) {
        st.plan.systeme = dok_->EffektiveSysteme(s);
        OrdneStaffs(st.plan, *satz);
        bereiche.assign(st.plan.staffs.size(), Bereich{true, ZeitMin, ZeitMax});
        st.staffsAlt = false;
    }
    for (std::size_t k = 0; k < bereiche.size(); ++k)
        if (bereiche[k].alt)
            PlaneVorzeichen(st.plan, *satz, static_cast<int>(k), bereiche[k].von, bereiche[k].bis);
    return &st.plan;
}

void PlanSpeicher::SatzEingefuegt(uint8_t s) {
    saetze_.insert(saetze_.begin() + std::min<std::size_t>(s, saetze_.size()), Stand{});
}

void PlanSpeicher::SatzEntfernt(uint8_t s) {
    if (s < saetze_.size()) saetze_.erase(saetze_.begin() + s);
}

void PlanSpeicher::StimmeEingefuegt(uint8_t s, uint8_t) {
    // The voices after it and the staves move: the movement is planned again.
    veralte(s);
}

void PlanSpeicher::StimmeEntfernt(uint8_t s, uint8_t) {
    veralte(s);
}

void PlanSpeicher::NotenGeaendert(uint8_t s, uint8_t v) {
    if (s >= saetze_.size()) return;
    Stand& st = saetze_[s];
    // In a movement not planned yet stimmeAlt is empty, so the full plan stays due.
    if (v < st.stimmeAlt.size())
        st.stimmeAlt[v] = 1;
    else
        st.geplant = false;
}

void PlanSpeicher::EinstellungGeaendert(int s, int) {
    // The staff systems, a voice's system or sub-system: the staves are ordered again.
    if (s < 0) {
        for (Stand& st : saetze_)
            st.staffsAlt = true;
    } else if (static_cast<std::size_t>(s) < saetze_.size()) {
        saetze_[static_cast<std::size_t>(s)].staffsAlt = true;
    }
}

void PlanSpeicher::DokumentGeschlossen() {
    // With dok_ null the destructor does not sign off again and Plan answers null.
    if (dok_) dok_->MeldeAb(this);
    dok_ = nullptr;
    saetze_.clear();
}

} // namespace klav
