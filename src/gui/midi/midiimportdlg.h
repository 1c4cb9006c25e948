// Dialog 13000 "MIDI-Import": the notebook of the import settings with the pages
// "~MIDI-Import", "~Noten", "~Positionen" and the dynamics page.
#pragma once

#include "common/einstellungsbuch.h"
#include "midi/importeinstellungen.h"
#include "score/klangeinstellungen.h"

class QLabel;

namespace klav {

class DynamikSeite;
class MidiImportSeite;
class NotenSeite;
class PositionenSeite;

class MidiImportDialog : public EinstellungsBuch {
    Q_OBJECT
  public:
    MidiImportDialog(MIDIIMPORT& einstellungen, DYNAMIK& dynamik, QWidget* owner = nullptr);
    ~MidiImportDialog() override;

    DynamikSeite* dynamikSeite() const { return dynamik_; }

  private:
    void zeigeSeitenzahl();
    QLabel* seitenzahl_;
    MidiImportSeite* import_;
    DynamikSeite* dynamik_;
};

// Shows the notebook modally on the two records (both stored on either button);
// true only for "~Ok". This is what the import asks through
// Oberflaeche::FrageMIDIImport.
bool ZeigeMIDIImportDialog(QWidget* owner, MIDIIMPORT& einstellungen, DYNAMIK& dynamik);

} // namespace klav
