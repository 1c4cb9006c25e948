// Records what the output window would show of started programs, and their end notices.
#pragma once

#include "common/sitzungen.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace klav::test {

// What the output window would show, and the end notices, as they arrive.
class SitzungsAufzeichner : public SitzungsAnzeige {
  public:
    void Begonnen(ProgrammHandle h, const std::string& titel) override {
        std::lock_guard<std::mutex> l(m);
        protokoll += "begonnen " + std::to_string(h) + " " + titel + "\n";
    }
    void Ausgabe(ProgrammHandle h, const std::string& text, bool fehler) override {
        // Output of all programs is joined into out and err in order of arrival. The handle is
        // used just for the order check below.
        std::lock_guard<std::mutex> l(m);
        (fehler ? err : out) += text;
        // Handle 0 is exempt, as output under it needs no start. The extra line lands in
        // protokoll, so a test that compares the log fails on a wrong order.
        if (h != 0 && protokoll.find("begonnen " + std::to_string(h)) == std::string::npos)
            protokoll += "ausgabe vor dem beginn\n";
    }
    void Beendet(ProgrammHandle h, const ProzessErgebnis& e) override {
        std::lock_guard<std::mutex> l(m);
        protokoll += "beendet " + std::to_string(h) + " " + std::to_string(e.status) + "\n";
    }
    ProgrammEndeMeldung Melder() {
        // The callback holds a bare pointer to this recorder, which must therefore outlive
        // whatever keeps the callback.
        return [this](ProgrammHandle h, const ProzessErgebnis& e) {
            std::lock_guard<std::mutex> l(m);
            enden.push_back({h, e});
            cv.notify_all();
        };
    }
    bool WarteAufEnde(std::size_t n) {
        std::unique_lock<std::mutex> l(m);
        // The predicate counts all ends since construction, so one that arrived before the call is
        // not missed. After 60 seconds without enough ends the result is false.
        return cv.wait_for(l, std::chrono::seconds(60), [&] { return enden.size() >= n; });
    }
    std::mutex m;
    std::condition_variable cv;
    std::string protokoll, out, err;
    std::vector<std::pair<ProgrammHandle, ProzessErgebnis>> enden;
};

} // namespace klav::test
