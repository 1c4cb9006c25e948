// Page 14000 of the options notebook: the save options (the SICHERN record).
#pragma once

#include "common/einstellungen.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace klav {

class SichernSeite : public QWidget {
    Q_OBJECT
  public:
    // The page edits the record it is given; it must outlive the page.
    explicit SichernSeite(SICHERN* record, QWidget* parent = nullptr);

    // Commands 1 (OK) and 2 (Cancel) both store the page into the record.
    void Befehl(int id);
    // Stores the controls into the record.
    void Speichere();
    QCheckBox* sicherungskopie() const { return kopie_; }
    QCheckBox* automatisch() const { return auto_; }
    QSpinBox* minuten() const { return minuten_; }
    QCheckBox* bestaetigung() const { return bestaetigung_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    friend void FuelleSichernDlg(SichernSeite* seite, const SICHERN& r);
    void schalteAutomatik();

    SICHERN* record_;
    QCheckBox* kopie_;
    QCheckBox* auto_;
    QSpinBox* minuten_;
    QCheckBox* bestaetigung_;
};

// Sets the page's controls from a record.
void FuelleSichernDlg(SichernSeite* seite, const SICHERN& r);

} // namespace klav
