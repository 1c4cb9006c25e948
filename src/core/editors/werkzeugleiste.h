// The tool bar of the graphical editor without its window: which kind panel shows,
// which controls are shown and enabled, the state of every picture button and the
// picture it shows, the open palette, the meter, tempo and word inputs and the key
// commands. The dialog only shows what this decides and hands its input here.
#pragma once

#include "editors/werkzeug.h"

#include <functional>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

// Control ids of the tool bar dialog and the commands it receives.
namespace wcmd {
constexpr int Dialog = 11300;
constexpr int ArtWahl = 11301, Art = 11302;
constexpr int Laenge = 11304, Vorzeichen = 11306, Punkte = 11308, Bogen = 11310;
constexpr int Dynamik = 11312, Verzierung = 11314, Schluessel = 11316, Tonart = 11318;
constexpr int TonartModus = 11319, AllaBreve = 11320, TaktC = 11321, Zaehler = 11322;
constexpr int Nenner = 11323, Taktstrich = 11325, TempoEinheit = 11327, TempoWert = 11328;
constexpr int Anker = 11351, Platz = 11353, Ausrichtung = 11355;
constexpr int ErstesWort = 11356, LetztesWort = 11357;
constexpr int ErstesPanelElement = 11303, LetztesPanelElement = 11357;
constexpr int ErsterPalettenDialog = 11330, ErsterPalettenKnopf = 11400;
constexpr int Tasten = 11500, NachPlatzieren = 11540;
} // namespace wcmd

// The fixed list of the meter denominator's spin button.
constexpr int NennerListe[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128};

// One "<" button: its palette dialog, the number of values and the field it sets.
struct PalettenZeile {
    int knopf;
    int dialog;
    int werte;
    int16_t WERKZEUG::*feld;
    int bildKnopf; // the row's picture button, 0 for none
};
const std::vector<PalettenZeile>& PalettenZeilen();
const PalettenZeile* PalettenZeileVon(int knopf);

// The bitmap id the picture button knopf (or its palette's button) shows for wert.
int BildFuer(int knopf, int wert);

// The German name of value wert of the picture button knopf (for the key mode, its
// "<" button 11319), the key that chooses it ("" for none), and both as a tooltip.
std::string WertName(int knopf, int wert);
std::string WertTaste(int knopf, int wert);
std::string WertTipp(int knopf, int wert);

class Werkzeugleiste {
  public:
    // Creation: the panel of kind 0, the word lists filled, every initial value set.
    // beiZeiger is told whenever pointerId may have changed (the editor's message 8).
    Werkzeugleiste(WERKZEUG& w, Oberflaeche* ui, std::vector<std::string> woerter,
                   std::function<void()> beiZeiger = {});

    // A click on a button of the tool bar (picture or "<").
    void Klick(int knopf);
    // A click on the palette's button of wert.
    void Waehle(int wert);
    // The key commands 11501..11531 and 11540.
    void Befehl(int id);
    // The length (durationIndex 0..13) as if chosen in its palette.
    void SetzeLaenge(int16_t index);
    // The entry fields and lists.
    void SetzeZaehler(const std::string& text);
    void SetzeNenner(int listenPlatz);
    void SetzeTempo(int wert);
    void SetzeErstesWort(int platz);
    void SetzeLetztesWort(int platz);

    bool Sichtbar(int id) const;
    bool Aktiv(int id) const;
    // The latched button's state (down), false for others.
    bool Unten(int knopf) const;
    int Bild(int knopf) const;
    // The tooltip of a button: a picture button names its value and its key (without
    // one the key that latches the button), a "<" button its palette.
    std::string Tipp(int knopf) const;
    // The open palette's "<" button and dialog, 0 when none is open.
    int offenerKnopf() const { return offen_; }
    int offenerDialog() const;
    // The palette's current value (its pressed button).
    int PalettenWert() const;
    int ersteWortAnzeige() const { return erstesWort_; }
    int letzteWortAnzeige() const { return letztesWort_; }
    int nennerPlatz() const { return nennerPlatz_; }
    const std::vector<std::string>& woerter() const { return woerter_; }
    WERKZEUG& werkzeug() { return w_; }

  private:
    int32_t* flag(int knopf);
    void zeigePanel(int art);
    void artGeklickt();
    void laengeGeklickt();
    void zeigerRegel();
    void wertTaste(int16_t& wert, int32_t& an, int16_t neu);
    void zeileNachPalette(int knopf);
    void setzeSichtbar(int id, bool an);
    void setzeAktiv(int id, bool an);

    WERKZEUG& w_;
    Oberflaeche* ui_;
    std::vector<std::string> woerter_;
    std::function<void()> beiZeiger_;
    std::vector<bool> sichtbar_, aktiv_; // controls 11303..11357
    int offen_ = 0;
    bool gewaehlt_ = false;
    int erstesWort_ = 0, letztesWort_ = 0, nennerPlatz_ = 3;
};

} // namespace klav
