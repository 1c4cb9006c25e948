// The graphical note editor's state and commands: its settings, the display record,
// scrolling, zoom, grid, filters, the menu's check marks and enabling, the title and
// the scroll bars, and the drawing of its rows. The window shows what this decides.
#pragma once

#include "analysis/planspeicher.h"
#include "editors/graphikzeichnung.h"
#include "editors/symboldateien.h"
#include "editors/werkzeugleiste.h"
#include "score/beobachter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klav {

class KVD;
class Oberflaeche;

// The command ids of the editor's menu and accelerator table.
namespace gcmd {
constexpr int OptimalBeide = 3203, GroesserBeide = 3204, KleinerBeide = 3205;
constexpr int OptimalVertikal = 3207, GroesserVertikal = 3208, KleinerVertikal = 3209;
constexpr int OptimalHorizontal = 3211, VielGroesser = 3212, WenigGroesser = 3213;
constexpr int WenigKleiner = 3214, VielKleiner = 3215;
constexpr int ErsterFilter = 3221, LetzterFilter = 3227, Mauszeiger = 3230;
constexpr int Raster = 3300, Triolen = 3303, Hilfslinien = 3370;
constexpr int AutoAbstaende = 3373, AutoTaktstriche = 3374, JederTon = 3376;
constexpr int JederSchlag = 3377, JederVierteSchlag = 3380, Hilfe = 3385;
constexpr int Links = 3390, Rechts = 3391, Hoch = 3392, Runter = 3393;
constexpr int SeiteLinks = 3394, SeiteRechts = 3395;
constexpr int SymboleAusDateien = 790;
constexpr int ErsteWerkzeugTaste = 11501, LetzteWerkzeugTaste = 11531;
} // namespace gcmd

// The editor target of the workspace list.
struct EditorZiel {
    KVD* document = nullptr;
    int movement = 0;
    int voice = 0;
};

// ANZEIGEN
struct ANZEIGEN {
    EditorZiel target;
    int voice = 0;
    int movement = 0;
    int firstVoice = 0;
    long scrollWhole = 0;
    long scrollTicks = 0;
    SymbolPuffer symbols;
};

// A scroll bar as the system's: range, position and thumb (sichtbar of gesamt).
struct Rollbalken {
    int min = 0, max = 0, pos = 0, sichtbar = 1, gesamt = 1;
    bool operator==(const Rollbalken& o) const {
        return min == o.min && max == o.max && pos == o.pos && sichtbar == o.sichtbar &&
               gesamt == o.gesamt;
    }
};
constexpr int ZeitBalkenEnde = 32767;

enum class Rollen { ZeileZurueck, ZeileVor, SeiteZurueck, SeiteVor, Ziehen, Position };

// What a command asks the window to do.
struct Wirkung {
    bool zeichnen = false;   // repaint the whole client area
    bool vertikal = false;   // set the vertical scroll bar (and items 3208)
    bool horizontal = false; // set the horizontal scroll bar (and items 3212, 3213)
    bool titel = false;      // SetzeFensterTitel
    bool zeiger = false;     // the pointer may have changed
    bool schliessen = false; // post a close request
    bool hilfe = false;      // show the editor's help panel
    bool werkzeug = false;   // pass the command to the tool bar
};

class GraphikEditor : public DokumentBeobachter {
  public:
    // Reads GRAPHIKEDIT from the profile (a damaged record as its nearest valid one).
    explicit GraphikEditor(Oberflaeche* ui);
    ~GraphikEditor() override;
    GraphikEditor(const GraphikEditor&) = delete;
    GraphikEditor& operator=(const GraphikEditor&) = delete;

    // Creation: the symbol files; 0 when they did not load (message 3400 shown).
    int LadeSymbole();
    int LadeSymbole(const std::string& verzeichnis);
    // The start message: the target, its first voice clamped, time 0, the word list.
    void Starte(const EditorZiel& ziel);
    // The show-voice message.
    void ZeigeStimme(int v);
    // Close: GRAPHIKEDIT back into the profile and the movement's icon closed.
    void Schliesse();

    Wirkung Befehl(int id);
    // Scrolling; with Rollen::Ziehen the bar itself keeps its position.
    Wirkung RolleVertikal(Rollen art, int wert = 0);
    Wirkung RolleHorizontal(Rollen art, int wert = 0);

    bool Haken(int id) const;
    bool Aktiv(int id) const;
    // SetzeFensterTitel: the title (string 3401); raster 128 clears the triplets.
    std::string SetzeFensterTitel();
    Rollbalken VertikalerBalken() const;
    Rollbalken HorizontalerBalken() const;

    // The client area's size, set by the window.
    void SetzeGroesse(int breite, int hoehe);
    Flaeche flaeche() const { return FlaecheVon(einstellungen, breite_, hoehe_); }
    // Painting: every row whose extent meets the rows yVon..yBis (window coordinates
    // from the bottom).
    void Zeichne(Zeichnungen& aus, int yVon, int yBis) const;
    void Zeichne(Zeichnungen& aus) const { Zeichne(aus, 0, hoehe_); }
    // The plan of the movement shown, as the document is now; null without one.
    const SatzPlan* Plan() const;

    // The time at the left edge (384ths), snapped down to the grid as the raster
    // items do.
    void SetzeLinks(long gesamt);
    Zeitpunkt links() const { return {anzeige.scrollWhole, anzeige.scrollTicks}; }
    int Stimmenzahl() const;
    bool gestartet() const { return anzeige.target.document != nullptr; }
    Oberflaeche* ui() const { return ui_; }

    GRAPHIKEDIT einstellungen;
    // Read and written with GRAPHIKEDIT.
    GRAPHIKSYMBOLE symbole;
    ANZEIGEN anzeige;
    std::vector<std::string> woerter;
    // The tool, cleared at creation; the tool bar fills it from the start message on
    // and receives the tool keys.
    WERKZEUG werkzeug;
    std::unique_ptr<Werkzeugleiste> leiste;
    // The tool bar's message 8: the pointer may have changed.
    std::function<void()> beiZeiger;
    // The pointer the tool bar chose (3100..3114).
    int zeigerId() const { return werkzeug.pointerId; }

    // What the window is told after a change from elsewhere: repaint (and the title),
    // or its movement is gone.
    enum class Anlass { Zeichnen, Weg };
    std::function<void(Anlass)> beiAenderung;

    // DokumentBeobachter
    void SatzEingefuegt(uint8_t s) override;
    void SatzEntfernt(uint8_t s) override;
    void StimmeEingefuegt(uint8_t s, uint8_t v) override;
    void StimmeEntfernt(uint8_t s, uint8_t v) override;
    void NotenGeaendert(uint8_t s, uint8_t v) override;
    void NameGeaendert(uint8_t s, int v) override;
    void EinstellungGeaendert(int s, int v) override;
    void DokumentGeschlossen() override;

  private:
    // Message 3400 when the symbol files did not load.
    int gemeldet(int geladen);
    void klemmeErsteStimme();
    void setzeZeit(long gesamt);
    void baueWoerter();
    void melde(Anlass a);
    void abmelden();

    Oberflaeche* ui_;
    int breite_ = 0, hoehe_ = 0;
    // The plans of the document the editor shows, renewed by its change notices
    // before the editor hears of them; painting reads them.
    mutable std::unique_ptr<PlanSpeicher> plaene_;
};

} // namespace klav
