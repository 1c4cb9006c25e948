// The message box of a string id, as every window of the program shows it.
#pragma once

#include "common/oberflaeche.h"

#include <string>

class QWidget;

namespace klav {

// Caption "Klavaro", the symbol and buttons given; the box carries its text id as its
// control id (SetzeId), so tests can find and answer it.
// Runs on the GUI thread.
Antwort ZeigeMeldung(QWidget* owner, int textId, const std::string& text, Symbol symbol,
                     Knoepfe knoepfe);

} // namespace klav
