// Dialog 30020 "Klavaro Installation": the progress of the installation worker, with
// the unpacker's messages in the read-only field 30021 and the button "~Abbruch".
#pragma once

#include "common/bearbeitdialog.h"

class QPlainTextEdit;

namespace klav {

class InstallFortschritt : public BearbeitDialog {
    Q_OBJECT
  public:
    InstallFortschritt(QWidget* owner, Bearbeiten& lauf);
    // Worker side: appends the text at the end of field 30021 before it returns.
    void Meldungstext(const std::string& text) override;

  private:
    QPlainTextEdit* feld_;
};

} // namespace klav
