// The undo and redo items of a window over its document: the menu items name the step
// they would apply and are disabled when there is none; the keys Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z belong to the window, also while one of its text fields has the focus.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace klav {

class KVD;

// The item's text and state as the history of dok says now.
void ZeigeVerlauf(QAction* punkt, const KVD* dok, bool rueckgaengig);

// Items in menu (updated as it opens) and the keys on fenster; ausfuehren runs undo
// (true) or redo.
void BaueVerlauf(QWidget* fenster, QMenu* menu, const std::function<KVD*()>& dok,
                 const std::function<void(bool rueckgaengig)>& ausfuehren);

// The window's text fields, also those made later, leave the undo and redo keys to
// the window.
void LasseVerlaufstasten(QWidget* fenster);

} // namespace klav
