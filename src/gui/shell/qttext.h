// Texts of the string table for Qt widgets: "~" marks the mnemonic, which Qt writes "&".
#pragma once

#include <QString>

#include <string>

namespace klav {

QString QText(int id);
// "~" becomes "&" and a literal "&" is doubled; with nurErstes only the first "~" is
// a mnemonic and later ones stay as they are (a path in a recent-file item).
QString QtMnemonik(const std::string& text, bool nurErstes = false);
inline QString QtString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
inline std::string StdString(const QString& s) {
    return s.toUtf8().toStdString();
}

} // namespace klav
