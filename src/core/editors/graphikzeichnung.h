// What the graphical editor draws, as a list of boxes, lines, pictures and texts in
// window coordinates (from the bottom left, upwards). The window only carries the
// list out; tests read it without a display.
#pragma once

#include "analysis/satzplan.h"
#include "editors/graphikgeometrie.h"

#include <cstdint>
#include <string>
#include <vector>

namespace klav {

class KVD;

// The system's named colours.
enum class Farbe : uint8_t {
    Schwarz,
    Weiss,
    Blau,
    Pink,
    Gruen,
    Cyan,
    Dunkelblau,
    Dunkelpink,
    Dunkelgruen,
    Dunkelcyan,
    Braun,
    Hellgrau,
};

struct Zeichnung {
    enum class Art : uint8_t {
        Flaeche, // box x0..x1, y0..y1, both corners included
        Linie,   // one-pixel line from (x0, y0) to (x1, y1)
        Punktiert,
        Symbol, // cell zelle of picture slot, stretched into x0..x1, y0..y1 (ends excluded)
        Text,   // text with its baseline starting at (x0, y0)
        Bogen,  // slur or tie from (x0, y0) to (x1, y1), its middle bauch pixels lower
    };
    Art art = Art::Flaeche;
    Farbe farbe = Farbe::Schwarz;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int slot = -1, zelle = 0;
    std::string text;
    // Lyrics below the staff move left by their extent from their second character
    // (LiedtextVerschiebung with these two).
    uint8_t lyricPlace = 1, lyricAlign = 2;
    // Texts: the height of their capitals (digits) in pixels, 0 for the default font;
    // a text standing on its row's bottom edge is raised by its font's descent, so
    // that its descenders stay in the row; meter numbers are drawn in the music font.
    int groesse = 0;
    bool aufUnterkante = false;
    bool ziffern = false;
    int bauch = 0;
};

using Zeichnungen = std::vector<Zeichnung>;

// What a row shows: the voice's entries and name, and the time at the left edge.
struct ZeilenInhalt {
    const std::vector<NOTE>* noten = nullptr; // null: no voice, the row stays white
    std::string name;
    long links = 0;
    const std::vector<std::string>* woerter = nullptr;
    // The voice's plan; without one (or with one of other entries) the row plans the
    // voice itself.
    const StimmenPlan* plan = nullptr;
};

// ZeichneStimme: row k of the client area.
void ZeichneStimme(Zeichnungen& aus, const Flaeche& f, int k, const ZeilenInhalt& inhalt,
                   const GRAPHIKEDIT& g);

// The room an entry takes before the notes of its moment, in pixels for columns c
// wide: clef, key and meter stand side by side in the moment's order and its notes
// after them; tempo (above the staff) and bar lines take none. 0 for a kind hidden.
double Vorlauf(const NOTE& n, const GRAPHIKEDIT& g, double c);

// The exact onset of the moment whose note at staff position p, moved right past the
// clef, key or meter of that moment, has its head drawn at pixel x, for the time links
// (384ths) at the left edge; -1 when none. From the left edge on, as the row is painted.
Zeit VerschobenerKopf(const std::vector<NOTE>& noten, const StimmenPlan& plan, const Flaeche& f,
                      const GRAPHIKEDIT& g, long links, int x, int p);

// The state of a voice at the time links (384ths): clef, key and slur, and the first
// entry to draw, found in its plan by search.
struct LinkerRand {
    unsigned clefType = 0;
    int key = 0;
    bool bogenOffen = false;
    std::size_t erster = 0;
    long einsatz = 0; // the onset of the first entry to draw
};
LinkerRand ZustandAmRand(const std::vector<NOTE>& noten, const StimmenPlan& plan, long links);

} // namespace klav
