// Texts for Qt widgets. The string table marks a mnemonic with "~", Qt with "&"; a
// literal "&" (in a path, a title, a device name) must be written "&&" for Qt to show
// it. Every text that reaches a widget which reads mnemonics goes through here once.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace klav {

inline QString QtString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string StdString(const QString& s) {
    return s.toStdString();
}

// A text with "~" mnemonics for Qt: "~" becomes "&", a literal "&" becomes "&&", and
// a "~" that marks no character (at the end, before the "\t") is dropped. After a "\t" the text is
// a menu item's shortcut, shown as it stands. With nurErstes only the first "~" is a
// mnemonic and later ones stay (the number of a recent-file item before its path).
QString QtMnemonik(std::string_view text, bool nurErstes = false);
// A text with "~" mnemonics as it is shown where Qt reads none (a window title, a
// heading): the mnemonics removed, "&" as it stands.
QString QtOhneMnemonik(std::string_view text);
// A text without mnemonics (a path, a name) for a widget that reads them.
QString QtWoertlich(std::string_view text);
// String id as a widget text: QtMnemonik of the string table's text.
QString QText(int id);

} // namespace klav
