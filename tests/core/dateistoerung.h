// Making steps of writing files fail, through the seam of the core.
#pragma once

#include "common/sicheresschreiben.h"

#include <map>
#include <memory>
#include <vector>

namespace klav::test {

struct Fehlschlag {
    DateiSchritt schritt;
    int fehler;      // the errno the step fails with
    int beimMal = 0; // the occurrence of the step that fails; 0: every one
};

// The listed steps fail while this lives.
class DateiStoerungen {
  public:
    explicit DateiStoerungen(std::vector<Fehlschlag> faelle) {
        auto zaehler = std::make_shared<std::map<DateiSchritt, int>>();
        SetzeDateiStoerung([faelle, zaehler](DateiSchritt s) {
            const int mal = ++(*zaehler)[s];
            for (const Fehlschlag& f : faelle)
                if (f.schritt == s && (f.beimMal == 0 || f.beimMal == mal)) return f.fehler;
            return 0;
        });
    }
    ~DateiStoerungen() { SetzeDateiStoerung({}); }
    DateiStoerungen(const DateiStoerungen&) = delete;
    DateiStoerungen& operator=(const DateiStoerungen&) = delete;
};

} // namespace klav::test
