// The handbook: every panel of the help library on one HTML page, in the order of the
// index, for reading outside the program (the desktop's "Klavaro Handbuch").
#pragma once

#include "shell/hilfedatei.h"

#include <string>

namespace klav {

std::string HandbuchHtml(const HilfeDatei& hilfe);

} // namespace klav
