// Page 16001 "Externer MIDI-Spieler/Sequencer" of the options notebook (tab "~Ext.
// MIDI-Sp."): the external sequencer's program record.
#pragma once

#include "common/einstellungsseite.h"
#include "common/programmsatz.h"

#include <map>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace klav {

class RTMidiSeite : public EinstellungsSeite {
    Q_OBJECT
  public:
    // The page edits the notebook's copy of the record; it must outlive the page.
    explicit RTMidiSeite(PROG_PAR* record, QWidget* parent = nullptr);

    void Zeige(const PROG_PAR& r);
    QLineEdit* programm() const { return programm_; }
    QLineEdit* parameter() const { return parameter_; }
    QCheckBox* typ2() const { return typ2_; }
    QRadioButton* sitzung(int typ) const;
    int gemerkteSitzung() const { return sitzung_; }

  protected:
    void ZeigeRecord() override { Zeige(record_); }
    void ZeigeStandard() override { Zeige(PROG_PAR::StandardRTMidi()); }
    void Speichere() override;

  private:
    PROG_PAR& record_;
    QLineEdit* programm_;
    QLineEdit* parameter_;
    QCheckBox* typ2_;
    std::map<int, QRadioButton*> sitzungen_;
    int sitzung_ = 0; // the session type shown or chosen last
};

} // namespace klav
