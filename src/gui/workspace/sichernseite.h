// Page 14000 of the options notebook: the save options (the SICHERN record).
#pragma once

#include "common/einstellungen.h"
#include "common/einstellungsseite.h"

class QCheckBox;
class QSpinBox;

namespace klav {

class SichernSeite : public RecordSeite<SICHERN> {
    Q_OBJECT
  public:
    // The page edits the record it is given; it must outlive the page.
    explicit SichernSeite(SICHERN* record, QWidget* parent = nullptr);

    void Zeige(const SICHERN& r) override;
    void Uebernimm(SICHERN& r) override;
    QCheckBox* sicherungskopie() const { return kopie_; }
    QCheckBox* automatisch() const { return auto_; }
    QSpinBox* minuten() const { return minuten_; }
    QCheckBox* bestaetigung() const { return bestaetigung_; }

  protected:
    void AktiviereFelder(bool an) override;

  private:
    void schalteAutomatik();

    QCheckBox* kopie_;
    QCheckBox* auto_;
    QSpinBox* minuten_;
    QCheckBox* bestaetigung_;
    bool aktiv_ = true;
};

// Sets the page's controls from a record.
void FuelleSichernDlg(SichernSeite* seite, const SICHERN& r);

} // namespace klav
