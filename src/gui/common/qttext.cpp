#include "common/qttext.h"

#include "common/texte.h"

namespace klav {

QString QtMnemonik(std::string_view text, bool nurErstes) {
    const QString ein = QtString(text);
    QString aus;
    aus.reserve(ein.size() + 2);
    bool mnemonik = true; // until the first mnemonic (nurErstes) or the shortcut
    for (qsizetype i = 0; i < ein.size(); ++i) {
        const QChar c = ein[i];
        if (c == QLatin1Char('&')) {
            aus += QStringLiteral("&&");
        } else if (c == QLatin1Char('~') && mnemonik) {
            const bool zeichenFolgt = i + 1 < ein.size() && ein[i + 1] != QLatin1Char('\t');
            if (zeichenFolgt) aus += QLatin1Char('&');
            if (nurErstes) mnemonik = false;
        } else {
            if (c == QLatin1Char('\t')) mnemonik = false;
            aus += c;
        }
    }
    return aus;
}

QString QtWoertlich(std::string_view text) {
    return QtString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString QText(int id) {
    return QtMnemonik(Text(id));
}

} // namespace klav
