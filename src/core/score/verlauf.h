// Verlauf: the undo history of a document. It keeps a shadow of the piece as its last
// step left it; when a command ends, what differs between the shadow and the document
// becomes one step of compact before/after images (the changed range of a voice's
// entries or of a record, the lyrics texts, a voice or movement inserted or deleted
// with its content). So no mutation needs a hook of its own: only the structure
// (movements and voices inserted or deleted) is reported by the document as it changes,
// with the shadow still holding what goes. Undo and redo apply the images to the
// document and report them with the document's own notices.
#pragma once

#include "score/stueck.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace klav {

class KVD;

// The part of an array that differs between two states: from anfang on, alt stood
// where neu stands now; what is equal at both ends is left out.
template <class T> struct Ausschnitt {
    std::size_t anfang = 0;
    std::vector<T> alt, neu;
};

// One change of a step.
struct Aenderung {
    enum class Art : uint8_t { Noten, Stimme, Satz, Stueck, Liedtexte, StimmeDa, SatzDa };
    Art art = Art::Noten;
    int s = -1, v = -1;
    // StimmeDa, SatzDa: inserted (neu holds it) or deleted (alt holds it); a movement
    // comes without its voices, which are changes of their own.
    bool eingefuegt = false;
    Ausschnitt<NOTE> noten;
    Ausschnitt<uint8_t> bild; // the record image, its count and pointer bytes left out
    std::optional<std::string> texte[2][2]; // [alt, neu][noteText, verseText]
};

class Verlauf {
  public:
    static constexpr std::size_t StandardSchritte = 200;
    static constexpr std::size_t StandardBytes = std::size_t{64} << 20;

    // stand is the start; gesichert: it is the state of the file.
    Verlauf(const STUECK& stand, bool gesichert);

    // The oldest steps go once there are more than schritte or their images take more
    // than bytes (the newest step always stays).
    void SetzeGrenzen(std::size_t schritte, std::size_t bytes);

    // A command's bracket (VerlaufsSchritt): what changes until the outermost one ends
    // is one step named name (a text id).
    void Beginne(KVD& dok, int name);
    void Beende(KVD& dok);
    bool Offen() const { return tiefe_ > 0; }

    // What changed outside any command becomes a step of its own.
    void Abschliessen(KVD& dok, int name = 0);

    // Not while a command (or a worker it waits for) runs.
    bool KannRueckgaengig(const KVD& dok) const;
    bool KannWiederherstellen(const KVD& dok) const;
    // The text id naming the step undo or redo would apply (0: changes made outside
    // any command), -1 when there is none.
    int RueckgaengigName(const KVD& dok) const;
    int WiederherstellenName(const KVD& dok) const;
    bool Rueckgaengig(KVD& dok);
    bool Wiederherstellen(KVD& dok);

    // From the document, around its structural changes and its save.
    void VorStruktur(const KVD& dok);
    void StimmeEingefuegt(const KVD& dok, int s, int v);
    void StimmeEntfernt(int s, int v);
    void SatzEingefuegt(const KVD& dok, int s);
    void SatzEntfernt(int s);
    void Gesichert(KVD& dok);

    std::size_t Schritte() const { return schritte_.size(); }
    std::size_t Position() const { return position_; }
    // The images of the steps, and the shadow (as much as the piece itself).
    std::size_t Bytes() const { return bytes_; }
    std::size_t SchattenBytes() const;

  private:
    struct Schritt {
        int name = 0;
        std::vector<Aenderung> aenderungen;
        std::size_t bytes = 0;
    };

    bool unverbucht(const KVD& dok) const;
    void erfasse(const STUECK& dok);
    void fuegeAn(Aenderung a);
    // The open changes as a step; false when there were none.
    bool schliesse(KVD& dok, int name);
    void wende(KVD& dok, const Schritt& schritt, bool vor);
    void folgeFlag(KVD& dok);

    STUECK schatten_;
    std::deque<Schritt> schritte_;
    std::size_t position_ = 0;    // steps before it are done
    long gesichert_ = 0;          // the position of the file's state, -1 when none
    bool gesichertOffen_ = false; // saved inside the open step
    std::size_t offenBeimSichern_ = 0;
    std::vector<Aenderung> offen_;
    std::size_t bytes_ = 0;
    int tiefe_ = 0;
    int name_ = 0;
    std::size_t maxSchritte_ = StandardSchritte;
    std::size_t maxBytes_ = StandardBytes;
};

// One command as one step; nested brackets belong to the outermost. Nothing without a
// document or without its history.
class VerlaufsSchritt {
  public:
    VerlaufsSchritt(KVD* dok, int name);
    ~VerlaufsSchritt();
    VerlaufsSchritt(const VerlaufsSchritt&) = delete;
    VerlaufsSchritt& operator=(const VerlaufsSchritt&) = delete;

  private:
    KVD* dok_;
};

// A step's name for the menus: the text of its id without mnemonic, key hint and dots.
std::string SchrittName(int name);
// The menu item's text: "~Rückgängig: Transponieren \tStrg+Z", or without a step name
// when there is nothing (dok may be null).
std::string VerlaufsMenueText(const KVD* dok, bool rueckgaengig);
bool VerlaufMoeglich(const KVD* dok, bool rueckgaengig);
// After an editor's own change: what changed since the last step is one step named
// name (inside a command it belongs to the command's step).
void SchliesseSchritt(KVD* dok, int name);
// Undo or redo on dok; false when there was nothing. satz, when given, is the index of
// a movement kept on that movement as the step inserts or deletes others (-1 when the
// step deleted it).
bool WendeVerlauf(KVD* dok, bool rueckgaengig, int* satz = nullptr);

} // namespace klav
