// Dialog 30000 "Klavaro Installation": source and targets (one directory entry each),
// what to do, the TeX choice, and "~Installieren".
#pragma once

#include "installer/installation.h"
#include "installer/installoberflaeche.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace klav {

class InstallDialog : public QDialog {
    Q_OBJECT
  public:
    explicit InstallDialog(const InstallVorgabe& vorgabe, QWidget* parent = nullptr);

    // "~Installieren": the dialog ends when the installation ran to its end.
    void Installiere();

    // What unpacks and what makes the desktop entries (tests put recorders here).
    Entpacker entpacker = Entpacke;
    ObjektAnleger objekte = LegeInstallObjekteAn;

  private:
    uint16_t texWahl() const;
    void texWahlGeaendert();
    void quelleGeaendert();

    InstallOberflaeche ui_{this};
    QLineEdit* quelle_;
    QLineEdit* ziel_;
    QLineEdit* texZiel_;
    QCheckBox* programm_;
    QCheckBox* konfigurieren_;
    QCheckBox* objekte_;
    QRadioButton* texInstallieren_;
    QRadioButton* texVorhanden_;
    QRadioButton* anderesTex_;
    QCheckBox* texDoku_;
    QCheckBox* musixTex_;
};

} // namespace klav
