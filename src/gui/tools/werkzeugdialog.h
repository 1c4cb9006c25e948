// Base of the tool dialogs that run their worker beside them (octave, transposition,
// split): "~Ok" locks the controls and starts the worker; "~Abbruch" and closing clear
// the job's window and end the dialog at once; the worker's end ends it too.
#pragma once

#include "tools/fensteroberflaeche.h"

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
    using Arbeit = std::function<void(AUSGABE*, Oberflaeche*)>;
    WerkzeugDialog(QWidget* owner, AUSGABE& job, const QString& titel, Arbeit arbeit);
    // Waits for a worker still running (serving its messages), then joins it.
    ~WerkzeugDialog() override;

    // The worker the dialog starts; tests may wrap it.
    Arbeit arbeit;
    bool gestartet() const { return gestartet_; }
    // After the dialog has ended: serves the worker's messages until it has ended.
    void WarteAufWorker();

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
    std::thread worker_;
    std::atomic<bool> fertig_{false};
    bool gestartet_ = false;
};

} // namespace klav
