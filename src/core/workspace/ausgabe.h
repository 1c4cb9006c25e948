// AUSGABE: one job over the marked voices of a document, with the helpers that
// walk the marked movements and voices in score order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace klav {

class KVD;
class Oberflaeche;

struct AUSGABE {
    KVD* document = nullptr;
    Oberflaeche* window = nullptr;
    std::string fileName;
    // marks[s][v] nonzero: voice v of movement s is selected.
    std::array<std::array<int32_t, 255>, 255> marks{};
    uint8_t mode = 0;
    uint8_t device = 0;
    int32_t parameter = 0;
};

// All movement and voice numbers are 0-based; -1 means none.
short HoleErsteSatzNummer(const AUSGABE* a);
short HoleNaechsteSatzNummer(const AUSGABE* a, short s);
int NaechsterSatz(const AUSGABE* a, short s);
short HoleVorigeSatzNummer(const AUSGABE* a, short s);
int VorigerSatz(const AUSGABE* a, short s);
int SatzMarkiert(const AUSGABE* a, short s);
short HoleErsteStimmenNummer(const AUSGABE* a, short s);
short HoleLetzteStimmenNummer(const AUSGABE* a, short s);
short HoleNaechsteStimmenNummer(const AUSGABE* a, short s, short v);
short HoleVorigeStimmenNummer(const AUSGABE* a, short s, short v);
int StimmeExistiert(const KVD* dok);
// After a job edited its voices in place (on a worker): every marked voice is reported
// changed to the document's observers, on the thread that owns them.
void MeldeMarkierteStimmen(const AUSGABE& a);

// The records of the workspace list as the selection helpers see them.
class ArbeitsListe {
  public:
    struct Eintrag {
        bool istStimme;   // false: a movement record
        uint8_t satz;     // the movement (for a voice record, its movement)
        uint8_t stimme;   // for a voice record its index within the movement
        bool ausgewaehlt; // selected in the list
    };
    virtual ~ArbeitsListe() = default;
    virtual int Anzahl() const = 0;
    virtual Eintrag Hole(int i) const = 0;
    // The record the pop-up menu was opened for, or -1.
    virtual int Kontext() const = 0;
};

// Fills a->marks from the list: the whole selection when the pop-up record is
// selected, else only that record. 1 when a record was taken.
int FrageMarkierungen(const ArbeitsListe& liste, AUSGABE* a);

} // namespace klav
