/*
 * Converts table texts to Qt labels in a single pass, so an ampersand it has inserted is not
 * doubled.
 */
#include "shell/qttext.h"

#include "common/texte.h"

namespace klav {

QString QText(int id) {
    return QtMnemonik(Text(id));
}

QString QtMnemonik(const std::string& text, bool nurErstes) {
    QString ein = QtString(text), aus;
    bool ersetzt = false;
    for (QChar c : ein) {
        if (c == QLatin1Char('&')) {
            aus += QStringLiteral("&&");
        } else if (c == QLatin1Char('~') && !(nurErstes && ersetzt)) {
            // With nurErstes, "~1 A~1&B" becomes "&1 A~1&&B".
            aus += QLatin1Char('&');
            ersetzt = true;
        } else {
            aus += c;
        }
    }
    return aus;
}

} // namespace klav
