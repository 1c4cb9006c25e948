// The clef and bar-line pictures of the text note editor (bitmaps 9000..9016).
#pragma once

#include <QPixmap>

namespace klav {

// Clef picture 9000 + clefType, 0..6.
QPixmap SchluesselBild(int clefType);
// Bar-line picture 9007 + barType, 0..9.
QPixmap TaktstrichBild(int barType);

} // namespace klav
