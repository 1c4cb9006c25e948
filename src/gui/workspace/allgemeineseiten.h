// The general pages of the settings notebooks: piece (1101), movement (1151) and
// voice (1202). Each edits the names and inheritance flags of its record and tells
// its notebook at once when a flag says that another level's settings apply.
#pragma once

#include "common/einstellungsseite.h"
#include "score/satz.h"
#include "score/stimme.h"
#include "score/stueck.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace klav {

// The settings blocks a flag stands for.
enum class Block { Layout, Systeme, Dynamik, Kanaele };

class StueckSeite : public RecordSeite<STUECK> {
    Q_OBJECT
  public:
    explicit StueckSeite(STUECK& kopf, QWidget* parent = nullptr);
    void Zeige(const STUECK& p) override;
    void Uebernimm(STUECK& p) override;

  signals:
    // benutzt: the block comes from the level above, its pages are grey.
    void vorgabe(klav::Block block, bool benutzt);

  protected:
    // Unchecks the four flags; the names stay.
    void ZeigeStandard() override;

  private:
    QLineEdit* titel_;
    QLineEdit* komponist_;
    QCheckBox* layout_;
    QCheckBox* systeme_;
    QCheckBox* dynamik_;
    QCheckBox* kanaele_;
};

class SatzSeite : public RecordSeite<SATZ> {
    Q_OBJECT
  public:
    explicit SatzSeite(SATZ& kopf, QWidget* parent = nullptr);
    void Zeige(const SATZ& s) override;
    void Uebernimm(SATZ& s) override;

  signals:
    void vorgabe(klav::Block block, bool benutzt);

  protected:
    // Checks the three flags; the names stay.
    void ZeigeStandard() override;

  private:
    QLineEdit* titel_;
    QLineEdit* komponist_;
    QCheckBox* systeme_;
    QCheckBox* dynamik_;
    QCheckBox* kanaele_;
};

class StimmeSeite : public RecordSeite<STIMME> {
    Q_OBJECT
  public:
    // systeme: the working copy of the effective staff systems of the voice's movement,
    // which bound the system and sub-staff numbers; "Neues Untersystem" adds to it.
    StimmeSeite(STIMME& kopf, SYSTEME& systeme, QWidget* parent = nullptr);
    void Zeige(const STIMME& v) override;
    void Uebernimm(STIMME& v) override;

  signals:
    void vorgabe(klav::Block block, bool benutzt);

  protected:
    // Channel 1, no wave instrument, system 1, sub-staff 1, both stem directions and
    // the movement's dynamics; name and interval stay.
    void ZeigeStandard() override;

  private:
    void folgeSystem();
    void neuesUntersystem();

    SYSTEME& systeme_;
    QLineEdit* name_;
    QSpinBox* intervall_;
    QComboBox* intervalle_;
    QSpinBox* kanal_;
    QComboBox* wav_;
    QSpinBox* system_;
    QSpinBox* untersystem_;
    QPushButton* neuesUntersystem_;
    QButtonGroup* haelse_;
    QCheckBox* dynamik_;
};

// Fill a general page from its record; FuelleStimmeDlg returns the stem direction.
void FuelleStueckDlg(StueckSeite* seite, const STUECK& p);
void FuelleSatzDlg(SatzSeite* seite, const SATZ& s);
int FuelleStimmeDlg(StimmeSeite* seite, const STIMME& v);

} // namespace klav
