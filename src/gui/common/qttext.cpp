#include "common/qttext.h"

#include "common/texte.h"

namespace klav {

namespace {

// The one reading of "~": a mnemonic before the shortcut's "\t" (only the first one
// with nurErstes). fuerQt writes it as Qt's "&" and doubles a literal "&"; without
// it the text is returned as it is shown.
QString wandle(std::string_view text, bool nurErstes, bool fuerQt) {
    const QString ein = QtString(text);
    QString aus;
    aus.reserve(ein.size() + 2);
    bool mnemonik = true;
    for (qsizetype i = 0; i < ein.size(); ++i) {
        const QChar c = ein[i];
        if (c == QLatin1Char('&')) {
            aus += fuerQt ? QStringLiteral("&&") : QStringLiteral("&");
        } else if (c == QLatin1Char('~') && mnemonik) {
            const bool zeichenFolgt = i + 1 < ein.size() && ein[i + 1] != QLatin1Char('\t');
            if (fuerQt && zeichenFolgt) aus += QLatin1Char('&');
            if (nurErstes) mnemonik = false;
        } else {
            if (c == QLatin1Char('\t')) mnemonik = false;
            aus += c;
        }
    }
    return aus;
}

} // namespace

QString QtMnemonik(std::string_view text, bool nurErstes) {
    return wandle(text, nurErstes, true);
}

QString QtOhneMnemonik(std::string_view text) {
    return wandle(text, false, false);
}

QString QtWoertlich(std::string_view text) {
    return QtString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString QText(int id) {
    return QtMnemonik(Text(id));
}

} // namespace klav
