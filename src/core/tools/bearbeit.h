// Bearbeiten: one long operation on a worker thread while the progress dialog
// "Bearbeitung läuft" (340) shows the piece, the movement and the progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace klav {

class Oberflaeche;
struct Bearbeiten;

// The progress dialog as the worker sees it. Every call comes from the worker
// thread and is carried to the dialog's thread, where it runs before the call returns.
class BearbeitenDialog {
  public:
    virtual ~BearbeitenDialog() = default;
    // Fields 341 (piece title), 342 (composer), 343 (movement title).
    virtual void SetzeTexte(const std::string& titel, const std::string& komponist,
                            const std::string& satz) = 0;
    // Message 0x1001: percent done, 0..100.
    virtual void Fortschritt(int prozent) = 0;
};

struct Bearbeiten {
    uint32_t dialogId = 340;
    uint32_t iconId = 402; // 402 score tools and lyrics, 403 MIDI export and playback
    // The operation; true means it ran to completion.
    std::function<bool(Bearbeiten&)> worker;
    void* data = nullptr; // as a rule an AUSGABE
    uint32_t barWidth = 23;
    std::atomic<int32_t> cancelled{0};
    BearbeitenDialog* dialogWindow = nullptr;

    // Modal: shows the dialog owned by ui and returns when it has ended; true when
    // nothing cancelled the run.
    bool bearbeite(Oberflaeche* ui);
    // Modeless: shows the dialog and returns at once; the record (and data) must
    // stay valid until the dialog has been dismissed.
    void starte(Oberflaeche* ui);

    // For the worker.
    bool abgebrochen() const { return cancelled.load() != 0; }
    void SetzeTexte(const std::string& titel, const std::string& komponist,
                    const std::string& satz) {
        if (dialogWindow) dialogWindow->SetzeTexte(titel, komponist, satz);
    }
    void Fortschritt(int prozent) {
        if (dialogWindow) dialogWindow->Fortschritt(prozent);
    }
};

// The text of the progress field: floor(n/2) full blocks (U+2588) and one left half
// block (U+258C) when n = prozent * barWidth / 50 is odd.
std::string FortschrittsText(int prozent, uint32_t barWidth);

} // namespace klav
