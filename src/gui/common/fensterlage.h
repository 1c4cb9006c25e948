// A window's position in the profile: its geometry and its maximised or minimised
// state under a position key (the FENSTERPOS record).
#pragma once

#include <string>

class QWidget;

namespace klav {

class Oberflaeche;

// Applies the stored position to the window without showing it; a rectangle that no
// screen shows any more (a monitor was removed) is not applied. False when the
// profile holds no position under key.
bool StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key);
// Places a window that has no stored position centred over the window the user
// works in (eigner; the active window when null), kept on that screen.
void ZentriereAuf(QWidget* fenster, const QWidget* eigner = nullptr);
// Stores the window's position (its normal geometry while maximised or minimised);
// the result of writing the record.
int SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key);

} // namespace klav
