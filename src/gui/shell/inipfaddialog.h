// Dialog 4000 "INI-Datei": the directory of the profile. It has no cancel: closing
// it takes the entered path like OK, which the settings store then checks.
#pragma once

#include <QDialog>

class QLineEdit;

namespace klav {

class IniPfadDialog : public QDialog {
    Q_OBJECT
  public:
    explicit IniPfadDialog(const QString& vorgabe, QWidget* parent = nullptr);
    QString pfad() const;
    void reject() override { accept(); }

  signals:
    // "~Hilfe": help panel 18.
    void hilfeAngefordert(int panel);

  private:
    QLineEdit* feld_;
};

} // namespace klav
