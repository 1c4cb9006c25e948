// The dynamics page (2000): the velocities of fff ... ppp and the crescendo and
// decrescendo steps. It edits its record only when it is stored.
#pragma once

#include "common/einstellungsseite.h"
#include "score/klangeinstellungen.h"

class QSlider;

namespace klav {

class DynamikSeite : public RecordSeite<DYNAMIK> {
    Q_OBJECT
  public:
    DynamikSeite(DYNAMIK& record, QWidget* parent = nullptr);

    void Zeige(const DYNAMIK& d) override;
    void Uebernimm(DYNAMIK& d) override;
    QSlider* regler(int id) const; // 2002..2011

  protected:
    void AktiviereFelder(bool an) override;

  private:
    friend void EnableDynamikDlg(DynamikSeite* seite, bool flag, bool stepsFlag);
    QSlider* stufen_[8];
    QSlider* crescendo_;
    QSlider* decrescendo_;
    bool schritteFrei_ = true;
};

// Enables the eight level sliders and the buttons by flag, the two step sliders
// by flag and stepsFlag; "~Hilfe" stays enabled.
void EnableDynamikDlg(DynamikSeite* seite, bool flag, bool stepsFlag);

} // namespace klav
