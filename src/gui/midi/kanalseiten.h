// The channel pages over a KANAL_EINST: the instrument and its test (5100), the pitch
// wheel and controller values (5200) and the controller names and numbers (5000). A
// notebook shows the first two for all 16 channels in one window each and tells
// them the channel to show with ZeigeKanal.
#pragma once

#include "common/einstellungsseite.h"
#include "score/klangeinstellungen.h"

#include <array>
#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

namespace klav {

class MMPM;
class Oberflaeche;

// A page that shows one channel of the record at a time.
class KanalSeite : public RecordSeite<KANAL_EINST> {
    Q_OBJECT
  public:
    using RecordSeite::RecordSeite;
    // The channel message: the page stores what it shows into the channel it leaves
    // and shows channel c (0..15).
    virtual void ZeigeKanal(int c) = 0;
    int kanal() const { return kanal_; }

  protected:
    int kanal_ = 0;
};

class InstrumentSeite : public KanalSeite {
    Q_OBJECT
  public:
    // ui shows message 524 when the test file cannot be written.
    InstrumentSeite(KANAL_EINST& record, Oberflaeche* ui, QWidget* parent = nullptr);
    ~InstrumentSeite() override;

    void Zeige(const KANAL_EINST& k) override;
    void Uebernimm(KANAL_EINST& k) override;
    void ZeigeKanal(int c) override;
    QListWidget* liste() const { return liste_; }
    // "Start": the test file of the shown channel; "" when it could not be written.
    const std::string& testDatei() const { return testDatei_; }
    bool spielt() const { return spielt_; }

  public slots:
    // Writes the test file of the shown channel and plays it on the default device.
    void Start();
    // "Stop", and the end of the playing: the buttons back, the device closed, the
    // test file removed.
    void Stop();

  protected:
    void ZeigeRecord() override;
    void ZeigeStandard() override;
    void AktiviereFelder(bool an) override;

  private:
    void waehle(int program);
    void nimmProgramm();
    void setzeKnoepfe();

    Oberflaeche* ui_;
    std::array<uint8_t, KANAL_EINST::Kanaele> programme_{};
    QListWidget* liste_;
    QPushButton* start_;
    QPushButton* stop_;
    bool aktiv_ = true;
    bool spielt_ = false;
    std::string testDatei_;
    std::unique_ptr<MMPM> spieler_;
};

class KanalReglerSeite : public KanalSeite {
    Q_OBJECT
  public:
    explicit KanalReglerSeite(KANAL_EINST& record, QWidget* parent = nullptr);

    void Zeige(const KANAL_EINST& k) override;
    void Uebernimm(KANAL_EINST& k) override;
    void ZeigeKanal(int c) override;
    // The selected controller slot, 1..15.
    int slot() const { return slot_; }
    void WaehleSlot(int slot);

  protected:
    void ZeigeRecord() override;
    void ZeigeStandard() override;
    void AktiviereFelder(bool an) override;

  private:
    void zeigeSlot();
    void regeln();

    KANAL_EINST kopie_;
    int slot_ = 1;
    bool aktiv_ = true;
    QCheckBox* tonAn_;
    QSlider* tonGrob_;
    QSlider* tonFein_;
    QListWidget* liste_;
    QCheckBox* reglerAn_;
    QSlider* reglerGrob_;
    QSlider* reglerFein_;
};

class ReglerOptionenSeite : public RecordSeite<KANAL_EINST> {
    Q_OBJECT
  public:
    explicit ReglerOptionenSeite(KANAL_EINST& record, QWidget* parent = nullptr);

    void Zeige(const KANAL_EINST& k) override;
    void Uebernimm(KANAL_EINST& k) override;

  protected:
    void ZeigeRecord() override;
    void ZeigeStandard() override;
    void AktiviereFelder(bool an) override;

  private:
    void nimmZeile(int r);
    void regeln();

    KANAL_EINST kopie_;
    bool aktiv_ = true;
    QLineEdit* name_[KANAL_EINST::Regler]{};
    QLineEdit* grob_[KANAL_EINST::Regler]{};
    QLineEdit* fein_[KANAL_EINST::Regler]{};
};

// The enable functions of the notebooks: "~Hilfe" stays enabled on every page.
void EnableKanalEinstellungen1Dlg(InstrumentSeite* seite, bool an);
void EnableKanalEinstellungen2Dlg(KanalReglerSeite* seite, bool an);
void EnableKanalOptionenDlg(ReglerOptionenSeite* seite, bool an);

} // namespace klav
