// Schnappschuss: the voices a worker needs, copied from the document on the thread
// that owns it, with their effective settings. A worker reads (and the tools edit)
// only the copy, so the user may go on editing meanwhile; the tools write the voices
// they changed back on the document's thread once the worker has ended.
#pragma once

#include "score/satz.h"
#include "score/stueck.h"

#include <functional>
#include <vector>

namespace klav {

struct AUSGABE;
class KVD;

// A movement of a selection with its voices in the order they are worked on.
struct AuswahlSatz {
    int satz;
    std::vector<int> stimmen;
};
using Auswahl = std::vector<AuswahlSatz>;

// The marked movements and voices of a job in score order.
Auswahl MarkierteAuswahl(const AUSGABE& job);
// Every voice of the document in score order.
Auswahl GanzeAuswahl(const KVD& dok);

struct BildStimme {
    int nummer = 0;
    STIMME stimme;   // the record with its entries
    DYNAMIK dynamik; // effective along voice -> movement -> piece -> default
    bool geaendert = false;

    // The entries for a tool; the voice is then written back.
    std::vector<NOTE>& noten() {
        geaendert = true;
        return stimme.noten;
    }
};

struct BildSatz {
    int nummer = 0;
    SATZ satz;                 // the record and its lyrics texts, without voices
    uint8_t stimmenAnzahl = 0; // the movement's voices in the document
    KANAL_EINST kanaele;       // effective along movement -> piece -> default
    SYSTEME systeme;
    std::vector<BildStimme> stimmen; // the selected ones, in selection order
};

class Schnappschuss {
  public:
    Schnappschuss() = default;
    // The selected voices of dok; the profile defaults are read through dok.
    Schnappschuss(const KVD& dok, const Auswahl& auswahl);
    // The marked voices of the job's document.
    explicit Schnappschuss(const AUSGABE& job);

    const STUECK& piece() const { return stueck_; } // the record, without movements
    const LAYOUT& layout() const { return layout_; }
    const std::vector<BildSatz>& saetze() const { return saetze_; }
    std::vector<BildSatz>& saetze() { return saetze_; }

    // Null when movement s (voice v) was not selected.
    const BildSatz* HoleSatz(int s) const;
    const BildStimme* HoleStimme(int s, int v) const;
    // The copy's entries for a tool; the voice is then written back.
    std::vector<NOTE>* HoleNoten(int s, int v);

    // On the document's thread, after the worker: the changed voices into dok.
    void SchreibeZurueck(KVD& dok) const;

  private:
    STUECK stueck_;
    LAYOUT layout_;
    std::vector<BildSatz> saetze_;
};

// On the document's thread: f on the marked voices of the job (f may run a worker on
// them and wait for it), then the voices it changed written back into the document.
void AufSchnappschuss(AUSGABE& job, const std::function<void(Schnappschuss&)>& f);

} // namespace klav
