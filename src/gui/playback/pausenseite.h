// Page 7150 "~Int. MIDI-Sp." of the options notebook: the pauses of the internal
// player (the PAUSEABSPIELEN record) and, with klang, the WAV file device 1 plays into
// instead of the sound output (the KLANGDATEI record; empty for the sound output).
#pragma once

#include "common/einstellungsseite.h"
#include "playback/abspieleinstellungen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace klav {

class PauseAbspielenSeite : public RecordSeite<PAUSEABSPIELEN> {
    Q_OBJECT
  public:
    explicit PauseAbspielenSeite(PAUSEABSPIELEN* record, KLANGDATEI* klang = nullptr,
                                 QWidget* parent = nullptr);

    void Zeige(const PAUSEABSPIELEN& r) override;
    void Uebernimm(PAUSEABSPIELEN& r) override;
    QCheckBox* vorStart() const { return vorStart_; }
    QCheckBox* zwischen() const { return zwischen_; }
    QSpinBox* sekundenVorStart() const { return sekVorStart_; }
    QSpinBox* sekundenZwischen() const { return sekZwischen_; }
    QLineEdit* klangdatei() const { return klangdatei_; }

  protected:
    void AktiviereFelder(bool an) override;
    void ZeigeStandard() override;

  private:
    void schalte();

    QCheckBox* vorStart_;
    QSpinBox* sekVorStart_;
    QCheckBox* zwischen_;
    QSpinBox* sekZwischen_;
    KLANGDATEI* klang_;
    QLineEdit* klangdatei_ = nullptr;
    QPushButton* waehlen_ = nullptr;
    bool aktiv_ = true;
};

// FuellePauseAbspielenDlg: sets the page's controls from a record.
void FuellePauseAbspielenDlg(PauseAbspielenSeite* seite, const PAUSEABSPIELEN& r);

} // namespace klav
