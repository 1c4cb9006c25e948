// The message box of a string id, as every window of the program shows it.
#pragma once

#include "common/oberflaeche.h"

#include <functional>
#include <string>

class QMessageBox;
class QWidget;

namespace klav {

// Caption "Klavaro", the symbol and buttons given; the box carries its text id as its
// control id (SetzeId), so tests can find and answer it.
// Runs on the GUI thread.
Antwort ZeigeMeldung(QWidget* owner, int textId, const std::string& text, Symbol symbol,
                     Knoepfe knoepfe);

// The same box beside the windows: not modal and shown without taking the keyboard,
// so typing goes on where it was; the user answers it with a click, or turns to it and
// uses its keys. beantwortet gets the answer once (Abbruch when the box was closed
// otherwise). The box deletes itself when it is answered.
QMessageBox* ZeigeMeldungNebenher(QWidget* owner, int textId, const std::string& text,
                                  Symbol symbol, Knoepfe knoepfe,
                                  std::function<void(Antwort)> beantwortet);

} // namespace klav
