// What every Klavaro program with windows sets up before its first window.
#pragma once

class QApplication;

namespace klav {

// Names the application and loads Qt's own German texts (the buttons of standard
// dialogs), which stay with the application object.
void RichteAnwendungEin(QApplication& app);

} // namespace klav
