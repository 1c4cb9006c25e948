#include "analysis/planspeicher.h"

#include <algorithm>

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
        geplant_ += satz->stimmen.size();
        return &st.plan;
    }
    std::vector<uint8_t> staffAlt(st.plan.staffs.size(), 0);
    for (std::size_t v = 0; v < st.stimmeAlt.size(); ++v) {
        // A count that differs was changed without its notice yet (a worker's run).
        if (!st.stimmeAlt[v] && st.plan.stimmen[v].beginn.size() == satz->stimmen[v].noten.size())
            continue;
        const int staff = st.plan.stimmen[v].staff;
        PlaneStimme(satz->stimmen[v].noten, st.plan.stimmen[v]);
        st.plan.stimmen[v].staff = staff;
        if (staff >= 0) staffAlt[static_cast<std::size_t>(staff)] = 1;
        st.stimmeAlt[v] = 0;
        ++geplant_;
    }
    if (st.staffsAlt) {
        st.plan.systeme = dok_->EffektiveSysteme(s);
        OrdneStaffs(st.plan, *satz);
        staffAlt.assign(st.plan.staffs.size(), 1);
        st.staffsAlt = false;
    }
    for (std::size_t k = 0; k < staffAlt.size(); ++k)
        if (staffAlt[k]) PlaneVorzeichen(st.plan, *satz, static_cast<int>(k));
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
    if (dok_) dok_->MeldeAb(this);
    dok_ = nullptr;
    saetze_.clear();
}

} // namespace klav
