// What every Klavaro program with windows sets up before its first window.
#pragma once

class QApplication;

namespace klav {

// Names the application, loads Qt's own German texts (the buttons of standard
// dialogs), which stay with the application object, and has every window placed
// fully on the screen as it shows.
void RichteAnwendungEin(QApplication& app);

} // namespace klav
