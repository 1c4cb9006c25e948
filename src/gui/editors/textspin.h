// A spin field over a fixed list of texts: a pure choice, the index is its value.
#pragma once

#include <QSpinBox>
#include <QStringList>

namespace klav {

class TextSpin : public QSpinBox {
  public:
    TextSpin(const QStringList& texte, QWidget* parent = nullptr);
    QString text() const { return textFromValue(value()); }
    // Shows the given text, or the entry sonst when the list does not hold it.
    void setzeText(const QString& t, int sonst);

  protected:
    QString textFromValue(int wert) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

  private:
    QStringList texte_;
};

} // namespace klav
