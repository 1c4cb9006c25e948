// Dialog 13000 "MIDI-Import": the notebook of the import settings with the pages
// "~MIDI-Import", "~Noten", "~Positionen" and the dynamics page.
#pragma once

#include "midi/importeinstellungen.h"
#include "score/klangeinstellungen.h"

#include <QDialog>

#include <array>

class QLabel;
class QTabWidget;

namespace klav {

class DynamikSeite;
class EinstellungsSeite;
class MidiImportSeite;
class NotenSeite;
class PositionenSeite;

class MidiImportDialog : public QDialog {
    Q_OBJECT
  public:
    MidiImportDialog(MIDIIMPORT& einstellungen, DYNAMIK& dynamik, QWidget* owner = nullptr);
    ~MidiImportDialog() override;

    QTabWidget* notizbuch() const { return buch_; }
    DynamikSeite* dynamikSeite() const { return dynamik_; }

    void done(int ergebnis) override;

  signals:
    void hilfeAngefordert(int panel);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void zeigeSeitenzahl();
    std::array<EinstellungsSeite*, 4> seiten() const;
    QTabWidget* buch_;
    QLabel* seitenzahl_;
    MidiImportSeite* import_;
    NotenSeite* noten_;
    PositionenSeite* positionen_;
    DynamikSeite* dynamik_;
    bool gespeichert_ = false;
};

// Shows the notebook modally on the two records (both stored on either button);
// true only for "~Ok". This is what the import asks through
// Oberflaeche::FrageMIDIImport.
bool ZeigeMIDIImportDialog(QWidget* owner, MIDIIMPORT& einstellungen, DYNAMIK& dynamik);

} // namespace klav
