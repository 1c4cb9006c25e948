// The plans of a document's movements, kept while the document changes: an edit of a
// voice re-plans that voice and the accidentals of its staff in the bars around what
// changed, a settings change the staves. Lives on the document's thread; workers plan
// their snapshot themselves.
#pragma once

#include "analysis/satzplan.h"
#include "score/kvd.h"

#include <cstddef>
#include <vector>

namespace klav {

class PlanSpeicher : public DokumentBeobachter {
  public:
    explicit PlanSpeicher(KVD& dok);
    ~PlanSpeicher() override;
    PlanSpeicher(const PlanSpeicher&) = delete;
    PlanSpeicher& operator=(const PlanSpeicher&) = delete;

    // The plan of movement s as the document is now; null when it does not exist (or
    // the document was closed). Valid until the next change of the document.
    const SatzPlan* Plan(int s);

    // Voices planned since the start, for the tests of what a change renews.
    std::size_t geplanteStimmen() const { return geplant_; }

    void SatzEingefuegt(uint8_t s) override;
    void SatzEntfernt(uint8_t s) override;
    void StimmeEingefuegt(uint8_t s, uint8_t v) override;
    void StimmeEntfernt(uint8_t s, uint8_t v) override;
    void NotenGeaendert(uint8_t s, uint8_t v) override;
    void EinstellungGeaendert(int s, int v) override;
    void DokumentGeschlossen() override;

  private:
    struct Stand {
        SatzPlan plan;
        bool geplant = false;           // the plan exists at all
        bool staffsAlt = false;         // staves and every staff's accidentals
        std::vector<uint8_t> stimmeAlt; // per voice: to be planned again
        // Per voice and entry what the staff's accidentals read of it, as planned.
        std::vector<std::vector<uint16_t>> zeichen;
    };
    // Where a staff's accidentals must be planned again.
    struct Bereich {
        bool alt = false;
        Zeit von = 0, bis = 0;
    };
    void veralte(int s);
    // Voice v planned again; what changed for its staff's accidentals goes into b.
    void planeStimme(Stand& st, const SATZ& satz, std::size_t v, Bereich& b);

    KVD* dok_;
    std::vector<Stand> saetze_;
    // A voice's plan before it is planned again, its arrays kept from one to the next.
    std::vector<Zeit> altBeginn_;
    std::vector<uint8_t> altVorzeichen_;
    std::vector<uint16_t> neueZeichen_;
    std::size_t geplant_ = 0;
};

} // namespace klav
