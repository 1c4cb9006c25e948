// Dialog 12251 "Pausen ausrechnen": the allowed rest values for one run of the rests
// tool (command 1029), started from the stored rests settings.
#pragma once

#include "tools/pausen.h"

#include <QDialog>

namespace klav {

struct AUSGABE;
class NotenwerteRaster;

class PausenDialog : public QDialog {
    Q_OBJECT
  public:
    PausenDialog(const ZulaessigePausen& vorgabe, QWidget* owner = nullptr);
    NotenwerteRaster* raster() const { return raster_; }
    ZulaessigePausen werte() const;

  signals:
    void hilfeAngefordert(int panel);

  private:
    NotenwerteRaster* raster_;
};

// Command 1029: the checks 503/598, the dialog on the stored "PAUSEN 2.5" values (the
// changes count for this run only), then the rests under the progress dialog. True
// when a complete run changed the marked voices.
bool PausenBefehl(QWidget* owner, AUSGABE& job);

} // namespace klav
