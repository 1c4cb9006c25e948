// Texts of the string table for widgets: "~" marks the mnemonic, as "&" in Qt.
#pragma once

#include "common/texte.h"

#include <QString>

namespace klav {

inline QString GuiText(int id) {
    return QString::fromUtf8(Text(id)).replace(QLatin1Char('~'), QLatin1Char('&'));
}

// Gives a control its resource id, by which the tests find it.
template <class W> W* MitId(W* w, int id) {
    w->setObjectName(QString::number(id));
    w->setProperty("klavId", id);
    return w;
}

} // namespace klav
