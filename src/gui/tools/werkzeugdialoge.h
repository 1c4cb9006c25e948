// The dialogs of the octave (12760), transposition (12800) and split (12200) tools,
// and the commands the workspace calls with a job over the marked voices.
#pragma once

#include "tools/werkzeugdialog.h"

class QSpinBox;
class QListWidget;
class QCheckBox;
class QRadioButton;

namespace klav {

class Zwischenablage;

class OktaveDialog : public WerkzeugDialog {
    Q_OBJECT
  public:
    OktaveDialog(QWidget* owner, AUSGABE& job);
    QSpinBox* oktave;

  protected:
    bool Uebernehmen() override;
};

class TransponierDialog : public WerkzeugDialog {
    Q_OBJECT
  public:
    TransponierDialog(QWidget* owner, AUSGABE& job);
    QSpinBox* halbtoene;
    QListWidget* intervalle; // line i: 12 - i semitones
    QCheckBox* tonartAendern;

  protected:
    bool Uebernehmen() override;
};

class TeilenDialog : public WerkzeugDialog {
    Q_OBJECT
  public:
    TeilenDialog(QWidget* owner, AUSGABE& job, Zwischenablage* ablage);
    QSpinBox* teilenAb; // the pitch index, shown by name
    QRadioButton* hoehere;
    QRadioButton* tiefere;

  protected:
    bool Uebernehmen() override;
};

// Commands 1022, 1023 and 1028: the checks 503/598, the dialog, and the wait for a
// worker still running. True when a worker ran (the marked voices may have changed;
// the editors showing them are then to redisplay).
bool OktaveBefehl(QWidget* owner, AUSGABE& job);
bool TransponierenBefehl(QWidget* owner, AUSGABE& job);
bool TeilenBefehl(QWidget* owner, AUSGABE& job);

// Commands 1025, 1026 and 1024 under the progress dialog owned by owner; true when
// the run was complete.
bool TaktstricheAusrechnenBefehl(QWidget* owner, AUSGABE& job);
bool TaktstricheLoeschenBefehl(QWidget* owner, AUSGABE& job);
bool NotenAbstaendeBefehl(QWidget* owner, AUSGABE& job);

} // namespace klav
