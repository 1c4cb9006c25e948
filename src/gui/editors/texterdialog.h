// Dialog 12900 "Auto-Texter": distributes the lyrics onto the marked voices.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QSpinBox;

namespace klav {

struct AUSGABE;
class Oberflaeche;

class TexterDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows the kept record of the program run; the dialog owns the job.
    TexterDialog(std::unique_ptr<AUSGABE> job, Oberflaeche* ui, QWidget* owner = nullptr);
    ~TexterDialog() override;

  signals:
    void hilfeAngefordert(int panel);

  private:
    void ok();

    std::unique_ptr<AUSGABE> job_;
    Oberflaeche* ui_;
    QCheckBox* proTon_;
    QCheckBox* proSchlag_;
    QSpinBox* tonSchritt_;
    QSpinBox* schlagSchritt_;
};

// Command 1027: runs the dialog modally; 1 when a distribution ran, 0 when cancelled.
int ZeigeTexter(std::unique_ptr<AUSGABE> job, Oberflaeche* ui, QWidget* owner = nullptr);

} // namespace klav
