// Page 7150 "~Int. MIDI-Sp." of the options notebook: the pauses of the internal
// player (the PAUSEABSPIELEN record).
#pragma once

#include "common/einstellungsseite.h"
#include "playback/abspieleinstellungen.h"

class QCheckBox;
class QSpinBox;

namespace klav {

class PauseAbspielenSeite : public RecordSeite<PAUSEABSPIELEN> {
    Q_OBJECT
  public:
    explicit PauseAbspielenSeite(PAUSEABSPIELEN* record, QWidget* parent = nullptr);

    void Zeige(const PAUSEABSPIELEN& r) override;
    void Uebernimm(PAUSEABSPIELEN& r) override;
    QCheckBox* vorStart() const { return vorStart_; }
    QCheckBox* zwischen() const { return zwischen_; }
    QSpinBox* sekundenVorStart() const { return sekVorStart_; }
    QSpinBox* sekundenZwischen() const { return sekZwischen_; }

  protected:
    void AktiviereFelder(bool an) override;

  private:
    void schalte();

    QCheckBox* vorStart_;
    QSpinBox* sekVorStart_;
    QCheckBox* zwischen_;
    QSpinBox* sekZwischen_;
    bool aktiv_ = true;
};

// FuellePauseAbspielenDlg: sets the page's controls from a record.
void FuellePauseAbspielenDlg(PauseAbspielenSeite* seite, const PAUSEABSPIELEN& r);

} // namespace klav
