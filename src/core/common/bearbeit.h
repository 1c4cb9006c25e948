// Bearbeiten: one long operation on a worker thread while the progress dialog
// "Bearbeitung läuft" (340) shows the piece, the movement and the progress.
#pragma once

#include "common/oberflaeche.h"
#include "common/textids.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace klav {

struct Bearbeiten;

// Commands of dialog 340.
constexpr int BefehlEnde = 1;    // only the worker thread sends it
constexpr int BefehlAbbruch = 2; // the button, closing the window, or a failed worker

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
    // Command 1 (end the dialog) or 2 (raise the cancel).
    virtual void Befehl(int /*id*/) {}
    // Where the worker's own messages go (owned by the dialog), or null.
    virtual Oberflaeche* Meldungen() { return nullptr; }
    // Appends text to the dialog's message field; a dialog without one ignores it.
    virtual void Meldungstext(const std::string& /*text*/) {}
};

struct Bearbeiten {
    uint32_t dialogId = 340;
    uint32_t iconId = 402; // 402 score tools and lyrics, 403 MIDI export and playback
    // The operation with what it works on captured; true means it ran to completion.
    // What it captures is its own (a snapshot of the score, a file name), never a
    // field the dialog's thread goes on changing.
    std::function<bool(Bearbeiten&)> worker;
    uint32_t barWidth = 23;
    // The cancel notice (599 "Die Bearbeitung wurde ..."; the installer has its own).
    int abbruchText = txt::BearbeitungAbgebrochen;
    // Set by the dialog's thread, polled by the worker.
    std::atomic<int32_t> cancelled{0};
    // The worker has shown a message: its failure then needs no cancel notice besides.
    std::atomic<bool> gemeldet{false};
    BearbeitenDialog* dialogWindow = nullptr;

    // Modal: shows the dialog owned by ui and returns when it has ended; true when
    // nothing cancelled the run. Without ui the worker runs on the calling thread.
    bool bearbeite(Oberflaeche* ui);
    // Modeless: shows the dialog and returns at once; the record (and what its worker
    // captured by reference) must stay valid until the dialog has been dismissed.
    // Without ui as bearbeite.
    void starte(Oberflaeche* ui);

    // The worker thread's procedure (record: this Bearbeiten): runs the worker, raises
    // the cancel when it failed and nothing cancelled (without notice 599 when the
    // worker told the failure itself: one message per failure), then always ends the
    // dialog.
    static void starter(void* record);

    // Command 2 on the dialog's thread: sets cancelled, disables the button
    // (sperreKnopf) and shows message 599 through ui. A cancel already raised is not
    // raised again, so the message shows once; false then.
    bool HebeAbbruch(Oberflaeche* ui, const std::function<void()>& sperreKnopf = {});

    // For the worker.
    bool abgebrochen() const { return cancelled.load() != 0; }
    void SetzeTexte(const std::string& titel, const std::string& komponist,
                    const std::string& satz) {
        if (dialogWindow) dialogWindow->SetzeTexte(titel, komponist, satz);
    }
    void Fortschritt(int prozent) {
        if (dialogWindow) dialogWindow->Fortschritt(prozent);
    }
    // A message of the worker, shown by the dialog; ersatz when there is no dialog.
    Antwort Melde(Oberflaeche* ersatz, int textId, Symbol symbol, Knoepfe knoepfe,
                  const std::string& einsetzen = {});
    // The same with the text already filled in.
    Antwort MeldeText(Oberflaeche* ersatz, int textId, const std::string& text, Symbol symbol,
                      Knoepfe knoepfe);
};

// A run without a window (the command-line tool): the worker runs on the calling
// thread, a cancel raised by its failure shows message 599 through ui.
bool BearbeiteOhneDialog(Bearbeiten& lauf, Oberflaeche* ui);

// The text of the progress field: floor(n/2) full blocks (U+2588) and one left half
// block (U+258C) when n = prozent * barWidth / 50 is odd.
std::string FortschrittsText(int prozent, uint32_t barWidth);

} // namespace klav
