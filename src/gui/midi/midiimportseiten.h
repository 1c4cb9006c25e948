// The pages of the MIDI import settings: "~MIDI-Import" (13050), "~Noten" (13100)
// and "~Positionen" (13150). Each edits a MIDIIMPORT and stores it on speichere().
#pragma once

#include "score/klangeinstellungen.h"

#include <QSpinBox>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

#include "editors/textspin.h"

namespace klav {

class NotenwerteRaster;

// The buttons "~Widerrufen", "~Standard", "~Hilfe" every page has.
class ImportSeite : public QWidget {
    Q_OBJECT
  public:
    ImportSeite(MIDIIMPORT& record, QWidget* parent);
    virtual void zeige(const MIDIIMPORT& m) = 0;
    virtual void speichere() = 0;

  signals:
    void hilfeAngefordert(int panel);

  protected:
    void fuegeKnoepfeAn();
    MIDIIMPORT& record_;
};

class MidiImportSeite : public ImportSeite {
    Q_OBJECT
  public:
    MidiImportSeite(MIDIIMPORT& record, QWidget* parent = nullptr);
    void zeige(const MIDIIMPORT& m) override;
    void speichere() override;

  signals:
    void dynamikUmgeschaltet(bool an);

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
    NotenSeite(MIDIIMPORT& record, QWidget* parent = nullptr);
    void zeige(const MIDIIMPORT& m) override;
    void speichere() override;
    NotenwerteRaster* raster() const { return raster_; }

  private:
    NotenwerteRaster* raster_;
};

class PositionenSeite : public ImportSeite {
    Q_OBJECT
  public:
    PositionenSeite(MIDIIMPORT& record, QWidget* parent = nullptr);
    void zeige(const MIDIIMPORT& m) override;
    void speichere() override;

  private:
    QButtonGroup* raster_;
    QButtonGroup* triolen_;
};

} // namespace klav
