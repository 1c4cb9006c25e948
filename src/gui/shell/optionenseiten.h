// The pages of the options notebook that edit its own copies: the directories (8000),
// the TeX environment (8117) and one page per program of the tool chain (8101, printers
// 8102). What they decide is the core's; the pages show it.
#pragma once

#include "common/einstellungsseite.h"
#include "shell/optionenbuch.h"

#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace klav {

class Oberflaeche;

class VerzeichnisSeite : public RecordSeite<VERZEICHNISSE> {
    Q_OBJECT
  public:
    explicit VerzeichnisSeite(VERZEICHNISSE& record, QWidget* parent = nullptr);
    void Zeige(const VERZEICHNISSE& v) override;
    void Uebernimm(VERZEICHNISSE& v) override;
    QLineEdit* eintrag(int index) const { return eintraege_[index]; }

  signals:
    // A TeX directory changed: the refresh the notebook passes on.
    void frische(int nachricht);

  protected:
    void ZeigeRecord() override { Zeige(kopie_); }

  private:
    VERZEICHNISSE kopie_;
    QLineEdit* eintraege_[VERZEICHNISSE::Anzahl];
};

class UmgebungsSeite : public EinstellungsSeite {
    Q_OBJECT
  public:
    UmgebungsSeite(OptionenBuch& buch, Oberflaeche* ui, QWidget* parent = nullptr);
    // Shows the copy's mode, file and text (after a refresh of the notebook).
    void Zeige();
    QCheckBox* benutzer() const { return benutzer_; }
    QLineEdit* datei() const { return datei_; }
    QPlainTextEdit* text() const { return text_; }

  protected:
    void ZeigeRecord() override;
    void ZeigeStandard() override;
    void Speichere() override;

  private:
    OptionenBuch& buch_;
    Oberflaeche* ui_;
    int32_t kopieAn_;
    std::string kopiePfad_;
    bool zeigt_ = false;
    QCheckBox* benutzer_;
    QLineEdit* datei_;
    QPlainTextEdit* text_;
};

class ProgrammOptionenSeite : public EinstellungsSeite {
    Q_OBJECT
  public:
    // Program i of MUSICTEX, edited in p; v is the notebook's directories copy.
    ProgrammOptionenSeite(PROG_PAR& p, int programm, const VERZEICHNISSE& v,
                          QWidget* parent = nullptr);
    // The refresh: the enabling, and a built-in set filled in again under the TeX
    // directory; a user-defined record keeps what the page shows.
    void Frische();
    QComboBox* saetze() const { return saetze_; }
    QComboBox* anschluss() const { return anschluss_; }
    QLineEdit* name() const { return name_; }
    QLineEdit* programm() const { return programm_; }
    QLineEdit* parameter() const { return parameter_; }
    QRadioButton* sitzung(int32_t id) const;
    // The note beside the program entry when the program is not there.
    QLabel* fehlt() const { return fehlt_; }

  protected:
    void ZeigeRecord() override;
    void ZeigeStandard() override;
    void Speichere() override;

  private:
    void zeige();
    void zeigeFelder();
    void aktiviere();
    void pruefe();

    PROG_PAR& p_;
    PROG_PAR kopie_;
    int index_;
    const VERZEICHNISSE& v_;
    bool drucker_;
    bool zeigt_ = false;
    QComboBox* saetze_;
    QComboBox* anschluss_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* programm_;
    QLabel* fehlt_;
    QLineEdit* parameter_;
    std::map<int32_t, QRadioButton*> sitzungen_;
};

} // namespace klav
