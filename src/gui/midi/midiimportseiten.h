// The pages of the MIDI import settings: "~MIDI-Import" (13050), "~Noten" (13100)
// and "~Positionen" (13150), each a settings page over the MIDIIMPORT record.
#pragma once

#include "common/einstellungsseite.h"
#include "midi/importeinstellungen.h"
#include "score/klangeinstellungen.h"
#include "shell/hilfepanels.h"

#include <QSpinBox>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

#include "editors/textspin.h"

namespace klav {

class NotenwerteRaster;

// The three pages share their record; each has its own help panel.
class ImportSeite : public RecordSeite<MIDIIMPORT> {
    Q_OBJECT
  public:
    ImportSeite(MIDIIMPORT& record, int hilfePanel, QWidget* parent);
};

class MidiImportSeite : public ImportSeite {
    Q_OBJECT
  public:
    MidiImportSeite(MIDIIMPORT& record, QWidget* parent = nullptr);
    void Zeige(const MIDIIMPORT& m) override;
    void Uebernimm(MIDIIMPORT& m) override;

  signals:
    void dynamikUmgeschaltet(bool an);

  protected:
    void AktiviereFelder(bool an) override;

  private:
    void folge();
    QCheckBox* dynamik_;
    QCheckBox* tonart_;
    TextSpin* vorzeichen_;
    QComboBox* modus_;
    QCheckBox* takt_;
    QLineEdit* zaehler_;
    TextSpin* nenner_;
    QCheckBox* tempo_;
    TextSpin* einheit_;
    QSpinBox* bpm_;
};

class NotenSeite : public ImportSeite {
    Q_OBJECT
  public:
    // The rests settings page is this page with the help of the rests tool.
    NotenSeite(MIDIIMPORT& record, QWidget* parent = nullptr,
               int hilfePanel = hilfepanel::ImportNoten);
    void Zeige(const MIDIIMPORT& m) override;
    void Uebernimm(MIDIIMPORT& m) override;
    NotenwerteRaster* raster() const { return raster_; }

  private:
    NotenwerteRaster* raster_;
};

class PositionenSeite : public ImportSeite {
    Q_OBJECT
  public:
    PositionenSeite(MIDIIMPORT& record, QWidget* parent = nullptr);
    void Zeige(const MIDIIMPORT& m) override;
    void Uebernimm(MIDIIMPORT& m) override;

  private:
    QButtonGroup* raster_;
    QButtonGroup* triolen_;
};

} // namespace klav
