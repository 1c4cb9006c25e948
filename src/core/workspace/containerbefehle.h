// The workspace commands on the list of movements and voices: creating, deleting,
// renaming, the views, and the checks before editors, tools, exports and players.
#pragma once

#include "workspace/ausgabe.h"

#include <functional>
#include <memory>
#include <string>

namespace klav {

class KVD;
class Oberflaeche;

// The list window as the workspace commands see it.
class ContainerFenster : public ArbeitsListe {
  public:
    // Makes the record of movement s (v < 0) or of its voice v the context record
    // and gives it the cursor.
    virtual void SetzeKontext(int s, int v) = 0;
    virtual void ZeigeKleineIcons(bool klein) = 0;
};

// A job handed over to the one who runs it.
using Auftrag = std::unique_ptr<AUSGABE>;

// What runs once a command's checks have passed. An empty function does nothing: the
// editors, settings dialogs, tools, exports and players connect here.
struct ContainerAktionen {
    std::function<void(int id, const ArbeitsListe::Eintrag& ziel)> editor;
    // A settings dialog reports what it changed with KVD::EinstellungGeaendert.
    std::function<void(const ArbeitsListe::Eintrag& ziel)> einstellungen;
    std::function<void()> stueckEinstellungen;
    std::function<void(int id, Auftrag job)> werkzeug;
    std::function<void(int id, Auftrag job)> midiExport;
    std::function<void(int id, Auftrag job)> internerSpieler;
    std::function<void(int id, Auftrag job)> externerSpieler;
    // Whether the document's external sequencer program is running (1403); the
    // window register on the GUI side knows the session.
    std::function<bool(const KVD& dok)> sequencerLaeuft;
};

// The job of a tool, export or player command: document, window, the marks of the
// whole piece (ganz) or of the selection, and the command's file name, mode and
// device. Null when nothing is selected.
Auftrag BaueAuftrag(Oberflaeche* ui, int id, KVD& dok, const ArbeitsListe& liste, bool ganz);

// ClientWndProcContainer: the workspace commands of the routing table.
void ContainerBefehl(Oberflaeche* ui, int id, KVD& dok, ContainerFenster& liste,
                     const ContainerAktionen& aktionen);

// A record's new name from direct editing: more than 127 bytes is refused with 597.
bool NameZulaessig(Oberflaeche* ui, const std::string& text);
// Stores an edited name: the piece title when eintrag is null, else the movement
// title or the voice name. 0 when the record no longer exists.
int BenenneUm(KVD& dok, const ArbeitsListe::Eintrag* eintrag, const std::string& text);

// A drop is taken only as one local file onto the empty area of the list.
bool DropErlaubt(int anzahl, bool lokal, bool aufEintrag);

} // namespace klav
