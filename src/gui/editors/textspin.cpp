/*
 * Makes a QSpinBox a chooser over fixed texts by mapping index to text and back; the line edit is
 * read-only, so the index changes by stepping or from code.
 */
#include "editors/textspin.h"

#include <QLineEdit>

namespace klav {

TextSpin::TextSpin(const QStringList& texte, QWidget* parent) : QSpinBox(parent), texte_(texte) {
    // An empty list gives 0 to -1, which Qt reduces to the single value 0, shown as empty text.
    setRange(0, static_cast<int>(texte_.size()) - 1);
    setWrapping(true);
    lineEdit()->setReadOnly(true);
}

void TextSpin::setzeText(const QString& t, int sonst) {
    const int i = static_cast<int>(texte_.indexOf(t));
    setValue(i >= 0 ? i : sonst);
}

QString TextSpin::textFromValue(int wert) const {
    return wert >= 0 && wert < texte_.size() ? texte_[wert] : QString();
}

// Unknown text keeps the current index.
int TextSpin::valueFromText(const QString& text) const {
    int i = static_cast<int>(texte_.indexOf(text));
    return i < 0 ? value() : i;
}

QValidator::State TextSpin::validate(QString& text, int& /*pos*/) const {
    return texte_.contains(text) ? QValidator::Acceptable : QValidator::Invalid;
}

} // namespace klav
