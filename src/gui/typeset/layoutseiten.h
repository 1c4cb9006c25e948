// The typesetting pages: MusiXTeX (6000) over a LAYOUT and a NOTENABSTAND, page
// layout (6001) over a LAYOUT, staff systems (6100) over a SYSTEME. Each is a
// settings page that the piece, movement and options notebooks host.
#pragma once

#include "common/einstellungsseite.h"
#include "score/satzeinstellungen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace klav {

class MusicTeXSeite : public RecordSeite<LAYOUT> {
    Q_OBJECT
  public:
    // The note spacing is handed in afterwards (SetzeAbstand); until then the page
    // shows and stores the layout only.
    explicit MusicTeXSeite(LAYOUT& layout, QWidget* parent = nullptr);
    void SetzeAbstand(NOTENABSTAND* abstand);

    void Zeige(const LAYOUT& l) override;
    void Uebernimm(LAYOUT& l) override;
    // The page-number option chosen now (6006..6008).
    int seitenstil() const;

  protected:
    void ZeigeRecord() override;
    void ZeigeStandard() override;
    void Speichere() override;

  private:
    void zeigeAbstand(const NOTENABSTAND& a);

    NOTENABSTAND* abstand_ = nullptr;
    QComboBox* format_;
    QComboBox* schrift_;
    QComboBox* stil_;
    QButtonGroup* seitennummern_;
    QLineEdit* taktnummern_;
    QCheckBox* notenabstandAn_;
    QLineEdit* notenabstand_;
    QCheckBox* zeilenabstandAn_;
    QLineEdit* zeilenabstand_;
    QCheckBox* systemabstandAn_;
    QLineEdit* systemabstand_;
    QCheckBox* neueSeite_;
    QCheckBox* tempo_;
};

class LayoutSeite : public RecordSeite<LAYOUT> {
    Q_OBJECT
  public:
    explicit LayoutSeite(LAYOUT& layout, QWidget* parent = nullptr);
    void Zeige(const LAYOUT& l) override;
    void Uebernimm(LAYOUT& l) override;

  protected:
    // "~Standard" here means the nine dimensions 0 and no flag.
    void ZeigeStandard() override;

  private:
    QCheckBox* an_[LAYOUT::MassAnzahl];
    QLineEdit* mass_[LAYOUT::MassAnzahl];
};

class SystemeSeite : public RecordSeite<SYSTEME> {
    Q_OBJECT
  public:
    explicit SystemeSeite(SYSTEME& systeme, QWidget* parent = nullptr);
    void Zeige(const SYSTEME& s) override;
    void Uebernimm(SYSTEME& s) override;

  protected:
    void AktiviereFelder(bool an) override;

  private:
    void waehleGroesse(int option);
    void folgeAnzahl();

    bool aktiv_ = true;
    QCheckBox* namen_;
    QSpinBox* einzug_;
    QSpinBox* anzahl_;
    QButtonGroup* groesse_;
    QSpinBox* untersysteme_[6];
    QSpinBox* prozente_[6];
};

// The enable functions the notebooks call when their inheritance flags change.
void EnableMusicTeXDlg(MusicTeXSeite* seite, bool an);
void EnableLayoutDlg(LayoutSeite* seite, bool an);
void EnableSystemeDlg(SystemeSeite* seite, bool an);

} // namespace klav
