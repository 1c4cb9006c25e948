// TEXTEDITOR: the state and operations of the text note editor. The window shows
// the list and the form and calls these; everything it decides is made here.
#pragma once

#include "editors/eingabe.h"
#include "score/beobachter.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace klav {

class KVD;
class Oberflaeche;
class Zwischenablage;

// The three fields the typing router serves.
enum class TippFeld { Note, Dauer, Punkte };

// What to do with a character typed into one of the three fields.
struct TippZiel {
    bool annehmen = false;          // false: the character is dropped
    TippFeld feld = TippFeld::Note; // where it goes (and the focus with it)
    bool leeren = false;            // duration and dots were cleared first
};

// Follows the document: a change of its voice or of the settings from elsewhere (a
// tool, the settings dialogs) shows the voice anew, keeping the current entry; movements
// and voices inserted or deleted before its own move it along.
class TEXTEDITOR : public DokumentBeobachter {
  public:
    TEXTEDITOR(KVD* document, int movement, int voice, Oberflaeche* ui, Zwischenablage* ablage);
    ~TEXTEDITOR() override;
    TEXTEDITOR(const TEXTEDITOR&) = delete;
    TEXTEDITOR& operator=(const TEXTEDITOR&) = delete;

    KVD* document;
    int movement;
    int voice;
    // 0..count; count is the position after the last entry (right after an append).
    long current = 0;
    std::array<long, 255> blockStart;
    std::array<long, 255> blockEnd;
    std::vector<std::string> words;
    bool typed = false;
    EINGABE form;
    // What the window is told after a change from elsewhere: its voice was shown anew;
    // the voices of its movement changed (and the voice shown anew); its movement or
    // its last voice is gone.
    enum class Anlass { Eintraege, Stimmen, Weg };
    std::function<void(Anlass)> beiAenderung;

    // The entries of the page's voice (empty when the voice is gone).
    const std::vector<NOTE>& Noten() const;
    long Anzahl() const { return static_cast<long>(Noten().size()); }
    std::string SatzTitel() const;
    std::string StimmenName() const;

    // The list: entries with the block marker lines, made line by line when shown.
    long ListenZeilenAnzahl() const;
    std::string ListenZeile(long position) const;
    // The list position of entry i.
    long ListenPosition(long i) const;
    // The entry of a list position, -1 for a marker line.
    long EintragAnPosition(long position) const;

    // Button and menu availability.
    bool KannEinfuegen() const;
    bool KannVeraendern() const;
    bool KannLoeschen() const;
    bool KannBlockMarkieren() const;
    bool KannKopieren() const;
    bool KannBlockEinfuegen() const;
    bool KannBlockAnhaengen() const;

    // Shows the page's voice anew: form reset, the current entry in the form.
    void ZeigeStimme();
    // The user selected a list line; returns the position that is selected in the end
    // (a marker line passes the selection on), -1 for an empty list.
    long WaehleZeile(long position);
    // The position the list should select for the current entry, -1 for none.
    long AusgewaehltePosition() const;

    // The operations of the buttons; false when nothing was changed (a failed check
    // has shown its message).
    bool Anhaengen();
    bool Einfuegen();
    bool Veraendern();
    bool Loeschen();

    // The block menu.
    bool BlockAnfang();
    bool BlockEnde();
    bool Kopieren();
    bool Ausschneiden();
    bool BlockEinfuegen();
    bool BlockAnhaengen();

    // Turns the page to another voice at the same musical moment.
    void WechsleStimme(int neueStimme);

    // The typing router: a character typed into field feld. The form's note, duration
    // and dots texts must be current; the result's clearing is already done in the form.
    TippZiel Tippe(TippFeld feld, char zeichen);
    // A non-character key arrived in a field.
    void SonderTaste(TippFeld feld);
    void LeereForm();

    // DokumentBeobachter
    void SatzEingefuegt(uint8_t s) override;
    void SatzEntfernt(uint8_t s) override;
    void StimmeEingefuegt(uint8_t s, uint8_t v) override;
    void StimmeEntfernt(uint8_t s, uint8_t v) override;
    void NotenGeaendert(uint8_t s, uint8_t v) override;
    void EinstellungGeaendert(int s, int v) override;
    void DokumentGeschlossen() override;

  private:
    std::vector<NOTE>* noten();
    void zeigeAktuellen();
    void pruefeMarken();
    bool fuegeEin(long position, const std::vector<NOTE>& neu);
    void leereStimme();
    void geaendert();
    void vonAussen(Anlass anlass);

    Oberflaeche* ui_;
    bool eigen_ = false; // the editor's own change is being reported
    Zwischenablage* ablage_;
};

} // namespace klav
