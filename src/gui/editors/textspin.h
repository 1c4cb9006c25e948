// A spin field over a fixed list of texts: a pure choice, the index is its value.
#pragma once

#include <QSpinBox>
#include <QStringList>

namespace klav {

class TextSpin : public QSpinBox {
  public:
    TextSpin(const QStringList& texte, QWidget* parent = nullptr);

  protected:
    QString textFromValue(int wert) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

  private:
    QStringList texte_;
};

} // namespace klav
