// The generate dialog "MusiXTeX Erzeugen" and the command that runs the generator
// under the progress dialog.
#pragma once

#include "typeset/erzeugenwahl.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace klav {

class Oberflaeche;

class ErzeugenDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows the job's start state; "~Erzeugen" stores the choices into it.
    ErzeugenDialog(AUSGABE& auftrag, QWidget* eltern = nullptr);

    // The choices remembered for the rest of the program run.
    static ErzeugenWahl& Gemerkt();

  signals:
    void hilfeAngefordert(int panel);

  private:
    void erzeugen();

    AUSGABE& auftrag_;
    ErzeugenWahl wahl_;
    QRadioButton* partitur_;
    QRadioButton* einzelstimmen_;
    QCheckBox* einheitlich_;
    QCheckBox* anhaengen_;
    QLineEdit* datei_;
};

// Commands 161 and 1040: the dialog, then the full score or the single parts written
// by the worker under the progress dialog. False when the dialog was cancelled.
bool MusiXTeXErzeugen(QWidget* eltern, Oberflaeche* ui, AUSGABE& auftrag);
// The same for a job over the document (its document field is set to dok).
bool MusiXTeXErzeugen(QWidget* eltern, Oberflaeche* ui, KVD& dok, AUSGABE& auftrag);

} // namespace klav
