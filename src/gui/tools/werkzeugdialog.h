// Base of the tool dialogs that run their worker beside them (octave, transposition,
// split): "~Ok" locks the controls, takes the marked voices and starts the worker on
// them; "~Abbruch" and closing stop the worker and end the dialog at once; the
// worker's end ends it too. The command waits for the worker before the user gets
// the document back, and the voices are written back then, on the GUI thread.
#pragma once

#include "tools/fensteroberflaeche.h"
#include "tools/werkzeuglauf.h"
#include "workspace/schnappschuss.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <thread>

class QPushButton;
class QVBoxLayout;

namespace klav {

struct AUSGABE;

class WerkzeugDialog : public QDialog {
    Q_OBJECT
  public:
    // The worker on the snapshot with the job's parameter and mode; weiter turns false
    // when the run is stopped.
    using Arbeit = std::function<void(Schnappschuss&, int32_t parameter, uint8_t mode,
                                      const Weiter& weiter, Oberflaeche*)>;
    WerkzeugDialog(QWidget* owner, AUSGABE& job, const QString& titel, int hilfePanel,
                   Arbeit arbeit);
    // Stops a worker still running and waits for it.
    ~WerkzeugDialog() override;

    // The worker the dialog starts; tests may wrap it.
    Arbeit arbeit;
    bool gestartet() const { return gestartet_; }
    // After the dialog has ended: serves the worker's messages in an event loop that
    // ends with the worker, joins it and writes the voices back into the document.
    void WarteAufWorker();

  signals:
    // From the worker thread, as its last act.
    void workerBeendet();
    // "~Hilfe": the dialog's help panel.
    void hilfeAngefordert(int panel);

  public:
    // Escape and closing the window act as "~Abbruch".
    void reject() override;

  protected:
    // The controls above the buttons.
    QVBoxLayout* inhalt() const { return inhalt_; }
    // Stores the controls into the job and locks them; false: nothing to do.
    virtual bool Uebernehmen() = 0;

    AUSGABE& job_;
    FensterOberflaeche ui_;

  private:
    void ok();
    void abbrechen();

    QVBoxLayout* inhalt_;
    QPushButton* okKnopf_;
    Schnappschuss bild_;
    std::thread worker_;
    std::atomic<bool> stopp_{false};
    std::atomic<bool> fertig_{false};
    bool gestartet_ = false;
};

} // namespace klav
