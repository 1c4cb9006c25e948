// Editing with the mouse in the graphical editor: a left click changes the entries of
// the clicked moment with the current tool or inserts one, a right click deletes them;
// afterwards the voice is re-spaced, its bar lines and lyrics are redone as the editor's
// settings ask, and doubled entries of the moment go. The window hands in the click.
#pragma once

#include "editors/graphikeditor.h"
#include "editors/werkzeug.h"
#include "score/note.h"

#include <string>
#include <vector>

namespace klav {

// The order within one moment: clef, key, tempo, meter, bar line, lyrics, note or rest;
// ending marks after the other bar lines. Negative when a comes first.
int VergleicheEintraege(const NOTE& a, const NOTE& b);

// Within the chord group holding entry index: every clef, key, meter, tempo and bar
// line (ending marks excepted) after one of its kind goes, its time passing to the
// entry after it. False (and noten unchanged) when that time has no fraction.
bool EntferneDoppelte(std::vector<NOTE>& noten, std::size_t index);

// What the window does after a click. The rectangle counts from the bottom left.
struct KlickWirkung {
    bool warnton = false;   // nothing changed: the warning beep
    bool geaendert = false; // the voice changed
    bool gerollt = false;   // the view scrolled: whole window and horizontal bar
    bool bereich = false;   // repaint x0..x1 x y0..y1
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class Maustaste { Links = 0, Rechts = 1 };

// The click at x, y (window coordinates from the bottom left) in the client area f.
// The voice's time, moments, clef and key come from plaene, the plan of the movement
// as the document is now; without it (or with a voice of other entries) the click
// plans the voice itself.
KlickWirkung BearbeiteKlick(ANZEIGEN& a, const GRAPHIKEDIT& g, const WERKZEUG& w, const Flaeche& f,
                            int x, int y, Maustaste taste, const std::vector<std::string>& woerter,
                            const SatzPlan* plaene = nullptr);
// The editor's click: its display, settings, tool and word list; after a left click
// with the note kind armed the tool bar resets the tool's one-time attributes.
KlickWirkung BearbeiteKlick(GraphikEditor& ed, int x, int y, Maustaste taste);

} // namespace klav
