// The dynamics page (2000): the velocities of fff ... ppp and the crescendo and
// decrescendo steps. It edits its record only when it is stored.
#pragma once

#include "score/klangeinstellungen.h"

#include <QWidget>

class QSlider;
class QPushButton;

namespace klav {

class DynamikSeite : public QWidget {
    Q_OBJECT
  public:
    DynamikSeite(DYNAMIK& record, QWidget* parent = nullptr);

    void zeige(const DYNAMIK& d);
    // Commands 1 and 2: the slider positions into the record.
    void speichere();
    QSlider* regler(int id) const; // 2002..2011

  signals:
    void hilfeAngefordert(int panel);

  private:
    friend void EnableDynamikDlg(DynamikSeite* seite, bool flag, bool stepsFlag);
    DYNAMIK& record_;
    QSlider* stufen_[8];
    QSlider* crescendo_;
    QSlider* decrescendo_;
    QPushButton* widerrufen_;
    QPushButton* standard_;
};

// Enables the eight level sliders and the buttons by flag, the two step sliders
// by flag and stepsFlag; "~Hilfe" stays enabled.
void EnableDynamikDlg(DynamikSeite* seite, bool flag, bool stepsFlag);

} // namespace klav
