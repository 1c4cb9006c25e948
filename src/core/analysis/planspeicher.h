// The plans of a document's movements, kept while the document changes: an edit of a
// voice re-plans that voice and the accidentals of its staff, a settings change the
// staves. Lives on the document's thread; workers plan their snapshot themselves.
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
    };
    void veralte(int s);

    KVD* dok_;
    std::vector<Stand> saetze_;
    std::size_t geplant_ = 0;
};

} // namespace klav
