// Dialog 12251 "Pausen ausrechnen" (command 1029) and the rests settings page 12250 of
// the options notebook: the allowed rest values over the "PAUSEN 2.5" record.
#pragma once

#include "midi/importeinstellungen.h"
#include "score/klangeinstellungen.h"

#include <QDialog>

namespace klav {

struct AUSGABE;
class ImportSeite;
class NotenwerteRaster;

class PausenDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows the values of the record; the record itself is not changed.
    PausenDialog(QWidget* owner, const MIDIIMPORT& pausen);
    NotenwerteRaster* raster() const { return raster_; }

  signals:
    void hilfeAngefordert(int panel);

  private:
    NotenwerteRaster* raster_;
};

// Command 1029: the checks 503/598, the dialog with the stored values, and on "~Ok"
// the rests with the values chosen for this run under the progress dialog. True when
// the run was complete.
bool PausenBefehl(QWidget* owner, AUSGABE& job);

// The page "Pausen aus~r." (12250) editing the rests record of the options notebook.
ImportSeite* ErstellePausenSeite(MIDIIMPORT& pausen, QWidget* parent = nullptr);

} // namespace klav
